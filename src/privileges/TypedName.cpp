#include "privileges/TypedName.h"

#include "engine/text/SqlQuote.h"
#include "text/UnicodeText.h"

#include <algorithm>

std::string TypedName(const std::string& typed)
{
    const auto first = typed.find_first_not_of(' ');
    const auto last = typed.find_last_not_of(' ');
    if (first != std::string::npos && last > first && typed[first] == '"' && typed[last] == '"') {
        std::string name;
        for (std::size_t i = first + 1; i < last; ++i) {
            name += typed[i];
            if (typed[i] == '"' && i + 1 < last && typed[i + 1] == '"')
                ++i;
        }
        return name;
    }
    // Every blank goes, and nothing else: a name of any length stays whole.
    std::string name = typed;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return UpperText(name);
}

std::string SplitGranteeKind(const std::string& shown, std::int32_t& kind, bool& kindGiven)
{
    kindGiven = false;
    for (int i = 0; i < GranteeKindCount; ++i) {
        const std::string suffix = " (" + std::string(GranteeKinds[i].Label) + ")";
        if (*GranteeKinds[i].Label != '\0' && shown.size() > suffix.size() &&
            shown.compare(shown.size() - suffix.size(), suffix.size(), suffix) == 0) {
            kind = GranteeKinds[i].Code;
            kindGiven = true;
            return shown.substr(0, shown.size() - suffix.size());
        }
    }
    return shown;
}

std::string TypedForm(const TGrantee& grantee)
{
    const bool asTyped = TypedName(grantee.Name) == grantee.Name;
    return TGrantee{asTyped ? grantee.Name : QuoteSqlIdentifier(grantee.Name), grantee.Kind}.DisplayName();
}
