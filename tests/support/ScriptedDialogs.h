#pragma once

#include "toolkit/dialogs/DialogService.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

// A dialog service for tests: answers come from queues, and every prompt is recorded. A prompt
// with no queued answer is recorded as unanswered and gets the refusing answer (mrCancel/mrNo,
// a cancelled login; mrOk for a box that only informs). Passwords are never recorded.
class TScriptedDialogs : public TDialogService
{
public:
    enum TPromptKind
    {
        pkMessage,
        pkLogin,
        pkError,
        pkText,
        pkInput,
        pkMenu,
        pkNewUser,
        pkOpenFile,
        pkChoice
    };
    struct TPrompt
    {
        TPromptKind Kind = pkMessage;
        std::string Text; // message text, database name of a login or a new user, error message
        std::string Caption;
        // A message's details (see TDialogService::MessageBox).
        std::string Details;
        TMessageButtons Buttons = mbOKCancel;
        std::string UserName; // the user name a login or new-user prompt proposed
        bool Answered = true;
        // A menu's items: their texts, "-" for a separator, "(disabled)" after a disabled one; a
        // choice's choices.
        std::vector<std::string> Items;
    };

    void QueueAnswer(TModalResult answer) { m_answers.push_back(answer); }
    void QueueLogin(const std::string& userName, const std::string& password);
    void QueueLoginCancel();
    // The next NewUserPrompt answers with this name and these two password entries; without an
    // answer it is cancelled.
    void QueueNewUser(const std::string& userName, const std::string& password, const std::string& repeated)
    {
        m_newUsers.push_back(TNewUserAnswer{userName, password, repeated});
    }
    // The next InputQuery answers with this text; without one it is cancelled.
    void QueueInput(const std::string& value) { m_inputs.push_back(value); }
    // The next OpenFileName answers with this path; without one it is cancelled.
    void QueueOpenFile(const std::string& path) { m_files.push_back(path); }
    // Runs at the next message box, before it is answered: what another session does while the
    // user reads a question.
    void WhenAsked(std::function<void()> act) { m_whenAsked = std::move(act); }
    // The next AskChoice answers with the choice of this text; without one it is cancelled.
    void QueueChoice(const std::string& choice) { m_choiceAnswers.push_back(choice); }
    // The next menu triggers the enabled action of this text; without one nothing is chosen.
    void QueueMenuChoice(const std::string& caption) { m_choices.push_back(caption); }

    const std::vector<TPrompt>& Prompts() const { return m_prompts; }
    std::vector<std::string> Errors() const;
    int Unanswered() const;
    void Clear();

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

private:
    struct TLoginAnswer
    {
        bool Accept = false;
        std::string UserName;
        std::string Password;
    };

    struct TNewUserAnswer
    {
        std::string UserName;
        std::string Password;
        std::string Repeated;
    };

    std::deque<TModalResult> m_answers;
    std::deque<TLoginAnswer> m_logins;
    std::deque<std::string> m_inputs;
    std::deque<std::string> m_files;
    std::deque<TNewUserAnswer> m_newUsers;
    std::deque<std::string> m_choices;
    std::deque<std::string> m_choiceAnswers;
    std::function<void()> m_whenAsked;
    std::vector<TPrompt> m_prompts;
};
