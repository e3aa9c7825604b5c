/*
 * Answers the toolkit's prompts with modal Qt dialogs. Each call builds its dialog on the stack
 * over the active window, applies the classic style and blocks in exec() until the user answers.
 * The outcome is then turned into a toolkit result, and texts are converted from UTF-8 on the way
 * in and, for a login, back to it on the way out.
 */
#include "toolkit/QtDialogs.h"

#include "toolkit/ClassicStyle.h"
#include "toolkit/LoginDialog.h"
#include "toolkit/UnicodeText.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>

QString MessageTextToQString(const std::string& text)
{
    QString result = TextToQString(text);
    // CR LF pairs go first, so "a\r\nb" gives one line break; replacing the single CRs first would
    // give two.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QChar(u'\r'), QChar(u'\n'));
    return result;
}

namespace {

// A dialog asks for the user: the arrow over it, though a load waits behind it with the hourglass.
class TArrowWhileAsking
{
public:
    TArrowWhileAsking() : m_busy(QApplication::overrideCursor() != nullptr)
    {
        if (m_busy)
            QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    }
    ~TArrowWhileAsking()
    {
        // Qt keeps override cursors on a stack, so only a cursor pushed by the constructor may be
        // popped; an unmatched restore would take down one that someone else set.
        if (m_busy)
            QApplication::restoreOverrideCursor();
    }
    TArrowWhileAsking(const TArrowWhileAsking&) = delete;
    TArrowWhileAsking& operator=(const TArrowWhileAsking&) = delete;

private:
    bool m_busy;
};

QString TitleOr(const std::string& caption)
{
    return caption.empty() ? QApplication::applicationDisplayName() : TextToQString(caption);
}

} // namespace

TModalResult TQtDialogs::MessageBox(const std::string& text, const std::string& caption,
                                    TMessageButtons buttons)
{
    const TArrowWhileAsking arrow;
    if (buttons == mbOK) {
        QMessageBox box(QMessageBox::Information, TitleOr(caption), MessageTextToQString(text),
                        QMessageBox::Ok, QApplication::activeWindow());
        ApplyClassicStyle(&box);
        box.exec();
        return mrOk;
    }
    QMessageBox box(QMessageBox::Question, TitleOr(caption), MessageTextToQString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    if (buttons == mbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        ApplyClassicStyle(&box);
        // Whatever ends the box other than Yes counts as mrNo.
        return box.exec() == QMessageBox::Yes ? mrYes : mrNo;
    }
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    ApplyClassicStyle(&box);
    return box.exec() == QMessageBox::Ok ? mrOk : mrCancel;
}

bool TQtDialogs::LoginPrompt(const std::string& databaseName, std::string& userName, std::string& password)
{
    const TArrowWhileAsking arrow;
    TLoginDialog dialog(TextToQString(databaseName), TextToQString(userName), QApplication::activeWindow());
    ApplyClassicStyle(&dialog);
    // A cancelled login leaves userName and password as the caller passed them.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    userName = QStringToText(dialog.UserName());
    password = QStringToText(dialog.Password());
    return true;
}

void TQtDialogs::ShowError(const std::string& message)
{
    const TArrowWhileAsking arrow;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    MessageTextToQString(message), QMessageBox::Ok, QApplication::activeWindow());
    ApplyClassicStyle(&box);
    box.exec();
}
