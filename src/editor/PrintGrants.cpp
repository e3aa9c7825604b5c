/*
 * Loads one grantee's privileges and writes them as statements, one per line; a standard exception
 * becomes a message on err and result 1.
 */
#include "editor/PrintGrants.h"

#include "editor/CatalogReader.h"
#include "editor/GrantScript.h"
#include "editor/TypedName.h"

#include <exception>

int PrintGrants(const std::string& alias, const std::string& user, std::ostream& out, std::ostream& err)
{
    try {
        const TCatalogReader reader(alias);
        std::int32_t kind = GranteeUser;
        bool kindGiven = false;
        const std::string name = TypedName(SplitGranteeKind(user, kind, kindGiven));
        // Without a kind in the typed text, the reader works out the grantee from the name.
        const TGrantee grantee = kindGiven ? TGrantee{name, kind} : reader.TypedGrantee(name);
        const std::string connected = reader.GetLoginUser();
        TAccList list;
        reader.LoadPrivileges(grantee, connected, list);
        for (const std::string& statement : GrantScript(list, grantee, connected))
            out << statement << '\n';
        // Flushed before the test, so that a write failing only now still returns 1.
        out.flush();
        return out ? 0 : 1;
    } catch (const std::exception& e) {
        err << "grantgrid: " << e.what() << '\n';
        return 1;
    }
}
