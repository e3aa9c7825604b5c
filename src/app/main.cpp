// GrantGrid: start-up only. The window and everything below it live in the layer libraries.

#include "components/ComponentKinds.h"
#include "editor/Form1.h"
#include "editor/Form1Description.h"
#include "editor/LoginPrompt.h"
#include "engine/ClientSignals.h"
#include "engine/Session.h"
#include "toolkit/Application.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    // The window is laid out in pixels and is not scaled with the screen's resolution.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);

    // The product caption names the program in every title; the window's caption is the same.
    Application().SetTitle(ProductCaption());
    Application().Initialize(argc, argv);
    // SIGTERM and Ctrl+C end the event loop like closing the window does, and the connections
    // stay usable for the rollback and detach below.
    Application().HandleTerminationSignals();
    LeaveTerminationSignalsToApplication();
    RegisterComponentKinds();
    InstallLoginPrompt();

    int status = 0;
    {
        TForm1 form(nullptr);
        form.Show();
        status = Application().Run();
    }
    // Rolls back a transaction still open and detaches, before the client library shuts down.
    Session().Close();
    return status;
}
