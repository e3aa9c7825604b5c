/*
 * Turns lists of script lines into queries, starts and ends transactions by alias, and hands out
 * integer keys from a block per user number. Opening and executing both go through CreateQuery,
 * where directive lines set up the query and the others become its SQL. For a key, GetDBLogin
 * gives the user number, BlockBase the start of its block, and MaxKeyInBlock the greatest key used
 * there, with the key column's name coming from GetKeyField and its cache.
 */
#include "service/DBxServc.h"

#include "engine/session/DatabaseError.h"
#include "engine/session/Session.h"
#include "engine/text/AsciiText.h"
#include "service/StrProcs.h"

#include <cstdint>

// Stands in wherever no alias is given: in scripts without an alias directive and in transaction
// calls with an empty alias. It is read at each call, so a change affects only what is created
// afterwards.
std::string DefaultAlias;
TKeyFieldCache KeyFieldCache;

namespace {

const std::string AliasDirective = "#ALIAS=";

// The word after the first "FROM" of the line, in the letter case written; empty when none.
std::string SniffTableName(const std::string& line)
{
    // Only the search uses the capitals; the name is cut from the original line, so "select * from
    // Orders, Items" gives "Orders".
    const std::size_t from = UpCaseStr(line).find("FROM");
    if (from == std::string::npos)
        return std::string();
    std::size_t pos = from + 4;
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != ',')
        ++pos;
    return line.substr(start, pos - start);
}

// The name with its line breaks and NULs written as \r, \n and \0, so a message shows all of it.
std::string VisibleName(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\0')
            text += "\\0";
        else
            text += c;
    }
    return text;
}

// The whole rest of the line: a name cut short could be another alias. A line break would make
// the script's one line two, so a name holding one cannot travel in a script.
std::string DirectiveAlias(const std::string& line)
{
    std::string alias = line.substr(AliasDirective.size());
    // The length 3 is needed: without it the string would end at its NUL, and a NUL in the alias
    // would pass.
    if (alias.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw EDatabaseError("The alias name " + VisibleName(alias) +
                             " holds a line break or NUL byte, which an " + AliasDirective +
                             " line cannot carry");
    return alias;
}

TDatabase* TransactionDatabase(const std::string& alias)
{
    // May be null; the three transaction functions then do nothing and report nothing.
    return Session().FindDatabase(alias.empty() ? DefaultAlias : alias);
}

// The outermost numbers whose whole block fits 32 bits: 2146 ends at 2146999999, below 2147483647,
// while 2147 would run to 2147999999. At the other end, -2147 starts at -2147000000.
constexpr int MinUserNumber = -2147;
constexpr int MaxUserNumber = 2146;
// 64 bits wide, so that products and sums with it cannot overflow before they are narrowed to a
// key.
constexpr std::int64_t BlockSize = 1000000;

// The directive line of a lookup script; empty for the empty alias, which leaves DefaultAlias.
std::string AliasLine(const std::string& alias)
{
    // CreateQuery adds the empty line to the SQL as a blank line, which changes nothing in the
    // statement.
    return alias.empty() ? std::string() : AliasDirective + alias;
}

std::int64_t BlockBase(int number, const std::string& alias)
{
    if (number < MinUserNumber || number > MaxUserNumber)
        throw EDatabaseError("User number " + std::to_string(number) + " of alias " + alias +
                             " is outside -2147 to 2146: its key block would leave the range of 32-bit keys");
    return number * BlockSize;
}

// The greatest key of the table inside the block that starts after base; 0 when there is none.
int MaxKeyInBlock(const std::string& tableName, const std::string& alias, std::int64_t base)
{
    // Both bounds are exclusive: number 3 has the base 3000000 and the keys 3000001 to 3999999.
    // Each base is a multiple of the block size, so 0 lies in no block, not even a negative one,
    // and is free to mean "none".
    const std::string key = GetKeyField(tableName, alias);
    TxQueryPtr query =
        OpenQuery({"select max(" + key + ") from " + tableName, "where " + key + " > " + std::to_string(base),
                   "and " + key + " < " + std::to_string(base + BlockSize), AliasLine(alias)});
    return query->Fields(0).AsInteger();
}

} // namespace

void FreeQuery(TxQuery* query)
{
    delete query;
}

TxQueryPtr CreateQuery(const std::vector<std::string>& lines)
{
    auto query = std::make_unique<TxQuery>();
    // Set first, so that an alias directive anywhere in the script overrides it; of several, the
    // last one counts.
    query->SetDatabaseName(DefaultAlias);
    for (const std::string& line : lines) {
        // The switches must match the whole line exactly; "#live" or a trailing blank would make
        // the line SQL.
        if (line == "#LIVE") {
            query->SetRequestLive(true);
        } else if (line == "#GENID") {
            query->SetAutoGenID(siGenID);
        } else if (line.compare(0, AliasDirective.size(), AliasDirective) == 0) {
            query->SetDatabaseName(DirectiveAlias(line));
        } else {
            // The first line that yields a name decides, so a FROM in a later line, as in a
            // subquery, does not replace it.
            if (query->TableName().empty())
                query->SetTableName(SniffTableName(line));
            query->SQL().push_back(line);
        }
    }
    return query;
}

TxQueryPtr OpenQuery(const std::vector<std::string>& lines)
{
    TxQueryPtr query = CreateQuery(lines);
    query->Open();
    return query;
}

void ExecQuery(const std::vector<std::string>& lines)
{
    // The temporary query lives until the end of this statement, and is freed also when ExecSQL
    // throws.
    CreateQuery(lines)->ExecSQL();
}

void StartTrans(const std::string& alias)
{
    if (TDatabase* database = TransactionDatabase(alias))
        database->StartTransaction();
}

void CommitTrans(const std::string& alias)
{
    if (TDatabase* database = TransactionDatabase(alias))
        database->Commit();
}

void RollbackTrans(const std::string& alias)
{
    if (TDatabase* database = TransactionDatabase(alias))
        database->Rollback();
}

int GetDBLogin(const std::string& alias)
{
    // Stays 0 when no database with parameters matches, which leads to the block of keys 1 to
    // 999999. The loop does not stop at a match, so the last one gives the number.
    int number = 0;
    TSession& session = Session();
    for (int i = 0; i < session.DatabaseCount(); ++i) {
        TDatabase* database = session.Databases(i);
        if (SameTextAscii(database->DatabaseName(), alias) && !database->Params().empty())
            number = database->Tag();
    }
    return number;
}

std::string GetKeyField(const std::string& tableName, const std::string& alias)
{
    if (const std::string* cached = KeyFieldCache.Find(tableName))
        return *cached;
    // The table's first column is taken as its key, so the order of columns matters for every
    // table used here.
    TxQueryPtr query = OpenQuery({"select * from " + tableName, AliasLine(alias)});
    return KeyFieldCache.Add(tableName, query->Fields(0).FieldName()).KeyField;
}

int NextGenID(const std::string& tableName, const std::string& alias)
{
    const int number = GetDBLogin(alias);
    const std::int64_t base = BlockBase(number, alias);
    const int last = MaxKeyInBlock(tableName, alias, base);
    // An empty block starts one above its base: 3000001 for number 3.
    if (last == 0)
        return static_cast<int>(base + 1);
    // Checked before adding 1, as the key after 3999999 would be 4000000, outside the block.
    if (last >= base + BlockSize - 1)
        throw EDatabaseError("The key block of user number " + std::to_string(number) + " is full in table " +
                             tableName + ": its last key " + std::to_string(last) + " is used");
    // Follows the greatest key, so gaps below it are not filled. Nothing is reserved: until a row
    // with this key is stored, another call returns the same one.
    return last + 1;
}

int LastGenID(const std::string& tableName, const std::string& alias)
{
    const std::int64_t base = BlockBase(GetDBLogin(alias), alias);
    const int last = MaxKeyInBlock(tableName, alias, base);
    // The base for an empty block, so that one more than the result is the next key in either
    // case.
    return last == 0 ? static_cast<int>(base) : last;
}
