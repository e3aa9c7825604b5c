// Query scripts as callers hand them over: the input's lines through CreateQuery, which reads the
// directive lines and sniffs the table name from the SQL lines without touching a database.

#include "engine/session/DatabaseError.h"
#include "service/DBxServc.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool IsDirective(const std::string& line)
{
    return line == "#LIVE" || line == "#GENID" || line.compare(0, 7, "#ALIAS=") == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    TxQueryPtr query;
    try {
        query = CreateQuery(lines);
    } catch (const EDatabaseError&) {
        // An alias line holding a carriage return or NUL byte is refused.
        return 0;
    }
    // Directives never reach the SQL text, every other line does, in order; the alias is the rest
    // of the last alias line; a sniffed table name is taken from one of the SQL lines.
    std::vector<std::string> sql;
    std::string alias = DefaultAlias;
    for (const std::string& line : lines) {
        if (line.compare(0, 7, "#ALIAS=") == 0)
            alias = line.substr(7);
        else if (!IsDirective(line))
            sql.push_back(line);
    }
    if (query->SQL() != sql || query->DatabaseName() != alias)
        std::abort();
    bool found = query->TableName().empty();
    for (const std::string& line : sql)
        found = found || line.find(query->TableName()) != std::string::npos;
    if (!found)
        std::abort();
    return 0;
}
