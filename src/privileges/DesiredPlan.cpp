/*
 * Makes the catalog's privileges equal to a file's grants, or shows what that would take. Resolve
 * turns the file into the same keyed rows that ReadState reads from the catalog, and PlanState
 * compares the two group by group and writes REVOKE and GRANT statements. Run does this in rounds
 * inside a transaction, reading the rows again after each, because a revoke can remove rows that
 * no statement named. A preview runs the rounds only as a trial, while an apply commits once
 * nothing differs. DesiredPlanText renders the resulting plan as text.
 */
#include "privileges/DesiredPlan.h"

#include "engine/session/DBEngineError.h"
#include "engine/text/SqlQuote.h"
#include "privileges/AliasScript.h"
#include "privileges/CatalogDialect.h"
#include "privileges/CatalogReader.h"
#include "privileges/TypedName.h"
#include "service/DBxServc.h"
#include "service/TransactionScope.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

// Rounds of statements an apply runs at most: a revoke may take with it rows the file keeps, which
// the next round grants again.
constexpr int MaxRounds = 3;

using TGranteeKey = std::pair<std::string, std::int32_t>;
// What one grantor gave one grantee of one letter on one object (a role's membership and default
// role together): by column, "" for the whole object.
using TFields = std::map<std::string, TStateValue>;

// Both sides of one comparison, each by letter and then by column. The letter is part of the key,
// so only a role's group can hold more than one letter.
struct TGroup
{
    std::map<char, TFields> Current;
    std::map<char, TFields> Desired;
};
// Grantee, kind, object type, object, letter (M for a role's both), grantor.
using TGroupKey = std::tuple<std::string, std::int32_t, std::int32_t, std::string, char, std::string>;

// A role's membership row and default row fall into one group because Membership has to decide
// them together: revoking the membership takes the default with it. For other object types each
// letter forms its own group.
TGroupKey GroupOf(const TStateKey& key)
{
    const auto& [grantee, kind, objType, object, letter, grantor, field] = key;
    return {grantee, kind, objType, object, objType == ObjTypeRole ? MemberLetter : letter, grantor};
}

// Both maps are sorted by column, so walking them in pairs is enough, and differing sizes compare
// as unequal. OptionNull is left out: a NULL option counts as no option and is not a difference in
// itself.
bool SameFields(const TFields& a, const TFields& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.Option == y.second.Option;
    });
}

std::vector<std::string> ColumnsOf(const std::vector<std::string>& fields)
{
    std::vector<std::string> columns;
    for (const std::string& field : fields)
        if (!field.empty())
            columns.push_back(field);
    return columns;
}

// Builds the statements for one group that differs. Revokes and grants go to separate lists, so
// that PlanState can put the revokes of all groups before the first grant.
class TGroupPlanner
{
public:
    TGroupPlanner(const TGroupKey& key, const std::string& connected, bool nameGrantor)
    {
        const auto& [grantee, kind, objType, object, letter, grantor] = key;
        m_object = ObjectClause(objType, object);
        m_grantee = TGrantee{grantee, kind}.SqlClause();
        // The grantor stays empty only for the connected user's own grants when nameGrantor is
        // false. Another grantor's name is kept even then, since without it the statement would
        // concern the connected user's grant instead.
        m_grantor = nameGrantor || grantor != connected ? grantor : std::string();
    }

    // Follows the state through held and heldDefault as the revokes change it, so the grant at the
    // end covers just what is missing by then.
    void Membership(const TGroup& group, std::vector<std::string>& revokes,
                    std::vector<std::string>& grants) const
    {
        // Role rows have no column, so their value sits under "". A letter without that entry
        // counts as not held.
        const auto entry = [](const std::map<char, TFields>& letters,
                              char letter) -> std::optional<TStateValue> {
            const auto found = letters.find(letter);
            if (found == letters.end() || found->second.count("") == 0)
                return std::nullopt;
            return found->second.at("");
        };
        const std::optional<TStateValue> curM = entry(group.Current, MemberLetter);
        const std::optional<TStateValue> desM = entry(group.Desired, MemberLetter);
        bool held = curM.has_value();
        bool heldDefault = entry(group.Current, DefaultRoleLetter).has_value();
        const bool wantDefault = entry(group.Desired, DefaultRoleLetter).has_value();
        const TPrivilegeDef& member = *FindLetter(MemberLetter);
        const TPrivilegeDef& byDefault = *FindLetter(DefaultRoleLetter);
        if (!desM) {
            // The membership takes its default with it.
            if (held)
                revokes.push_back(RevokeStatement(member, {}, m_object, m_grantee, false, m_grantor));
            return;
        }
        // Only the admin option goes here. The membership itself stays, so held remains true and
        // no new grant follows for it.
        if (held && curM->Option && !desM->Option)
            revokes.push_back(RevokeStatement(member, {}, m_object, m_grantee, true, m_grantor));
        if (held && !curM->Option && desM->Option) {
            // Nothing rests on a membership without the admin option: it is granted anew with it.
            revokes.push_back(RevokeStatement(member, {}, m_object, m_grantee, false, m_grantor));
            // The revoke took the default as well, so both flags fall. For a default member
            // without the admin option who should have it, this gives one revoke of the membership
            // and then one GRANT DEFAULT with the option.
            held = heldDefault = false;
        }
        if (held && heldDefault && !wantDefault)
            revokes.push_back(RevokeStatement(byDefault, {}, m_object, m_grantee, false, m_grantor));
        // One statement serves both letters: granting the default role also makes the membership.
        // A member who only lacks the default gets here with held true and heldDefault false.
        if (!held || (!heldDefault && wantDefault))
            grants.push_back(GrantStatement(wantDefault ? byDefault : member, {}, m_object, m_grantee,
                                            desM->Option, m_grantor));
    }

    // Keeps in left what is still held after each revoke, and derives the grants from left rather
    // than from current. That way column grants lost to a revoke on the whole object are granted
    // again.
    void Privilege(const TPrivilegeDef& def, const TFields& current, const TFields& desired,
                   std::vector<std::string>& revokes, std::vector<std::string>& grants) const
    {
        // On the whole object a revoke takes the letter's column grants with it.
        if (desired.empty()) {
            // PlanState passes over equal groups, so an empty desired side means there is
            // something in current to revoke.
            revokes.push_back(RevokeStatement(def, {}, m_object, m_grantee, false, m_grantor));
            return;
        }
        TFields left = current;
        const auto revoke = [&](const std::vector<std::string>& fields, bool optionOnly) {
            if (fields.empty())
                return;
            // A list holding "" becomes an empty column list, which stands for the whole object.
            const bool whole = std::find(fields.begin(), fields.end(), "") != fields.end();
            revokes.push_back(RevokeStatement(def, whole ? std::vector<std::string>() : fields, m_object,
                                              m_grantee, optionOnly, m_grantor));
            if (whole && !optionOnly)
                left.clear();
        };
        // This has to come before the columns are compared. With current {"", A} and desired {A},
        // the revoke on the whole object also removes A and empties left, so A is found missing
        // below and granted anew.
        if (left.count("") != 0 && desired.count("") == 0)
            revoke({""}, false);
        std::vector<std::string> gone;
        std::vector<std::string> optionGone;
        std::vector<std::string> optionNull;
        // Sorts what is left by the kind of revoke it needs. A field that lacks a wanted option
        // without its option being NULL goes in no list: the grant below adds the option to the
        // row as it stands.
        for (const auto& [field, value] : left) {
            const auto wanted = desired.find(field);
            if (wanted == desired.end())
                gone.push_back(field);
            else if (value.Option && !wanted->second.Option)
                optionGone.push_back(field);
            else if (!value.Option && wanted->second.Option && value.OptionNull)
                optionNull.push_back(field);
        }
        revoke(gone, false);
        // Rows are dropped from left only after their statement is written, and the same holds for
        // the two lists that follow. Erasing a field that a revoke on the whole object already
        // cleared does nothing.
        for (const std::string& field : gone)
            left.erase(field);
        revoke(optionGone, true);
        for (const std::string& field : optionGone)
            left[field].Option = false;
        // Firebird 3 leaves a row whose option is NULL (a restored database's) as it is under a
        // GRANT ... WITH GRANT OPTION: it is granted anew. Nothing rests on a grant without the option.
        revoke(optionNull, false);
        for (const std::string& field : optionNull)
            left.erase(field);

        // Index 0 collects fields to grant without the grant option, index 1 those with it, since
        // one statement either carries the option or does not.
        std::vector<std::string> add[2];
        for (const auto& [field, value] : desired) {
            const auto held = left.find(field);
            if (held == left.end() || (value.Option && !held->second.Option))
                add[value.Option ? 1 : 0].push_back(field);
        }
        // The whole object and its columns need separate statements. If "", A and B are all
        // missing without the option, this writes one grant on the object and one on columns A and
        // B.
        for (const bool option : {false, true}) {
            const std::vector<std::string>& fields = add[option ? 1 : 0];
            if (std::find(fields.begin(), fields.end(), "") != fields.end())
                grants.push_back(GrantStatement(def, {}, m_object, m_grantee, option, m_grantor));
            const std::vector<std::string> columns = ColumnsOf(fields);
            if (!columns.empty())
                grants.push_back(GrantStatement(def, columns, m_object, m_grantee, option, m_grantor));
        }
    }

private:
    std::string m_object;
    std::string m_grantee;
    std::string m_grantor;
};

// The covered grantees' rows of the catalog on its objects, read through the alias (inside its
// transaction, if one is open); not what Firebird makes with an object, nor grants on system
// objects.
TPrivilegeState ReadState(const std::string& alias, const TAccList& objects)
{
    // The key has the same seven parts that Resolve fills in for the file's grants, so PlanState
    // can compare the two maps directly.
    TPrivilegeState state;
    TCatalogReader(alias).LoadAllPrivileges(objects, [&state](const TGrantee& grantee, const TAccList& list) {
        for (int i = 0; i < list.Count(); ++i) {
            const TAccRec& rec = list.Items(i);
            for (const TGrantRow& row : rec.Grants)
                state[{grantee.Name, grantee.Kind, rec.ObjType, rec.ObjName, row.Letter, row.Grantor.str(),
                       row.Field.str()}] = TStateValue{row.GrantOption, row.OptionNull};
        }
    });
    return state;
}

// rfind with position 0 matches at the start of the name only: RDB$RELATIONS is a system name,
// MY_RDB$X is not.
bool IsSystemName(const std::string& name)
{
    for (const char* prefix : {"RDB$", "MON$", "SEC$"}) {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

// For text that ends up behind a single "-- " in DesiredPlanText: a line break would put the rest
// of it outside the comment.
std::string Flattened(const std::string& text)
{
    std::string flat = text;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    return flat;
}

// The file's grants as rows of this database: kinds named, grantors filled in.
struct TResolved
{
    // The database's objects, as read outside any transaction.
    TAccList Objects;
    TPrivilegeState Desired;
    // The grantees the file mentions, including those whose grants were all left out of Desired.
    std::set<TGranteeKey> Named;
    std::vector<std::string> Notes;
};

// Throws EDesiredStateError with the grant's line at the first grant this database cannot hold. It
// runs before any statement does, so such a file changes nothing.
TResolved Resolve(const std::string& alias, const std::vector<TDesiredGrant>& grants,
                  const std::string& connected)
{
    TResolved resolved;
    const TCatalogDialect& dialect = TCatalogReader(alias).Dialect();
    TAccList& objects = resolved.Objects;
    TCatalogReader(alias).LoadObjects(objects);
    std::map<std::pair<std::int32_t, std::string>, std::string> owners;
    // Asks the database once per object and keeps the answer, also when it is empty because the
    // kind has no OwnerOf or no row was found. OwnerOf must end with the column to compare, as " =
    // " and the quoted name are appended to it.
    const auto ownerOf = [&](std::int32_t objType, const std::string& name) -> const std::string& {
        const auto key = std::make_pair(objType, name);
        auto found = owners.find(key);
        if (found != owners.end())
            return found->second;
        std::string owner;
        const TObjectKind* kind = FindObjectKind(objType);
        if (kind != nullptr && kind->OwnerOf != nullptr) {
            TxQueryPtr query = OpenQuery(AliasScript(
                {std::string("select rdb$owner_name from ") + kind->OwnerOf + " = " + QuoteSqlLiteral(name)},
                alias));
            if (!query->Eof())
                owner = query->Fields(0).AsString();
        }
        return owners.emplace(key, owner).first->second;
    };
    std::set<std::string> skipped;
    for (const TDesiredGrant& grant : grants) {
        const TGrantee grantee = GranteeIn(grant, objects);
        // Done before any grant is skipped. Otherwise a grantee with grants on system objects only
        // would count as not in the file and be listed in Absent.
        resolved.Named.insert({grantee.Name, grantee.Kind});
        if (objects.Find(grant.Object, grant.ObjType) == nullptr) {
            const std::string what = ObjectOf(grant);
            if (!IsSystemName(grant.Object))
                throw EDesiredStateError(grant.Line, "the database has no " + what);
            // The note is written once per object and gives the line of the first grant on it.
            if (skipped.insert(what).second)
                resolved.Notes.push_back("Left out: grants on the system object " + what + " (line " +
                                         std::to_string(grant.Line) + ")");
            continue;
        }
        // A plan the server cannot run is no drift: the file does not fit this version.
        if (!dialect.Has(grant.Letter))
            throw EDesiredStateError(grant.Line,
                                     std::string(dialect.Name) + " has no default roles (GRANT DEFAULT)");
        if (!GranteeMayHold(dialect, grantee.Kind, grant.ObjType))
            throw EDesiredStateError(grant.Line, std::string(dialect.Name) + " grants no role to a " +
                                                     GranteeKindWord(grantee.Kind));
        // The grantor must be filled in because it is part of the key: left empty, the grant would
        // not match the connected user's row in the catalog.
        const std::string grantor = grant.Grantor.empty() ? connected : grant.Grantor;
        // What an owner holds on its objects from itself comes with the objects.
        if (grantee.Kind == GranteeUser && grantor == grantee.Name &&
            ownerOf(grant.ObjType, grant.Object) == grantor)
            continue;
        // Grants repeated in the file share one entry, and the option sticks: one line with it and
        // one without give a grant with the option, in either order.
        TStateValue& value = resolved.Desired[{grantee.Name, grantee.Kind, grant.ObjType, grant.Object,
                                               grant.Letter, grantor, grant.Field}];
        value.Option = value.Option || grant.Option;
    }
    return resolved;
}

// Opens no transaction of its own. The caller has to hold one on the alias, or a later failure
// could not undo the statements that already ran.
void RunStatements(const std::string& alias, const std::vector<std::string>& statements)
{
    for (const std::string& statement : statements)
        ExecQuery(AliasScript({statement}, alias));
}

} // namespace

TCascadeRow StateRow(const TStateKey& key, bool option)
{
    const auto& [grantee, kind, objType, object, letter, grantor, field] = key;
    TCascadeRow row;
    row.Object = object;
    row.ObjType = objType;
    row.Grantee = TGrantee{grantee, kind};
    row.Letter = letter;
    row.Grantor = grantor;
    row.Field = field;
    row.GrantOption = option;
    return row;
}

// An empty result means that nothing is left to write for the covered grantees, which Run uses
// both to stop its rounds and to verify the outcome. Rows of other grantees are ignored on both
// sides.
std::vector<std::string> PlanState(const TPrivilegeState& current, const TPrivilegeState& desired,
                                   const std::vector<TGrantee>& covered, const std::string& connectedUser,
                                   bool nameGrantor)
{
    std::set<TGranteeKey> whose;
    for (const TGrantee& grantee : covered)
        whose.insert({grantee.Name, grantee.Kind});
    std::map<TGroupKey, TGroup> groups;
    const auto add = [&](const TPrivilegeState& state, bool isDesired) {
        for (const auto& [key, value] : state) {
            if (whose.count({std::get<0>(key), std::get<1>(key)}) == 0)
                continue;
            // A key found in just one state still creates the group, with the other side empty, so
            // wholly new and wholly unwanted privileges are planned as well.
            TGroup& group = groups[GroupOf(key)];
            (isDesired ? group.Desired : group.Current)[std::get<4>(key)][std::get<6>(key)] = value;
        }
    };
    add(current, false);
    add(desired, true);
    std::vector<std::string> revokes;
    std::vector<std::string> grants;
    for (const auto& [key, group] : groups) {
        const bool same = std::equal(group.Current.begin(), group.Current.end(), group.Desired.begin(),
                                     group.Desired.end(), [](const auto& a, const auto& b) {
                                         return a.first == b.first && SameFields(a.second, b.second);
                                     });
        if (same)
            continue;
        const TGroupPlanner planner(key, connectedUser, nameGrantor);
        const std::int32_t objType = std::get<2>(key);
        if (objType == ObjTypeRole) {
            planner.Membership(group, revokes, grants);
            continue;
        }
        const char letter = std::get<4>(key);
        const TPrivilegeDef* def = FindPrivilege(letter, objType);
        // A letter without a definition for this object type cannot be put into a statement, so
        // its rows are passed over.
        if (def == nullptr)
            continue;
        static const TFields none;
        const auto cur = group.Current.find(letter);
        const auto des = group.Desired.find(letter);
        planner.Privilege(*def, cur != group.Current.end() ? cur->second : none,
                          des != group.Desired.end() ? des->second : none, revokes, grants);
    }
    // Revokes run first because they can take away more than they name. A grant that ran earlier
    // could be undone by a later revoke on the same object.
    revokes.insert(revokes.end(), grants.begin(), grants.end());
    return revokes;
}

TDesiredPlan TDesiredStateWriter::Plan(const std::vector<TDesiredGrant>& grants,
                                       const std::vector<TGrantee>& only) const
{
    return Run(grants, only, false);
}

TDesiredPlan TDesiredStateWriter::Apply(const std::vector<TDesiredGrant>& grants,
                                        const std::vector<TGrantee>& only) const
{
    return Run(grants, only, true);
}

// The login, the administrator check and Resolve come before any transaction starts, so their
// errors reach the caller as they are and not as EApplyFailed.
TDesiredPlan TDesiredStateWriter::Run(const std::vector<TDesiredGrant>& grants,
                                      const std::vector<TGrantee>& only, bool apply) const
{
    const TCatalogReader reader(m_alias);
    const std::string connected = reader.GetLoginUser();
    const bool nameGrantor = reader.IsAdministrator();
    const TResolved resolved = Resolve(m_alias, grants, connected);
    TDesiredPlan plan;
    plan.Notes = resolved.Notes;

    TPrivilegeState before;
    std::set<TGranteeKey> covered;
    // Works from the rows in before, so it must run after each reading of them. Given grantees
    // alone are covered if there are any; otherwise it is everybody named in the file or holding a
    // row. A holder the file does not name is also listed in Absent.
    const auto cover = [&] {
        std::set<TGranteeKey> holders;
        for (const auto& entry : before)
            holders.insert({std::get<0>(entry.first), std::get<1>(entry.first)});
        covered.clear();
        if (!only.empty()) {
            for (const TGrantee& grantee : only)
                covered.insert({grantee.Name, grantee.Kind});
        } else {
            covered = resolved.Named;
            covered.insert(holders.begin(), holders.end());
        }
        plan.Covered.clear();
        plan.Absent.clear();
        for (const auto& [name, kind] : covered) {
            plan.Covered.push_back(TGrantee{name, kind});
            if (holders.count({name, kind}) != 0 && resolved.Named.count({name, kind}) == 0)
                plan.Absent.push_back(TGrantee{name, kind});
        }
    };
    const auto isCovered = [&](const TStateKey& key) {
        return covered.count({std::get<0>(key), std::get<1>(key)}) != 0;
    };
    // Runs rounds until the rows are the file's; returns what still differs. The objects are read
    // once in the transaction: its grants and revokes change none.
    const auto converge = [&](const TAccList& objects) {
        // Starts from the rows already read, so the first round needs no reading of its own. The
        // statements are collected afresh and replace those of an earlier plan.
        TPrivilegeState state = before;
        plan.Statements.clear();
        // For example, round one revokes a privilege and Firebird removes a row the file keeps;
        // round two grants that row again; round three finds nothing to do and stops.
        for (int round = 0; round < MaxRounds; ++round) {
            const std::vector<std::string> statements =
                PlanState(state, resolved.Desired, plan.Covered, connected, nameGrantor);
            if (statements.empty())
                break;
            RunStatements(m_alias, statements);
            plan.Statements.insert(plan.Statements.end(), statements.begin(), statements.end());
            state = ReadState(m_alias, objects);
        }
        plan.Cascades.clear();
        // Lists rows that are gone although the plan did not ask for it: those of grantees not
        // covered, and those the file wants but the rounds did not bring back. A covered grantee's
        // row that the file lacks was meant to go and is not listed.
        for (const auto& [key, value] : before) {
            if (state.count(key) == 0 && !(isCovered(key) && resolved.Desired.count(key) == 0))
                plan.Cascades.push_back(StateRow(key, value.Option));
        }
        return PlanState(state, resolved.Desired, plan.Covered, connected, nameGrantor);
    };

    if (!apply) {
        before = ReadState(m_alias, resolved.Objects);
        cover();
        plan.Statements = PlanState(before, resolved.Desired, plan.Covered, connected, nameGrantor);
        const bool revokes = std::any_of(plan.Statements.begin(), plan.Statements.end(),
                                         [](const std::string& s) { return s.rfind("REVOKE", 0) == 0; });
        // Grants take nothing away, so a plan without a REVOKE needs no trial.
        if (!revokes)
            return plan;
        // converge overwrites the plan's statements while it runs, so the first plan is kept for
        // the case that the trial fails.
        const std::vector<std::string> planned = plan.Statements;
        try {
            // Nothing commits this transaction. It exists to let the server show which rows the
            // revokes take with them and whether the rounds reach the file's state.
            TTransactionScope trial(m_alias);
            TAccList objects;
            reader.LoadObjects(objects);
            const std::vector<std::string> left = converge(objects);
            if (!left.empty())
                plan.Notes.push_back(
                    "Tried in a transaction rolled back, the server did not make these, so an "
                    "apply would fail: " +
                    Flattened([&] {
                        std::string text;
                        for (const std::string& statement : left)
                            text += (text.empty() ? "" : "; ") + statement;
                        return text;
                    }()));
        } catch (const std::exception& e) {
            // A failed trial does not fail the preview: the untested plan is shown again, without
            // cascades that may be incomplete, and NotTried gives the reason.
            plan.Statements = planned;
            plan.Cascades.clear();
            plan.NotTried = Flattened(e.what());
        }
        return plan;
    }

    // Outside the try block, so an error while starting the transaction is not reported as a
    // failed apply.
    TTransactionScope transaction(m_alias);
    try {
        TAccList objects;
        reader.LoadObjects(objects);
        // Unlike the preview, an apply reads its starting rows inside the transaction that changes
        // them.
        before = ReadState(m_alias, objects);
        cover();
        const std::vector<std::string> left = converge(objects);
        if (!left.empty()) {
            std::string text = "The server did not make the privileges equal to the file, so nothing was "
                               "written. Still differing:";
            for (const std::string& statement : left)
                text += "\n" + statement;
            // Caught by the handler below like any other error, which rolls back and throws the
            // same text again.
            throw EApplyFailed(text);
        }
    } catch (const std::exception& e) {
        const auto* engine = dynamic_cast<const EDBEngineError*>(&e);
        const bool lost = engine != nullptr && engine->ConnectionLost();
        std::string message = e.what();
        const std::string rollbackError = transaction.Rollback();
        // With the connection lost a failed rollback is to be expected and adds nothing to the
        // message.
        if (!rollbackError.empty() && !lost)
            message += "\n\nRolling back failed as well: " + rollbackError;
        throw EApplyFailed(message, lost);
    }
    // Kept out of the try block: the handler above would wrap a failed commit in a new
    // EApplyFailed and lose the mark that its outcome is unknown.
    CommitApply(transaction);
    return plan;
}

// Statements end with a semicolon and everything else stands behind "-- ", so the text reads as an
// SQL script. The revoked grantees and notes come before the statements, the cascades after them.
std::string DesiredPlanText(const std::string& alias, const TDesiredPlan& plan)
{
    std::string text = "-- Alias " + ShownName(alias) + ": the privileges of " +
                       std::to_string(plan.Covered.size()) + " grantee" +
                       (plan.Covered.size() == 1 ? "" : "s") + " made equal to the desired state\n";
    for (const TGrantee& grantee : plan.Absent)
        text += "-- " + ShownName(grantee.SqlClause()) +
                " holds privileges here and is not in the file: every one of them is revoked.\n";
    for (const std::string& note : plan.Notes)
        text += "-- " + note + "\n";
    for (const std::string& statement : plan.Statements)
        text += statement + ";\n";
    for (const TCascadeRow& row : plan.Cascades)
        text += "-- Taken away with the revokes: " + DescribeCascade(row) + "\n";
    if (!plan.NotTried.empty())
        text += "-- Not tried, so what the revokes take away with them is not known: " + plan.NotTried + "\n";
    return text;
}
