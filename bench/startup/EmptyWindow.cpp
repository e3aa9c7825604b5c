// The baselines of the start-up benchmark, up to the first paint. Alone: a plain Qt window of the
// main window's size. With --text it also shows one line in Qt's default font: what any window that
// shows text pays here for the font system, for reference. With --controls FILE it is the floor
// window: the main window's controls, as listed in FILE, made of Qt's plain widgets in the same
// places and the same fonts, the program's font files registered as the program registers them.

#include "ChildProcess.h"
#include "ControlList.h"
#include "FirstPaint.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

QWidget* Make(const TControl& c, QWidget* window)
{
    QWidget* widget = nullptr;
    if (c.Kind == "table") {
        auto* table = new QTableView(window);
        auto* model = new QStandardItemModel(0, 9, table);
        table->setModel(model);
        widget = table;
    } else if (c.Kind == "edit") {
        widget = new QLineEdit(c.Text, window);
    } else if (c.Kind == "combo") {
        auto* combo = new QComboBox(window);
        combo->addItem(c.Text);
        widget = combo;
    } else if (c.Kind == "scroll") {
        widget = new QScrollArea(window);
    } else if (c.Kind == "group") {
        widget = new QGroupBox(c.Text, window);
    } else if (c.Kind == "label") {
        widget = new QLabel(c.Text, window);
    } else {
        widget = new QWidget(window);
    }
    widget->setFont(c.Font);
    widget->setGeometry(c.Geometry);
    widget->setVisible(c.Visible);
    return widget;
}

} // namespace

int main(int argc, char** argv)
{
    const double reached = MillisecondsSinceStart();
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 0);
    QApplication application(argc, argv);
    std::vector<std::string> fontFiles;
    std::vector<TControl> controls;
    if (argc > 2 && std::strcmp(argv[1], "--controls") == 0) {
        std::ifstream in(argv[2]);
        ReadControls(in, fontFiles, controls);
        for (const std::string& file : fontFiles)
            QFontDatabase::addApplicationFont(QString::fromStdString(file));
    }
    const double started = MillisecondsSinceStart();
    QWidget window;
    window.setFixedSize(460, 491);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("GrantGrid"), &window))->move(8, 8);
    for (const TControl& control : controls)
        Make(control, &window);
    const double built = MillisecondsSinceStart();
    const TFirstPaint painted(&window, [=] {
        ReportReady(std::to_string(reached) + " " + std::to_string(started) + " " + std::to_string(built) +
                    " " + std::to_string(MillisecondsSinceStart()));
        std::_Exit(0);
    });
    window.show();
    return QApplication::exec();
}
