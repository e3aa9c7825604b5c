#include "editor/CatalogReader.h"

#include "editor/AliasScript.h"
#include "engine/AsciiText.h"
#include "engine/Session.h"
#include "engine/SqlQuote.h"
#include "service/DBxServc.h"
#include "service/StrProcs.h"

#include <algorithm>

namespace {

// Positions of the RDB$USER_PRIVILEGES columns in a select of all of them.
constexpr int ColGrantor = 1;
constexpr int ColPrivilege = 2;
constexpr int ColGrantOption = 3;
constexpr int ColRelationName = 4;
constexpr int ColObjectType = 7;

// Case-insensitive collation key of a code page 1251 name: capital letters, and the capital io
// for the small one that upper-casing leaves alone.
std::string CollationKey(const std::string& name)
{
    std::string key = UpCaseStr(name);
    for (char& c : key) {
        if (static_cast<unsigned char>(c) == 0xB8)
            c = static_cast<char>(0xA8);
    }
    return key;
}

// Ascending without case; of names equal without case the first one listed stays.
std::vector<std::string> SortedUniqueNames(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, const std::string*>> keyed;
    keyed.reserve(names.size());
    for (const std::string& name : names)
        keyed.emplace_back(CollationKey(name), &name);
    // std::string compares bytes as unsigned, so the Cyrillic capitals 192..223 sort in order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                keyed.end());
    std::vector<std::string> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed)
        sorted.push_back(*entry.second);
    return sorted;
}

} // namespace

std::string TCatalogReader::LoadAliases(std::vector<std::string>& items)
{
    items.clear();
    const TAliasFile file = Session().ListAliases();
    for (const TAlias& alias : file.Aliases) {
        if (SameTextAscii(alias.Driver, "INTRBASE"))
            items.push_back(alias.Name);
    }
    return file.Report();
}

std::string TCatalogReader::GetLoginUser() const
{
    TxQueryPtr query = OpenQuery(AliasScript({"select user from rdb$database"}, m_alias));
    return query->Fields(0).AsString();
}

void TCatalogReader::LoadUsers(std::vector<std::string>& items) const
{
    items.clear();
    TxQueryPtr query = OpenQuery(
        AliasScript({"select distinct rdb$user from RDB$USER_PRIVILEGES", "order BY RDB$USER"}, m_alias));
    for (; !query->Eof(); query->Next())
        items.push_back(query->Fields(0).AsString());
}

void TCatalogReader::LoadObjects(TAccList& list) const
{
    list.Clear();
    std::vector<std::string> tables;
    Session().GetTableNames(m_alias, "*.*", false, false, tables);
    for (const std::string& name : SortedUniqueNames(tables))
        AddAcc(list, name, std::string(), ObjTypeRelation, 0, NoPriv);

    TxQueryPtr procedures =
        OpenQuery(AliasScript({"select * from rdb$procedures", "order by rdb$procedure_name"}, m_alias));
    TField& procedureName = procedures->Fields(0);
    for (; !procedures->Eof(); procedures->Next())
        AddAcc(list, procedureName.AsString(), std::string(), ObjTypeProcedure, 0, NoPriv);
}

int TCatalogReader::LoadPrivileges(const std::string& user, TAccList& list) const
{
    LoadObjects(list);
    TxQueryPtr rows = OpenQuery(AliasScript(
        {"select * from RDB$USER_PRIVILEGES", "where RDB$USER = " + QuoteSqlLiteral(user)}, m_alias));
    TField& grantor = rows->Fields(ColGrantor);
    TField& privilege = rows->Fields(ColPrivilege);
    TField& grantOption = rows->Fields(ColGrantOption);
    TField& relationName = rows->Fields(ColRelationName);
    TField& objectType = rows->Fields(ColObjectType);
    for (; !rows->Eof(); rows->Next()) {
        const std::string letters = privilege.AsString();
        const char letter = letters.empty() ? NoPriv : letters[0];
        AddAcc(list, relationName.AsString(), grantor.AsString(), objectType.AsInteger(),
               grantOption.AsInteger(), letter);
    }
    return list.Count();
}
