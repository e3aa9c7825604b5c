#pragma once

#include <QList>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QPoint;

// Results of modal dialogs.
enum TModalResult
{
    mrNone,
    mrOk,
    mrCancel,
    mrYes,
    mrNo
};
// Button sets of a message box; mbOK only informs. mbNoYes asks Yes or No with No the default:
// for questions whose Yes could lose work or write more than asked.
enum TMessageButtons
{
    mbOKCancel,
    mbYesNo,
    mbOK,
    mbNoYes
};

// Every prompt of the system goes through one service, so tests can answer them from a script.
// Texts are UTF-8; a carriage return in a message breaks the line.
class TDialogService
{
public:
    virtual ~TDialogService() = default;

    // Returns mrOk/mrCancel or mrYes/mrNo by the button set; mrOk for mbOK. details, when given,
    // is a longer text (a whole list whose head the message shows) that the user may open and
    // scroll; the box stays the size of its message.
    virtual TModalResult MessageBox(const std::string& text, const std::string& caption,
                                    TMessageButtons buttons, const std::string& details = std::string()) = 0;
    // Asks a question answered by one of the named choices or by Cancel, which is the default and
    // the Escape key's answer: for questions where every choice does something the user may not
    // want. Returns the index of the choice, or -1 for Cancel.
    virtual int AskChoice(const std::string& text, const std::vector<std::string>& choices,
                          const std::string& details = std::string()) = 0;
    // Asks for a login to databaseName; userName comes in as the proposal and goes out as typed.
    // false when cancelled.
    virtual bool LoginPrompt(const std::string& databaseName, std::string& userName,
                             std::string& password) = 0;
    // Asks for a new user of the server of databaseName: the name (userName comes in as the
    // proposal and goes out as typed) and the password typed twice, never echoed. Both entries come
    // back as typed, for the caller to compare. false when cancelled.
    virtual bool NewUserPrompt(const std::string& databaseName, std::string& userName, std::string& password,
                               std::string& repeated) = 0;
    // The application's error display; details as for MessageBox.
    virtual void ShowError(const std::string& message, const std::string& details = std::string()) = 0;
    // A read-only text with a Copy button, for looking at (statements, scripts).
    virtual void ShowText(const std::string& caption, const std::string& text) = 0;
    // Asks for one line of text; value comes in as the proposal. false when cancelled.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
    // Asks for an existing file to open; filter as Qt's file dialogs take it ("SQL scripts (*.sql)").
    // path comes in as the proposal and goes out as chosen. false when cancelled.
    virtual bool OpenFileName(const std::string& caption, const std::string& filter, std::string& path) = 0;
    // A popup menu of the actions (a separator action draws a line) at a point of the screen; the
    // chosen action is triggered after the menu is gone, before this returns.
    virtual void ShowMenu(const QPoint& at, const QList<QAction*>& actions) = 0;
};

// The installed service; the real Qt dialogs unless another one was installed.
TDialogService& Dialogs();
// Installs a service and returns the previous one (nullptr goes back to the Qt dialogs).
std::unique_ptr<TDialogService> SetDialogs(std::unique_ptr<TDialogService> service);
