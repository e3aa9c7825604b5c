// The program's start-up up to its window's first paint, as the executable runs it; then it
// reports to the start-up benchmark and ends.

#include "ChildProcess.h"
#include "FirstPaint.h"

#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "toolkit/core/Application.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // Where the time goes, for the benchmark's breakdown.
    const double reached = MillisecondsSinceStart();
    StartUp(argc, argv);
    const double started = MillisecondsSinceStart();
    TForm1 form;
    const double built = MillisecondsSinceStart();
    const TFirstPaint painted(&form, [=] {
        ReportReady(std::to_string(reached) + " " + std::to_string(started) + " " + std::to_string(built) +
                    " " + std::to_string(MillisecondsSinceStart()));
        std::_Exit(0);
    });
    form.show();
    return Application().Run();
}
