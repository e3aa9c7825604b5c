/*
 * Turns a text pattern into a query on rdb$user_privileges and each fetched row back into text of
 * the same shape. Both public functions cut the pattern into pieces once, then use that one list
 * twice: to build the select list and to put the rows together. Column order therefore has to stay
 * the same in both uses.
 */
#include "support/PrivilegeRows.h"

#include "engine/data/Query.h"

#include <cctype>
#include <vector>

namespace {

// The pattern cut into literal texts and column names, in order; names start with "rdb$".
struct TPiece
{
    std::string Text;
    bool Column = false;
};

// For "rdb$relation_name rdb$privilege" this gives three pieces: the column at 0 to 17, the
// literal " ", and the column from 18 on. The prefix is matched in lower case only, so "RDB$..."
// stays literal text.
std::vector<TPiece> Pieces(const std::string& pattern)
{
    static const std::string Prefix = "rdb$";
    std::vector<TPiece> pieces;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t column = pattern.find(Prefix, at);
        if (column != at) {
            const std::size_t end = column == std::string::npos ? pattern.size() : column;
            pieces.push_back({pattern.substr(at, end - at), false});
            at = end;
            continue;
        }
        // A name runs on over letters, digits, "_" and "$", so literal text right after a column
        // has to begin with some other character.
        std::size_t end = at + Prefix.size();
        while (end < pattern.size() && (std::isalnum(static_cast<unsigned char>(pattern[end])) ||
                                        pattern[end] == '_' || pattern[end] == '$'))
            ++end;
        pieces.push_back({pattern.substr(at, end - at), true});
        at = end;
    }
    return pieces;
}

} // namespace

namespace {

// Each row the query selects, as the pattern shows it.
template <typename TRows> TRows Read(TQuery& query, const std::vector<TPiece>& pieces)
{
    query.Open();
    TRows rows;
    for (; !query.Eof(); query.Next()) {
        std::string row;
        // Counts columns only, not pieces, so it matches the position in the list that Columns
        // builds.
        int field = 0;
        for (const TPiece& piece : pieces)
            row += piece.Column ? query.Fields(field++).AsString() : piece.Text;
        rows.insert(row);
    }
    return rows;
}

std::string Columns(const std::vector<TPiece>& pieces)
{
    std::string columns;
    for (const TPiece& piece : pieces) {
        if (piece.Column)
            columns += (columns.empty() ? "" : ", ") + piece.Text;
    }
    return columns;
}

} // namespace

std::set<std::string> PrivilegeRows(const std::string& alias, const std::string& name,
                                    const std::string& pattern)
{
    const std::vector<TPiece> pieces = Pieces(pattern);
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() = {"select " + Columns(pieces) + " from rdb$user_privileges where rdb$user = :name"};
    query.ParamByName("name").SetAsString(name);
    return Read<std::set<std::string>>(query, pieces);
}

std::multiset<std::string> PrivilegeRowsWhere(const std::string& alias, const std::string& condition,
                                              const std::string& pattern)
{
    const std::vector<TPiece> pieces = Pieces(pattern);
    TQuery query;
    query.SetDatabaseName(alias);
    // The condition goes into the SQL as it stands, so the caller does any quoting in it.
    query.SQL() = {"select " + Columns(pieces) + " from rdb$user_privileges" +
                   (condition.empty() ? "" : " where " + condition)};
    return Read<std::multiset<std::string>>(query, pieces);
}
