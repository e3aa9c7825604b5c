// Desired state files: any text is read or refused with the line it names, and what is read,
// written again as statements, reads back the same.

#include "privileges/DesiredState.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

// Parses the input, writes the resulting grants out as statements, parses those and compares the
// two lists in step. A broken expectation aborts, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Text after the last newline counts as a line even when empty: "a\nb\n" gives 3.
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::vector<TDesiredGrant> grants;
    try {
        grants = ParseDesiredState(text);
    } catch (const EDesiredStateError& e) {
        if (e.Line() < 1 || e.Line() > lines)
            std::abort();
        return 0;
    }
    std::string again;
    for (const TDesiredGrant& grant : grants) {
        if (grant.Line < 1 || grant.Line > lines)
            std::abort();
        const TPrivilegeDef* def = FindPrivilege(grant.Letter, grant.ObjType);
        if (def == nullptr)
            std::abort();
        // An unnamed kind is written as a user, so the comparison below checks the grantee's name
        // but not its kind.
        const TGrantee grantee{grant.Grantee.Name,
                               grant.Grantee.Kind == GranteeUnnamedKind ? GranteeUser : grant.Grantee.Kind};
        // A default role's membership row comes with it.
        if (grant.Letter == DefaultRoleLetter)
            continue;
        const std::vector<std::string> columns =
            grant.Field.empty() ? std::vector<std::string>() : std::vector<std::string>{grant.Field};
        again += GrantStatement(*def, columns, ObjectClause(grant.ObjType, grant.Object), grantee.SqlClause(),
                                grant.Option, grant.Grantor) +
                 ";\n";
    }
    // Outside any try: a refusal of the rebuilt text escapes and ends the run as a failure.
    const std::vector<TDesiredGrant> read = ParseDesiredState(again);
    std::size_t i = 0;
    for (const TDesiredGrant& grant : grants) {
        // Must skip the same grants as the writing loop, without advancing i: for A, a default
        // role, B, grant B is compared with read[1].
        if (grant.Letter == DefaultRoleLetter)
            continue;
        if (i >= read.size() || read[i].Object != grant.Object || read[i].Letter != grant.Letter ||
            read[i].Field != grant.Field || read[i].Option != grant.Option ||
            read[i].Grantor != grant.Grantor || read[i].Grantee.Name != grant.Grantee.Name)
            std::abort();
        ++i;
    }
    return 0;
}
