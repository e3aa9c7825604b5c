#include "editor/CatalogReader.h"

#include "editor/AliasScript.h"
#include "engine/AsciiText.h"
#include "engine/Session.h"
#include "engine/SqlQuote.h"
#include "service/DBxServc.h"
#include "toolkit/UnicodeText.h"

#include <set>

namespace {

// Names per statement when reading the rows of some objects: the IN list stays well below the
// server's limit.
constexpr std::size_t NamesPerRead = 100;

// "(0, 5, 7, ...)": the codes of a table of kinds, for an IN condition.
template <class TKind> std::string CodeList(const TKind* kinds, int count)
{
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i == 0 ? "(" : ", ") + std::to_string(kinds[i].Code);
    return list + ")";
}

} // namespace

const char* const PrivilegeRowColumns =
    "rdb$relation_name, rdb$object_type, rdb$grantor, rdb$privilege, rdb$grant_option, rdb$field_name";
const char* const SystemGrantor = "(system)";

TCatalogRow ReadCatalogRow(TQuery& query)
{
    TCatalogRow row;
    row.Object = query.Fields(0).AsString();
    row.ObjType = query.Fields(1).AsInteger();
    row.Grantor = query.Fields(2).IsNull() ? SystemGrantor : query.Fields(2).AsString();
    const std::string letters = query.Fields(3).AsString();
    row.Letter = letters.empty() ? NoPriv : letters[0];
    row.GrantOption = query.Fields(4).AsInteger() == 1;
    row.Field = query.Fields(5).AsString();
    return row;
}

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

void TCatalogReader::LoadUsers(std::vector<TGrantee>& grantees) const
{
    grantees.clear();
    TxQueryPtr query =
        OpenQuery(AliasScript({"select distinct rdb$user, rdb$user_type from RDB$USER_PRIVILEGES",
                               "where rdb$user_type in " + CodeList(GranteeKinds, GranteeKindCount),
                               "order BY RDB$USER, rdb$user_type"},
                              m_alias));
    TField& name = query->Fields(0);
    TField& kind = query->Fields(1);
    for (; !query->Eof(); query->Next())
        grantees.push_back(TGrantee{name.AsString(), kind.AsInteger()});
}

TGrantee TCatalogReader::TypedGrantee(const std::string& name) const
{
    TxQueryPtr query = OpenQuery(AliasScript(
        {"select count(*) from rdb$roles where rdb$role_name = " + QuoteSqlLiteral(name)}, m_alias));
    return TGrantee{name, query->Fields(0).AsInteger() > 0 ? GranteeRole : GranteeUser};
}

void TCatalogReader::LoadObjects(TAccList& list) const
{
    list.Clear();
    std::vector<std::string> lines;
    for (int i = 0; i < ObjectKindCount; ++i) {
        lines.push_back(std::string(i == 0 ? "select " : "union all select ") +
                        std::to_string(ObjectKinds[i].Code) + ", " + ObjectKinds[i].CatalogNames);
    }
    lines.push_back("order by 2, 1");

    // Each group's names in the server's (binary) order; the names of a group are then put in
    // order for the eye, and names equal but for case keep the server's order.
    std::vector<std::vector<std::pair<std::string, std::int32_t>>> groups;
    {
        TxQueryPtr objects = OpenQuery(AliasScript(lines, m_alias));
        TField& type = objects->Fields(0);
        TField& name = objects->Fields(1);
        for (; !objects->Eof(); objects->Next()) {
            const TObjectKind* kind = FindObjectKind(type.AsInteger());
            if (groups.size() <= static_cast<std::size_t>(kind->Group))
                groups.resize(static_cast<std::size_t>(kind->Group) + 1);
            groups[static_cast<std::size_t>(kind->Group)].emplace_back(name.AsString(), kind->Code);
        }
    }
    for (const auto& group : groups) {
        std::vector<std::string> names;
        names.reserve(group.size());
        for (const auto& entry : group)
            names.push_back(entry.first);
        for (const std::size_t at : SortedOrder(names))
            AddObject(list, group[at].first, group[at].second);
    }
}

int TCatalogReader::LoadPrivileges(const TGrantee& grantee, const std::string& editingUser,
                                   TAccList& list) const
{
    LoadObjects(list);
    TxQueryPtr rows =
        OpenQuery(AliasScript({std::string("select ") + PrivilegeRowColumns + " from RDB$USER_PRIVILEGES",
                               "where RDB$USER = " + QuoteSqlLiteral(grantee.Name) +
                                   " and rdb$user_type = " + std::to_string(grantee.Kind),
                               "and rdb$object_type in " + CodeList(ObjectKinds, ObjectKindCount)},
                              m_alias));
    for (; !rows->Eof(); rows->Next())
        AddAcc(list, ReadCatalogRow(*rows), editingUser);
    return list.Count();
}

void TCatalogReader::ReadObjectRows(const std::vector<const TAccRec*>& objects, const TGrantee& grantee,
                                    const std::function<void(const TCatalogRow&)>& visit) const
{
    std::set<std::string> names;
    for (const TAccRec* rec : objects)
        names.insert(rec->ObjName);
    for (auto next = names.begin(); next != names.end();) {
        std::string in;
        for (std::size_t n = 0; n < NamesPerRead && next != names.end(); ++n, ++next)
            in += (in.empty() ? "" : ", ") + QuoteSqlLiteral(*next);
        TxQueryPtr query =
            OpenQuery(AliasScript({std::string("select ") + PrivilegeRowColumns + " from rdb$user_privileges",
                                   "where rdb$user = " + QuoteSqlLiteral(grantee.Name) +
                                       " and rdb$user_type = " + std::to_string(grantee.Kind),
                                   "and rdb$relation_name in (" + in + ")"},
                                  m_alias));
        for (; !query->Eof(); query->Next())
            visit(ReadCatalogRow(*query));
    }
}

void TCatalogReader::ReloadObjects(const std::vector<const TAccRec*>& objects, const TGrantee& grantee,
                                   const std::string& editingUser, TAccList& list) const
{
    std::vector<TCatalogRow> rows;
    ReadObjectRows(objects, grantee, [&rows](const TCatalogRow& row) { rows.push_back(row); });
    for (const TAccRec* rec : objects)
        ClearAcc(*FindAcc(list, rec->ObjName, rec->ObjType));
    // Rows of objects of the same name but another kind are no business of these records.
    std::set<std::pair<std::int32_t, std::string>> wanted;
    for (const TAccRec* rec : objects)
        wanted.insert({rec->ObjType, rec->ObjName});
    for (const TCatalogRow& row : rows) {
        if (wanted.count({row.ObjType, row.Object}) != 0)
            AddAcc(list, row, editingUser);
    }
}
