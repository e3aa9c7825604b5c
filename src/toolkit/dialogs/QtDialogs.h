/*
 * Puts Qt dialogs behind the TDialogService interface, so callers holding that base type reach
 * them through virtual calls; answers come back as return values or through the non-const
 * reference parameters.
 */
#pragma once

#include "toolkit/dialogs/DialogService.h"

// Naming QString as a return type needs only this declaration; code that calls
// MessageTextToQString must include the full QString header.
class QString;

// The real dialogs: Qt message boxes and the login dialog, modal to the active window.
class TQtDialogs : public TDialogService
{
public:
    // Default arguments follow the static type of the call: the empty details here applies to
    // calls through TQtDialogs, while calls through TDialogService use that class's own
    // declaration.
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
    // QPoint, QList and QAction reach this header only through DialogService.h.
    void ShowMenu(const QPoint& at, const QList<QAction*>& actions) override;
};

// Message text for Qt: carriage returns as line breaks.
QString MessageTextToQString(const std::string& text);
