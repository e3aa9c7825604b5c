// The baseline of the start-up benchmark: a plain Qt window of the main window's size, up to its
// first paint.

#include "ChildProcess.h"
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const double reached = MillisecondsSinceStart();
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication application(argc, argv);
    const double started = MillisecondsSinceStart();
    QWidget window;
    window.setFixedSize(460, 491);
    const TFirstPaint painted(&window, [=] {
        ReportReady(std::to_string(reached) + " " + std::to_string(started) + " " + std::to_string(started) +
                    " " + std::to_string(MillisecondsSinceStart()));
        std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}
