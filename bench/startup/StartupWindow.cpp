// The program's start-up up to its window's first paint, as the executable runs it; then it
// reports to the start-up benchmark and ends. With --controls FILE it writes the window's controls
// to FILE instead, for the floor window to build the same ones (see ControlList.h).

#include "ChildProcess.h"
#include "ControlList.h"
#include "FirstPaint.h"

#include "components/Text3DPanel.h"
#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "toolkit/core/Application.h"
#include "toolkit/graphics/ClassicFont.h"
#include "toolkit/widgets/ClassicGroupBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableView>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

TControl Describe(const QWidget& form, QWidget& widget)
{
    TControl control;
    control.Geometry = QRect(widget.mapTo(&form, QPoint(0, 0)), widget.size());
    control.Visible = widget.isVisibleTo(&form);
    QFont font = widget.font();
    if (qobject_cast<QTableView*>(&widget) != nullptr) {
        control.Kind = "table";
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        control.Kind = "edit";
        control.Text = edit->text();
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        control.Kind = "combo";
        control.Text = combo->currentText();
    } else if (qobject_cast<QScrollArea*>(&widget) != nullptr) {
        control.Kind = "scroll";
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        control.Kind = "group";
        control.Text = group->title();
        if (auto* classic = dynamic_cast<TClassicGroupBox*>(group))
            font = classic->ClassicFont().ToQFont();
    } else if (auto* panel = dynamic_cast<TText3DPanel*>(&widget)) {
        control.Kind = "label";
        control.Text = panel->Caption();
        font = panel->Font().ToQFont();
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        control.Kind = "label";
        control.Text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        control.Kind = "label";
        control.Text = button->text();
    } else {
        control.Kind = "widget";
    }
    control.Font = font;
    return control;
}

// Parts of Qt's own controls (a table's header, a combo's list, a scroll area's bars): the floor
// window's controls come with theirs.
bool Builtin(const QWidget& form, const QWidget& widget)
{
    for (const QWidget* w = &widget; w != nullptr && w != &form; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return true;
        if (w != &widget && (qobject_cast<const QTableView*>(w) || qobject_cast<const QComboBox*>(w) ||
                             qobject_cast<const QLineEdit*>(w)))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Where the time goes, for the benchmark's breakdown.
    const double reached = MillisecondsSinceStart();
    StartUp(argc, argv);
    const double started = MillisecondsSinceStart();
    TForm1 form;
    const double built = MillisecondsSinceStart();
    if (argc == 3 && std::strcmp(argv[1], "--controls") == 0) {
        std::ofstream out(argv[2]);
        for (const std::string& file : TApplication::FontFiles())
            out << "fontfile\t" << file << '\n';
        for (QWidget* widget : form.findChildren<QWidget*>())
            if (!Builtin(form, *widget))
                WriteControl(out, Describe(form, *widget));
        out.close();
        if (!out)
            return 1;
        ReportReady("listed");
        return 0;
    }
    const TFirstPaint painted(&form, [=] {
        ReportReady(std::to_string(reached) + " " + std::to_string(started) + " " + std::to_string(built) +
                    " " + std::to_string(MillisecondsSinceStart()));
        std::_Exit(0);
    });
    form.show();
    return Application().Run();
}
