// The baseline of the start-up benchmark: a plain Qt window of the main window's size, up to its
// first paint. With --text it also shows one line in Qt's default font: what any window that
// shows text pays here for the font system, for reference.

#include "ChildProcess.h"
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const double reached = MillisecondsSinceStart();
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication application(argc, argv);
    const double started = MillisecondsSinceStart();
    QWidget window;
    window.setFixedSize(460, 491);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("GrantGrid"), &window))->move(8, 8);
    const double built = MillisecondsSinceStart();
    const TFirstPaint painted(&window, [=] {
        ReportReady(std::to_string(reached) + " " + std::to_string(started) + " " + std::to_string(built) +
                    " " + std::to_string(MillisecondsSinceStart()));
        std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}
