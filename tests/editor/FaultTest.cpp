// The Firebird server on 127.0.0.1 killed at random moments of an apply of 2,000 statements, again
// and again: every apply is all or nothing, every failure is shown, and the window lives on and
// connects again. It kills the server (its guardian starts it again), so it needs root, as the
// suite does. GRANTGRID_FAULT_RUNS sets the number of kills (default 20).

#include "editor/Form1.h"
#include "editor/LoginPrompt.h"
#include "editor/PrivilegeGrid.h"
#include "engine/data/Query.h"
#include "engine/session/Session.h"
#include "engine/text/SqlQuote.h"
#include "privileges/AccModel.h"
#include "privileges/ChangeWriter.h"
#include "support/DatabaseTest.h"
#include "support/ListeningProcess.h"
#include "support/ScriptedDialogs.h"
#include "support/ServerLogin.h"
#include "toolkit/core/Application.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Tables = 400; // five privileges each: 2,000 GRANT statements
constexpr int FirstCol = 2; // select
constexpr int LastCol = 6;  // references

std::string TablesScript()
{
    std::string script;
    for (int i = 0; i < Tables; ++i)
        script += "CREATE TABLE T" + std::to_string(1000 + i) + " (ID INTEGER);\n";
    return script;
}

// The server process: the one listening on the server's port; null while there is none.
pid_t ServerPid()
{
    return ListeningProcess("127.0.0.1", 3050);
}

bool ServerAnswers()
{
    TQuery query;
    query.SetDatabaseName("PROBE");
    query.SQL() = {"select 1 from rdb$database"};
    try {
        query.Open();
        Session().FindDatabase("PROBE")->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

class FaultTest : public TDatabaseTest
{
protected:
    static void SetUpTestSuite() { Application().Initialize(); }

    FaultTest()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Prompts = dialogs.get();
        SetDialogs(std::move(dialogs));
        InstallLoginPrompt();
    }

    ~FaultTest() override
    {
        Form.reset();
        SetDialogs(nullptr);
        Session().Close();
    }

    // The grantee's rows, read on a connection of the test's own.
    int RowsOf(const std::string& user)
    {
        Prompts->QueueLogin("SYSDBA", SysdbaPassword());
        TQuery query;
        query.SetDatabaseName("PROBE");
        query.SQL() = {"select count(*) from rdb$user_privileges where rdb$user = " + QuoteSqlLiteral(user)};
        query.Open();
        const int rows = query.Fields(0).AsInteger();
        query.Close();
        Session().FindDatabase("PROBE")->Close();
        return rows;
    }

    void WaitForServer()
    {
        for (int i = 0; i < 300; ++i) {
            Prompts->QueueLogin("SYSDBA", SysdbaPassword());
            if (ServerAnswers())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        FAIL() << "the server did not come back";
    }

    // Manages a new user, known to no security database, and switches on every privilege of every
    // table.
    void GrantAllTo(const std::string& user)
    {
        Form->e_user->setText(QString::fromStdString(user));
        Prompts->QueueAnswer(mrYes);
        Form->Button3D8Click();
        Form->SG->SetSelection(FirstCol, 0, LastCol, Tables - 1);
        Prompts->QueueAnswer(mrYes); // every object
        Form->Button3D1Click();
    }

    TScriptedDialogs* Prompts = nullptr;
    std::unique_ptr<TForm1> Form;
};

TEST_F(FaultTest, KilledServerLeavesNoPartialApply)
{
    ASSERT_EQ(geteuid(), 0u) << "killing the Firebird server needs root";
    TTestDatabase db(Dir, TablesScript(), TTestDatabase::OnServer);
    Aliases.Add("S", db.ConnectionString());
    Aliases.Add("PROBE", db.ConnectionString());
    Form = std::make_unique<TForm1>();
    Form->show();
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    Form->cb_alias->setCurrentIndex(Form->cb_alias->findText("S"));
    Form->cb_aliasClick(Form->cb_alias);
    ASSERT_EQ(Form->AccModel->RecordCount(), Tables);

    // One apply without a kill tells how long an apply takes.
    GrantAllTo("TIMING");
    const auto start = std::chrono::steady_clock::now();
    Form->Button3D3Click();
    const auto full = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(RowsOf("TIMING"), Tables * 5);

    const char* setting = std::getenv("GRANTGRID_FAULT_RUNS");
    const int runs = setting != nullptr ? std::atoi(setting) : 20;
    std::mt19937 random(20261216);
    int interrupted = 0;
    for (int run = 0; run < runs; ++run) {
        const std::string user = "VICTIM" + std::to_string(run);
        GrantAllTo(user);
        const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(full) *
                           std::uniform_real_distribution<double>(0.0, 1.1)(random);
        const pid_t server = ServerPid();
        ASSERT_GT(server, 0) << "run " << run << ": nothing listens on 127.0.0.1:3050";
        std::thread killer([delay, server] {
            std::this_thread::sleep_for(delay);
            kill(server, SIGKILL);
        });
        // An unanswered question to log in again is a No: the server is still coming back.
        Prompts->Clear();
        Form->Button3D3Click();
        killer.join();
        const bool shown = !Prompts->Prompts().empty();
        EXPECT_TRUE(Prompts->Errors().empty()) << Prompts->Errors().front();

        WaitForServer();
        const int rows = RowsOf(user);
        EXPECT_TRUE(rows == 0 || rows == Tables * 5) << "run " << run << ": " << rows << " rows";
        if (rows == 0) {
            EXPECT_TRUE(shown) << "run " << run << ": a failed apply was not shown";
        }
        interrupted += shown ? 1 : 0;

        // Alive, and connected again by the next action: it asks first whether to drop the edits
        // a failed apply kept, then, finding the connection lost, whether to log in again.
        const bool kept = IsPending(Form->AccList.Items(0), 'S', "SYSDBA");
        EXPECT_EQ(kept, shown) << "run " << run;
        Prompts->Clear();
        if (kept)
            Prompts->QueueAnswer(mrYes);
        Prompts->QueueAnswer(mrYes);
        Prompts->QueueLogin("SYSDBA", SysdbaPassword());
        Form->Button3D4Click();
        EXPECT_TRUE(Prompts->Errors().empty()) << "run " << run << ": " << Prompts->Errors().front();
        ASSERT_EQ(Form->AccModel->RecordCount(), Tables) << "run " << run;
        EXPECT_EQ(Form->AccList.Items(0).Sel, rows > 0) << "run " << run;
        QApplication::processEvents();
    }
    std::printf("%d of %d applies were cut by the kill; none left a partial result\n", interrupted, runs);
    Form.reset();
    Session().Close();
}

} // namespace
