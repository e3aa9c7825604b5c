/*
 * Plays the user's part in dialogs: a test queues answers beforehand, a prompt that needs one
 * takes the front of the queue for its kind, and what was asked is appended to one shared record
 * the test reads afterwards. Answers keep their order only within a queue, so a login may be
 * queued before or after a message box's answer. An empty queue never blocks; the prompt gets a
 * fallback answer and is marked as unanswered.
 */
#include "support/ScriptedDialogs.h"

#include <QAction>

#include <algorithm>
#include <utility>

void TScriptedDialogs::QueueLogin(const std::string& userName, const std::string& password)
{
    m_logins.push_back(TLoginAnswer{true, userName, password});
}

void TScriptedDialogs::QueueLoginCancel()
{
    // The default answer has Accept false. Unlike an empty queue, a queued cancel counts as
    // answered.
    m_logins.push_back(TLoginAnswer{});
}

std::vector<std::string> TScriptedDialogs::Errors() const
{
    std::vector<std::string> errors;
    for (const TPrompt& p : m_prompts)
        if (p.Kind == pkError)
            errors.push_back(p.Text);
    return errors;
}

// Errors and texts leave Answered at its default of true, so they never count here.
int TScriptedDialogs::Unanswered() const
{
    return static_cast<int>(
        std::count_if(m_prompts.begin(), m_prompts.end(), [](const TPrompt& p) { return !p.Answered; }));
}

// Drops unused answers and the pending action along with the record, so nothing carries over;
// references taken from Prompts() earlier are dangling afterwards.
void TScriptedDialogs::Clear()
{
    m_answers.clear();
    m_logins.clear();
    m_inputs.clear();
    m_files.clear();
    m_newUsers.clear();
    m_choices.clear();
    m_choiceAnswers.clear();
    m_whenAsked = nullptr;
    m_prompts.clear();
}

TModalResult TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption,
                                          TMessageButtons buttons, const std::string& details)
{
    // The member is emptied before the call, so the action runs once even if it opens a message
    // box itself. As it runs before the queue is looked at, it may still queue the answer to this
    // very box.
    if (m_whenAsked)
        std::exchange(m_whenAsked, nullptr)();
    TPrompt prompt;
    prompt.Kind = pkMessage;
    prompt.Text = text;
    prompt.Details = details;
    prompt.Caption = caption;
    prompt.Buttons = buttons;
    // The answer when nothing is queued: mrNo for either yes/no set, mrOk for a lone OK, mrCancel
    // for the rest.
    TModalResult answer = buttons == mbYesNo || buttons == mbNoYes ? mrNo : buttons == mbOK ? mrOk : mrCancel;
    if (m_answers.empty()) {
        prompt.Answered = false;
    } else {
        // A queued answer is not checked against the buttons: mrNo comes back even from an mbOK
        // box.
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_prompts.push_back(prompt);
    return answer;
}

int TScriptedDialogs::AskChoice(const std::string& text, const std::vector<std::string>& choices,
                                const std::string& details)
{
    TPrompt prompt;
    prompt.Kind = pkChoice;
    prompt.Text = text;
    prompt.Details = details;
    prompt.Items = choices;
    prompt.Answered = !m_choiceAnswers.empty();
    int answer = -1;
    if (prompt.Answered) {
        // With the choices "Keep" and "Drop", a queued "Drop" gives 1; of equal texts the first
        // one counts.
        const auto found = std::find(choices.begin(), choices.end(), m_choiceAnswers.front());
        m_choiceAnswers.pop_front();
        // A choice the question does not offer is a Cancel, as a click beside the buttons would be.
        if (found != choices.end())
            answer = static_cast<int>(found - choices.begin());
    }
    m_prompts.push_back(prompt);
    return answer;
}

bool TScriptedDialogs::LoginPrompt(const std::string& databaseName, std::string& userName,
                                   std::string& password)
{
    TPrompt prompt;
    prompt.Kind = pkLogin;
    prompt.Text = databaseName;
    // The proposed name has to be kept here, before an accepted login overwrites it.
    prompt.UserName = userName;
    bool accepted = false;
    if (m_logins.empty()) {
        prompt.Answered = false;
    } else {
        const TLoginAnswer answer = m_logins.front();
        m_logins.pop_front();
        accepted = answer.Accept;
        // A cancelled login leaves the caller's name and password as they were.
        if (accepted) {
            userName = answer.UserName;
            password = answer.Password;
        }
    }
    m_prompts.push_back(prompt);
    return accepted;
}

bool TScriptedDialogs::NewUserPrompt(const std::string& databaseName, std::string& userName,
                                     std::string& password, std::string& repeated)
{
    TPrompt prompt;
    prompt.Kind = pkNewUser;
    prompt.Text = databaseName;
    prompt.UserName = userName;
    prompt.Answered = !m_newUsers.empty();
    m_prompts.push_back(prompt);
    if (m_newUsers.empty())
        return false;
    // The two password entries are handed over uncompared, so a test can queue a pair that
    // differs.
    userName = m_newUsers.front().UserName;
    password = m_newUsers.front().Password;
    repeated = m_newUsers.front().Repeated;
    m_newUsers.pop_front();
    return true;
}

void TScriptedDialogs::ShowError(const std::string& message, const std::string& details)
{
    TPrompt prompt;
    prompt.Kind = pkError;
    prompt.Text = message;
    prompt.Details = details;
    m_prompts.push_back(prompt);
}

void TScriptedDialogs::ShowText(const std::string& caption, const std::string& text)
{
    TPrompt prompt;
    prompt.Kind = pkText;
    prompt.Text = text;
    prompt.Caption = caption;
    m_prompts.push_back(prompt);
}

bool TScriptedDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    TPrompt asked;
    asked.Kind = pkInput;
    asked.Text = prompt;
    asked.Caption = caption;
    asked.Answered = !m_inputs.empty();
    m_prompts.push_back(asked);
    if (m_inputs.empty())
        return false;
    // Reached only with a queued text; a cancelled query leaves the caller's value unchanged.
    value = m_inputs.front();
    m_inputs.pop_front();
    return true;
}

bool TScriptedDialogs::OpenFileName(const std::string& caption, const std::string& filter, std::string& path)
{
    TPrompt asked;
    asked.Kind = pkOpenFile;
    asked.Text = filter;
    asked.Caption = caption;
    asked.Answered = !m_files.empty();
    m_prompts.push_back(asked);
    if (m_files.empty())
        return false;
    path = m_files.front();
    m_files.pop_front();
    return true;
}

void TScriptedDialogs::ShowMenu(const QPoint&, const QList<QAction*>& actions)
{
    TPrompt prompt;
    prompt.Kind = pkMenu;
    // Texts and enabled states are taken before anything is triggered, as the action may change
    // them.
    for (const QAction* action : actions)
        prompt.Items.push_back(action->isSeparator() ? "-"
                                                     : action->text().toStdString() +
                                                           (action->isEnabled() ? "" : " (disabled)"));
    prompt.Answered = !m_choices.empty();
    // Recorded before the trigger, so that prompts the chosen action opens come after the menu in
    // the record.
    m_prompts.push_back(prompt);
    if (m_choices.empty())
        return;
    const std::string choice = m_choices.front();
    m_choices.pop_front();
    for (QAction* action : actions) {
        // The text has to match exactly, including any "&" of a shortcut. A choice that is
        // disabled or not in the menu is used up and triggers nothing, yet the menu counts as
        // answered.
        if (!action->isSeparator() && action->text().toStdString() == choice && action->isEnabled()) {
            action->trigger();
            return;
        }
    }
}
