/*
 * Reads names out of text: TypedName follows SQL's rule for quoted and plain names, and
 * SplitGranteeKind cuts a trailing kind label off a grantee.
 */
#include "editor/TypedName.h"

#include "toolkit/core/UnicodeText.h"

std::string TypedName(const std::string& typed)
{
    const auto first = typed.find_first_not_of(' ');
    const auto last = typed.find_last_not_of(' ');
    // Quoted text keeps its case and blanks, and a doubled quote counts once: "a""B" gives a"B. A
    // lone quote is not taken as quoting and goes the plain way.
    if (first != std::string::npos && last > first && typed[first] == '"' && typed[last] == '"') {
        std::string name;
        for (std::size_t i = first + 1; i < last; ++i) {
            name += typed[i];
            if (typed[i] == '"' && i + 1 < last && typed[i + 1] == '"')
                ++i;
        }
        return name;
    }
    std::string name;
    for (const char c : typed) {
        if (c != ' ')
            name += c;
    }
    return UpperText(name);
}

std::string SplitGranteeKind(const std::string& shown, std::int32_t& kind, bool& kindGiven)
{
    // When no label matches, kind is left untouched, so callers must check kindGiven before using
    // it.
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
