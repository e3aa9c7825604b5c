/*
 * Rewrites a written table name as one quoted identifier. A quoted name is unwrapped and quoted
 * anew, a plain one is upper-cased first, and the rest goes to QuoteSqlIdentifier unchanged.
 */
#include "service/SqlName.h"

#include "engine/AsciiText.h"
#include "engine/SqlQuote.h"

namespace {

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsRegularIdentifier(const std::string& name)
{
    if (name.empty() || !IsLetter(name[0]))
        return false;
    for (const char c : name) {
        if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '$')
            return false;
    }
    return true;
}

// The name inside a well-formed double-quoted identifier; false when it is none.
bool Unquote(const std::string& text, std::string& name)
{
    // Three characters are the least that can hold a name, so an empty pair of quotes is refused
    // here.
    if (text.size() < 3 || text.front() != '"' || text.back() != '"')
        return false;
    name.clear();
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == '"') {
            // An inner quote counts only as a pair ahead of the closing one: "a""b" gives a"b,
            // while "a"b" is refused.
            if (i + 2 >= text.size() || text[i + 1] != '"')
                return false;
            ++i;
        }
        name += text[i];
    }
    return true;
}

} // namespace

std::string QuoteWrittenName(const std::string& name)
{
    std::string inner;
    if (Unquote(name, inner))
        return QuoteSqlIdentifier(inner);
    if (IsRegularIdentifier(name)) {
        std::string upper;
        for (const char c : name)
            upper += UpperAscii(c);
        return QuoteSqlIdentifier(upper);
    }
    return QuoteSqlIdentifier(name);
}
