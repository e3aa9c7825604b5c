// The program caught half-way through an apply: its start-up and end as in main.cpp, the main
// window connected to the alias named by the argument with an edit pending in its grid (closed by
// the user, the window would ask whether to drop it), a row inserted into table T inside an open
// transaction. Prints "ready" once the event loop runs and, after it, "rows N" as that transaction
// sees table T: only a connection the client has not shut down can answer.
//
// With a second alias of the same database, the probe is caught waiting for a lock instead: that
// connection revokes JOHN's select on T and keeps its transaction open, and the window, managing
// JOHN, applies the same revoke. Prints "waiting" once the apply waits with the window's controls
// disabled, and nothing more. With --connect in its place, the probe is caught connecting to an
// alias whose server never answers: it prints "waiting" once the window waits.

#include "components/Button3D.h"
#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "engine/session/Session.h"
#include "privileges/AccModel.h"
#include "privileges/ChangeWriter.h"
#include "service/DBxServc.h"
#include "toolkit/core/Application.h"

#include <QComboBox>
#include <QTimer>

#include <exception>
#include <iostream>
#include <string>

namespace {

// Prints "waiting" once the control is disabled: the window waits on the server then.
void SayWaitingOnceDisabled(QTimer& watch, const QWidget* control)
{
    QObject::connect(&watch, &QTimer::timeout, [&watch, control] {
        if (!control->isEnabled()) {
            watch.stop();
            std::cout << "waiting" << std::endl;
        }
    });
    watch.start(50);
}

int WaitForLock(const std::string& alias, const std::string& holder)
{
    TForm1 form;
    form.show();
    if (!form.StartWith(alias, TGrantee{"JOHN", GranteeUser}) || form.AccList.Count() == 0) {
        std::cout << "error: JOHN not managed" << std::endl;
        return 3;
    }
    form.AccModel->Toggle(0, FirstPrivilegeCol);
    Session().OpenDatabase(holder)->Open();
    StartTrans(holder);
    ExecQuery({"revoke select on T from JOHN", "#ALIAS=" + holder});
    QTimer watch;
    SayWaitingOnceDisabled(watch, form.Button3D3);
    QTimer::singleShot(0, &form, [&form] { Application().Guard([&form] { form.Button3D3Click(); }); });
    return Application().Run();
}

// Connects the window to the alias, prints "waiting" once the connect waits with the window's
// controls disabled, and runs the event loop.
int WaitForConnect(const std::string& alias)
{
    TForm1 form;
    form.show();
    QTimer watch;
    SayWaitingOnceDisabled(watch, form.Button3D5);
    QTimer::singleShot(0, &form, [&form, alias] {
        Application().Guard([&form, alias] {
            form.cb_alias->setCurrentIndex(form.cb_alias->findText(QString::fromStdString(alias)));
            form.cb_aliasClick(form.cb_alias);
        });
    });
    return Application().Run();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: termination_probe ALIAS [HOLDER_ALIAS | --connect]\n";
        return 2;
    }
    const std::string alias = argv[1];
    const std::string aliasLine = "#ALIAS=" + alias;
    StartUp(argc, argv);
    // Embedded databases check no password.
    Session().SetLoginHook([](const std::string&, std::string&, std::string&) { return true; });

    int status = 0;
    try {
        if (argc == 3) {
            status =
                std::string(argv[2]) == "--connect" ? WaitForConnect(alias) : WaitForLock(alias, argv[2]);
            Session().Close();
            return status;
        }
        {
            TForm1 form;
            form.show();
            form.cb_alias->setCurrentIndex(form.cb_alias->findText(QString::fromStdString(alias)));
            form.cb_aliasClick(form.cb_alias);
            form.AccModel->Toggle(0, FirstPrivilegeCol);
            if (form.AccList.Count() == 0 || !IsPending(form.AccList.Items(0), 'S', "SYSDBA")) {
                std::cout << "error: no edit pending" << std::endl;
                return 3;
            }
            StartTrans(alias);
            ExecQuery({"insert into T values (2)", aliasLine});
            QTimer::singleShot(0, [] { std::cout << "ready" << std::endl; });
            status = Application().Run();
            std::cout << "rows " << OpenQuery({"select count(*) from T", aliasLine})->Fields(0).AsInteger()
                      << std::endl;
        }
        Session().Close();
    } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << std::endl;
        return 3;
    }
    return status;
}
