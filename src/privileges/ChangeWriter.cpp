/*
 * Turns a user's edits to a grantee's privileges into GRANT and REVOKE statements and carries them
 * out in one transaction. Records with changes are picked from the list, their rows are read again
 * from the catalog, and a record whose rows no longer match those it was loaded with is set aside
 * as stale. For the rest a plan holds the statements together with the rows expected afterwards. A
 * run executes the statements, reads the rows back and commits if they match the plan. A preview
 * takes the same path up to the statements and rolls back, to learn which other grantees' rows
 * would go.
 */
#include "privileges/ChangeWriter.h"

#include "engine/session/DBEngineError.h"
#include "engine/text/SqlQuote.h"
#include "privileges/AliasScript.h"
#include "privileges/CatalogDialect.h"
#include "privileges/CatalogReader.h"
#include "service/DBxServc.h"
#include "service/TransactionScope.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

namespace {

// Names per statement when reading rows back: the IN list stays well below the server's limit.
constexpr std::size_t NamesPerRead = 100;

bool RowLess(const TGrantRow& a, const TGrantRow& b)
{
    // OptionNull is left out of the order, so two rows that differ in nothing else count as the
    // same wherever rows are compared through this function.
    return std::tie(a.Letter, a.Grantor, a.Field, a.GrantOption) <
           std::tie(b.Letter, b.Grantor, b.Field, b.GrantOption);
}

// Compares the rows as a multiset: the server's row order does not matter, but a duplicate on one
// side does. The vectors are taken by value because both are sorted here.
bool SameRows(std::vector<TGrantRow> a, std::vector<TGrantRow> b)
{
    std::sort(a.begin(), a.end(), RowLess);
    std::sort(b.begin(), b.end(), RowLess);
    // With both end iterators given, std::equal returns false for different lengths instead of
    // reading past the shorter vector.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TGrantRow& x, const TGrantRow& y) {
        return !RowLess(x, y) && !RowLess(y, x);
    });
}

// NoPriv as the letter matches every letter. With own true the grantor's rows are returned, with
// own false those of all other grantors, so the two calls together split the rows of a letter
// without overlap.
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

// What the connected user's edits ask of one privilege of a record.
struct TLetterChange
{
    // Points into the static PrivilegeDefs table or to what FindPrivilege returned; the change
    // does not own it.
    const TPrivilegeDef* Def;
    // Whether the connected user should hold it after apply.
    bool Wanted;
    // Whether its grant option changes on the grants the connected user keeps.
    bool OptionChanged;
    // Whether another grantor's grant of it is revoked in that grantor's name.
    bool RevokedAs;
    // True if the letter is gained or lost, its option changes, or another grantor's grant of it
    // is revoked; the planner tells these cases apart through the other fields.
    bool Changed;
};

// Whether the connected user's rows of the letter carry another option than they should.
bool OptionChanges(const TAccRec& rec, char letter, const std::string& connected)
{
    // A negative OptionEdit means the option was not edited, 1 switches it on and 0 switches it
    // off. A letter about to be revoked has no option left to change.
    if (rec.OptionEdit < 0 || !rec.Wants(letter))
        return false;
    for (const TGrantRow& row : rec.Grants) {
        // One differing row is enough. With OptionEdit 1, a letter held on column A with the
        // option and on column B without it counts as changed, and PlanLetter then touches B
        // alone.
        if (row.Letter == letter && row.Grantor == connected && row.GrantOption != (rec.OptionEdit == 1))
            return true;
    }
    return false;
}

// The Revoking mark sits on the rows the record was loaded with, so this works without a look at
// the catalog.
bool RevokedAs(const TAccRec& rec, char letter)
{
    for (const TGrantRow& row : rec.Grants) {
        if (row.Letter == letter && row.Revoking)
            return true;
    }
    return false;
}

TLetterChange LetterChange(const TAccRec& rec, const TPrivilegeDef& def, const std::string& connected)
{
    const bool held = rec.Holds(def.Letter, connected);
    const bool wanted = rec.Wants(def.Letter);
    // A letter not held yet gets its option from the GRANT that creates it, so it counts as gained
    // and not as an option change.
    const bool option = held && OptionChanges(rec, def.Letter, connected);
    const bool revokedAs = RevokedAs(rec, def.Letter);
    // For example, a letter held and still wanted, with OptionEdit 1 and a row without the option,
    // gives wanted == held but option true, so it is changed through the option alone.
    return TLetterChange{&def, wanted, option, revokedAs, wanted != held || option || revokedAs};
}

// The changes come in the order of PrivilegeDefs, which thereby sets the order of an object's
// statements. Letters that do not apply to the object's type are left out.
std::vector<TLetterChange> LetterChanges(const TAccRec& rec, const std::string& connected)
{
    std::vector<TLetterChange> changes;
    for (int i = 0; i < PrivilegeDefCount; ++i) {
        const TPrivilegeDef& def = PrivilegeDefs[i];
        if (AppliesTo(def, rec.ObjType))
            changes.push_back(LetterChange(rec, def, connected));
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
    // The type belongs to the key because objects of different types may share a name in
    // RDB$RELATION_NAME.
    return {rec.ObjType, rec.ObjName};
}

std::string ObjectLabel(const TAccRec& rec)
{
    const TObjectKind* kind = FindObjectKind(rec.ObjType);
    return rec.ObjType == ObjTypeRelation ? ShownName(rec.ObjName)
                                          : ShownName(rec.ObjName) + " (" + kind->Name + ")";
}

// Builds the statements of one object.
class TStatementBuilder
{
public:
    // The object and grantee clauses are the same for all statements of a record, so they are
    // built once. Without nameGrantor the grantor stays empty, which leaves the clause out.
    TStatementBuilder(const TAccRec& rec, const TGrantee& grantee, const std::string& connected,
                      bool nameGrantor)
        : m_object(ObjectClause(rec.ObjType, rec.ObjName)), m_grantee(grantee.SqlClause()),
          m_grantor(nameGrantor ? connected : std::string())
    {
    }

    // An empty column list means the whole object. Statements are appended to out, so the order of
    // the calls is the order in which they will run.
    void Grant(const TPrivilegeDef& def, const std::vector<std::string>& columns, bool option,
               std::vector<std::string>& out) const
    {
        out.push_back(GrantStatement(def, columns, m_object, m_grantee, option, m_grantor));
    }

    // Of the connected user's grants, or of another grantor's in that grantor's name.
    void Revoke(const TPrivilegeDef& def, const std::vector<std::string>& columns, bool optionOnly,
                std::vector<std::string>& out, const std::string& asGrantor = std::string()) const
    {
        // A given grantor takes precedence over the connected user; an empty one falls back to
        // m_grantor, which may be empty itself.
        out.push_back(RevokeStatement(def, columns, m_object, m_grantee, optionOnly,
                                      asGrantor.empty() ? m_grantor : asGrantor));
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
    // The caller has already sorted out letters that need no statement of the connected user's, so
    // what arrives here is a letter to revoke, to grant, or to give another option.
    const TPrivilegeDef& def = *change.Def;
    if (!change.Wanted) {
        // On the whole object it takes the column-level rows of the letter with it.
        if (!current.empty())
            builder.Revoke(def, {}, false, statements);
        // No rows of the letter are expected to remain for the connected user, column-level ones
        // included.
        return {};
    }
    if (current.empty()) {
        // A letter switched on carries the option only where G was switched on with it; a default
        // role's row is its membership's, which carries the admin option.
        const bool option = rec.OptionEdit == 1;
        builder.Grant(def, {}, option, statements);
        // The expected row of a default role is written without the option even when OptionEdit is
        // 1, so that the check after the run compares it with what the catalog holds.
        return {TGrantRow{connected, TSharedName(), def.Letter, def.Letter != DefaultRoleLetter && option}};
    }
    if (!change.OptionChanged)
        return current;
    // Only the grant option changes; every grant keeps its shape.
    const bool option = rec.OptionEdit == 1;
    // Tells whether the whole-object row needs the new option; the column rows that need it are
    // gathered in columns. Rows that already have it are passed over.
    bool whole = false;
    bool optionNull = false;
    std::vector<std::string> columns;
    std::vector<TGrantRow> expected = current;
    for (TGrantRow& row : expected) {
        if (row.GrantOption == option)
            continue;
        row.GrantOption = option;
        // Has to be noted before OptionNull is cleared further down, since it decides whether a
        // plain GRANT is enough.
        optionNull = optionNull || row.OptionNull;
        if (row.Field.empty())
            whole = true;
        else
            columns.push_back(row.Field);
    }
    // Firebird 3 leaves a row whose option is NULL (a restored database's) as it is under a GRANT
    // ... WITH GRANT OPTION: the grant is made again. Nothing rests on a grant without the option.
    // A revoke on the whole object takes the letter's column grants with it: they are granted again.
    if (option && optionNull) {
        // The revoke has to come before the grants below, which would otherwise be taken away
        // again.
        builder.Revoke(def, whole ? std::vector<std::string>() : columns, false, statements);
        if (whole) {
            // The list is rebuilt from all column rows, not just those whose option changes,
            // because the whole-object revoke removes them too. Take a whole-object row with a
            // NULL option, column A with the option and B without: the first loop collects B
            // alone, this one A and B. The result is a revoke on the object, a grant on the object
            // and a grant on A and B.
            columns.clear();
            for (const TGrantRow& row : current)
                if (!row.Field.empty())
                    columns.push_back(row.Field);
        }
    }
    // Whole-object and column grants are separate rows and need separate statements, so the first
    // pass handles the object and the second the columns; a pass with nothing to do is skipped.
    for (const bool onColumns : {false, true}) {
        if (onColumns ? columns.empty() : !whole)
            continue;
        // The conditional yields a temporary vector, and binding it to a const reference keeps it
        // alive until the pass ends.
        const std::vector<std::string>& these = onColumns ? columns : std::vector<std::string>();
        if (option)
            builder.Grant(def, these, true, statements);
        else
            builder.Revoke(def, these, true, statements);
    }
    for (TGrantRow& row : expected)
        row.OptionNull = false;
    return expected;
}

// Fills the statements and the expected rows side by side, letter by letter. Each branch that
// skips or merges a statement has to keep Expected in step, or PlanDifferences will report a
// failure after the run.
TObjectPlan PlanObject(const TAccRec& rec, const std::vector<TGrantRow>& current, const TGrantee& grantee,
                       const std::string& connected, bool nameGrantor)
{
    // The plan keeps a pointer to the record, so the list must outlive it.
    TObjectPlan plan{&rec, {}, {}};
    const TStatementBuilder builder(rec, grantee, connected, nameGrantor);
    for (const TLetterChange& change : LetterChanges(rec, connected)) {
        const char letter = change.Def->Letter;
        // Other grantors' grants stay, but those revoked in their grantors' names.
        std::vector<std::string> revokedAs;
        for (const TGrantRow& row : RowsOf(current, letter, connected, false)) {
            const bool revoking =
                std::any_of(rec.Grants.begin(), rec.Grants.end(), [&](const TGrantRow& mark) {
                    // The field is not compared: a mark on one row takes in all rows of that
                    // letter from that grantor, as the revoke below is on the whole object.
                    return mark.Revoking && mark.Letter == letter && mark.Grantor == row.Grantor;
                });
            if (!revoking)
                plan.Expected.push_back(row);
            else if (std::find(revokedAs.begin(), revokedAs.end(), row.Grantor.str()) == revokedAs.end())
                revokedAs.push_back(row.Grantor);
        }
        // These run before the connected user's own statements for the same letter.
        for (const std::string& grantor : revokedAs)
            builder.Revoke(*change.Def, {}, false, plan.Statements, grantor);
        const std::vector<TGrantRow> own = RowsOf(current, letter, connected, true);
        // GRANT DEFAULT makes the membership as well, and REVOKE of the membership takes the default.
        if (letter == MemberLetter && change.Wanted && own.empty() && rec.Wants(DefaultRoleLetter) &&
            !rec.Holds(DefaultRoleLetter, connected)) {
            // No statement is added for the membership, but its row is still expected. With both
            // letters newly switched on, the single statement is the one for the default role,
            // while Expected gets two rows.
            plan.Expected.push_back(TGrantRow{connected, TSharedName(), MemberLetter, rec.OptionEdit == 1});
            continue;
        }
        // The default role goes with the membership, whose revoke is planned under its own letter,
        // so neither a statement nor an expected row is added here.
        if (letter == DefaultRoleLetter && !change.Wanted && !rec.Wants(MemberLetter))
            continue;
        // The second and third conditions catch a letter that is changed without concerning the
        // user's own rows, such as one where another grantor's grant is revoked. Those rows are
        // expected to stay as they are; without these conditions PlanLetter could be called for
        // nothing.
        if (!change.Changed || (!change.Wanted && own.empty()) ||
            (change.Wanted && !own.empty() && !change.OptionChanged)) {
            plan.Expected.insert(plan.Expected.end(), own.begin(), own.end());
            continue;
        }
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
    // The inner loop advances the same iterator, so each batch starts where the last one ended.
    // 250 names give three calls with 100, 100 and 50 names; an empty set gives none, which avoids
    // an empty IN list.
    for (auto next = names.begin(); next != names.end();) {
        std::string in;
        for (std::size_t n = 0; n < NamesPerRead && next != names.end(); ++n, ++next)
            in += (in.empty() ? "(" : ", ") + QuoteSqlLiteral(*next);
        query(in + ")");
    }
}

// A set, so that two objects of different types with one name are asked for once. The readers sort
// the rows out by type afterwards.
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
    // Makes an entry for every object asked for, even one without rows. Run relies on this when it
    // looks objects up with at(), which throws for a missing key.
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
        ReadPrivilegeRows(
            *query, TCatalogReader(alias).Dialect(),
            [&](std::string_view object, std::int32_t objType, const TPrivilegeDef&, const TGrantRow& row) {
                const auto found = rows.find({objType, std::string(object)});
                // The query filters by name alone, so rows of another object type with the same
                // name arrive too; they have no entry and are dropped.
                if (found != rows.end())
                    found->second.push_back(row);
            });
    });
    return rows;
}

// Every grantee's rows on the given objects, sorted: to see what statements took away.
std::vector<TCascadeRow> ReadAllRows(const std::string& alias, const std::vector<const TAccRec*>& objects)
{
    const TCatalogDialect& dialect = TCatalogReader(alias).Dialect();
    std::set<TObjectKey> keys;
    for (const TAccRec* rec : objects)
        keys.insert(KeyOf(*rec));
    std::vector<TCascadeRow> rows;
    ForEachNameBatch(NamesOf(objects), [&](const std::string& in) {
        TxQueryPtr query = OpenForwardQuery(AliasScript(
            {"select rdb$user, rdb$user_type, rdb$relation_name, rdb$object_type, rdb$grantor, "
             "rdb$privilege,",
             "rdb$grant_option, rdb$field_name from rdb$user_privileges where rdb$relation_name in " + in},
            alias));
        // One catalog row may map to more than one privilege row; the returned count says how many
        // places of the array were filled.
        TMappedRow mapped[2];
        for (; !query->Eof(); query->Next()) {
            const std::string object = query->Fields(2).AsString();
            const std::string letter = query->Fields(5).AsString();
            const std::string field = query->Fields(7).AsString();
            // An empty letter is passed on as NoPriv, because letter[0] of an empty string is no
            // privilege, and a NULL option is read as 0.
            const int count =
                MapCatalogRow(dialect, query->Fields(3).AsInteger(), letter.empty() ? NoPriv : letter[0],
                              query->Fields(6).IsNull() ? 0 : query->Fields(6).AsInteger(), field, mapped);
            for (int i = 0; i < count; ++i) {
                // The type is checked after the mapping, since the mapped type is the one the
                // records use and not necessarily the raw catalog value.
                if (keys.count({mapped[i].ObjType, object}) == 0)
                    continue;
                TCascadeRow row;
                row.Object = object;
                row.ObjType = mapped[i].ObjType;
                row.Grantee = TGrantee{query->Fields(0).AsString(), query->Fields(1).AsInteger()};
                row.Letter = mapped[i].Def->Letter;
                // A NULL grantor is replaced by a name, so that the row can be compared and shown
                // like the others.
                row.Grantor = query->Fields(4).IsNull() ? SystemGrantor : query->Fields(4).AsString();
                row.GrantOption = mapped[i].GrantOption;
                row.Field = std::string(mapped[i].Field);
                rows.push_back(std::move(row));
            }
        }
    });
    // Removed passes these rows to std::set_difference, which requires both sides in the order of
    // operator<.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows of before that after lacks, but the grantee's own: what statements took away with them.
std::vector<TCascadeRow> Removed(const std::vector<TCascadeRow>& before,
                                 const std::vector<TCascadeRow>& after, const TGrantee& grantee)
{
    std::vector<TCascadeRow> gone;
    // The option is part of the comparison, so a row that merely lost its grant option counts as
    // gone too: the row with the option is in before, while after has it without.
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    // The grantee's own rows are what the statements were meant to change, so they are not side
    // effects.
    gone.erase(std::remove_if(gone.begin(), gone.end(),
                              [&](const TCascadeRow& row) { return row.Grantee == grantee; }),
               gone.end());
    return gone;
}

// A name in a comment or a message: control characters written out, so that nothing ends the line.
std::string ShownNameInLine(const std::string& name)
{
    std::string shown;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // characters. As unsigned values they are copied unchanged, which keeps UTF-8 names
        // intact.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n')
            shown += "\\n";
        else if (u == '\r')
            shown += "\\r";
        else if (u == '\t')
            shown += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            static const char digits[] = "0123456789ABCDEF";
            // Writes the high and then the low half of the byte as hex digits: 0x1B becomes \x1B.
            shown += std::string("\\x") + digits[u >> 4] + digits[u & 15];
        } else
            shown += c;
    }
    return shown;
}

// ChangedRecords by index, as the apply result names them.
std::vector<int> ChangedIndexes(const TAccList& list, const std::string& connected)
{
    std::vector<int> changed;
    // Records that were touched but edited back to their loaded state drop out here.
    for (const int index : list.Touched()) {
        if (IsChanged(list.Items(index), connected))
            changed.push_back(index);
    }
    return changed;
}

// The pointers lead into the list and stay valid as long as its records do not move. Run also
// compares them by address to recognise stale and left-out records.
std::vector<const TAccRec*> RecordsAt(const TAccList& list, const std::vector<int>& indexes)
{
    std::vector<const TAccRec*> records;
    for (const int index : indexes)
        records.push_back(&list.Items(index));
    return records;
}

// Who holds the lock an apply ran into, as a sentence or a list for the message; serverText is the
// server's refusal, which may name the transaction in the way.
std::string LockHolders(const std::string& alias, const std::string& serverText)
{
    // The server names the transaction in the way: "concurrent transaction number is N".
    long long blocking = -1;
    const std::string mark = "concurrent transaction number is ";
    if (const auto at = serverText.find(mark); at != std::string::npos) {
        // From -1, which stands for no known transaction, the value goes to 0 so that digits can
        // be added: "1234" is read as 1, 12, 123, 1234. From the 19th digit on it is set back to
        // -1, which also keeps the multiplication from overflowing.
        blocking = 0;
        // Transaction numbers fit 18 digits; a longer run names none.
        const std::size_t first = at + mark.size();
        for (std::size_t i = first; i < serverText.size() && serverText[i] >= '0' && serverText[i] <= '9';
             ++i)
            blocking = i - first < 18 ? blocking * 10 + (serverText[i] - '0') : -1;
    }
    struct THolder
    {
        // Kept as a number beside the text so that it can be compared with the one parsed from the
        // server's message.
        long long Transaction;
        std::string Text;
    };
    std::vector<THolder> holders;
    try {
        // Others' attachments with a writing transaction open; an ordinary user sees only their own.
        TxQueryPtr query = OpenQuery(AliasScript(
            {"select t.mon$transaction_id, a.mon$user, a.mon$remote_address, a.mon$remote_process, "
             "a.mon$remote_pid, a.mon$attachment_id "
             "from mon$transactions t join mon$attachments a on a.mon$attachment_id = t.mon$attachment_id "
             "where t.mon$attachment_id <> current_connection and t.mon$read_only = 0 "
             "and a.mon$system_flag = 0 order by t.mon$transaction_id"},
            alias));
        for (; !query->Eof(); query->Next()) {
            std::string text = "user " + query->Fields(1).AsString();
            // An attachment without a remote address is described as embedded.
            text += query->Fields(2).IsNull() ? std::string(", embedded")
                                              : ", from " + query->Fields(2).AsString();
            if (!query->Fields(3).IsNull())
                text += ", process " + query->Fields(3).AsString();
            if (!query->Fields(4).IsNull())
                text += " (PID " + query->Fields(4).AsString() + ")";
            text += ", attachment " + query->Fields(5).AsString() + ", transaction " +
                    query->Fields(0).AsString();
            holders.push_back(THolder{std::stoll(query->Fields(0).AsString()), std::move(text)});
        }
    } catch (const EDatabaseError&) {
        // The lookup merely adds to an error message, so its own failure becomes a sentence and
        // does not hide the lock conflict being reported.
        return "\nWhich session holds it cannot be read from the server.";
    }
    const auto named = std::find_if(holders.begin(), holders.end(), [blocking](const THolder& holder) {
        return holder.Transaction == blocking;
    });
    // If the named transaction is among those read, that session is the answer. Otherwise all
    // sessions with a writing transaction are listed as candidates, without claiming that one of
    // them holds the lock.
    if (named != holders.end())
        return "\nIt is held by " + named->Text + ".";
    if (holders.empty())
        return "\nThe server does not tell which session holds it.";
    std::string text = "\nSessions with a transaction open:";
    for (const THolder& holder : holders)
        text += "\n" + holder.Text;
    return text;
}

} // namespace

std::string ShownName(const std::string& name)
{
    return ShownNameInLine(name);
}

// Covers all the fields of a row, which makes it fit both for sorting and for the set differences.
// The option comes last, so rows that differ only in it stand side by side.
bool TCascadeRow::operator<(const TCascadeRow& other) const
{
    return std::tie(Object, ObjType, Grantee.Name, Grantee.Kind, Letter, Grantor, Field, GrantOption) <
           std::tie(other.Object, other.ObjType, other.Grantee.Name, other.Grantee.Kind, other.Letter,
                    other.Grantor, other.Field, other.GrantOption);
}

bool TCascadeRow::operator==(const TCascadeRow& other) const
{
    return !(*this < other) && !(other < *this);
}

// Role memberships are handled first, then metadata classes, which have no object name worth
// showing, then ordinary objects. A SELECT row on field ID of the relation ORDERS, held by PUBLIC
// and granted by SYSDBA, reads "SELECT (ID) on ORDERS to PUBLIC, granted by SYSDBA".
std::string DescribeCascade(const TCascadeRow& row)
{
    const auto lower = [](std::string word) {
        // Changes ASCII letters alone, so the result does not depend on the locale.
        std::transform(word.begin(), word.end(), word.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        return word;
    };
    const TPrivilegeDef* def = FindPrivilege(row.Letter, row.ObjType);
    const TObjectKind* kind = FindObjectKind(row.ObjType);
    const TMetadataClass* cls = FindMetadataClass(row.ObjType);
    const TGranteeKind* grantee = FindGranteeKind(row.Grantee.Kind);
    std::string what;
    if (row.Letter == MemberLetter || row.Letter == DefaultRoleLetter)
        what = std::string(row.Letter == MemberLetter ? "the role " : "the default role ") +
               ShownName(row.Object);
    else if (cls != nullptr)
        what = std::string(def != nullptr ? def->Name : "?") + " " + lower(cls->Word);
    else
        what = std::string(def != nullptr ? def->Name : "?") +
               (row.Field.empty() ? std::string() : " (" + ShownName(row.Field) + ")") + " on " +
               (row.ObjType == ObjTypeRelation || kind == nullptr ? std::string()
                                                                  : std::string(kind->Name) + " ") +
               ShownName(row.Object);
    std::string text = what + " to ";
    // PUBLIC is recognised by kind and name together, so a role or other grantee of that name
    // still gets its label.
    if (row.Grantee.Kind == GranteeUser && row.Grantee.Name == "PUBLIC")
        text += "PUBLIC";
    else
        text += std::string("the ") +
                (grantee != nullptr && *grantee->Label != '\0' ? grantee->Label : "user") + " " +
                ShownName(row.Grantee.Name);
    const char* option = row.Letter == MemberLetter ? " with admin option" : " with grant option";
    return text + (row.GrantOption ? option : "") + ", granted by " + ShownName(row.Grantor);
}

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
        // An object missing from current is treated as one without rows. It is then stale unless
        // the record was loaded without rows as well.
        const auto found = current.find(KeyOf(*rec));
        const std::vector<TGrantRow>& rows = found != current.end() ? found->second : none;
        // Rows of all grantors are compared, so a grant another session made or revoked on the
        // object marks the record stale even if the user's own rows are unchanged. No statements
        // are planned for a stale record.
        if (SameRows(rows, rec->Grants))
            plan.Objects.push_back(PlanObject(*rec, rows, grantee, connectedUser, nameGrantor));
        else
            plan.Stale.push_back(rec);
    }
    return plan;
}

// Returns an empty string if the actual rows match the plan, otherwise the privileges that differ,
// separated by commas, for the error message.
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
        // Clears the option on both sides and compares again: if the rows now match, the option
        // was the sole difference and the text says so. A SELECT expected with the option but
        // found without it becomes "SELECT (grant option)".
        for (std::vector<TGrantRow>* rows : {&expected, &got})
            for (TGrantRow& row : *rows)
                row.GrantOption = false;
        add(std::string(change.Def->Name) + (SameRows(expected, got) ? " (grant option)" : ""));
    }
    // Other grantors' rows are compared as one group over all letters, so a difference there is
    // reported once without naming the privilege.
    if (!SameRows(RowsOf(plan.Expected, NoPriv, connectedUser, false),
                  RowsOf(actual, NoPriv, connectedUser, false)))
        add("other grantors' privileges");
    return letters;
}

bool IsPending(const TAccRec& rec, char letter, const std::string& connectedUser)
{
    // The grant option has no row of its own in the definitions walked here, so it is pending if
    // at least one wanted letter would carry the edit.
    if (letter == GrantOptionLetter) {
        if (rec.OptionEdit < 0)
            return false;
        // The option is written with the letters the user keeps or gets; alone it writes nothing.
        for (int i = 0; i < PrivilegeDefCount; ++i) {
            const TPrivilegeDef& def = PrivilegeDefs[i];
            if (!AppliesTo(def, rec.ObjType) || !rec.Wants(def.Letter))
                continue;
            const bool held = rec.Holds(def.Letter, connectedUser);
            // A held letter needs a row whose option differs. A new one is granted without the
            // option anyway, so switching it off changes nothing: OptionEdit 1 is pending there
            // and 0 is not.
            if (held ? OptionChanges(rec, def.Letter, connectedUser) : rec.OptionEdit == 1)
                return true;
        }
        return false;
    }
    // Asked for every cell painted: only this letter is worked out.
    const TPrivilegeDef* def = FindPrivilege(letter, rec.ObjType);
    return def != nullptr && LetterChange(rec, *def, connectedUser).Changed;
}

std::vector<const TAccRec*> TChangeWriter::Revoked(const TAccList& list, const std::string& connectedUser)
{
    std::vector<const TAccRec*> revoked;
    for (const TAccRec* rec : ChangedRecords(list, connectedUser)) {
        for (const TLetterChange& change : LetterChanges(*rec, connectedUser)) {
            // Dropping the option is also a revoke and can take away what the grantee passed on,
            // though the privilege itself stays.
            const bool optionDropped = change.OptionChanged && rec->OptionEdit == 0;
            if (change.Changed && (!change.Wanted || optionDropped || change.RevokedAs)) {
                revoked.push_back(rec);
                // One such letter is enough, and leaving the loop keeps the record from being
                // listed twice.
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
        // ForEachNameBatch cannot be stopped early, so once a grant is found the remaining batches
        // return without a query.
        if (granted)
            return;
        // Matches by object name without the type. An object of another type with the same name
        // can make the answer true, which costs some extra reading in Run but does not change what
        // is planned.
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
    // Naming another grantor is left to administrators; for other users the statements carry no
    // grantor of the connected user's.
    return TCatalogReader(m_alias).IsAdministrator();
}

std::vector<std::string> TChangeWriter::Statements(const TAccList& list, const TGrantee& grantee,
                                                   const std::string& connectedUser,
                                                   std::vector<const TAccRec*>* stale) const
{
    const std::vector<const TAccRec*> changed = ChangedRecords(list, connectedUser);
    // Returns before stale is assigned, so the caller's vector keeps its content if nothing has
    // changed.
    if (changed.empty())
        return {};
    const bool nameGrantor = MayNameGrantor();
    TChangePlan plan =
        PlanChanges(changed, ReadRows(m_alias, changed, grantee), grantee, connectedUser, nameGrantor);
    // Moving the stale records out leaves the planned objects alone, and those are what the
    // statements are built from.
    if (stale != nullptr)
        *stale = std::move(plan.Stale);
    return plan.Statements();
}

TPreview TChangeWriter::Preview(const TAccList& list, const TGrantee& grantee,
                                const std::string& connectedUser) const
{
    TPreview preview;
    const std::vector<const TAccRec*> changed = ChangedRecords(list, connectedUser);
    if (changed.empty())
        return preview;
    preview.Plan =
        PlanChanges(changed, ReadRows(m_alias, changed, grantee), grantee, connectedUser, MayNameGrantor());
    // The trial makes its own plan inside its transaction, so its rows are read separately from
    // those of the plan above. It passes no expected cascades, as it is the source of that list.
    preview.Cascades = Run(list, grantee, connectedUser, nullptr, true).Cascaded;
    return preview;
}

TApplyResult TChangeWriter::Apply(const TAccList& list, const TGrantee& grantee,
                                  const std::string& connectedUser,
                                  const std::vector<TCascadeRow>* expectedCascades,
                                  const std::vector<const TAccRec*>& leaveOut) const
{
    return Run(list, grantee, connectedUser, expectedCascades, false, leaveOut);
}

// Serves both the trial and the real apply. The trial ends after the cascades are read, and the
// scope undoes its statements.
TApplyResult TChangeWriter::Run(const TAccList& list, const TGrantee& grantee,
                                const std::string& connectedUser,
                                const std::vector<TCascadeRow>* expectedCascades, bool trial,
                                const std::vector<const TAccRec*>& leaveOut) const
{
    TApplyResult result;
    const std::vector<int> indexes = ChangedIndexes(list, connectedUser);
    if (indexes.empty())
        return result;
    const std::vector<const TAccRec*> changed = RecordsAt(list, indexes);
    // Only a revoke takes away more than its row, and only what the grantee passed on.
    const std::vector<const TAccRec*> revoked = Revoked(list, connectedUser);
    // The tests run from cheap to costly: the catalog is queried only if the grantee can pass
    // privileges on at all and something is revoked.
    const bool mayCascade = grantee.CanGrant() && !revoked.empty() && HasGranted(grantee.Name, revoked);
    // A trial is made to find cascades, so without any to expect it opens no transaction.
    if (trial && !mayCascade)
        return result;
    const bool nameGrantor = MayNameGrantor();
    TTransactionScope transaction(m_alias);
    try {
        // The rows are read again inside the transaction that will change them, so the staleness
        // test and the plan rest on the same reading.
        const TChangePlan plan =
            PlanChanges(changed, ReadRows(m_alias, changed, grantee), grantee, connectedUser, nameGrantor);
        result.Stale = plan.Stale;
        // A partial apply only where the caller agreed to it for exactly these objects: one that
        // another session changed since the question was asked withholds the whole apply.
        const bool unseen = std::any_of(plan.Stale.begin(), plan.Stale.end(), [&](const TAccRec* rec) {
            // Records are compared by address, so leaveOut has to point into this same list and
            // not to copies of its records.
            return std::find(leaveOut.begin(), leaveOut.end(), rec) == leaveOut.end();
        });
        // A trial carries on with the objects that are not stale, since it writes nothing in the
        // end.
        if (unseen && !trial) {
            result.Withheld = true;
            return result; // the scope rolls back: nothing ran
        }
        // Has to be read before the first statement runs, or the rows taken away would be missing
        // from both sides of the comparison.
        const std::vector<TCascadeRow> before =
            mayCascade ? ReadAllRows(m_alias, changed) : std::vector<TCascadeRow>();
        for (const std::string& statement : plan.Statements()) {
            // Statements run one by one in plan order, and the first refusal throws into the
            // handler below, which undoes those before it.
            ExecQuery(AliasScript({statement}, m_alias));
            ++result.Statements;
        }
        if (mayCascade)
            result.Cascaded = Removed(before, ReadAllRows(m_alias, changed), grantee);
        if (trial)
            return result;

        // Read back before the commit, so a grant the server accepted without carrying it out is
        // noticed while everything can still be undone.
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
        // The quick comparison depends on order, so it can fail for a caller's list that is merely
        // sorted differently. The sorted copy and the two differences below settle whether the
        // content really changed. A null list skips the check.
        if (expectedCascades != nullptr && result.Cascaded != *expectedCascades) {
            std::vector<TCascadeRow> expected = *expectedCascades;
            std::sort(expected.begin(), expected.end());
            std::vector<TCascadeRow> more;
            std::vector<TCascadeRow> fewer;
            std::set_difference(result.Cascaded.begin(), result.Cascaded.end(), expected.begin(),
                                expected.end(), std::back_inserter(more));
            std::set_difference(expected.begin(), expected.end(), result.Cascaded.begin(),
                                result.Cascaded.end(), std::back_inserter(fewer));
            if (!more.empty() || !fewer.empty()) {
                std::vector<std::string> items;
                for (const TCascadeRow& row : more)
                    items.push_back("Also taken away: " + DescribeCascade(row));
                for (const TCascadeRow& row : fewer)
                    items.push_back("No longer taken away: " + DescribeCascade(row));
                throw EApplyFailed(
                    "What Firebird takes away with the revokes changed since it was listed, so "
                    "nothing was written.",
                    std::move(items));
            }
        }
        // Called after all checks and inside the try block, so an exception from it rolls the
        // transaction back.
        if (BeforeCommit)
            BeforeCommit();
        for (const int index : indexes) {
            // Has to be a reference: the search below compares its address with the stale records'
            // pointers.
            const TAccRec& rec = list.Items(index);
            if (std::find(result.Stale.begin(), result.Stale.end(), &rec) == result.Stale.end())
                result.Written.push_back(TRecordRows{index, written.at(KeyOf(rec))});
        }
    } catch (const std::exception& e) {
        // Null for errors that do not come from the engine, such as the EApplyFailed thrown above,
        // which pass through this handler too.
        const auto* engine = dynamic_cast<const EDBEngineError*>(&e);
        const bool lost = engine != nullptr && engine->ConnectionLost();
        // A lost connection takes precedence, because LockHolders would need that connection to
        // ask the server.
        const bool conflict = engine != nullptr && engine->LockConflict() && !lost;
        std::string message = e.what();
        // Done before the lock holders are looked up. A failure comes back as text and not as an
        // exception, so the original error is kept.
        const std::string rollbackError = transaction.Rollback();
        // A lost connection cannot roll back, and needs not: the server drops its transaction.
        if (!rollbackError.empty() && !lost)
            message += "\n\nRolling back failed as well: " + rollbackError;
        // A list stays a list, for the window to bound.
        if (const auto* listed = dynamic_cast<const EApplyFailed*>(&e); listed && !listed->Items().empty())
            throw EApplyFailed(listed->Head() + (rollbackError.empty()
                                                     ? ""
                                                     : " Rolling back failed as well: " + rollbackError),
                               listed->Items());
        // LockHolders is given the server's own text, since the message may already have the
        // rollback error appended; the full message follows at the end.
        if (conflict)
            message = "Another session holds a lock on these privileges and did not end it within the "
                      "lock timeout." +
                      LockHolders(m_alias, e.what()) + "\n\nThe server said:\n" + message;
        throw EApplyFailed(message, lost, false, conflict);
    }
    // Outside the try block, so a failed commit is reported by CommitApply in its own terms and
    // not as a failure of the statements.
    CommitApply(transaction);
    return result;
}

void CommitApply(TTransactionScope& transaction)
{
    try {
        transaction.Commit();
    } catch (const EDBEngineError& e) {
        // With the connection still there, the server's refusal is definite, so the message can
        // say that nothing was written.
        if (!e.ConnectionLost())
            throw EApplyFailed(e.what() + std::string("\n\nNothing was written."));
        // If the connection breaks during the commit, the client cannot tell whether the server
        // completed it. The third argument, false for failures before the commit, marks this case,
        // and the message makes no claim about what was written.
        throw EApplyFailed(e.what(), true, true);
    }
}
