/*
 * Rewrites the named parameters of an SQL text as "?" markers and lists their names in marker
 * order. Quoted text and comments are copied whole, so a colon or question mark inside them counts
 * for nothing.
 */
#include "engine/SqlParams.h"

namespace {

bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Index just past the quoted run that starts at i (a doubled quote stays inside).
std::size_t SkipQuoted(const std::string& s, std::size_t i)
{
    const char quote = s[i];
    for (++i; i < s.size(); ++i) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote)
                ++i;
            else
                return i + 1;
        }
    }
    // An unclosed quote takes in the rest of the text.
    return s.size();
}

} // namespace

// For "a = :x and b = ?" the result is "a = ? and b = ?" with the names "x" and "". The empty
// entry keeps the list in step with the markers.
std::string ConvertNamedParams(const std::string& sql, std::vector<std::string>& names)
{
    names.clear();
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        std::size_t next = i + 1;
        if (c == '\'' || c == '"') {
            next = SkipQuoted(sql, i);
        } else if (c == '-' && next < sql.size() && sql[next] == '-') {
            next = sql.find('\n', i);
            next = next == std::string::npos ? sql.size() : next;
        } else if (c == '/' && next < sql.size() && sql[next] == '*') {
            next = sql.find("*/", i + 2);
            next = next == std::string::npos ? sql.size() : next + 2;
        } else if (c == '?') {
            names.emplace_back();
        } else if (c == ':' && next < sql.size() && IsNameChar(sql[next])) {
            while (next < sql.size() && IsNameChar(sql[next]))
                ++next;
            names.push_back(sql.substr(i + 1, next - i - 1));
            out += '?';
            i = next;
            continue;
        }
        out.append(sql, i, next - i);
        i = next;
    }
    return out;
}
