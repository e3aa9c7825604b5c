// The program's start-up up to its window's first paint, as the executable runs it; then it
// reports to the start-up benchmark and ends.

#include "ChildProcess.h"
#include "FirstPaint.h"

#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "toolkit/Application.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    StartUp(argc, argv);
    TForm1 form(nullptr);
    const TFirstPaint painted(form.Widget(), [] {
        ReportReady();
        std::_Exit(0);
    });
    form.Show();
    return Application().Run();
}
