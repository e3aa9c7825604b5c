#pragma once

#include "privileges/AccList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Whether applying now would write something for this grid letter of the record: a privilege the
// connected user switched, or (letter G) the grant option switched.
bool IsPending(const TAccRec& rec, char letter, const std::string& connectedUser);

// --- Planning -----------------------------------------------------------------------------------

// What an apply writes follows from the records and their objects' rows alone: nothing here asks
// the database.

// An object as the catalog names it: its type code and exact name.
using TObjectKey = std::pair<std::int32_t, std::string>;
// The managed grantee's rows per object as the catalog holds them; an object missing has none.
using TRowsByObject = std::map<TObjectKey, std::vector<TGrantRow>>;

// What apply writes on one object.
struct TObjectPlan
{
    const TAccRec* Rec;
    std::vector<std::string> Statements;
    // Every row the object should have once the statements ran, other grantors' rows among them:
    // what the rows read back before the commit must be.
    std::vector<TGrantRow> Expected;
};

struct TChangePlan
{
    // The objects to write, in the order of the records given.
    std::vector<TObjectPlan> Objects;
    // Changed by another session since they were loaded: nothing is written to them.
    std::vector<const TAccRec*> Stale;
    // Every object's statements, in order.
    std::vector<std::string> Statements() const;
};

// The records whose marks ask for other grants than were loaded, in list order. Only records the
// grid changed can.
std::vector<const TAccRec*> ChangedRecords(const TAccList& list, const std::string& connectedUser);
// Plans the changed records from their objects' current rows. An object whose current rows differ
// from what its record loaded goes to Stale, so that another session's work is not undone unseen.
// Statements name the grantor only with nameGrantor (see TChangeWriter::MayNameGrantor).
TChangePlan PlanChanges(const std::vector<const TAccRec*>& changed, const TRowsByObject& current,
                        const TGrantee& grantee, const std::string& connectedUser, bool nameGrantor);
// What of the object did not come out as planned, given its rows after the statements ran: the
// letters, "(grant option)" where only that differs, and other grantors' rows; empty when all did.
std::string PlanDifferences(const TObjectPlan& plan, const std::vector<TGrantRow>& actual,
                            const std::string& connectedUser);

// --- Writing ------------------------------------------------------------------------------------

// An apply that failed after its transaction started. It was rolled back, so nothing of it was
// written (the message says so when the rollback failed as well) - unless the connection was
// lost while committing, when nobody can tell whether the commit reached the server.
class EApplyFailed : public std::runtime_error
{
public:
    explicit EApplyFailed(const std::string& message, bool connectionLost = false,
                          bool outcomeUnknown = false, bool lockConflict = false)
        : std::runtime_error(message), m_connectionLost(connectionLost), m_outcomeUnknown(outcomeUnknown),
          m_lockConflict(lockConflict), m_head(message)
    {
    }
    // A head and a list that may be long: what() holds both, an item a line, so that a window can
    // show the head with a part of the list and the whole list apart.
    EApplyFailed(const std::string& head, std::vector<std::string> items)
        : std::runtime_error(Joined(head, items)), m_connectionLost(false), m_outcomeUnknown(false),
          m_lockConflict(false), m_head(head), m_items(std::move(items))
    {
    }
    bool ConnectionLost() const { return m_connectionLost; }
    bool OutcomeUnknown() const { return m_outcomeUnknown; }
    // The message without its list; what() where it has none.
    const std::string& Head() const { return m_head; }
    const std::vector<std::string>& Items() const { return m_items; }
    // Another session holds a lock on what the apply would change; nothing was written, and trying
    // again once that session ends may succeed.
    bool LockConflict() const { return m_lockConflict; }

private:
    static std::string Joined(std::string head, const std::vector<std::string>& items)
    {
        for (const std::string& item : items)
            head += "\n" + item;
        return head;
    }

    bool m_connectionLost;
    bool m_outcomeUnknown;
    bool m_lockConflict;
    std::string m_head;
    std::vector<std::string> m_items;
};

class TTransactionScope;
// Commits an apply's transaction: a refused commit wrote nothing; a connection lost while
// committing leaves the outcome unknown. Either is an EApplyFailed.
void CommitApply(TTransactionScope& transaction);

// A privilege of another grantee that Firebird takes away with a revoke: what the managed grantee
// passed on, and what was passed on from there, resting on the privilege or grant option revoked.
struct TCascadeRow
{
    std::string Object;
    std::int32_t ObjType = ObjTypeRelation;
    TGrantee Grantee;
    // The grid's letter.
    char Letter = NoPriv;
    std::string Grantor;
    std::string Field;
    bool GrantOption = false;

    bool operator<(const TCascadeRow& other) const;
    bool operator==(const TCascadeRow& other) const;
};

// A name of the catalog as messages and SQL comments show it: control characters written out
// ("\n"), so that no name can end a line or a comment.
std::string ShownName(const std::string& name);
// "select on ORDERS to the user U2, granted by JOHN": for messages and comments, names shown as
// ShownName shows them.
std::string DescribeCascade(const TCascadeRow& row);

// What an apply would write now, for looking at before it happens.
struct TPreview
{
    TChangePlan Plan;
    // What Firebird takes away with the revokes, besides the grantee's own rows.
    std::vector<TCascadeRow> Cascades;
};

// What an apply did with the changed objects.
struct TApplyResult
{
    // What Firebird took away with the revokes, besides the grantee's own rows.
    std::vector<TCascadeRow> Cascaded;
    // How many statements ran.
    std::size_t Statements = 0;
    // Each record written, with its object's rows as read back before the commit: what the
    // catalog now holds (see SettleAcc).
    std::vector<TRecordRows> Written;
    // Changed in the database by another session since they were loaded: their edits were not
    // written, so that nobody's work is undone unseen.
    std::vector<const TAccRec*> Stale;
    // Nothing was written because Stale holds objects the caller did not agree to leave out.
    bool Withheld = false;
};

// Writes the connected user's grants to the managed grantee back with GRANT and REVOKE inside
// one transaction of the alias. Only what the administrator changed since the list was loaded is
// written (records the grid changed whose marks differ from their loaded rows), and only the
// connected user's own grants, each keeping its shape (a column grant stays on its columns):
// other grantors' rows and rows the grid does not show stay as they are. Only the changed
// objects' rows are read: before the statements are built, and back before committing, to
// compare them with what the marks say; a change the server did not make (a REVOKE that was only
// a warning) rolls everything back. An object whose rows another session changed since they were
// loaded is left alone. What to write is PlanChanges'; this reads the rows, runs, verifies, commits.
class TChangeWriter
{
public:
    explicit TChangeWriter(std::string alias) : m_alias(std::move(alias)) {}

    // The records from which an apply would revoke a privilege or the grant option, which takes
    // with it what their grantee granted on.
    static std::vector<const TAccRec*> Revoked(const TAccList& list, const std::string& connectedUser);
    // True when the user is the grantor of a privilege on any of the objects: one row at most is
    // read, through RDB$RELATION_NAME's index.
    bool HasGranted(const std::string& user, const std::vector<const TAccRec*>& objects) const;
    // Whether the connected user may name the grantor of a statement (SYSDBA, the database's
    // owner, the RDB$ADMIN role). Those must: from Firebird 4 their REVOKE without GRANTED BY
    // removes every grantor's grant. Anybody else's statements can only concern their own grants.
    bool MayNameGrantor() const;

    // The statements apply would run now, in order, built from the database's current rows of
    // the changed objects that nobody else changed since they were loaded; those others go to
    // stale when it is given.
    std::vector<std::string> Statements(const TAccList& list, const TGrantee& grantee,
                                        const std::string& connectedUser,
                                        std::vector<const TAccRec*>* stale = nullptr) const;

    // The plan and what Firebird would take away with its revokes: where a revoke may take
    // something away (the grantee passed something on of the objects revoked from), the statements
    // are run in a transaction that is rolled back, and the rows they removed are read.
    TPreview Preview(const TAccList& list, const TGrantee& grantee, const std::string& connectedUser) const;

    // Runs the statements in one transaction, verifies and commits. An error before the
    // transaction starts (asking the server, starting it) reaches the caller as it is; any later
    // one rolls back and arrives as EApplyFailed. With expectedCascades, what Firebird takes away
    // with the revokes must be exactly those rows, else nothing is written. All or nothing: where
    // another session changed an object that leaveOut does not hold, nothing is written and the
    // result is Withheld, with those objects in Stale; the objects of leaveOut are left alone.
    TApplyResult Apply(const TAccList& list, const TGrantee& grantee, const std::string& connectedUser,
                       const std::vector<TCascadeRow>* expectedCascades = nullptr,
                       const std::vector<const TAccRec*>& leaveOut = {}) const;

    // Runs after the statements were verified, right before the commit.
    std::function<void()> BeforeCommit;

private:
    // Apply, or with trial only runs, reads what was removed and rolls back.
    TApplyResult Run(const TAccList& list, const TGrantee& grantee, const std::string& connectedUser,
                     const std::vector<TCascadeRow>* expectedCascades, bool trial,
                     const std::vector<const TAccRec*>& leaveOut = {}) const;

    std::string m_alias;
};
