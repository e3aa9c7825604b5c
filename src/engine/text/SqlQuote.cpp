/*
 * Wraps a text in quotes and doubles each quote of the same kind inside it, so that it's becomes
 * 'it''s'; the other kind of quote is left single.
 */
#include "engine/text/SqlQuote.h"

namespace {

std::string Enclose(const std::string& text, char quote)
{
    std::string result;
    result.reserve(text.size() + 2);
    result.push_back(quote);
    for (char c : text) {
        result.push_back(c);
        if (c == quote)
            result.push_back(quote);
    }
    result.push_back(quote);
    return result;
}

} // namespace

std::string QuoteSqlLiteral(const std::string& text)
{
    return Enclose(text, '\'');
}

std::string QuoteSqlIdentifier(const std::string& name)
{
    return Enclose(name, '"');
}
