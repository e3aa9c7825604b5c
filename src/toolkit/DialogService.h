#pragma once

#include "toolkit/ToolkitTypes.h"

#include <memory>
#include <string>

// Every prompt of the system goes through one service, so tests can answer them from a script.
// Texts are UTF-8; a carriage return in a message breaks the line.
class TDialogService
{
public:
    virtual ~TDialogService() = default;

    // Returns mrOk/mrCancel or mrYes/mrNo by the button set; mrOk for mbOK.
    virtual TModalResult MessageBox(const std::string& text, const std::string& caption,
                                    TMessageButtons buttons) = 0;
    // Asks for a login to databaseName; userName comes in as the proposal and goes out as typed.
    // false when cancelled.
    virtual bool LoginPrompt(const std::string& databaseName, std::string& userName,
                             std::string& password) = 0;
    // The application's error display.
    virtual void ShowError(const std::string& message) = 0;
};

// The installed service; the real Qt dialogs unless another one was installed.
TDialogService& Dialogs();
// Installs a service and returns the previous one (nullptr goes back to the Qt dialogs).
std::unique_ptr<TDialogService> SetDialogs(std::unique_ptr<TDialogService> service);
