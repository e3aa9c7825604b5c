// The program in a session with one of its modal dialogs open: its start-up and end as in
// main.cpp, the main window logged in to the alias of the first argument (embedded, the first
// login taken without asking), then the dialog the second argument names opened the way the
// window opens it, with the real Qt dialogs:
//   question  "Discard 1 pending change...?" of reload with an edit pending
//   error     the error box of a grantee name typed wrong
//   login     the login prompt of "log in again" (" ..." beside "as user")
//   text      the window of "Show pending SQL..."
//   newuser   the new-user dialog
//   input     the question of "Make like..." for another grantee
//   menu      the grid's context menu
// Prints "ready" once the dialog shows, "ended" once the event loop has returned.

#include "editor/Form1.h"
#include "editor/LoginPrompt.h"
#include "editor/StartUp.h"
#include "engine/session/Session.h"
#include "privileges/AccModel.h"
#include "toolkit/core/Application.h"
#include "toolkit/dialogs/DialogService.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: dialog_probe ALIAS question|error|login|text|newuser|input|menu\n";
        return 2;
    }
    const std::string alias = argv[1];
    const std::string dialog = argv[2];
    StartUp(argc, argv);
    // The first login is taken as it comes; every later one asks with the real prompt.
    Session().SetLoginHook([](const std::string&, std::string&, std::string&) {
        InstallLoginPrompt();
        return true;
    });

    int status = 0;
    try {
        {
            TForm1 form;
            form.show();
            form.cb_alias->setCurrentIndex(form.cb_alias->findText(QString::fromStdString(alias)));
            form.cb_aliasClick(form.cb_alias);
            if (form.AccList.Count() == 0) {
                std::cout << "error: nothing loaded" << std::endl;
                return 3;
            }
            const std::map<std::string, std::function<void()>> open = {
                {"question",
                 [&] {
                     form.AccModel->Toggle(0, FirstPrivilegeCol);
                     form.Button3D4Click();
                 }},
                {"error",
                 [&] {
                     form.e_user->setText(QStringLiteral("two words"));
                     form.Button3D8Click();
                 }},
                {"login", [&] { form.Button3D6Click(); }},
                {"text",
                 [&] {
                     form.AccModel->Toggle(0, FirstPrivilegeCol);
                     form.ShowPendingSql();
                 }},
                {"input", [&] { form.MakeLike(); }},
                {"menu", [&] { Dialogs().ShowMenu(form.mapToGlobal(QPoint(100, 100)), form.GridMenu()); }},
                {"newuser",
                 [&] {
                     std::string user, password, repeated;
                     Dialogs().NewUserPrompt(alias, user, password, repeated);
                 }},
            };
            const auto chosen = open.find(dialog);
            if (chosen == open.end()) {
                std::cout << "error: no dialog " << dialog << std::endl;
                return 2;
            }
            QTimer::singleShot(0, &form, [&] { Application().Guard(chosen->second); });
            // Told once the dialog is up, from inside its own event loop.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (QApplication::activeModalWidget() != nullptr ||
                    QApplication::activePopupWidget() != nullptr) {
                    poll.stop();
                    std::cout << "ready" << std::endl;
                }
            });
            poll.start(20);
            status = Application().Run();
            std::cout << "ended" << std::endl;
        }
        Session().Close();
    } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << std::endl;
        return 3;
    }
    return status;
}
