// The program's start-up and end as in main.cpp, its window logged in to the alias named by the
// first argument and then again, as choosing the alias a second time does, the first connection
// left to be detached meanwhile. With "exit" the window's EXIT is pressed at once; with "signal"
// it prints "ready" and waits for a termination signal. At the end it prints "open attachments N",
// the engine's count of the attachments not detached.

#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "engine/client/FbAttachment.h"
#include "engine/session/Session.h"
#include "toolkit/core/Application.h"

#include <QComboBox>
#include <QTimer>

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[2] : "";
    if (mode != "exit" && mode != "signal") {
        std::cerr << "usage: detach_probe ALIAS exit|signal\n";
        return 2;
    }
    StartUp(argc, argv);
    // Embedded databases check no password.
    Session().SetLoginHook([](const std::string&, std::string&, std::string&) { return true; });

    int status = 0;
    try {
        {
            TForm1 form;
            form.show();
            form.cb_alias->setCurrentIndex(form.cb_alias->findText(QString::fromStdString(argv[1])));
            form.cb_aliasClick(form.cb_alias);
            form.cb_aliasClick(form.cb_alias);
            if (mode == "exit")
                QTimer::singleShot(0, &form, [&form] { form.Button3D9Click(); });
            else
                QTimer::singleShot(0, [] { std::cout << "ready" << std::endl; });
            status = Application().Run();
        }
        Session().Close();
    } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << std::endl;
        return 3;
    }
    std::cout << "open attachments " << TFbAttachment::OpenCount() << std::endl;
    return status;
}
