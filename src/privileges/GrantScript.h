#pragma once

#include "privileges/AccList.h"

#include <string>
#include <vector>

// The grantee's privileges as loaded into the list, from every grantor, as GRANT statements that
// recreate them on another database with the same objects: one statement per object, privilege,
// grantor and grant option, column grants on their columns, membership with its admin option (as
// a default role where the version has those), metadata privileges with their grant option, and
// always GRANTED BY the grantor, so that the script means the same whoever wrote it and whoever
// runs it (naming a grantor needs an administrator there). Objects in list order, privileges in
// the grid's order; each statement ends with ';'.
std::vector<std::string> GrantScript(const TAccList& list, const TGrantee& grantee);

// What the head of a script says of where and when it was written.
struct TScriptHead
{
    std::string Alias;
    // What the alias reaches: a file, or server:path; empty when not known.
    std::string Database;
    // The server's engine version, as rdb$get_context('SYSTEM', 'ENGINE_VERSION') gives it.
    std::string ServerVersion;
    // The connected user, and the time in UTC (ISO 8601).
    std::string WrittenBy;
    std::string WrittenAt;
};

// The time now in UTC as ISO 8601: "2024-05-01T12:34:56Z".
std::string UtcNow();

// The statements of one grantee.
struct TGranteeScript
{
    TGrantee Grantee;
    std::vector<std::string> Statements;
};

// A grantee's script as the window copies it and --print-grants writes it: the head, the
// statements (or a comment that the grantee holds nothing) and COMMIT.
std::string GranteeScriptText(const TScriptHead& head, const TGranteeScript& grantee);
// The whole database's: one head, each grantee's statements under a comment line naming it, one
// COMMIT at the end.
std::string DatabaseScriptText(const TScriptHead& head, const std::vector<TGranteeScript>& grantees);
