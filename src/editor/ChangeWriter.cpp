/*
 * Turns the edits made to a privilege list into GRANT and REVOKE statements and runs them.
 * Snapshot copies the list after loading and before editing; Statements later compares the two
 * copies index by index. It also reads the connected user's present rows, because the right
 * statement depends on what the database holds as well as on the edit. Apply wraps that reading
 * and the writing in one transaction.
 */
#include "editor/ChangeWriter.h"

#include "editor/AliasScript.h"
#include "engine/SqlQuote.h"
#include "service/DBxServc.h"

#include <map>
#include <tuple>

namespace {

// G is missing because the grant option has no statement of its own: it changes how the other
// letters are written.
constexpr char WrittenLetters[] = {'S', 'I', 'U', 'D', 'R', 'X'};

const char* PrivilegeKeyword(char letter)
{
    switch (letter) {
    case 'S':
        return "SELECT";
    case 'I':
        return "INSERT";
    case 'U':
        return "UPDATE";
    case 'D':
        return "DELETE";
    case 'R':
        return "REFERENCES";
    // Only X gets here, as the letters come from WrittenLetters. A letter added there needs its
    // own case, or it would be written as EXECUTE.
    default:
        return "EXECUTE";
    }
}

// The object of a GRANT or REVOKE; empty for object types no statement here can name.
std::string ObjectClause(const TAccRec& rec)
{
    const std::string name = QuoteSqlIdentifier(rec.ObjName);
    switch (rec.ObjType) {
    case ObjTypeRelation:
        // A bare name after ON means a table or view, so relations need no keyword.
        return name;
    case ObjTypeProcedure:
        return "PROCEDURE " + name;
    case 15:
        return "FUNCTION " + name;
    case 18:
        return "PACKAGE " + name;
    default:
        return std::string();
    }
}

// The connected user's current rows of one letter on one object to the managed user.
struct TOwnRows
{
    // Rows without a field name count in Whole, rows for single columns in Columns.
    // WholeGrantOption keeps the catalog's value from the last whole-object row.
    int Whole = 0;
    int WholeGrantOption = 0;
    int Columns = 0;
};

using TOwnRowKey = std::tuple<std::string, int, char>;

} // namespace

std::vector<TAccRec> TChangeWriter::Snapshot(const TAccList& list)
{
    std::vector<TAccRec> records;
    records.reserve(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        records.push_back(list.Items(i));
    return records;
}

bool TChangeWriter::HasGranted(const std::string& user) const
{
    TxQueryPtr query = OpenQuery(AliasScript(
        {"select * from rdb$user_privileges", "where rdb$grantor = " + QuoteSqlLiteral(user)}, m_alias));
    return !query->FieldByName("rdb$grantor").AsString().empty();
}

std::vector<std::string> TChangeWriter::Statements(const TAccList& list, const std::vector<TAccRec>& loaded,
                                                   const std::string& managedUser,
                                                   const std::string& connectedUser) const
{
    std::map<TOwnRowKey, TOwnRows> own;
    {
        TxQueryPtr rows = OpenQuery(AliasScript({"select rdb$relation_name, rdb$object_type, rdb$privilege,",
                                                 "rdb$grant_option, rdb$field_name from rdb$user_privileges",
                                                 "where rdb$user = " + QuoteSqlLiteral(managedUser),
                                                 "and rdb$grantor = " + QuoteSqlLiteral(connectedUser)},
                                                m_alias));
        for (; !rows->Eof(); rows->Next()) {
            const std::string letter = rows->Fields(2).AsString();
            // The first row of a key creates its entry with all counts at zero.
            TOwnRows& entry = own[{rows->Fields(0).AsString(), rows->Fields(1).AsInteger(),
                                   letter.empty() ? NoPriv : letter[0]}];
            if (rows->Fields(4).IsNull()) {
                ++entry.Whole;
                entry.WholeGrantOption = rows->Fields(3).AsInteger();
            } else {
                ++entry.Columns;
            }
        }
    }

    const std::string grantee = QuoteSqlIdentifier(managedUser);
    std::vector<std::string> statements;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        // Without its loaded state a record's edits cannot be told apart; the list is rebuilt on
        // every load, so this only guards against a caller's mismatch.
        if (static_cast<std::size_t>(i) >= loaded.size() || loaded[i].ObjName != rec.ObjName)
            continue;
        const TAccRec& before = loaded[i];
        const std::string object = ObjectClause(rec);
        if (object.empty())
            continue;
        const int grantOption = rec.GrantOpt ? 1 : 0;
        for (char letter : WrittenLetters) {
            // Another grantor's letter is left alone. A newly set letter passes, because SetAcc
            // has put the editing user's name into the empty grantor.
            if (*rec.Grantor(letter) != connectedUser)
                continue;
            const bool set = *rec.Flag(letter);
            // A changed grant option counts as a change of each own letter of the object, even
            // where the flag is as before.
            if (set == *before.Flag(letter) && rec.GrantOpt == before.GrantOpt)
                continue;

            const auto found = own.find({rec.ObjName, rec.ObjType, letter});
            // No entry means the connected user has granted nothing here; the zero counts then
            // rule out a REVOKE.
            const TOwnRows rows = found == own.end() ? TOwnRows() : found->second;
            const std::string on = std::string(PrivilegeKeyword(letter)) + " ON " + object;
            const std::string revoke = "REVOKE " + on + " FROM " + grantee;
            const std::string grant =
                "GRANT " + on + " TO " + grantee + (grantOption ? " WITH GRANT OPTION" : "");

            // With the flag set, the rows found decide. No row: GRANT alone. Two column rows:
            // REVOKE, then GRANT. One whole-object row with option 1 while G is now off: only
            // REVOKE GRANT OPTION FOR, so the privilege itself is never interrupted.
            if (!set) {
                if (rows.Whole + rows.Columns > 0)
                    statements.push_back(revoke);
            } else if (rows.Whole == 1 && rows.Columns == 0) {
                // One whole-object row already: only its grant option may need to change.
                if (rows.WholeGrantOption == 1 && grantOption == 0)
                    statements.push_back("REVOKE GRANT OPTION FOR " + on + " FROM " + grantee);
                else if (rows.WholeGrantOption != 1 && grantOption == 1)
                    statements.push_back(grant);
            } else {
                // Column-level rows give way to the one whole-object row.
                if (rows.Whole + rows.Columns > 0)
                    statements.push_back(revoke);
                // Must come after the REVOKE, which would otherwise take the new grant away again.
                statements.push_back(grant);
            }
        }
    }
    return statements;
}

void TChangeWriter::Apply(const TAccList& list, const std::vector<TAccRec>& loaded,
                          const std::string& managedUser, const std::string& connectedUser) const
{
    // Outside the try, as a transaction that failed to start has nothing to roll back.
    StartTrans(m_alias);
    try {
        // Statements runs once, before the first ExecQuery, so its decisions rest on the rows as
        // they were before any of these changes.
        for (const std::string& statement : Statements(list, loaded, managedUser, connectedUser))
            ExecQuery(AliasScript({statement}, m_alias));
        // Inside the try, so a failing commit is rolled back as well.
        CommitTrans(m_alias);
    } catch (...) {
        RollbackTrans(m_alias);
        throw;
    }
}
