// The program caught half-way through an apply: its start-up and end as in main.cpp, the main
// window connected to the alias named by the argument with an edit pending in its grid (closed by
// the user, the window would ask whether to drop it), a row inserted into table T inside an open
// transaction. Prints "ready" once the event loop runs and, after it, "rows N" as that transaction
// sees table T: only a connection the client has not shut down can answer.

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

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: termination_probe ALIAS\n";
        return 2;
    }
    const std::string alias = argv[1];
    const std::string aliasLine = "#ALIAS=" + alias;
    StartUp(argc, argv);
    // Embedded databases check no password.
    Session().SetLoginHook([](const std::string&, std::string&, std::string&) { return true; });

    int status = 0;
    try {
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
