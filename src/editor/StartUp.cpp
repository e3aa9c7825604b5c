#include "editor/StartUp.h"

#include "editor/Form1.h"
#include "editor/LoginPrompt.h"
#include "engine/session/Alias.h"
#include "engine/session/ClientSignals.h"
#include "toolkit/core/Application.h"
#include "toolkit/dialogs/DialogService.h"

#include <cstdlib>
#include <iostream>

void StartUp(int& argc, char** argv)
{
    // The window is laid out in pixels and is not scaled with the screen's resolution.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);

    // The product caption names the program in every title; the window's caption is the same.
    Application().SetTitle(ProductCaption());
    Application().Initialize(argc, argv);
    // SIGTERM and Ctrl+C end the event loop like closing the window does, and the connections
    // stay usable for the rollback and detach after it.
    Application().HandleTerminationSignals();
    LeaveTerminationSignalsToApplication();
    InstallLoginPrompt();
}

bool OpenAskedAlias(TForm1& form, const std::string& alias, const std::optional<TGrantee>& grantee)
{
    if (form.StartWith(alias, grantee))
        return true;
    const TAliasFile file = ReadAliasFile();
    std::string message = "No alias " + alias + " of the INTRBASE driver";
    if (file.Path.empty())
        message += ": no alias file (set GRANTGRID_ALIASES or HOME)";
    else if (file.Missing)
        message += ": the alias file " + file.Path + " does not exist";
    else
        message += " in the alias file " + file.Path;
    std::cerr << "grantgrid: " << message << '\n';
    Dialogs().ShowError(message);
    return false;
}
