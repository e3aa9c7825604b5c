#include "privileges/ChangeWriter.h"

#include "engine/session/DBEngineError.h"
#include "engine/text/SqlQuote.h"
#include "privileges/AliasScript.h"
#include "privileges/CatalogReader.h"
#include "service/DBxServc.h"
#include "service/TransactionScope.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <tuple>

namespace {

// Names per statement when reading rows back: the IN list stays well below the server's limit.
constexpr std::size_t NamesPerRead = 100;

bool RowLess(const TGrantRow& a, const TGrantRow& b)
{
    return std::tie(a.Letter, a.Grantor, a.Field, a.GrantOption) <
           std::tie(b.Letter, b.Grantor, b.Field, b.GrantOption);
}

bool SameRows(std::vector<TGrantRow> a, std::vector<TGrantRow> b)
{
    std::sort(a.begin(), a.end(), RowLess);
    std::sort(b.begin(), b.end(), RowLess);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TGrantRow& x, const TGrantRow& y) {
        return !RowLess(x, y) && !RowLess(y, x);
    });
}

std::vector<TGrantRow> RowsOf(const std::vector<TGrantRow>& rows, char letter, const std::string& grantor,
                              bool own)
{
    std::vector<TGrantRow> result;
    for (const TGrantRow& row : rows) {
        if ((letter == NoPriv || row.Letter == letter) && (row.Grantor == grantor) == own)
            result.push_back(row);
    }
    return result;
}

// What the connected user's marks ask of one privilege of a record.
struct TLetterChange
{
    const TPrivilegeDef* Def;
    bool Wanted;
    bool Changed;
};

// Whether the connected user should hold the privilege after apply, who holds it now as given.
bool Wanted(const TAccRec& rec, const TPrivilegeDef& def, bool held, const std::string& connected)
{
    // A cell showing another grantor's mark says nothing about the connected user's grant, which it
    // would show first if there were one.
    return rec.*def.Grantor == connected ? rec.*def.Flag : held;
}

std::vector<TLetterChange> LetterChanges(const TAccRec& rec, const std::string& connected)
{
    std::vector<TLetterChange> changes;
    const bool optionChanged = rec.GrantOpt != rec.LoadedGrantOption();
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        const TPrivilegeDef& def = PrivilegeDefs[i];
        if (!AppliesTo(def, rec.ObjType))
            continue;
        const bool held = rec.Holds(def.Letter, connected);
        const bool wanted = Wanted(rec, def, held, connected);
        changes.push_back(TLetterChange{&def, wanted, wanted != held || (wanted && optionChanged)});
    }
    return changes;
}

bool IsChanged(const TAccRec& rec, const std::string& connected)
{
    for (const TLetterChange& change : LetterChanges(rec, connected)) {
        if (change.Changed)
            return true;
    }
    return false;
}

TObjectKey KeyOf(const TAccRec& rec)
{
    return {rec.ObjType, rec.ObjName};
}

std::string ObjectLabel(const TAccRec& rec)
{
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    return rec.ObjType == ObjTypeRelation ? rec.ObjName : rec.ObjName + " (" + kind->Name + ")";
}

// Builds the statements of one object.
class TStatementBuilder
{
public:
    TStatementBuilder(const TAccRec& rec, const TGrantee& grantee, const std::string& connected,
                      bool nameGrantor)
        : m_object(ObjectClause(rec.ObjType, rec.ObjName)), m_grantee(grantee.SqlClause()),
          m_grantor(nameGrantor ? connected : std::string())
    {
    }

    void Grant(const TPrivilegeDef& def, const std::vector<std::string>& columns, bool option,
               std::vector<std::string>& out) const
    {
        out.push_back(GrantStatement(def, columns, m_object, m_grantee, option, m_grantor));
    }

    void Revoke(const TPrivilegeDef& def, const std::vector<std::string>& columns, bool optionOnly,
                std::vector<std::string>& out) const
    {
        out.push_back(RevokeStatement(def, columns, m_object, m_grantee, optionOnly, m_grantor));
    }

private:
    std::string m_object;
    std::string m_grantee;
    // Named after GRANTED BY; empty where the server does not take the clause.
    std::string m_grantor;
};

// The statements of one changed privilege, given the connected user's current rows of it, and
// the rows of it the connected user holds once they have run.
std::vector<TGrantRow> PlanLetter(const TAccRec& rec, const TLetterChange& change,
                                  const std::vector<TGrantRow>& current, const TStatementBuilder& builder,
                                  const std::string& connected, std::vector<std::string>& statements)
{
    const TPrivilegeDef& def = *change.Def;
    if (!change.Changed)
        return current;
    if (!change.Wanted) {
        // On the whole object it takes the column-level rows of the letter with it.
        if (!current.empty())
            builder.Revoke(def, {}, false, statements);
        return {};
    }
    if (current.empty()) {
        builder.Grant(def, {}, rec.GrantOpt, statements);
        return {TGrantRow{connected, TSharedName(), def.Letter, rec.GrantOpt}};
    }
    if (rec.GrantOpt == rec.LoadedGrantOption())
        return current;
    // Only the grant option changes; every grant keeps its shape.
    bool whole = false;
    std::vector<std::string> columns;
    std::vector<TGrantRow> expected = current;
    for (TGrantRow& row : expected) {
        if (row.GrantOption == rec.GrantOpt)
            continue;
        row.GrantOption = rec.GrantOpt;
        if (row.Field.empty())
            whole = true;
        else
            columns.push_back(row.Field);
    }
    for (const bool onColumns : {false, true}) {
        if (onColumns ? columns.empty() : !whole)
            continue;
        const std::vector<std::string>& these = onColumns ? columns : std::vector<std::string>();
        if (rec.GrantOpt)
            builder.Grant(def, these, true, statements);
        else
            builder.Revoke(def, these, true, statements);
    }
    return expected;
}

TObjectPlan PlanObject(const TAccRec& rec, const std::vector<TGrantRow>& current, const TGrantee& grantee,
                       const std::string& connected, bool nameGrantor)
{
    TObjectPlan plan{&rec, {}, RowsOf(current, NoPriv, connected, false)};
    const TStatementBuilder builder(rec, grantee, connected, nameGrantor);
    for (const TLetterChange& change : LetterChanges(rec, connected)) {
        const std::vector<TGrantRow> own = RowsOf(current, change.Def->Letter, connected, true);
        for (TGrantRow& row : PlanLetter(rec, change, own, builder, connected, plan.Statements))
            plan.Expected.push_back(std::move(row));
    }
    return plan;
}

// Runs the query for the names in batches, each an IN list that stays well below the server's
// limit; the query is given the list, "('A', 'B')".
void ForEachNameBatch(const std::set<std::string>& names,
                      const std::function<void(const std::string&)>& query)
{
    for (auto next = names.begin(); next != names.end();) {
        std::string in;
        for (std::size_t n = 0; n < NamesPerRead && next != names.end(); ++n, ++next)
            in += (in.empty() ? "(" : ", ") + QuoteSqlLiteral(*next);
        query(in + ")");
    }
}

std::set<std::string> NamesOf(const std::vector<const TAccRec*>& objects)
{
    std::set<std::string> names;
    for (const TAccRec* rec : objects)
        names.insert(rec->ObjName);
    return names;
}

// The grantee's rows on the given objects, by object, through RDB$RELATION_NAME's index.
TRowsByObject ReadRows(const std::string& alias, const std::vector<const TAccRec*>& objects,
                       const TGrantee& grantee)
{
    TRowsByObject rows;
    for (const TAccRec* rec : objects)
        rows[KeyOf(*rec)];
    ForEachNameBatch(NamesOf(objects), [&](const std::string& in) {
        // The grantee's name is kept off RDB$USER's index ("|| ''"), which would walk every row of
        // the grantee: the names' index alone finds the few rows of these objects.
        TxQueryPtr query = OpenForwardQuery(AliasScript(
            {std::string("select ") + PrivilegeRowColumns + " from rdb$user_privileges",
             "where rdb$relation_name in " + in + " and rdb$user || '' = " + QuoteSqlLiteral(grantee.Name) +
                 " and rdb$user_type = " + std::to_string(grantee.Kind)},
            alias));
        ReadPrivilegeRows(*query, [&](std::string_view object, std::int32_t objType, const TPrivilegeDef&,
                                      const TGrantRow& row) {
            const auto found = rows.find({objType, std::string(object)});
            if (found != rows.end())
                found->second.push_back(row);
        });
    });
    return rows;
}

// ChangedRecords by index, as the apply result names them.
std::vector<int> ChangedIndexes(const TAccList& list, const std::string& connected)
{
    std::vector<int> changed;
    for (const int index : list.Touched()) {
        if (IsChanged(list.Items(index), connected))
            changed.push_back(index);
    }
    return changed;
}

std::vector<const TAccRec*> RecordsAt(const TAccList& list, const std::vector<int>& indexes)
{
    std::vector<const TAccRec*> records;
    for (const int index : indexes)
        records.push_back(&list.Items(index));
    return records;
}

} // namespace

std::vector<std::string> TChangePlan::Statements() const
{
    std::vector<std::string> statements;
    for (const TObjectPlan& object : Objects)
        statements.insert(statements.end(), object.Statements.begin(), object.Statements.end());
    return statements;
}

std::vector<const TAccRec*> ChangedRecords(const TAccList& list, const std::string& connectedUser)
{
    return RecordsAt(list, ChangedIndexes(list, connectedUser));
}

TChangePlan PlanChanges(const std::vector<const TAccRec*>& changed, const TRowsByObject& current,
                        const TGrantee& grantee, const std::string& connectedUser, bool nameGrantor)
{
    const std::vector<TGrantRow> none;
    TChangePlan plan;
    for (const TAccRec* rec : changed) {
        const auto found = current.find(KeyOf(*rec));
        const std::vector<TGrantRow>& rows = found != current.end() ? found->second : none;
        if (SameRows(rows, rec->Grants))
            plan.Objects.push_back(PlanObject(*rec, rows, grantee, connectedUser, nameGrantor));
        else
            plan.Stale.push_back(rec);
    }
    return plan;
}

std::string PlanDifferences(const TObjectPlan& plan, const std::vector<TGrantRow>& actual,
                            const std::string& connectedUser)
{
    std::string letters;
    auto add = [&letters](const std::string& text) { letters += (letters.empty() ? "" : ", ") + text; };
    for (const TLetterChange& change : LetterChanges(*plan.Rec, connectedUser)) {
        const char letter = change.Def->Letter;
        std::vector<TGrantRow> expected = RowsOf(plan.Expected, letter, connectedUser, true);
        std::vector<TGrantRow> got = RowsOf(actual, letter, connectedUser, true);
        if (SameRows(expected, got))
            continue;
        for (std::vector<TGrantRow>* rows : {&expected, &got})
            for (TGrantRow& row : *rows)
                row.GrantOption = false;
        add(std::string(change.Def->Name) + (SameRows(expected, got) ? " (grant option)" : ""));
    }
    if (!SameRows(RowsOf(plan.Expected, NoPriv, connectedUser, false),
                  RowsOf(actual, NoPriv, connectedUser, false)))
        add("other grantors' privileges");
    return letters;
}

bool IsPending(const TAccRec& rec, char letter, const std::string& connectedUser)
{
    if (letter == GrantOptionLetter) {
        if (rec.GrantOpt == rec.LoadedGrantOption())
            return false;
        // The option is written with the letters the user keeps or gets; alone it writes nothing.
        for (const TLetterChange& change : LetterChanges(rec, connectedUser)) {
            if (change.Wanted)
                return true;
        }
        return false;
    }
    // Asked for every cell painted: only this letter is worked out.
    const TPrivilegeDef* def = FindPrivilege(letter, rec.ObjType);
    if (def == nullptr)
        return false;
    const bool held = rec.Holds(letter, connectedUser);
    return Wanted(rec, *def, held, connectedUser) != held;
}

std::vector<const TAccRec*> TChangeWriter::Revoked(const TAccList& list, const std::string& connectedUser)
{
    std::vector<const TAccRec*> revoked;
    for (const TAccRec* rec : ChangedRecords(list, connectedUser)) {
        const bool optionDropped = !rec->GrantOpt && rec->LoadedGrantOption();
        for (const TLetterChange& change : LetterChanges(*rec, connectedUser)) {
            if (change.Changed && (!change.Wanted || optionDropped)) {
                revoked.push_back(rec);
                break;
            }
        }
    }
    return revoked;
}

bool TChangeWriter::HasGranted(const std::string& user, const std::vector<const TAccRec*>& objects) const
{
    bool granted = false;
    ForEachNameBatch(NamesOf(objects), [&](const std::string& in) {
        if (granted)
            return;
        TxQueryPtr query = OpenQuery(
            AliasScript({"select first 1 1 from rdb$user_privileges",
                         "where rdb$relation_name in " + in + " and rdb$grantor = " + QuoteSqlLiteral(user)},
                        m_alias));
        granted = !query->Eof();
    });
    return granted;
}

bool TChangeWriter::MayNameGrantor() const
{
    // Firebird 3 lets only these use GRANTED BY; the owner of the database is RDB$DATABASE's.
    TxQueryPtr query =
        OpenQuery(AliasScript({"select count(*) from rdb$relations",
                               "where rdb$relation_name = 'RDB$DATABASE' and (current_user = 'SYSDBA'",
                               "or current_role = 'RDB$ADMIN' or current_user = rdb$owner_name)"},
                              m_alias));
    return query->Fields(0).AsInteger() > 0;
}

std::vector<std::string> TChangeWriter::Statements(const TAccList& list, const TGrantee& grantee,
                                                   const std::string& connectedUser,
                                                   std::vector<const TAccRec*>* stale) const
{
    const std::vector<const TAccRec*> changed = ChangedRecords(list, connectedUser);
    if (changed.empty())
        return {};
    const bool nameGrantor = MayNameGrantor();
    TChangePlan plan =
        PlanChanges(changed, ReadRows(m_alias, changed, grantee), grantee, connectedUser, nameGrantor);
    if (stale != nullptr)
        *stale = std::move(plan.Stale);
    return plan.Statements();
}

TApplyResult TChangeWriter::Apply(const TAccList& list, const TGrantee& grantee,
                                  const std::string& connectedUser) const
{
    TApplyResult result;
    const std::vector<int> indexes = ChangedIndexes(list, connectedUser);
    if (indexes.empty())
        return result;
    const std::vector<const TAccRec*> changed = RecordsAt(list, indexes);
    const bool nameGrantor = MayNameGrantor();
    TTransactionScope transaction(m_alias);
    try {
        const TChangePlan plan =
            PlanChanges(changed, ReadRows(m_alias, changed, grantee), grantee, connectedUser, nameGrantor);
        result.Stale = plan.Stale;
        for (const std::string& statement : plan.Statements())
            ExecQuery(AliasScript({statement}, m_alias));

        const TRowsByObject written = ReadRows(m_alias, changed, grantee);
        std::string failures;
        for (const TObjectPlan& object : plan.Objects) {
            const std::string letters =
                PlanDifferences(object, written.at(KeyOf(*object.Rec)), connectedUser);
            if (!letters.empty())
                failures += "\n" + ObjectLabel(*object.Rec) + ": " + letters;
        }
        if (!failures.empty())
            throw EApplyFailed("The server did not make these changes, so none was written:" + failures);
        if (BeforeCommit)
            BeforeCommit();
        for (const int index : indexes) {
            const TAccRec& rec = list.Items(index);
            if (std::find(result.Stale.begin(), result.Stale.end(), &rec) == result.Stale.end())
                result.Written.push_back(TRecordRows{index, written.at(KeyOf(rec))});
        }
    } catch (const std::exception& e) {
        const auto* engine = dynamic_cast<const EDBEngineError*>(&e);
        const bool lost = engine != nullptr && engine->ConnectionLost();
        std::string message = e.what();
        const std::string rollbackError = transaction.Rollback();
        // A lost connection cannot roll back, and needs not: the server drops its transaction.
        if (!rollbackError.empty() && !lost)
            message += "\n\nRolling back failed as well: " + rollbackError;
        throw EApplyFailed(message, lost);
    }
    try {
        transaction.Commit();
    } catch (const EDBEngineError& e) {
        if (!e.ConnectionLost())
            throw EApplyFailed(e.what() + std::string("\n\nNothing was written."));
        throw EApplyFailed(e.what(), true, true);
    }
    return result;
}
