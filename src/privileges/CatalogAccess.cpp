// What the grid shows beyond the grantee's own rows: whether the connected user may grant, and
// what the grantee has through roles and PUBLIC.

#include "privileges/AliasScript.h"
#include "privileges/CatalogDialect.h"
#include "privileges/CatalogReader.h"

#include "engine/text/SqlQuote.h"
#include "service/DBxServc.h"

#include <algorithm>

// The server judges the condition for its own connection. The relation name picks a single row of
// rdb$relations, so the count is 1 for an administrator and 0 otherwise.
bool TCatalogReader::IsAdministrator() const
{
    // Firebird 3 lets these grant anything and name any grantor; the owner of the database is
    // RDB$DATABASE's.
    TxQueryPtr query =
        OpenQuery(AliasScript({"select count(*) from rdb$relations",
                               "where rdb$relation_name = 'RDB$DATABASE' and (current_user = 'SYSDBA'",
                               "or current_role = 'RDB$ADMIN' or current_user = rdb$owner_name)"},
                              m_alias));
    return query->Fields(0).AsInteger() > 0;
}

// Works on a list that is already filled: catalog rows for objects not in the list are passed
// over, and no records are added. Administrator rights play no part here; IsAdministrator answers
// that question separately.
void TCatalogReader::LoadGrantable(TAccList& list, const std::string& connectedUser) const
{
    const TCatalogDialect& dialect = Dialect();
    // A new record starts with all bits set, so they must be cleared first; the loop below only
    // adds bits.
    for (int i = 0; i < list.Count(); ++i)
        list.Items(i).Grantable = 0;
    // Only a user's own grant option on the whole object lets them grant it: not a role's, not
    // PUBLIC's, not one on a column; a role by its admin option (stored as 2), or to its owner. An
    // object's owner holds every privilege with the option.
    const std::string user = QuoteSqlLiteral(connectedUser);
    // The second half of the union presents a role the user owns as a membership with the admin
    // option, so both halves take the same path below. A role that is both owned and held with the
    // option just sets the same bit twice.
    TxQueryPtr query = OpenForwardQuery(
        AliasScript({"select rdb$relation_name, rdb$object_type, rdb$privilege, rdb$grant_option from "
                     "rdb$user_privileges",
                     "where rdb$user = " + user +
                         " and rdb$user_type = 8 and rdb$grant_option > 0 and rdb$field_name is null",
                     "and rdb$object_type in " + dialect.KindCodes(),
                     "union all select rdb$role_name, " + std::to_string(ObjTypeRole) +
                         ", 'M', 2 from rdb$roles where rdb$owner_name = " + user},
                    m_alias));
    // MapCatalogRow can fill two entries, so the buffer needs room for both. Only the first is
    // read here: with the empty field passed below, no second one arises.
    TMappedRow mapped[2];
    for (; !query->Eof(); query->Next()) {
        const std::string letter = query->Fields(2).AsString();
        const int count =
            MapCatalogRow(dialect, query->Fields(1).AsInteger(), letter.empty() ? NoPriv : letter[0],
                          query->Fields(3).AsInteger(), std::string_view(), mapped);
        // The query lets through any option above 0, and the mapping narrows it: a membership
        // needs 2, any other privilege needs 1.
        if (count == 0 || !mapped[0].GrantOption)
            continue;
        if (TAccRec* rec = list.Find(query->Fields(0).AsString(), mapped[0].ObjType)) {
            rec->Grantable |= PrivilegeBit(mapped[0].Def->Letter);
            // Whoever may grant a role may grant it as a default role.
            if (mapped[0].Def->Letter == MemberLetter)
                rec->Grantable |= PrivilegeBit(DefaultRoleLetter);
        }
    }
}

void TCatalogReader::LoadInherited(TAccList& list, const TGrantee& grantee) const
{
    // Clearing comes before the early return, so that a change from a user to a role or PUBLIC
    // leaves none of the earlier grantee's sources behind.
    for (int i = 0; i < list.Count(); ++i)
        list.Items(i).Inherited.clear();
    // Only a user has roles and takes what PUBLIC is given.
    if (grantee.Kind != GranteeUser || grantee.Name == "PUBLIC")
        return;
    const TCatalogDialect& dialect = Dialect();
    TxQueryPtr query = OpenForwardQuery(AliasScript(
        {"select p.rdb$relation_name, p.rdb$object_type, p.rdb$privilege, p.rdb$user, p.rdb$user_type",
         "from rdb$user_privileges p",
         "where ((p.rdb$user = 'PUBLIC' and p.rdb$user_type = 8) or (p.rdb$user_type = 13 and p.rdb$user in",
         "(select m.rdb$relation_name from rdb$user_privileges m where m.rdb$user = " +
             QuoteSqlLiteral(grantee.Name) + " and m.rdb$user_type = 8 and m.rdb$privilege = 'M')))",
         "and p.rdb$object_type in " + dialect.KindCodes()},
        m_alias));
    TMappedRow mapped[2];
    for (; !query->Eof(); query->Next()) {
        const std::string letter = query->Fields(2).AsString();
        // The option and the column are left out because an inherited row keeps neither.
        const int count = MapCatalogRow(dialect, query->Fields(1).AsInteger(),
                                        letter.empty() ? NoPriv : letter[0], 0, std::string_view(), mapped);
        // With a count of 0 the buffer may still hold the previous row's mapping, so it must not
        // be read.
        TAccRec* rec = count > 0 ? list.Find(query->Fields(0).AsString(), mapped[0].ObjType) : nullptr;
        if (rec == nullptr)
            continue;
        const TPrivilegeDef* def = mapped[0].Def;
        const TInheritedRow row{def->Letter, TSharedName(query->Fields(3).AsString()),
                                query->Fields(4).AsInteger() == GranteeRole};
        // A source may hold one privilege from several grantors or on several columns; the record
        // keeps one row for each letter and source.
        const bool known =
            std::any_of(rec->Inherited.begin(), rec->Inherited.end(), [&](const TInheritedRow& r) {
                return r.Letter == row.Letter && r.Source == row.Source && r.Role == row.Role;
            });
        if (!known)
            rec->Inherited.push_back(row);
    }
}

// Works in three stages. The object's own catalog rows are grouped by grantee, with an empty
// Through; then the roles among them are followed to their members, who receive copies of the
// role's rows; last, the entries are sorted for display.
std::vector<TAccessEntry> TCatalogReader::LoadAccess(std::int32_t objType, const std::string& objName) const
{
    const TCatalogDialect& dialect = Dialect();
    std::vector<TAccessEntry> entries;
    // Finds the entry of a grantee and path, or adds an empty one. Adding may move the whole
    // vector, so a returned reference holds only until the next call.
    const auto entryOf = [&entries](const TGrantee& grantee, const std::string& through) -> TAccessEntry& {
        for (TAccessEntry& entry : entries)
            if (entry.Grantee == grantee && entry.Through == through)
                return entry;
        entries.push_back(TAccessEntry{grantee, through, {}});
        return entries.back();
    };
    TxQueryPtr query = OpenForwardQuery(AliasScript(
        {"select rdb$user, rdb$user_type, rdb$privilege, rdb$grantor, rdb$grant_option, rdb$field_name",
         "from rdb$user_privileges where rdb$relation_name = " + QuoteSqlLiteral(objName) +
             " and rdb$object_type = " + std::to_string(dialect.ToCatalog(objType))},
        m_alias));
    TMappedRow mapped[2];
    for (; !query->Eof(); query->Next()) {
        const std::string letter = query->Fields(2).AsString();
        const std::string field = query->Fields(5).AsString();
        // The mapping expects the catalog's code and turns it back into the grid's kind itself,
        // hence the conversion of objType here as in the query.
        const int count =
            MapCatalogRow(dialect, dialect.ToCatalog(objType), letter.empty() ? NoPriv : letter[0],
                          query->Fields(4).AsInteger(), field, mapped);
        if (count == 0)
            continue;
        const std::string grantor = query->Fields(3).IsNull() ? SystemGrantor : query->Fields(3).AsString();
        TAccessEntry& entry =
            entryOf(TGrantee{query->Fields(0).AsString(), query->Fields(1).AsInteger()}, "");
        // A membership that is also a default role is one catalog row but gives two grant rows,
        // one for each letter.
        for (int i = 0; i < count; ++i) {
            TGrantRow row;
            row.Grantor = TSharedName(grantor);
            row.Field = TSharedName(std::string(mapped[i].Field));
            row.Letter = mapped[i].Def->Letter;
            row.GrantOption = mapped[i].GrantOption;
            entry.Rows.push_back(row);
        }
    }

    // The holders of each role that holds something on the object take it through that role; a
    // role held by a role (Firebird 4 and later) passes it on again. Each role is followed once.
    struct TPassing
    {
        std::string Role;
        std::string Through;
        std::vector<TGrantRow> Rows;
    };
    // This is a queue that grows while it is walked. It starts with the roles that hold something
    // directly, and roles found among their members are added at the end.
    std::vector<TPassing> roles;
    for (const TAccessEntry& entry : entries)
        if (entry.Grantee.Kind == GranteeRole)
            roles.push_back(TPassing{entry.Grantee.Name, entry.Grantee.Name, entry.Rows});
    std::vector<std::string> followed;
    for (std::size_t next = 0; next < roles.size(); ++next) {
        // This must be a copy: the push_back below may move the vector's elements while the role
        // is still in use.
        const TPassing passing = roles[next];
        // A role met again, by another path or in a circle of roles, is skipped, which is what
        // makes the walk end.
        if (std::find(followed.begin(), followed.end(), passing.Role) != followed.end())
            continue;
        followed.push_back(passing.Role);
        TxQueryPtr members = OpenForwardQuery(
            AliasScript({"select rdb$user, rdb$user_type from rdb$user_privileges",
                         "where rdb$privilege = 'M' and rdb$object_type = " + std::to_string(ObjTypeRole) +
                             " and rdb$relation_name = " + QuoteSqlLiteral(passing.Role)},
                        m_alias));
        for (; !members->Eof(); members->Next()) {
            const TGrantee member{members->Fields(0).AsString(), members->Fields(1).AsInteger()};
            TAccessEntry& entry = entryOf(member, passing.Through);
            // The same membership may be granted by several grantors and then comes back as
            // several rows; the entry takes the role's rows only once.
            if (entry.Rows.empty())
                entry.Rows = passing.Rows;
            // The path runs from the nearest role to the one holding the grant: if A holds it, B
            // is a member of A and a user is a member of B, the user's entry reads "B < A".
            if (member.Kind == GranteeRole)
                roles.push_back(TPassing{member.Name, member.Name + " < " + passing.Through, passing.Rows});
        }
    }
    // Name and kind bring a grantee's entries together, and the direct one comes before those
    // through roles. The stable sort keeps the paths in the order the walk found them, shorter
    // ones first.
    std::stable_sort(entries.begin(), entries.end(), [](const TAccessEntry& a, const TAccessEntry& b) {
        if (a.Grantee.Name != b.Grantee.Name)
            return a.Grantee.Name < b.Grantee.Name;
        if (a.Grantee.Kind != b.Grantee.Kind)
            return a.Grantee.Kind < b.Grantee.Kind;
        return a.Through.empty() && !b.Through.empty();
    });
    return entries;
}
