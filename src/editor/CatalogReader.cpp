/*
 * Reads grantees, objects and privilege rows from the catalog tables of the alias's database and
 * turns them into records. LoadPrivileges is the main path: LoadObjects rebuilds the list with
 * bare records, then each privilege row passes through ReadCatalogRow into AddAcc. The order
 * matters, because AddAcc ignores rows whose object is not listed yet. Results are read by column
 * position, so a change to a select list must be matched where its fields are read.
 */
#include "editor/CatalogReader.h"

#include "editor/AliasScript.h"
#include "engine/AsciiText.h"
#include "engine/Session.h"
#include "engine/SqlQuote.h"
#include "service/DBxServc.h"
#include "service/StrProcs.h"

#include <algorithm>

namespace {

// Case-insensitive collation key of a code page 1251 name: capital letters, and the capital io
// for the small one that upper-casing leaves alone.
std::string CollationKey(const std::string& name)
{
    std::string key = UpCaseStr(name);
    for (char& c : key) {
        // The cast matters where char is signed: there the byte would compare as a negative number
        // and never equal 0xB8.
        if (static_cast<unsigned char>(c) == 0xB8)
            c = static_cast<char>(0xA8);
    }
    return key;
}

// "(0, 5, 7, ...)": the codes of a table of kinds, for an IN condition.
template <class TKind> std::string CodeList(const TKind* kinds, int count)
{
    // Codes 0 and 5 give "(0, 5)". The opening bracket comes with the first code, so count must be
    // at least 1.
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i == 0 ? "(" : ", ") + std::to_string(kinds[i].Code);
    return list + ")";
}

} // namespace

// ReadCatalogRow reads these six columns as Fields(0) to Fields(5); keep both in the same order.
const char* const PrivilegeRowColumns =
    "rdb$relation_name, rdb$object_type, rdb$grantor, rdb$privilege, rdb$grant_option, rdb$field_name";
// Stands in for a null grantor. The bracket sorts before letters, so in AddAcc this name wins over
// other grantors' names that start with a letter, though not over the editing user's.
const char* const SystemGrantor = "(system)";

TCatalogRow ReadCatalogRow(TQuery& query)
{
    TCatalogRow row;
    row.Object = query.Fields(0).AsString();
    row.ObjType = query.Fields(1).AsInteger();
    row.Grantor = query.Fields(2).IsNull() ? SystemGrantor : query.Fields(2).AsString();
    // Only the first character counts, so blanks that pad the column do no harm.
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
    // RDB$DATABASE holds exactly one row, so the query yields the user once, as the server knows
    // it.
    TxQueryPtr query = OpenQuery(AliasScript({"select user from rdb$database"}, m_alias));
    return query->Fields(0).AsString();
}

void TCatalogReader::LoadUsers(std::vector<TGrantee>& grantees) const
{
    grantees.clear();
    // A grantee has one catalog row per privilege, hence distinct. The type is selected too, so
    // that a user and a role of one name stay two entries.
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
    // count(*) returns a row even when nothing matches, so the field can be read without testing
    // for the end. A name that is no role counts as a user, whether or not anyone has heard of it.
    TxQueryPtr query = OpenQuery(AliasScript(
        {"select count(*) from rdb$roles where rdb$role_name = " + QuoteSqlLiteral(name)}, m_alias));
    return TGrantee{name, query->Fields(0).AsInteger() > 0 ? GranteeRole : GranteeUser};
}

std::vector<std::string> TCatalogReader::ObjectsStatement()
{
    std::vector<std::string> lines;
    for (int i = 0; i < ObjectKindCount; ++i) {
        lines.push_back(std::string(i == 0 ? "select " : "union all select ") +
                        std::to_string(ObjectKinds[i].Code) + ", " + ObjectKinds[i].CatalogNames);
    }
    // Sorted by position, name first and code second, because the branches of a union share no
    // column names of their own.
    lines.push_back("order by 2, 1");
    return lines;
}

std::vector<std::string> TCatalogReader::PrivilegesStatement(const TGrantee& grantee)
{
    // Grantors are not filtered here, since AddAcc decides which one to show. The user type keeps
    // a role's rows apart from those of a user with the same name.
    return {std::string("select ") + PrivilegeRowColumns + " from RDB$USER_PRIVILEGES",
            "where RDB$USER = " + QuoteSqlLiteral(grantee.Name) +
                " and rdb$user_type = " + std::to_string(grantee.Kind),
            "and rdb$object_type in " + CodeList(ObjectKinds, ObjectKindCount)};
}

void TCatalogReader::LoadObjects(TAccList& list) const
{
    list.Clear();

    struct TEntry
    {
        int Group;
        std::string Key;
        std::string Name;
        std::int32_t Type;
    };
    std::vector<TEntry> entries;
    {
        TxQueryPtr objects = OpenQuery(AliasScript(ObjectsStatement(), m_alias));
        TField& type = objects->Fields(0);
        TField& name = objects->Fields(1);
        for (; !objects->Eof(); objects->Next()) {
            const TObjectKind* kind = FindObjectKind(type.AsInteger());
            std::string text = name.AsString();
            // Braces evaluate their items from left to right, so the key is computed before text
            // is moved away. Parentheses would not promise that.
            entries.push_back(TEntry{kind->Group, CollationKey(text), std::move(text), kind->Code});
        }
    }
    // Names equal without case keep the server's (binary) order.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
        // The group decides first, so kinds that share a group are mixed by name instead of
        // standing in separate blocks.
        return a.Group != b.Group ? a.Group < b.Group : a.Key < b.Key;
    });
    for (const TEntry& entry : entries)
        AddObject(list, entry.Name, entry.Type);
}

int TCatalogReader::LoadPrivileges(const TGrantee& grantee, const std::string& editingUser,
                                   TAccList& list) const
{
    // Starts from an empty list each time: edits not yet written are lost, and references to
    // earlier records end here.
    LoadObjects(list);
    TxQueryPtr rows = OpenQuery(AliasScript(PrivilegesStatement(grantee), m_alias));
    for (; !rows->Eof(); rows->Next())
        AddAcc(list, ReadCatalogRow(*rows), editingUser);
    return list.Count();
}
