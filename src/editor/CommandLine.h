#pragma once

#include "privileges/Privileges.h"

#include <optional>
#include <string>
#include <vector>

// What the program was asked to do on its command line.
struct TCommandLine
{
    enum TAction
    {
        caWindow,       // open the window
        caHelp,         // print the usage and stop
        caVersion,      // print the version and stop
        caPrintGrants,  // print a grantee's (or every grantee's) GRANT script and stop, without a window
        caDesiredState, // plan or apply a desired state file on one or more databases, without a window
        caError         // the command line is wrong: print Error and the usage hint, exit status 2
    };

    TAction Action = caWindow;
    // Empty when not given; the last --alias given.
    std::string Alias;
    // caDesiredState: every --alias, in order; --aliases-matching; the file; --apply (without
    // --dry-run); --jobs.
    std::vector<std::string> Aliases;
    std::string AliasPattern;
    std::string DesiredFile;
    bool Apply = false;
    int Jobs = 4;
    // caDesiredState: every --user, --role and --grantee, in order.
    std::vector<TGrantee> Grantees;
    std::string AliasFile;
    // The grantee of --user, --role or --grantee, of exactly that kind.
    std::optional<TGrantee> Grantee;
    // --all: caPrintGrants prints every grantee's script instead of Grantee's.
    bool AllGrantees = false;
    std::string Error;
};

// The arguments after the program's name. Options: --help, --version, --alias NAME,
// --user NAME, --role NAME, --grantee KIND:NAME (at most one of these three), --aliases FILE,
// --print-grants, --all (with --print-grants, instead of a grantee); --plan FILE or --apply FILE
// with --alias (which may come more than once) or --aliases-matching PATTERN, any number of grantee
// options, --dry-run and --jobs N; "--option=value" works as well. A NAME is read as it is typed in the
// window: in double quotes it keeps its letter case and blanks.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);
// The text of --help.
std::string Usage();
