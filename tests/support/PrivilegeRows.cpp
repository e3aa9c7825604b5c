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

std::set<std::string> PrivilegeRows(const std::string& alias, const std::string& name,
                                    const std::string& pattern)
{
    const std::vector<TPiece> pieces = Pieces(pattern);
    std::string columns;
    for (const TPiece& piece : pieces) {
        if (piece.Column)
            columns += (columns.empty() ? "" : ", ") + piece.Text;
    }
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() = {"select " + columns + " from rdb$user_privileges where rdb$user = :name"};
    query.ParamByName("name").SetAsString(name);
    query.Open();
    std::set<std::string> rows;
    for (; !query.Eof(); query.Next()) {
        std::string row;
        int field = 0;
        for (const TPiece& piece : pieces)
            row += piece.Column ? query.Fields(field++).AsString() : piece.Text;
        rows.insert(row);
    }
    return rows;
}
