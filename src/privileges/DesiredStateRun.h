#pragma once

#include "privileges/Privileges.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// --plan and --apply: a desired state file made the privileges of one or more databases.
struct TDesiredRun
{
    std::string File;
    // In the order given; with a pattern, the aliases it matches follow.
    std::vector<std::string> Aliases;
    // A shell pattern of alias names (any letter case); empty when not given.
    std::string AliasPattern;
    // Only these grantees' privileges; every grantee the file or a database names when empty.
    std::vector<TGrantee> Grantees;
    bool Apply = false;
    // Databases worked on at once, each by a process of its own.
    int Jobs = 4;
    // Asks for the login that the child processes of several databases share, where ISC_PASSWORD
    // gives none: user holds the proposed name; false when cancelled.
    std::function<bool(const std::string& databases, std::string& user, std::string& password)> AskLogin;
};

// The exit statuses: nothing differed (or all was applied), something differs, a failure.
constexpr int InStepStatus = 0;
constexpr int DriftStatus = 3;
constexpr int FailedStatus = 1;

// Reads and checks the file, then plans (or applies) it on each database: a line per database
// ("EMPLOYEE: 3 changes planned", "... applied", "... in step", "... failed: <message>") after its
// plan, in the order given. One database is worked on in this process; several each in a child
// process of this program on that alias alone (the login passed on in its environment, never on its
// command line), up to Jobs at once, so that each has its own connection and its own transaction,
// and one that fails leaves every other as it made it. A file that cannot be read applies nothing
// anywhere. Returns the status over all databases: FailedStatus if any failed (or out could not be
// written), else DriftStatus if any differs (with Apply: never), else InStepStatus.
int RunDesiredState(const TDesiredRun& run, std::ostream& out, std::ostream& err);
