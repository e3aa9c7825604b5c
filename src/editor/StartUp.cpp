#include "editor/StartUp.h"

#include "editor/Form1.h"
#include "editor/LoginPrompt.h"
#include "engine/session/ClientSignals.h"
#include "toolkit/core/Application.h"

#include <cstdlib>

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
