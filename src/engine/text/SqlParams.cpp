/*
 * Copies a statement piece by piece, replacing each named parameter with a question mark and
 * recording its name. A name used twice is recorded twice, which keeps names in step with the
 * positions.
 */
#include "engine/text/SqlParams.h"

#include "engine/text/SqlScan.h"

std::string ConvertNamedParams(const std::string& sql, std::vector<std::string>& names)
{
    names.clear();
    std::string out;
    out.reserve(sql.size());
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        std::size_t next = SkipSqlQuotedOrComment(sql, i);
        if (next == i) {
            ++next;
            if (c == '?') {
                // The '?' itself is copied by the append below.
                names.emplace_back();
            } else if (c == ':' && next < sql.size() && IsSqlNameChar(sql[next])) {
                // A colon without a name character after it stays as it is.
                while (next < sql.size() && IsSqlNameChar(sql[next]))
                    ++next;
                names.push_back(sql.substr(i + 1, next - i - 1));
                out += '?';
                i = next;
                continue;
            }
        }
        out.append(sql, i, next - i);
        i = next;
    }
    return out;
}
