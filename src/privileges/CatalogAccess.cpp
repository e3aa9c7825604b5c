// What the grid shows beyond the grantee's own rows: whether the connected user may grant, and
// what the grantee has through roles and PUBLIC.

#include "privileges/AliasScript.h"
#include "privileges/CatalogDialect.h"
#include "privileges/CatalogReader.h"

#include "engine/text/SqlQuote.h"
#include "service/DBxServc.h"

#include <algorithm>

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

void TCatalogReader::LoadGrantable(TAccList& list, const std::string& connectedUser) const
{
    const TCatalogDialect& dialect = Dialect();
    for (int i = 0; i < list.Count(); ++i)
        list.Items(i).Grantable = 0;
    // Only a user's own grant option on the whole object lets them grant it: not a role's, not
    // PUBLIC's, not one on a column; a role by its admin option (stored as 2), or to its owner. An
    // object's owner holds every privilege with the option.
    const std::string user = QuoteSqlLiteral(connectedUser);
    TxQueryPtr query = OpenForwardQuery(
        AliasScript({"select rdb$relation_name, rdb$object_type, rdb$privilege, rdb$grant_option from "
                     "rdb$user_privileges",
                     "where rdb$user = " + user +
                         " and rdb$user_type = 8 and rdb$grant_option > 0 and rdb$field_name is null",
                     "and rdb$object_type in " + dialect.KindCodes(),
                     "union all select rdb$role_name, " + std::to_string(ObjTypeRole) +
                         ", 'M', 2 from rdb$roles where rdb$owner_name = " + user},
                    m_alias));
    TMappedRow mapped[2];
    for (; !query->Eof(); query->Next()) {
        const std::string letter = query->Fields(2).AsString();
        const int count = MapCatalogRow(dialect, query->Fields(1).AsInteger(), letter.empty() ? NoPriv : letter[0],
                                        query->Fields(3).AsInteger(), std::string_view(), mapped);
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
        const int count = MapCatalogRow(dialect, query->Fields(1).AsInteger(), letter.empty() ? NoPriv : letter[0],
                                        0, std::string_view(), mapped);
        TAccRec* rec = count > 0 ? list.Find(query->Fields(0).AsString(), mapped[0].ObjType) : nullptr;
        if (rec == nullptr)
            continue;
        const TPrivilegeDef* def = mapped[0].Def;
        const TInheritedRow row{def->Letter, TSharedName(query->Fields(3).AsString()),
                                query->Fields(4).AsInteger() == GranteeRole};
        const bool known =
            std::any_of(rec->Inherited.begin(), rec->Inherited.end(), [&](const TInheritedRow& r) {
                return r.Letter == row.Letter && r.Source == row.Source && r.Role == row.Role;
            });
        if (!known)
            rec->Inherited.push_back(row);
    }
}
