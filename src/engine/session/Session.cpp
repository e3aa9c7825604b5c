/*
 * Keeps the program's one session: the database objects made for aliases, found by name without
 * ASCII case, and the detacher that finishes postponed detaches. Asking for a database only
 * creates its object; connecting is left to the object's own Open. Alias lists are read from the
 * alias file on each call, while table names come from a query run under the alias.
 */
#include "engine/session/Session.h"

#include "engine/client/FbDetacher.h"
#include "engine/data/Query.h"
#include "engine/session/Alias.h"
#include "engine/session/DatabaseError.h"
#include "engine/text/AsciiText.h"

#include <algorithm>

namespace {

// The whole name must match. At a * each remaining tail of the name, the empty one included, is
// tried against the rest of the pattern: "EMPLOYEE" fits "*EE" once the tail "EE" is reached, and
// "EMP" fits "EMP*".
bool MatchesPattern(const char* name, const char* pattern)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (MatchesPattern(rest, pattern + 1))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name || (*pattern != '?' && UpperAscii(*pattern) != UpperAscii(*name)))
            return false;
    }
    return *name == '\0';
}

bool NameBefore(const std::string& a, const std::string& b)
{
    return CompareTextAscii(a, b) < 0;
}

} // namespace

TSession& Session()
{
    static TSession session;
    return session;
}

TSession::TSession() : m_detacher(std::make_unique<TFbDetacher>()) {}

TSession::~TSession()
{
    Close();
}

void TSession::WaitForDetaches() noexcept
{
    m_detacher->Wait();
}

void TSession::GetDatabaseNames(std::vector<std::string>& list)
{
    list.clear();
    for (const TAlias& alias : ReadAliasFile().Aliases)
        list.push_back(alias.Name);
    for (const auto& database : m_databases) {
        const std::string& name = database->DatabaseName();
        if (name.find_first_of("/\\") == std::string::npos)
            list.push_back(name);
    }
    // Stable, so of two names differing only in case the alias file's spelling stays first and is
    // the one kept: "Sales" from the file wins over an open "SALES".
    std::stable_sort(list.begin(), list.end(), NameBefore);
    list.erase(std::unique(list.begin(), list.end(), SameTextAscii), list.end());
}

std::string TSession::GetAliasDriverName(const std::string& alias)
{
    return AliasByName(alias).Driver;
}

TAliasFile TSession::ListAliases()
{
    TAliasFile file = ReadAliasFile();
    // The file holds each name once already.
    std::stable_sort(file.Aliases.begin(), file.Aliases.end(),
                     [](const TAlias& a, const TAlias& b) { return NameBefore(a.Name, b.Name); });
    return file;
}

void TSession::GetTableNames(const std::string& alias, const std::string& pattern, bool /*extensions*/,
                             bool systemTables, std::vector<std::string>& list)
{
    list.clear();
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL().push_back("select rdb$relation_name from rdb$relations");
    if (!systemTables)
        query.SQL().push_back("where coalesce(rdb$system_flag, 0) = 0");
    // A null system flag counts as 0, so such a relation is listed as a user's.
    query.SQL().push_back("order by rdb$relation_name");
    query.Open();
    // "*.*" must be caught here: the matcher would demand a dot in the name.
    const bool all = pattern.empty() || pattern == "*" || pattern == "*.*";
    TField& name = query.Fields(0);
    for (; !query.Eof(); query.Next()) {
        std::string text = name.AsString();
        if (all || MatchesPattern(text.c_str(), pattern.c_str()))
            list.push_back(std::move(text));
    }
}

TDatabase* TSession::FindDatabase(const std::string& name)
{
    for (const auto& database : m_databases) {
        if (SameTextAscii(database->DatabaseName(), name))
            return database.get();
    }
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const std::string& name)
{
    if (TDatabase* database = FindDatabase(name))
        return database;
    // Raises for an unknown name before anything is added to the list.
    AliasByName(name); // only aliases get a database object
    // Held by pointer, so the address handed out survives growth of the vector, until Close
    // destroys the object.
    m_databases.push_back(std::make_unique<TDatabase>(name));
    return m_databases.back().get();
}

TDatabase* TSession::Databases(int index)
{
    if (index < 0 || index >= DatabaseCount())
        throw EDatabaseError("Database index " + std::to_string(index) + " out of range");
    return m_databases[static_cast<std::size_t>(index)].get();
}

void TSession::Close()
{
    for (auto& database : m_databases)
        database->Close();
    m_databases.clear();
    // Attachments that Reopen handed to the detacher may still be detaching.
    WaitForDetaches();
}
