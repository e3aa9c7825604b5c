#pragma once

#include "editor/AccList.h"

#include <string>
#include <vector>

// Reads which aliases, users, objects and privileges exist. Every statement goes through the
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
    // Every grantee named in the catalog, ordered by name.
    void LoadUsers(std::vector<std::string>& items) const;
    // Empties the list and fills it with one bare record per relation (sorted without case, each
    // once), then per procedure (in the server's name order).
    void LoadObjects(TAccList& list) const;
    // LoadObjects, then merges the user's privilege rows. Returns the number of records.
    int LoadPrivileges(const std::string& user, TAccList& list) const;

private:
    std::string m_alias;
};
