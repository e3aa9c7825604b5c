// GrantGrid: start-up only. The window and everything below it live in the layer libraries.

#include "editor/CommandLine.h"
#include "editor/Form1.h"
#include "editor/LoginPrompt.h"
#include "editor/Settings.h"
#include "editor/StartUp.h"
#include "engine/session/Session.h"
#include "privileges/DesiredStateRun.h"
#include "privileges/PrintGrants.h"
#include "privileges/TypedName.h"
#include "toolkit/core/Application.h"
#include "toolkit/dialogs/ConsoleDialogs.h"
#include "toolkit/dialogs/DialogService.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

namespace {

constexpr int WrongCommandLine = 2;

std::vector<std::string> Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

// What the command line asks for without a window; -1 when the window is to open.
int RunWithoutWindow(const TCommandLine& line)
{
    switch (line.Action) {
    case TCommandLine::caHelp:
        std::cout << Usage();
        return 0;
    case TCommandLine::caVersion:
        std::cout << ProductCaption() << '\n';
        return 0;
    case TCommandLine::caError:
        std::cerr << "grantgrid: " << line.Error << "\nTry 'grantgrid --help' for more information.\n";
        return WrongCommandLine;
    case TCommandLine::caPrintGrants: {
        SetDialogs(std::make_unique<TConsoleDialogs>());
        InstallLoginPrompt();
        const int status = line.AllGrantees ? PrintAllGrants(line.Alias, std::cout, std::cerr)
                                            : PrintGrants(line.Alias, *line.Grantee, std::cout, std::cerr);
        Session().Close();
        return status;
    }
    case TCommandLine::caDesiredState: {
        SetDialogs(std::make_unique<TConsoleDialogs>());
        InstallLoginPrompt();
        TDesiredRun run;
        run.File = line.DesiredFile;
        run.Aliases = line.Aliases;
        run.AliasPattern = line.AliasPattern;
        run.Grantees = line.Grantees;
        run.Apply = line.Apply;
        run.Jobs = line.Jobs;
        run.AskLogin = [](const std::string& databases, std::string& user, std::string& password) {
            return Dialogs().LoginPrompt(databases, user, password);
        };
        const int status = RunDesiredState(run, std::cout, std::cerr);
        Session().Close();
        return status;
    }
    case TCommandLine::caWindow:
        break;
    }
    return -1;
}

// The grantee chosen last: its exact name and its kind's code. Settings written before the kind
// was kept hold the grantee as it was typed, "GET_X (procedure)".
std::optional<TGrantee> LastGrantee()
{
    const std::string name = ReadSetting("LastGrantee");
    const std::string kind = ReadSetting("LastGranteeKind");
    if (name.empty())
        return std::nullopt;
    if (kind.empty()) {
        const TTypedGrantee typed = ParseTypedGrantee(name);
        if (!typed.Error.empty() || typed.Name.empty())
            return std::nullopt;
        return TGrantee{typed.Name, typed.Kind};
    }
    char* end = nullptr;
    const long code = std::strtol(kind.c_str(), &end, 10);
    const bool known = *end == '\0' && FindGranteeKind(static_cast<std::int32_t>(code)) != nullptr;
    return TGrantee{name, known ? static_cast<std::int32_t>(code) : GranteeUser};
}

} // namespace

int main(int argc, char** argv)
{
    // The options are read before the window system is asked for anything: --help, --version,
    // --print-grants and a wrong command line need no display.
    const TCommandLine line = ParseCommandLine(Arguments(argc, argv));
    if (!line.AliasFile.empty())
        setenv("GRANTGRID_ALIASES", line.AliasFile.c_str(), 1);
    if (line.Action != TCommandLine::caWindow)
        return RunWithoutWindow(line);

    StartUp(argc, argv);
    int status = 0;
    {
        TForm1 form;
        form.show();
        // The alias and grantee asked for, else the last ones chosen: the login prompt shows.
        const bool asked = !line.Alias.empty();
        const std::string alias = asked ? line.Alias : ReadSetting("LastAlias");
        const std::optional<TGrantee> grantee = asked ? line.Grantee : LastGrantee();
        if (asked) {
            if (!OpenAskedAlias(form, alias, grantee))
                return WrongCommandLine;
        } else if (!alias.empty()) {
            // The last alias chosen may be gone since: the window opens without it.
            form.StartWith(alias, grantee);
        }
        status = Application().Run();
    }
    // Rolls back a transaction still open and detaches, before the client library shuts down.
    Session().Close();
    return status;
}
