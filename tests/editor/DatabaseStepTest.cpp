// The window never freezes on the server: a connect to a server that never answers ends after the
// alias's connect timeout or at Cancel, a write that waits for another session's lock gives up
// after the lock timeout naming that session (Retry once it ended writes), and Cancel or Esc cuts a wait
// short; meanwhile the window keeps running its event loop, its controls disabled but Cancel.

#include "Form1Fixture.h"

#include "editor/DatabaseStep.h"
#include "engine/session/Session.h"
#include "privileges/ChangeWriter.h"
#include "service/DBxServc.h"
#include "support/ChildProcess.h"
#include "support/Loopback.h"
#include "support/ServerLogin.h"
#include "support/SilentServer.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Forwards connections on a port of its own to the server on 127.0.0.1:3050; stalled, it forwards
// nothing either way and closes nothing, as a network that stopped would.
class TStallingProxy
{
public:
    TStallingProxy() : m_listen(ListenOnLoopback(m_port))
    {
        m_accept = std::thread([this] { Accept(); });
    }
    ~TStallingProxy()
    {
        m_stop = true;
        m_accept.join();
        for (std::thread& thread : m_threads)
            thread.join();
        ::close(m_listen);
    }
    TStallingProxy(const TStallingProxy&) = delete;
    TStallingProxy& operator=(const TStallingProxy&) = delete;

    void Stall(bool stalled) { m_stalled = stalled; }
    std::string ServerName(const std::string& path) const
    {
        return "127.0.0.1/" + std::to_string(m_port) + ":" + path;
    }

private:
    void Accept()
    {
        while (!m_stop) {
            pollfd wait{m_listen, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(3050);
            if (server < 0 ||
                ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            const std::lock_guard<std::mutex> guard(m_lock);
            m_threads.emplace_back([this, client, server] { Pump(client, server); });
        }
    }
    void Pump(int client, int server)
    {
        char buffer[16384];
        while (!m_stop) {
            if (m_stalled) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            pollfd wait[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(wait, 2, 50) <= 0)
                continue;
            bool ended = false;
            for (int i = 0; i < 2 && !ended; ++i) {
                if (wait[i].revents == 0)
                    continue;
                const ssize_t got = ::read(wait[i].fd, buffer, sizeof buffer);
                ended = got <= 0 || !WriteAll(wait[1 - i].fd, buffer, static_cast<std::size_t>(got));
            }
            if (ended)
                break;
        }
        ::close(client);
        ::close(server);
    }
    static bool WriteAll(int fd, const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            data += put;
            size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    int m_port = 0;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stalled{false};
    std::mutex m_lock;
    std::thread m_accept;
    std::vector<std::thread> m_threads;
};

class DatabaseStepTest : public Form1Test
{
protected:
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
        PressEscape,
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
            // Esc where the focus rests while the window waits: on Cancel, the one control enabled.
            if (then == PressEscape)
                QTest::keyClick(CancelButton(), Qt::Key_Escape);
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
    // Given up by the user: no error box, the status line says so.
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Text(Form->lb_status), "Connecting was cancelled.");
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
    Prompts->WhenAsked([] { RollbackTrans("HOLDER"); });
    Prompts->QueueAnswer(mrYes);
    Click("Button3D3");
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ITEMS S ALICE 1", "PROC1 X SYSDBA 0"}));
    EXPECT_EQ(Text(form.lb_status), "Applied 1 change to JOHN.");
}

TEST_F(DatabaseStepTest, CancelEscOrClosingTheWindowDuringALockWaitRollsBackAndKeepsTheEdits)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.AddKeys("LOCK TIMEOUT=600\n");
    TForm1& form = Open();
    ManageJohn();
    HoldTheLock(db);
    DoubleClick(ColSelect, RowAccounts);
    DoubleClick(ColExecute, RowProc1);

    for (const TThen then : {PressCancel, PressEscape, CloseTheWindow}) {
        SCOPED_TRACE(then == PressCancel ? "Cancel" : then == PressEscape ? "Esc" : "closing the window");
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

// A load cut short by Cancel is no error: the status line says what was not loaded, and nothing of
// it stays in the grid to edit or apply. A database trigger makes the load's transaction slow to
// start for SYSDBA while a flag row exists; Cancel stops it in the server.
TEST_F(DatabaseStepTest, ACancelledLoadSaysSoAndLeavesNothingHalfLoaded)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    db.RunScript("CREATE TABLE SLOWNESS (N INTEGER);\nGRANT ALL ON SLOWNESS TO ALICE;\nCOMMIT;\n"
                 "SET TERM ^;\n"
                 "CREATE TRIGGER SLOW_START ON TRANSACTION START AS\n"
                 "DECLARE I INTEGER = 0;\n"
                 "BEGIN\n"
                 "  IF (CURRENT_USER = 'SYSDBA' AND EXISTS (SELECT 1 FROM SLOWNESS)) THEN\n"
                 "    WHILE (I < 200000000) DO I = I + 1;\n"
                 "END^\n"
                 "SET TERM ;^\nCOMMIT;\n");
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    Choose(form.cb_user, "JOHN");
    const int loaded = form.AccModel->RecordCount();
    ASSERT_GT(loaded, 0);
    // The flag is set from a second attachment of this process, as ALICE, whom the trigger spares.
    Aliases.Add("FLAG", db.Path());
    Prompts->QueueLogin("ALICE", "");
    Session().OpenDatabase("FLAG")->Open();
    ExecQuery({"insert into SLOWNESS values (1)", "#ALIAS=FLAG"});

    TSeen seen;
    LookDuringTheWait(seen, PressCancel);
    const auto start = Clock::now();
    Click("Button3D4");
    EXPECT_LT(SecondsSince(start), 60.0);
    EXPECT_TRUE(seen.Panel);
    EXPECT_TRUE(Prompts->Errors().empty()) << Prompts->Errors().front();
    EXPECT_EQ(Text(form.lb_status), "Cancelled: the privileges of JOHN were not loaded.");
    EXPECT_EQ(form.AccModel->RecordCount(), 0);

    ExecQuery({"delete from SLOWNESS", "#ALIAS=FLAG"});
    Click("Button3D4");
    EXPECT_EQ(form.AccModel->RecordCount(), loaded);
    EXPECT_TRUE(Prompts->Errors().empty());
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

// Over a link that stops carrying anything mid-session: the window goes on running its events and
// shows the wait. A Cancel that cannot reach the server gives the connection up a few seconds after:
// a reload leaves the grid empty, an apply keeps the edits and writes nothing, and the next step
// logs in again.
class DatabaseStepStallTest : public DatabaseStepTest
{
protected:
    DatabaseStepStallTest()
        : Db(Dir,
             "CREATE TABLE ACCOUNTS (ID INTEGER); CREATE TABLE ITEMS (ID INTEGER); COMMIT;\n"
             "GRANT SELECT ON ACCOUNTS TO JOHN;\n",
             TTestDatabase::OnServer)
    {
        Aliases.Add("P", Proxy.ServerName(Db.Path()));
        Aliases.Add("DIRECT", Db.ConnectionString());
    }
    ~DatabaseStepStallTest() override
    {
        Proxy.Stall(false);
        Form.reset();
        Session().Close(); // before the database is dropped
    }
    TForm1& LogInAsJohnsEditor()
    {
        TForm1& form = Open();
        Prompts->QueueLogin("SYSDBA", SysdbaPassword());
        Choose(form.cb_alias, "P");
        Choose(form.cb_user, "JOHN");
        return form;
    }
    Rows WrittenForJohn()
    {
        Prompts->QueueLogin("SYSDBA", SysdbaPassword());
        return RowsOf("JOHN", "DIRECT");
    }
    // Counts a timer's ticks while the window waits.
    int TicksDuring(const std::function<void()>& step)
    {
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(100);
        step();
        return ticks;
    }

    TStallingProxy Proxy;
    TTestDatabase Db;
};

TEST_F(DatabaseStepStallTest, AReloadCancelledOverAStalledLinkLeavesNothingHalfLoaded)
{
    TForm1& form = LogInAsJohnsEditor();
    const int loaded = form.AccList.Count();
    ASSERT_GT(loaded, 0);
    Prompts->Clear();
    Prompts->QueueAnswer(mrNo); // "Log in again?"
    TSeen seen;
    LookDuringTheWait(seen, PressCancel);
    Proxy.Stall(true);
    const auto start = Clock::now();
    const int ticks = TicksDuring([this] { Click("Button3D4"); });
    EXPECT_LT(SecondsSince(start), 30.0);
    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(seen.Panel);
    EXPECT_EQ(seen.Text.rfind("Waiting for the server...", 0), 0u) << seen.Text;
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Text.find("was lost"), std::string::npos) << Messages()[0].Text;
    EXPECT_EQ(form.AccList.Count(), 0);

    Proxy.Stall(false);
    Prompts->Clear();
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    Click("Button3D4");
    EXPECT_TRUE(Prompts->Errors().empty()) << Prompts->Errors()[0];
    EXPECT_EQ(form.AccList.Count(), loaded);
}

TEST_F(DatabaseStepStallTest, ACancelThatCannotReachTheServerGivesTheConnectionUpAndKeepsTheEdits)
{
    TForm1& form = LogInAsJohnsEditor();
    DoubleClick(ColSelect, 1);
    Prompts->Clear();
    Prompts->QueueAnswer(mrNo); // "Log in again?"
    TSeen seen;
    LookDuringTheWait(seen, PressCancel);
    Proxy.Stall(true);
    const auto start = Clock::now();
    const int ticks = TicksDuring([this] { Click("Button3D3"); });
    const double took = SecondsSince(start);
    EXPECT_GE(took, TDatabaseStep::CancelGraceMs / 1000.0);
    EXPECT_LT(took, 30.0);
    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(seen.Panel);
    EXPECT_EQ(seen.Text.rfind("Waiting for the server...", 0), 0u) << seen.Text;
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Text.find("The connection to database \"P\""), std::string::npos)
        << Messages()[0].Text;
    EXPECT_TRUE(IsPending(form.AccList.Items(1), 'S', "SYSDBA"));
    EXPECT_TRUE(form.Button3D3->isEnabled());
    Proxy.Stall(false);
    EXPECT_EQ(WrittenForJohn(), (Rows{"ACCOUNTS S SYSDBA 0"}));

    // The next apply logs in anew and writes.
    Prompts->Clear();
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty()) << Prompts->Errors()[0];
    EXPECT_EQ(WrittenForJohn(), (Rows{"ACCOUNTS S SYSDBA 0", "ITEMS S SYSDBA 0"}));
}

} // namespace
