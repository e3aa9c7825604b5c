#pragma once

#include "engine/session/Alias.h"
#include "engine/session/Database.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Asks for the login of a database: the user name comes pre-filled, the password empty.
// Returns false when the user cancels.
using TLoginHook =
    std::function<bool(const std::string& databaseName, std::string& userName, std::string& password)>;

class TFbDetacher;

// The database objects of the program, one per alias, made on first use and kept until Close.
class TSession
{
public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // Alias names and the names of database objects that are no directory paths, sorted without
    // ASCII case, each once.
    void GetDatabaseNames(std::vector<std::string>& list);
    std::string GetAliasDriverName(const std::string& alias);
    // The aliases with their drivers from one read of the alias file, sorted as GetDatabaseNames
    // sorts them, and what was wrong with the file: a whole listing without a read per alias.
    TAliasFile ListAliases();
    // Tables and views of the alias's database (system relations only when asked), in the
    // server's name order. The pattern may use * and ?; "*" and "*.*" match every name.
    // File extensions mean nothing to an SQL server and are ignored.
    void GetTableNames(const std::string& alias, const std::string& pattern, bool extensions,
                       bool systemTables, std::vector<std::string>& list);

    TDatabase* FindDatabase(const std::string& name);
    // Finds the database object or makes one for a configured alias; it is not connected here.
    TDatabase* OpenDatabase(const std::string& name);
    int DatabaseCount() const { return static_cast<int>(m_databases.size()); }
    TDatabase* Databases(int index);

    // No hook means every login is cancelled.
    void SetLoginHook(TLoginHook hook) { m_loginHook = std::move(hook); }
    const TLoginHook& LoginHook() const { return m_loginHook; }

    // Closes and releases every database object; returns once every connection is detached,
    // those closed earlier with TDetach::Later too.
    void Close();
    // Detaches a connection's attachment on the session's detacher thread.
    TFbDetacher& Detacher() { return *m_detacher; }
    // Returns once the connections closed with TDetach::Later are detached.
    void WaitForDetaches() noexcept;

private:
    std::vector<std::unique_ptr<TDatabase>> m_databases;
    TLoginHook m_loginHook;
    std::unique_ptr<TFbDetacher> m_detacher;
};

TSession& Session();
