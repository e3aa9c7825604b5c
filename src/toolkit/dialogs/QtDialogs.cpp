/*
 * Turns prompts into modal Qt dialogs that live on the stack, have the active window as parent and
 * are gone when the call returns. Text is converted to QString on the way in and back on the way
 * out, and the caller's strings are written only once the user has accepted, so a cancelled prompt
 * leaves them as they were. Dialogs built here run through Ask, which needs them complete; the
 * file chooser and the menu do not.
 */
#include "toolkit/dialogs/QtDialogs.h"

#include "text/UnicodeText.h"
#include "toolkit/dialogs/ClassicStyle.h"
#include "toolkit/dialogs/LoginDialog.h"
#include "toolkit/dialogs/NewUserDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Folds both carriage-return forms into line feeds. The pair has to go first: "a\r\nb\rc" becomes
// "a\nb\nc", whereas replacing single returns first would turn the pair into two line breaks.
QString MessageTextToQString(const std::string& text)
{
    QString result = TextToQString(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar(u'\r'), QChar(u'\n'));
    return result;
}

namespace {

// A dialog asks for the user: the arrow over it, though a load waits behind it with the hourglass.
class TArrowWhileAsking
{
public:
    // Records whether an override cursor is set on entry; without one nothing is pushed, so
    // widgets keep their own cursors, such as the text bar over an entry field.
    TArrowWhileAsking() : m_busy(QApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~TArrowWhileAsking()
    {
        // Override cursors form a stack: this pops the arrow pushed by the constructor and
        // uncovers the earlier cursor. Popping without a push could take away a cursor set
        // elsewhere.
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }
    TArrowWhileAsking(const TArrowWhileAsking&) = delete;
    TArrowWhileAsking& operator=(const TArrowWhileAsking&) = delete;

private:
    bool m_busy;
};

// Shows a dialog of the classic look modally and returns its result.
int Ask(QDialog& dialog)
{
    // Held until exec has returned, so the earlier cursor is back before the caller acts on the
    // answer.
    const TArrowWhileAsking arrow;
    ApplyClassicStyle(&dialog);
    return dialog.exec();
}

QString TitleOr(const std::string& caption)
{
    return caption.empty() ? QApplication::applicationDisplayName() : TextToQString(caption);
}

} // namespace

// Closing the box without a button counts as the refusal, No or Cancel; with mbOK the result is
// mrOk however the box is closed.
TModalResult TQtDialogs::MessageBox(const std::string& text, const std::string& caption,
                                    TMessageButtons buttons, const std::string& details)
{
    QMessageBox box(buttons == mbOK ? QMessageBox::Information : QMessageBox::Question, TitleOr(caption),
                    MessageTextToQString(text), QMessageBox::Ok, QApplication::activeWindow());
    // Behind "Show Details...", in a text area of its own that scrolls.
    if (!details.empty())
        box.setDetailedText(MessageTextToQString(details));
    if (buttons == mbOK) {
        Ask(box);
        return mrOk;
    }
    if (buttons == mbYesNo || buttons == mbNoYes) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter takes the default, which differs between the two sets; Escape means No in both.
        box.setDefaultButton(buttons == mbYesNo ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return Ask(box) == QMessageBox::Yes ? mrYes : mrNo;
    }
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return Ask(box) == QMessageBox::Ok ? mrOk : mrCancel;
}

int TQtDialogs::AskChoice(const std::string& text, const std::vector<std::string>& choices,
                          const std::string& details)
{
    QMessageBox box(QMessageBox::Question, TitleOr(std::string()), MessageTextToQString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (!details.empty())
        box.setDetailedText(MessageTextToQString(details));
    // Kept in the order of choices, so a button's position is the index to return, even when two
    // captions are equal.
    std::vector<QAbstractButton*> buttons;
    for (const std::string& choice : choices)
        buttons.push_back(box.addButton(TextToQString(choice), QMessageBox::AcceptRole));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    // The result of exec does not identify a button added with a caption of its own, so
    // clickedButton is asked instead.
    Ask(box);
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    // With three choices, a click on the second is found at begin() + 1 and gives 1; Cancel is not
    // in the list, so the search stops at end() and gives -1.
    return chosen == buttons.end() ? -1 : static_cast<int>(chosen - buttons.begin());
}

bool TQtDialogs::LoginPrompt(const std::string& databaseName, std::string& userName, std::string& password)
{
    TLoginDialog dialog(TextToQString(databaseName), TextToQString(userName), QApplication::activeWindow());
    if (Ask(dialog) != QDialog::Accepted)
        return false;
    userName = QStringToText(dialog.UserName());
    password = QStringToText(dialog.Password());
    return true;
}

bool TQtDialogs::NewUserPrompt(const std::string& databaseName, std::string& userName, std::string& password,
                               std::string& repeated)
{
    TNewUserDialog dialog(TextToQString(databaseName), TextToQString(userName), QApplication::activeWindow());
    if (Ask(dialog) != QDialog::Accepted)
        return false;
    userName = QStringToText(dialog.UserName());
    password = QStringToText(dialog.Password());
    repeated = QStringToText(dialog.Repeated());
    return true;
}

void TQtDialogs::ShowError(const std::string& message, const std::string& details)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    MessageTextToQString(message), QMessageBox::Ok, QApplication::activeWindow());
    if (!details.empty())
        box.setDetailedText(MessageTextToQString(details));
    Ask(box);
}

void TQtDialogs::ShowText(const std::string& caption, const std::string& text)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(TitleOr(caption));
    dialog.resize(560, 320);
    // The dialog owns its child widgets and deletes them when it goes out of scope, so they need
    // no delete here.
    auto* view = new QPlainTextEdit(TextToQString(text), &dialog);
    view->setObjectName(QStringLiteral("text"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("copy"));
    buttons->addButton(QDialogButtonBox::Close);
    // The lambda carries its own copy of the text, so the clipboard gets what was passed in rather
    // than the view's contents. A button with ActionRole leaves the dialog open.
    QObject::connect(copy, &QPushButton::clicked, &dialog,
                     [text] { QGuiApplication::clipboard()->setText(TextToQString(text)); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(view);
    layout->addWidget(buttons);
    Ask(dialog);
}

bool TQtDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(TitleOr(caption));
    auto* label = new QLabel(TextToQString(prompt), &dialog);
    auto* edit = new QLineEdit(TextToQString(value), &dialog);
    edit->setObjectName(QStringLiteral("value"));
    edit->selectAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (Ask(dialog) != QDialog::Accepted)
        return false;
    // An empty entry is accepted too: the result is then true and value is empty.
    value = QStringToText(edit->text());
    return true;
}

bool TQtDialogs::OpenFileName(const std::string& caption, const std::string& filter, std::string& path)
{
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), TitleOr(caption),
                                                        TextToQString(path), TextToQString(filter));
    // An empty name is how Qt reports a cancelled choice.
    if (chosen.isEmpty())
        return false;
    path = QStringToText(chosen);
    return true;
}

void TQtDialogs::ShowMenu(const QPoint& at, const QList<QAction*>& actions)
{
    QMenu menu(QApplication::activeWindow());
    // The menu only borrows the actions; they stay with their owner when it is destroyed.
    menu.addActions(actions);
    ApplyClassicStyle(&menu);
    // Triggered after the menu is gone, so that a dialog the action opens is not under it.
    QAction* chosen = menu.exec(at);
    if (chosen != nullptr)
        chosen->trigger();
}
