#include "service/DBxServc.h"

#include "engine/Session.h"
#include "service/StrProcs.h"

std::string DefaultAlias;

namespace {

const std::string AliasDirective = "#ALIAS=";
constexpr std::size_t AliasLength = 32;

// The word after the first "FROM" of the line, in the letter case written; empty when none.
std::string SniffTableName(const std::string& line)
{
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

TDatabase* TransactionDatabase(const std::string& alias)
{
    return Session().FindDatabase(alias.empty() ? DefaultAlias : alias);
}

} // namespace

void FreeQuery(TxQuery* query)
{
    if (!query)
        return;
    query->Close();
    delete query;
}

TxQueryPtr CreateQuery(const std::vector<std::string>& lines)
{
    TxQueryPtr query(new TxQuery);
    query->SetDatabaseName(DefaultAlias);
    for (const std::string& line : lines) {
        if (line == "#LIVE") {
            query->SetRequestLive(true);
        } else if (line == "#GENID") {
            query->SetAutoGenID(siGenID);
        } else if (line.compare(0, AliasDirective.size(), AliasDirective) == 0) {
            query->SetDatabaseName(line.substr(AliasDirective.size(), AliasLength));
        } else {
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
