#pragma once

#include "toolkit/dialogs/DialogService.h"

// The prompts of the program's modes without a window. Messages and errors go to standard
// error; nothing is asked but the login, which takes ISC_USER and ISC_PASSWORD from the
// environment as Firebird's own tools do, else asks for the password on the terminal without
// echoing it. Without a terminal the login is cancelled.
class TConsoleDialogs : public TDialogService
{
public:
    TModalResult MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                            const std::string& details = std::string()) override;
    int AskChoice(const std::string& text, const std::vector<std::string>& choices,
                  const std::string& details = std::string()) override;
    bool LoginPrompt(const std::string& databaseName, std::string& userName, std::string& password) override;
    bool NewUserPrompt(const std::string& databaseName, std::string& userName, std::string& password,
                       std::string& repeated) override;
    void ShowError(const std::string& message, const std::string& details = std::string()) override;
    void ShowText(const std::string& caption, const std::string& text) override;
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) override;
    void ShowMenu(const QPoint& at, const QList<QAction*>& actions) override;
};
