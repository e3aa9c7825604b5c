#pragma once

#include "privileges/AccList.h"
#include "service/DBxServc.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TQuery;
struct TCatalogDialect;
struct TScriptHead;
struct TTypedGrantee;

// The columns of RDB$USER_PRIVILEGES that every privilege row is read with, in this order.
extern const char* const PrivilegeRowColumns;
// The engine's own grants (to PUBLIC, on system tables) have no grantor and read as
// SystemGrantor, which no login matches.
extern const char* const SystemGrantor;

// A script whose rows are read once, front to back: the query keeps only its current row.
TxQueryPtr OpenForwardQuery(const std::vector<std::string>& script);
// A row of a privilege the grid shows: its object, the object's type, the privilege and the row
// as the model keeps it. The object's text lies in the query's row: valid during the call only.
using TPrivilegeRowHandler = std::function<void(std::string_view object, std::int32_t objType,
                                                const TPrivilegeDef& def, const TGrantRow& row)>;
// Reads the rest of a query selecting PrivilegeRowColumns, handing on the rows the grid shows, as
// the dialect of the database's server maps them.
void ReadPrivilegeRows(TQuery& query, const TCatalogDialect& dialect, const TPrivilegeRowHandler& onRow);

// What a typed grantee is in a database (see TCatalogReader::CheckTypedGrantee).
struct TGranteeCheck
{
    TGrantee Grantee;
    // Why the text names no grantee of the database; empty when it does.
    std::string Error;
    // Whether the server knows a user of that name: users live in its security database, so a
    // name nobody created is only a typo. Known when it is PUBLIC, holds privileges in this
    // database or SEC$USERS lists it; unknown when SEC$USERS, readable in full (to SYSDBA, the
    // database's owner and RDB$ADMIN), does not; cannot tell otherwise: others see only themselves
    // there, reading it may fail, and an embedded connection does not read it. Known as well for
    // a grantee of another kind, which exists.
    enum TUserKnown
    {
        ukKnown,
        ukUnknown,
        ukCannotTell
    } UserKnown = ukCannotTell;
};

// One grantee's hold on one object (TCatalogReader::LoadAccess): its own rows, or what it takes
// from a role it holds (Through names the role; for a role held by a role, the chain, nearest
// first, "R_CLERK < R_SALES").
struct TAccessEntry
{
    TGrantee Grantee;
    std::string Through;
    // The grid's letters; the grant option, for a membership the admin option, per row.
    std::vector<TGrantRow> Rows;
};

// Reads which aliases, grantees, objects and privileges exist. Every statement goes through the
// query service to the alias's database; nothing here changes the database. The window's
// operations of the same names delegate here and move the results into its controls.
class TCatalogReader
{
public:
    explicit TCatalogReader(std::string alias) : m_alias(std::move(alias)) {}

    // Aliases of the INTRBASE driver (any letter case), in the session's order, from one read of
    // the alias file. Returns what was wrong with the file, for the user; empty when nothing was.
    // stamp, when given, receives the file's stamp with the report (see TAliasFile::Stamp): equal
    // while neither the file nor the path read changed. unlisted, when given, receives where the
    // aliases were looked for when none is listed and nothing was wrong with the file; else empty.
    static std::string LoadAliases(std::vector<std::string>& items, std::string* stamp = nullptr,
                                   std::string* unlisted = nullptr);

    // The catalog dialect of the alias's server, asked once per alias (until the alias file is read
    // again). Where the server is newer than any known, note says so the first time.
    const TCatalogDialect& Dialect(std::string* note = nullptr) const;
    // The user the server runs the connection under.
    std::string GetLoginUser() const;
    // Every grantee of a kind the editor can write to, each once per kind, and every user of the
    // server's security database the connected user may see (TServerUsers::Names), those holding
    // nothing here among them; by name, then kind (TGrantee's order). serverUsers, when given,
    // receives the names of the server's users, in binary order.
    void LoadUsers(std::vector<TGrantee>& grantees, std::vector<std::string>* serverUsers = nullptr) const;
    // The grantee a typed text names in this database. A kind given must name an existing object
    // of that kind (a role given, an existing role); a name without a kind is the role of that
    // name when there is one, else a user. Names are compared exactly.
    TGranteeCheck CheckTypedGrantee(const TTypedGrantee& typed) const;
    // Empties the list and fills it with one bare record per object the grid edits, in groups:
    // relations, then procedures, functions and packages, then sequences and exceptions, then
    // roles, each group sorted by name without regard to case (both names of a case pair stay);
    // then the classes of metadata privileges.
    void LoadObjects(TAccList& list) const;
    // LoadObjects, then merges the grantee's privilege rows on those objects, with the editing
    // user's grants shown first. Returns the number of records.
    int LoadPrivileges(const TGrantee& grantee, const std::string& editingUser, TAccList& list) const;

    // Every grantee's privileges on the objects the grid lists, grantee by grantee (by name, then
    // kind code), each in a list of only the objects it holds privileges on, in grid order; not
    // the rows Firebird makes with an object: the owner's privileges on it in the owner's own
    // name. A grantee holding nothing else is left out.
    void LoadAllPrivileges(const std::function<void(const TGrantee&, const TAccList&)>& onGrantee) const;
    // The same on objects as LoadObjects gave them, for a caller reading the rows several times
    // while the objects stay as they are (within one transaction).
    void LoadAllPrivileges(const TAccList& objects,
                           const std::function<void(const TGrantee&, const TAccList&)>& onGrantee) const;
    // What a grant script's head says of this alias's database, and the time now.
    TScriptHead ScriptHead() const;

    // Whether the connected user may grant anything and revoke in anybody's name (GRANTED BY):
    // SYSDBA, the database's owner, or the RDB$ADMIN role in use.
    bool IsAdministrator() const;
    // Sets each record's Grantable to the letters the connected user holds with the grant option
    // on the whole object, which are all they may grant (an administrator may grant all: leave
    // the records as loaded then).
    void LoadGrantable(TAccList& list, const std::string& connectedUser) const;
    // Sets each record's Inherited to what a user grantee has through the roles it holds and
    // through PUBLIC.
    void LoadInherited(TAccList& list, const TGrantee& grantee) const;

    // Everybody who holds a privilege on the object (of the grid's kinds: a role's members, a
    // metadata class's holders too), with letters, grantors and options; and every user and role
    // that holds it through a role, once per role it comes through. Sorted by grantee and kind,
    // the grantee's own rows before those through roles.
    std::vector<TAccessEntry> LoadAccess(std::int32_t objType, const std::string& objName) const;

    // The lines of the statements LoadObjects and LoadPrivileges run: the objects as (type code,
    // name, whether a view), in no order; and the grantee's rows as PrivilegeRowColumns. With a
    // dialect, or namesAsBytes, the names come as the catalog's bytes (blank-padded VARCHAR
    // OCTETS), which the reader asks for on a UTF8 or UNICODE_FSS connection alone: there they are
    // the same text.
    static std::vector<std::string> ObjectsStatement();
    static std::vector<std::string> ObjectsStatement(const TCatalogDialect& dialect);
    static std::vector<std::string>
    PrivilegesStatement(const TGrantee& grantee, const TCatalogDialect& dialect, bool namesAsBytes = false);
    // Every grantee's rows as PrivilegeRowColumns, then the grantee and its kind, by grantee; not
    // the owners' own rows.
    static std::vector<std::string> AllPrivilegesStatement(const TCatalogDialect& dialect);

private:
    std::string m_alias;
};
