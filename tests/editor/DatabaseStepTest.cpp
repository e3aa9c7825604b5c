// The window never freezes on the server: a connect to a server that never answers ends after the
// alias's connect timeout or at Cancel, a write that waits for another session's lock gives up
// after the lock timeout naming that session (Retry once it ended writes), and Cancel cuts a wait
// short; meanwhile the window keeps running its event loop, its controls disabled but Cancel.

#include "Form1Fixture.h"

#include "editor/DatabaseStep.h"
#include "engine/session/Session.h"
#include "privileges/ChangeWriter.h"
#include "service/DBxServc.h"
#include "support/ChildProcess.h"
#include "support/ServerLogin.h"
#include "support/SilentServer.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// Scripted answers, and something to do when a question holding the text comes (the other session
// ends, say), before it is answered.
class TActingDialogs : public TScriptedDialogs
{
public:
    TModalResult MessageBox(const std::string& text, const std::string& caption, TMessageButtons buttons,
                            const std::string& details) override
    {
        if (Action && text.find(When) != std::string::npos)
            std::exchange(Action, nullptr)();
        return TScriptedDialogs::MessageBox(text, caption, buttons, details);
    }
    std::string When;
    std::function<void()> Action;
};

class DatabaseStepTest : public Form1Test
{
protected:
    DatabaseStepTest()
    {
        auto dialogs = std::make_unique<TActingDialogs>();
        Acting = dialogs.get();
        Prompts = dialogs.get();
        SetDialogs(std::move(dialogs));
    }

    QPushButton* CancelButton()
    {
        return Form->findChild<QPushButton*>(QStringLiteral("DatabaseStepCancel"));
    }
    std::string StepText()
    {
        return Form->findChild<QLabel*>(QStringLiteral("DatabaseStepText"))->text().toStdString();
    }

    // What the window shows a moment into the wait, then Cancel pressed if asked.
    struct TSeen
    {
        bool Panel = false;
        bool ApplyEnabled = true;
        bool CancelEnabled = false;
        std::string Text;
    };
    enum TThen
    {
        Look,
        PressCancel,
        CloseTheWindow
    };
    void LookDuringTheWait(TSeen& seen, TThen then)
    {
        QTimer::singleShot(TDatabaseStep::PanelMs + 400, Form.get(), [this, &seen, then] {
            QWidget* panel = Form->findChild<QWidget*>(QStringLiteral("DatabaseStep"));
            seen.Panel = panel->isVisible();
            seen.ApplyEnabled = Form->Button3D3->isEnabled();
            seen.CancelEnabled = CancelButton()->isEnabled();
            seen.Text = StepText();
            if (then == PressCancel)
                QTest::mouseClick(CancelButton(), Qt::LeftButton);
            if (then == CloseTheWindow)
                Form->close();
        });
    }

    // HOLDER, a second connection to A, revokes JOHN's select on ACCOUNTS and keeps its transaction
    // open: the row stays locked until it ends.
    void HoldTheLock(const TTestDatabase& db)
    {
        Aliases.Add("HOLDER", db.Path());
        Prompts->QueueLogin("SYSDBA", "");
        Session().OpenDatabase("HOLDER")->Open();
        StartTrans("HOLDER");
        ExecQuery({"revoke select on ACCOUNTS from JOHN", "#ALIAS=HOLDER"});
    }

    TActingDialogs* Acting = nullptr;
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST_F(DatabaseStepTest, AServerThatNeverAnswersIsGivenUpAfterTheConnectTimeout)
{
    const TSilentServer server;
    Aliases.Add("SILENT", server.ServerName());
    Aliases.AddKeys("CONNECT TIMEOUT=1\n");
    Open();
    TSeen seen;
    LookDuringTheWait(seen, Look);
    const auto start = Clock::now();
    Connect("SILENT", "SYSDBA");
    // Bounded by the alias's second, not the client's default of 180: far below either.
    EXPECT_LT(SecondsSince(start), 20.0);
    EXPECT_TRUE(seen.Panel);
    EXPECT_EQ(seen.Text.rfind("Connecting to the server...", 0), 0u) << seen.Text;
    EXPECT_FALSE(seen.ApplyEnabled);
    EXPECT_TRUE(seen.CancelEnabled);
    ASSERT_FALSE(Prompts->Prompts().empty());
    const std::string said = Prompts->Prompts().back().Text;
    EXPECT_NE(said.find("Cannot connect to database 'SILENT': " + server.ServerName() +
                        " did not answer within 1 seconds (the alias's CONNECT TIMEOUT)."),
              std::string::npos)
        << said;
    EXPECT_TRUE(Form->Button3D3->isEnabled()) << "the controls come back";
    EXPECT_FALSE(Form->findChild<QWidget*>(QStringLiteral("DatabaseStep"))->isVisible());
}

TEST_F(DatabaseStepTest, CancelGivesUpAConnectBeforeItsTimeout)
{
    const TSilentServer server;
    Aliases.Add("SILENT", server.ServerName());
    Aliases.AddKeys("CONNECT TIMEOUT=600\n");
    Open();
    TSeen seen;
    LookDuringTheWait(seen, PressCancel);
    const auto start = Clock::now();
    Connect("SILENT", "SYSDBA");
    EXPECT_LT(SecondsSince(start), 60.0);
    EXPECT_TRUE(seen.Panel);
    ASSERT_EQ(Prompts->Errors().size(), 1u);
    EXPECT_EQ(Prompts->Errors()[0], "Connecting was cancelled.");
    EXPECT_TRUE(Form->Button3D5->isEnabled());
    EXPECT_FALSE(Session().FindDatabase("SILENT")->Connected());
}

TEST_F(DatabaseStepTest, ALockHeldElsewhereEndsTheApplyAfterTheLockTimeoutAndRetryWritesOnceItIsFree)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.AddKeys("LOCK TIMEOUT=1\n");
    TForm1& form = Open();
    ManageJohn();
    HoldTheLock(db);
    DoubleClick(ColSelect, RowAccounts);

    // No: nothing written, the edit kept, the holder named.
    Prompts->QueueAnswer(mrNo);
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 1u);
    const TScriptedDialogs::TPrompt question = Messages()[0];
    EXPECT_EQ(question.Buttons, mbNoYes);
    EXPECT_NE(question.Text.find("did not end it within the lock timeout"), std::string::npos)
        << question.Text;
    EXPECT_NE(question.Text.find("It is held by user SYSDBA, embedded"), std::string::npos) << question.Text;
    EXPECT_NE(question.Text.find("Nothing was written; the edits are kept.\r\n\r\nTry again?"),
              std::string::npos)
        << question.Text;
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Sel);
    EXPECT_TRUE(IsPending(form.AccList.Items(RowAccounts), 'S', "SYSDBA"));

    // Yes after the holder rolled back: written.
    Acting->When = "Try again?";
    Acting->Action = [] { RollbackTrans("HOLDER"); };
    Prompts->QueueAnswer(mrYes);
    Click("Button3D3");
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ITEMS S ALICE 1", "PROC1 X SYSDBA 0"}));
    EXPECT_EQ(Text(form.lb_status), "Applied 1 change to JOHN.");
}

TEST_F(DatabaseStepTest, CancelOrClosingTheWindowDuringALockWaitRollsBackAndKeepsTheEdits)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.AddKeys("LOCK TIMEOUT=600\n");
    TForm1& form = Open();
    ManageJohn();
    HoldTheLock(db);
    DoubleClick(ColSelect, RowAccounts);
    DoubleClick(ColExecute, RowProc1);

    for (const TThen then : {PressCancel, CloseTheWindow}) {
        SCOPED_TRACE(then == PressCancel ? "Cancel" : "closing the window");
        Prompts->Clear();
        TSeen seen;
        LookDuringTheWait(seen, then);
        const auto start = Clock::now();
        Click("Button3D3");
        EXPECT_LT(SecondsSince(start), 60.0);
        EXPECT_TRUE(seen.Panel);
        EXPECT_EQ(seen.Text.rfind("Waiting for the server...", 0), 0u) << seen.Text;
        EXPECT_FALSE(seen.ApplyEnabled);
        ASSERT_EQ(Prompts->Errors().size(), 1u);
        const std::string error = Prompts->Errors()[0];
        EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
        EXPECT_NE(error.find("Nothing was written; the edits are kept."), std::string::npos) << error;
        EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
        EXPECT_TRUE(IsPending(form.AccList.Items(RowAccounts), 'S', "SYSDBA"));
        EXPECT_TRUE(IsPending(form.AccList.Items(RowProc1), 'X', "SYSDBA"));
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.Button3D3->isEnabled());
    }

    RollbackTrans("HOLDER");
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().size() == 1u) << "no new error";
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ITEMS S ALICE 1"}));
}

// Over the server the holder is another program's session: the message names its address and
// program. Here an isql session revokes JOHN's select in a transaction it keeps open, waiting on a
// row the test holds; killed, the server rolls it back and the same apply goes through.
TEST_F(DatabaseStepTest, OverTheServerTheHolderIsNamedByAddressAndProgram)
{
    TTestDatabase db(Dir,
                     "CREATE TABLE ACCOUNTS (ID INTEGER); CREATE TABLE T (N INTEGER); COMMIT;\n"
                     "INSERT INTO T VALUES (1); GRANT SELECT ON ACCOUNTS TO JOHN;\n",
                     TTestDatabase::OnServer);
    Aliases.Add("S", db.ConnectionString());
    Aliases.AddKeys("LOCK TIMEOUT=1\n");
    Aliases.Add("BLOCKER", db.ConnectionString());
    Aliases.Add("WATCH", db.ConnectionString());
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    Session().OpenDatabase("BLOCKER")->Open();
    StartTrans("BLOCKER");
    ExecQuery({"update T set N = 2", "#ALIAS=BLOCKER"});
    const std::string script = Dir.File("holder.sql");
    {
        std::ofstream out(script);
        out << "SET AUTODDL OFF;\nREVOKE SELECT ON ACCOUNTS FROM JOHN;\nUPDATE T SET N = 3;\n";
    }
    TChildProcess isql({"/usr/bin/isql-fb", "-q", "-i", script, db.ConnectionString()}, SysdbaEnvironment());
    // Until isql waits on T's row, its revoke is done.
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    const auto waitingSince = Clock::now();
    for (;;) {
        const TxQueryPtr query = OpenQuery(
            {"select count(*) from mon$statements s join mon$attachments a on a.mon$attachment_id = "
             "s.mon$attachment_id where s.mon$state = 1 and a.mon$remote_process containing 'isql'",
             "#ALIAS=WATCH"});
        if (query->Fields(0).AsInteger() > 0)
            break;
        ASSERT_LT(SecondsSince(waitingSince), 60.0) << isql.Output();
        QTest::qWait(100);
    }

    TForm1& form = Open();
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    Choose(form.cb_alias, "S");
    Choose(form.cb_user, "JOHN");
    DoubleClick(ColSelect, 0);
    Prompts->Clear();
    Prompts->QueueAnswer(mrNo);
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 1u);
    const std::string text = Messages()[0].Text;
    EXPECT_NE(text.find("It is held by user SYSDBA, from 127.0.0.1"), std::string::npos) << text;
    EXPECT_NE(text.find(", process /usr/bin/isql-fb (PID "), std::string::npos) << text;
    EXPECT_EQ(RowsOf("JOHN", "S"), (Rows{"ACCOUNTS S SYSDBA 0"}));

    isql.Signal(SIGKILL);
    isql.Wait(std::chrono::seconds(60));
    RollbackTrans("BLOCKER");
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN", "S"), Rows{});
    Form.reset();
    Session().Close(); // before the database is dropped
}

} // namespace
