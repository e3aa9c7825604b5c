#pragma once

#include "privileges/AccList.h"
#include "service/DBxServc.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TQuery;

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
// Reads the rest of a query selecting PrivilegeRowColumns, handing on the rows the grid shows.
void ReadPrivilegeRows(TQuery& query, const TPrivilegeRowHandler& onRow);

// Reads which aliases, grantees, objects and privileges exist. Every statement goes through the
// query service to the alias's database; nothing here changes the database. The window's
// operations of the same names delegate here and move the results into its controls.
class TCatalogReader
{
public:
    explicit TCatalogReader(std::string alias) : m_alias(std::move(alias)) {}

    // Aliases of the INTRBASE driver (any letter case), in the session's order, from one read of
    // the alias file. Returns what was wrong with the file, for the user; empty when nothing was.
    static std::string LoadAliases(std::vector<std::string>& items);

    // The user the server runs the connection under.
    std::string GetLoginUser() const;
    // Every grantee of a kind the editor can write to, each once per kind, by name, then kind.
    void LoadUsers(std::vector<TGrantee>& grantees) const;
    // A name the administrator typed: the role of that name if the database has one, else a user.
    TGrantee TypedGrantee(const std::string& name) const;
    // A grantee as TypedForm writes it, or as typed with its kind ("GET_X (procedure)"); one
    // without a kind is taken as TypedGrantee takes it.
    TGrantee ShownGrantee(const std::string& shown) const;
    // Empties the list and fills it with one bare record per object the grid edits, in groups:
    // relations, then procedures, functions and packages, then sequences and exceptions, each
    // group sorted by name without regard to case (both names of a case pair stay).
    void LoadObjects(TAccList& list) const;
    // LoadObjects, then merges the grantee's privilege rows on those objects, with the editing
    // user's grants shown first. Returns the number of records.
    int LoadPrivileges(const TGrantee& grantee, const std::string& editingUser, TAccList& list) const;

    // The lines of the statements LoadObjects and LoadPrivileges run: the objects as (type code,
    // name), and the grantee's rows as PrivilegeRowColumns.
    static std::vector<std::string> ObjectsStatement();
    static std::vector<std::string> PrivilegesStatement(const TGrantee& grantee);

private:
    std::string m_alias;
};
