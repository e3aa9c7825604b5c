// The window side of the memory benchmark: the program's window chooses an alias, logs in as
// SYSDBA, manages a user when one is named, shows the grid, then reports and ends.
// Usage: memory_window ALIAS [GRANTEE]

#include "BenchWindow.h"
#include "ChildProcess.h"

#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    try {
        if (argc < 2)
            throw std::runtime_error("usage: memory_window ALIAS [GRANTEE]");
        TBenchWindow window(argc, argv);
        TForm1& form = window.Form();
        window.Choose(form.cb_alias, argv[1]);
        if (argc > 2)
            window.Choose(form.cb_user, argv[2]);
        Expect(!form.lb_mngusr->Caption().isEmpty() && form.AccList.Count() > 0, "a grid loaded");
        form.repaint();
        TBenchWindow::Paint();
        ReportReady("records " + std::to_string(form.AccList.Count()));
        std::_Exit(0);
    } catch (const std::exception& e) {
        ReportReady(std::string("error ") + e.what());
        return 1;
    }
}
