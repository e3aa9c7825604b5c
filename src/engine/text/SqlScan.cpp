/*
 * Recognises name characters, and jumps over quoted text and comments in one step so that callers
 * can walk a statement without tracking a state.
 */
#include "engine/text/SqlScan.h"

bool IsSqlNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

std::size_t SkipSqlQuotedOrComment(const std::string& sql, std::size_t i)
{
    const char c = sql[i];
    const bool pair = i + 1 < sql.size();
    if (c == '\'' || c == '"') {
        for (std::size_t at = i + 1; at < sql.size(); ++at) {
            if (sql[at] != c)
                continue;
            // A doubled quote is stepped over as a pair, so 'a''b' ends at its last quote.
            if (at + 1 < sql.size() && sql[at + 1] == c)
                ++at;
            else
                return at + 1;
        }
        return sql.size();
    }
    if (c == '-' && pair && sql[i + 1] == '-') {
        const std::size_t end = sql.find('\n', i);
        // The line break is not part of the comment and is left to the caller.
        return end == std::string::npos ? sql.size() : end;
    }
    if (c == '/' && pair && sql[i + 1] == '*') {
        const std::size_t end = sql.find("*/", i + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    return i;
}
