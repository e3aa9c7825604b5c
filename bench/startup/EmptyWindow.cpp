// The baseline of the start-up benchmark: a plain Qt window of the main window's size, up to its
// first paint.

#include "ChildProcess.h"
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(460, 491);
    const TFirstPaint painted(&window, [] {
        ReportReady();
        std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}
