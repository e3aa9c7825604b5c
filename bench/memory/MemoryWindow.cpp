// The window side of the memory benchmark: the program's window chooses an alias, logs in as
// SYSDBA, manages a user when one is named, shows the grid, then reports and ends.
// Usage: memory_window ALIAS [GRANTEE]

#include "ChildProcess.h"

#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "engine/Session.h"
#include "toolkit/ComboBox.h"

#include "components/Text3DPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>

#include <cstdlib>
#include <exception>
#include <string>

namespace {

// As the administrator chooses in the list.
void Choose(TComboBox* combo, const std::string& text)
{
    const int index = combo->Items().IndexOf(text);
    if (index < 0)
        throw std::runtime_error("no item " + text);
    combo->SetItemIndex(index);
    emit combo->Combo()->activated(index);
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc < 2)
            throw std::runtime_error("usage: memory_window ALIAS [GRANTEE]");
        StartUp(argc, argv);
        Session().SetLoginHook([](const std::string&, std::string& user, std::string& password) {
            user = "SYSDBA";
            password.clear();
            return true;
        });
        TForm1 form(nullptr);
        form.Show();
        QApplication::processEvents();
        Choose(form.cb_alias, argv[1]);
        if (argc > 2)
            Choose(form.cb_user, argv[2]);
        if (form.lb_mngusr->Caption().empty() || form.AccList.Count() == 0)
            throw std::runtime_error("nothing loaded");
        form.Widget()->repaint();
        QApplication::processEvents();
        ReportReady("records " + std::to_string(form.AccList.Count()));
        std::_Exit(0);
    } catch (const std::exception& e) {
        ReportReady(std::string("error ") + e.what());
        return 1;
    }
}
