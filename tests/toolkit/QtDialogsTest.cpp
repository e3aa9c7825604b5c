/*
 * Drives the real modal dialogs behind TQtDialogs and checks both what they show and what the
 * calls return. A modal call blocks its caller, so each test first hands WhenModal an act and then
 * makes the call; the act runs inside the dialog's own event loop, reads or fills its widgets and
 * closes it. What the act sees is copied into locals of the test and compared after the call, when
 * control is back. An act serves one dialog, so a test with several calls arms a new one before
 * each.
 */
#include "toolkit/dialogs/QtDialogs.h"
#include "toolkit/core/Application.h"
#include "toolkit/dialogs/LoginDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the next modal dialog as soon as it shows, polling the event loop the dialog runs. A
// dialog still open two seconds after the act is rejected, so a broken act cannot hang the test.
void WhenModal(std::function<void(QDialog&)> act)
{
    // On the heap because WhenModal returns before the dialog exists; the timer outlives this call
    // and deletes itself once it has found a dialog.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Captures by value, since the parameters are gone when the timer fires. An act may still
    // refer to the test's locals, because the test is blocked in the modal call meanwhile.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Stopped before acting, so that events processed during the act cannot start it a second
        // time. deleteLater because this code runs from the timer's own signal.
        poll->stop();
        poll->deleteLater();
        // Armed before the act, so it also covers an act that returns early. With the dialog as
        // context, the shot is dropped if the dialog is destroyed sooner.
        QTimer::singleShot(2000, dialog, [dialog] { dialog->reject(); });
        act(*dialog);
    });
    poll->start();
}

// Answers through a real click, so the box closes by its own button handling. The dialog must be a
// QMessageBox that has this button: the cast is unchecked and button() gives null for an absent
// one.
void Press(QDialog& dialog, QMessageBox::StandardButton which)
{
    auto& box = static_cast<QMessageBox&>(dialog);
    box.button(which)->click();
}

class QtDialogsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Application().Initialize(); }
    TQtDialogs m_dialogs;
};

TEST_F(QtDialogsTest, MessageBoxesAnswerWithTheirButtons)
{
    QString shown;
    WhenModal([&](QDialog& d) {
        shown = static_cast<QMessageBox&>(d).text();
        Press(d, QMessageBox::Yes);
    });
    EXPECT_EQ(m_dialogs.MessageBox("No active selection!\rDo you want grant all options?", "", mbYesNo),
              mrYes);
    // A lone \r has become one line break; further down, \r\n must also become one, not two.
    EXPECT_EQ(shown, QStringLiteral("No active selection!\nDo you want grant all options?"));

    WhenModal([](QDialog& d) { Press(d, QMessageBox::No); });
    EXPECT_EQ(m_dialogs.MessageBox("Sure?", "Title", mbYesNo), mrNo);
    WhenModal([](QDialog& d) { Press(d, QMessageBox::Ok); });
    EXPECT_EQ(m_dialogs.MessageBox("Sure?", "Title", mbOKCancel), mrOk);
    WhenModal([](QDialog& d) { d.reject(); });
    EXPECT_EQ(m_dialogs.MessageBox("Sure?", "Title", mbOKCancel), mrCancel);

    // With OK as the single button, even a rejected box answers mrOk, unlike the OK/Cancel box
    // above, where rejecting gives mrCancel.
    WhenModal([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        shown = box.text();
        EXPECT_EQ(box.buttons().size(), 1);
        d.reject();
    });
    EXPECT_EQ(m_dialogs.MessageBox("lock conflict\r\non table T", "", mbOK), mrOk);
    EXPECT_EQ(shown, QStringLiteral("lock conflict\non table T"));
}

// A question of named choices: each button answers with its choice; Cancel is the default, and
// Escape and closing the box answer Cancel too.
TEST_F(QtDialogsTest, AChoiceAnswersWithItsButtonAndCancelIsTheDefault)
{
    const std::vector<std::string> choices = {"Apply the others", "Reload"};
    // Finds a choice by its caption, as the choices are not standard buttons that button() could
    // look up; null when no caption matches.
    const auto buttonOf = [](QMessageBox& box, const QString& text) -> QAbstractButton* {
        for (QAbstractButton* button : box.buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    };
    // The answer is the choice's index, 0 for "Apply the others" and 1 for "Reload", which leaves
    // -1 free to mean Cancel.
    for (int i = 0; i < 2; ++i) {
        WhenModal([&](QDialog& d) {
            QAbstractButton* button =
                buttonOf(static_cast<QMessageBox&>(d), QString::fromStdString(choices[i]));
            // A failed ASSERT leaves just this lambda. The dialog then stays open until
            // WhenModal's time limit rejects it, and the comparison below fails as well.
            ASSERT_NE(button, nullptr);
            button->click();
        });
        EXPECT_EQ(m_dialogs.AskChoice("Changed meanwhile", choices), i);
    }
    QStringList texts;
    bool cancelIsDefault = false;
    WhenModal([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        for (QAbstractButton* button : box.buttons())
            texts << button->text();
        cancelIsDefault = box.defaultButton() == static_cast<QPushButton*>(box.button(QMessageBox::Cancel));
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(m_dialogs.AskChoice("Changed meanwhile", choices), -1);
    EXPECT_TRUE(cancelIsDefault);
    // The two choices and Cancel.
    EXPECT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts.contains(QStringLiteral("Reload"))) << texts.join(',').toStdString();
    WhenModal([](QDialog& d) { d.reject(); });
    EXPECT_EQ(m_dialogs.AskChoice("Changed meanwhile", choices), -1);
}

// A message with a list of thousands keeps the list in its details: the box fits on a 1280x1024
// screen and the details scroll.
TEST_F(QtDialogsTest, AMessageWithLongDetailsFitsOnTheScreen)
{
    // The counts agree: 15 names here and 1,985 more make the 2000 lines of the details.
    std::string text = "These objects were not written:";
    for (int i = 0; i < 15; ++i)
        text += "\r\nOBJECT_" + std::to_string(i);
    text += "\r\n\u2026 and 1,985 more\r\n\r\nReload now?";
    std::string details;
    for (int i = 0; i < 2000; ++i)
        details += "OBJECT_" + std::to_string(i) + "\n";
    QString shown;
    int height = 0;
    WhenModal([&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        shown = box.detailedText();
        // In the message itself, 2000 lines at even 10 pixels each would need 20,000 pixels, far
        // above the 1024 allowed.
        height = box.sizeHint().height();
        Press(d, QMessageBox::No);
    });
    EXPECT_EQ(m_dialogs.MessageBox(text, "", mbNoYes, details), mrNo);
    EXPECT_EQ(shown, QString::fromStdString(details));
    // The height starts at 0, so this also shows that the act ran.
    EXPECT_GT(height, 0);
    EXPECT_LT(height, 1024);
}

TEST_F(QtDialogsTest, LoginDialogReturnsWhatWasTyped)
{
    bool hidden = false;
    QString database;
    QString proposed;
    WhenModal([&](QDialog& d) {
        // The fields are found by object name, so the names used here must match those the dialogs
        // set; findChild returns null for an unknown one.
        database = d.findChild<QLabel*>("database")->text();
        proposed = d.findChild<QLineEdit*>("user")->text();
        auto* password = d.findChild<QLineEdit*>("password");
        hidden = password->echoMode() == QLineEdit::Password;
        d.findChild<QLineEdit*>("user")->setText(QStringLiteral("SYSDBA"));
        password->setText(QStringLiteral("masterkey"));
        d.accept();
    });
    // Goes in as the proposed name and comes back as the typed one.
    std::string user = "admin";
    std::string password;
    EXPECT_TRUE(m_dialogs.LoginPrompt("EMPLOYEE", user, password));
    EXPECT_EQ(database, QStringLiteral("EMPLOYEE"));
    EXPECT_EQ(proposed, QStringLiteral("admin"));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(user, "SYSDBA");
    EXPECT_EQ(password, "masterkey");

    WhenModal([](QDialog& d) { d.reject(); });
    // A cancelled prompt returns false and must leave the caller's password as it was.
    std::string keep = "x";
    EXPECT_FALSE(m_dialogs.LoginPrompt("EMPLOYEE", user, keep));
    EXPECT_EQ(keep, "x");
}

// The new user's name is proposed again after a refusal; both password entries are hidden and come
// back as typed, for the caller to compare.
TEST_F(QtDialogsTest, NewUserPromptReturnsBothEntriesAsTyped)
{
    QString database, proposed;
    bool hidden = false;
    WhenModal([&](QDialog& d) {
        database = d.findChild<QLabel*>("database")->text();
        proposed = d.findChild<QLineEdit*>("user")->text();
        auto* password = d.findChild<QLineEdit*>("password");
        auto* repeated = d.findChild<QLineEdit*>("repeated");
        hidden = password->echoMode() == QLineEdit::Password && repeated->echoMode() == QLineEdit::Password;
        d.findChild<QLineEdit*>("user")->setText(QStringLiteral("\"Ann\""));
        password->setText(QStringLiteral("it's пароль"));
        // One letter short of the password on purpose: the prompt still returns true and hands
        // back both texts, quotes and case of the name included.
        repeated->setText(QStringLiteral("it's парол"));
        d.accept();
    });
    std::string user = "ann", password, repeated;
    EXPECT_TRUE(m_dialogs.NewUserPrompt("EMPLOYEE", user, password, repeated));
    EXPECT_EQ(database, QStringLiteral("EMPLOYEE"));
    EXPECT_EQ(proposed, QStringLiteral("ann"));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(user, "\"Ann\"");
    EXPECT_EQ(password, "it's пароль");
    EXPECT_EQ(repeated, "it's парол");

    WhenModal([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(m_dialogs.NewUserPrompt("EMPLOYEE", user, password, repeated));
}

TEST_F(QtDialogsTest, ErrorDisplayShowsTheMessage)
{
    QString shown;
    WhenModal([&](QDialog& d) {
        shown = static_cast<QMessageBox&>(d).text();
        Press(d, QMessageBox::Ok);
    });
    m_dialogs.ShowError("Your user name and password are not defined.");
    EXPECT_EQ(shown, QStringLiteral("Your user name and password are not defined."));
}

// Every dialog looks like the classic window it belongs to: Qt's "Windows" style, the window's
// face, and the classic pictures of a question and an error.
TEST_F(QtDialogsTest, DialogsComeInTheClassicStyleAndFace)
{
    struct Seen
    {
        QString style;
        QString font;
        bool picture = false;
        // Starts true and is and-ed over the child widgets, so a single child with another style
        // or font turns it false for good.
        bool childrenToo = true;
    };
    // Makes an act that fills the given Seen by reference, so that object must live until the
    // dialog has closed.
    auto look = [](Seen& seen) {
        return [&seen](QDialog& d) {
            seen.style = d.style()->name();
            seen.font = d.font().family();
            // A checked cast here, because the same act also serves the prompts; for a dialog that
            // is no message box, picture stays false.
            if (auto* box = qobject_cast<QMessageBox*>(&d))
                seen.picture = !box->iconPixmap().isNull();
            for (QWidget* child : d.findChildren<QWidget*>())
                seen.childrenToo = seen.childrenToo && child->style()->name() == seen.style &&
                                   child->font().family() == seen.font;
            d.reject();
        };
    };
    Seen question, error, login, newUser;
    WhenModal(look(question));
    m_dialogs.MessageBox("Sure?", "", mbYesNo);
    WhenModal(look(error));
    m_dialogs.ShowError("lock conflict");
    WhenModal(look(login));
    std::string user, password;
    m_dialogs.LoginPrompt("EMPLOYEE", user, password);
    WhenModal(look(newUser));
    std::string repeated;
    m_dialogs.NewUserPrompt("EMPLOYEE", user, password, repeated);
    // A dialog that never came up would leave style and font empty and fail here.
    for (const Seen* seen : {&question, &error, &login, &newUser}) {
        EXPECT_EQ(seen->style, QStringLiteral("windows"));
        EXPECT_EQ(seen->font, QStringLiteral("MS Sans Serif"));
        EXPECT_TRUE(seen->childrenToo);
    }
    EXPECT_TRUE(question.picture);
    EXPECT_TRUE(error.picture);
}

} // namespace
