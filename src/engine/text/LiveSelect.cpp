/*
 * Decides from the text alone whether a statement selects from a single table. TopLevelTokens
 * reduces the statement to the tokens outside parentheses, and IsSingleTableSelect then checks
 * their order, refusing whatever it does not recognise after FROM.
 */
#include "engine/text/LiveSelect.h"

#include "engine/text/AsciiText.h"
#include "engine/text/SqlScan.h"

#include <vector>

namespace {

// One token of the top level: a word (upper-cased), the opening quote alone for a literal or a
// quoted name, or one other character. Everything inside parentheses is left out.
std::vector<std::string> TopLevelTokens(const std::string& sql)
{
    std::vector<std::string> tokens;
    int depth = 0;
    std::size_t i = 0;
    while (i < sql.size()) {
        // Read before the character changes the depth, so an opening parenthesis at the top is
        // kept as a token while its contents and the closing one are not. That "(" makes FROM
        // (SELECT ...) and FROM P(1) fail the name test.
        const bool top = depth == 0;
        const char c = sql[i];
        std::size_t next = SkipSqlQuotedOrComment(sql, i);
        std::string token;
        // A comment yields no token but still separates the words around it.
        if (next != i) {
            if (c == '\'' || c == '"')
                token = std::string(1, c);
        } else if (IsSqlNameChar(c)) {
            while (next < sql.size() && IsSqlNameChar(sql[next]))
                ++next;
            for (std::size_t k = i; k < next; ++k)
                token += UpperAscii(sql[k]);
        } else {
            ++next;
            if (c == '(') {
                ++depth;
                token = "(";
            } else if (c == ')') {
                --depth;
            } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                token = std::string(1, c);
            }
        }
        if (top && !token.empty())
            tokens.push_back(token);
        i = next;
    }
    return tokens;
}

// A quoted name has been reduced to its opening '"'; a literal's '\'' is no name.
bool IsName(const std::string& token)
{
    return !token.empty() && (token[0] == '"' || IsSqlNameChar(token[0]));
}

} // namespace

bool IsSingleTableSelect(const std::string& sql)
{
    const std::vector<std::string> tokens = TopLevelTokens(sql);
    if (tokens.empty() || tokens[0] != "SELECT")
        return false;
    bool fromSeen = false;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == "JOIN" || t == "DISTINCT" || t == "GROUP" || t == "HAVING" || t == "UNION")
            return false;
        if (t != "FROM" || fromSeen)
            continue;
        fromSeen = true;
        // The table, then an optional alias, written with or without AS.
        std::size_t names = 0;
        for (++i; i < tokens.size(); ++i) {
            const std::string& n = tokens[i];
            if (n == "WHERE" || n == "ORDER" || n == "PLAN" || n == "ROWS" || n == "FOR" || n == "OFFSET" ||
                n == "FETCH" || n == "WITH" || n == ";")
                break;
            // A comma, a dot or a parenthesis is not a name and ends the check with false. Three
            // names are the most allowed: "T AS A" passes, "T A B" fails because the middle one is
            // not AS. In "A LEFT JOIN B", LEFT passes as an alias and JOIN then refuses.
            if (!IsName(n) || n == "JOIN" || n == "UNION" || n == "GROUP" || n == "HAVING" || ++names > 3)
                return false;
            if (names == 3 && tokens[i - 1] != "AS")
                return false;
        }
        if (names == 0)
            return false;
        // Hands the ending word back to the outer loop, which goes on looking for GROUP, UNION and
        // the like.
        --i;
    }
    return fromSeen;
}
