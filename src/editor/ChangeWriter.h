#pragma once

#include "editor/AccList.h"

#include <string>
#include <vector>

// Writes the managed user's privileges back with GRANT and REVOKE inside one transaction of the
// alias. Only what the administrator changed since the list was loaded is written, and only the
// connected user's own grants: rows of other grantors, column-level rows of unchanged letters and
// rows the model cannot show (USAGE, membership, DDL) stay as they are.
class TChangeWriter
{
public:
    explicit TChangeWriter(std::string alias) : m_alias(std::move(alias)) {}

    // The list as loaded, to tell the administrator's edits from what the database holds.
    static std::vector<TAccRec> Snapshot(const TAccList& list);

    // True when the user is the grantor of any privilege row.
    bool HasGranted(const std::string& user) const;

    // The statements that bring the database to the list's state; the connected user's current
    // grants to the managed user are read first, in the transaction, so that a REVOKE is issued
    // only where one of them exists (the server refuses a REVOKE of another grantor's privilege).
    std::vector<std::string> Statements(const TAccList& list, const std::vector<TAccRec>& loaded,
                                        const std::string& managedUser,
                                        const std::string& connectedUser) const;

    // Runs Statements in one transaction and commits; on any error rolls back and rethrows.
    void Apply(const TAccList& list, const std::vector<TAccRec>& loaded, const std::string& managedUser,
               const std::string& connectedUser) const;

private:
    std::string m_alias;
};
