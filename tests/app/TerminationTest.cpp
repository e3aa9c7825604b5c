// SIGTERM and Ctrl+C end the program cleanly after it has attached: the open apply is rolled
// back, the connection detached, the exit status 0 for SIGTERM and 130 for SIGINT. The pending
// edit is dropped without a question, which nobody would be there to answer.

#include "engine/data/Query.h"
#include "support/ChildProcess.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"
#include "support/SignalCases.h"
#include "support/SilentServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Generous: only a broken program comes near them.
constexpr std::chrono::seconds StartLimit{120};
constexpr std::chrono::seconds EndLimit{120};

class TerminationTest : public TDatabaseTest, public ::testing::WithParamInterface<TSignalCase>
{
protected:
    static std::vector<int> RowsOfT(const std::string& alias)
    {
        TQuery query;
        query.SetDatabaseName(alias);
        query.SQL() = {"select n from T order by n"};
        query.Open();
        std::vector<int> rows;
        for (; !query.Eof(); query.Next())
            rows.push_back(static_cast<int>(query.Fields(0).AsInteger()));
        return rows;
    }
};

TEST_P(TerminationTest, RollsBackTheOpenApplyDetachesAndExitsWithTheSignalsStatus)
{
    MakeDatabase("A", "CREATE TABLE T (N INTEGER);\nCOMMIT;\nINSERT INTO T VALUES (1);\n");
    TChildProcess program({TERMINATION_PROBE, "A"}, {});
    ASSERT_TRUE(program.WaitForLine("ready", StartLimit)) << program.Output();

    program.Signal(GetParam().Signal);
    EXPECT_EQ(program.Wait(EndLimit), GetParam().Status) << program.Output();
    // The open transaction still saw its own row after the signal: the connection was alive.
    EXPECT_NE(program.Output().find("\nrows 2\n"), std::string::npos) << program.Output();
    // The committed row stays, the one of the open transaction is gone.
    EXPECT_EQ(RowsOfT("A"), std::vector<int>{1});
}

// A signal while a start-up dialog is open, the login prompt or an error box about the alias file,
// ends the dialog and the program as it ends an idle window: no process is left without a window.
TEST_P(TerminationTest, EndsTheProgramFromAStartUpDialog)
{
    MakeDatabase("A", "CREATE TABLE T (N INTEGER);\n");
    const std::string broken = Dir.File("broken.conf");
    {
        std::ofstream file(broken);
        file << "this line is no alias\n";
    }
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                          "XDG_CONFIG_HOME=" + Dir.File("config")};
    struct Case
    {
        const char* dialog;
        std::vector<std::string> args;
    };
    for (const Case& c : {Case{"login prompt", {"--alias", "A"}}, Case{"error box", {"--aliases", broken}}}) {
        std::vector<std::string> argv = {GRANTGRID_PROGRAM};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        TChildProcess program(argv, env);
        // The signal waits in the program's pipe until the dialog's event loop reads it.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        program.Signal(GetParam().Signal);
        EXPECT_EQ(program.Wait(EndLimit), GetParam().Status) << c.dialog << "\n" << program.Output();
    }
}

// The same during a session, with each kind of modal dialog open: a question, an error box, the
// login prompt of "log in again", the pending SQL's window, the new-user dialog, a question for a
// line of text, the context menu. The dialog
// closes, the event loop returns and the program ends with the signal's status.
TEST_P(TerminationTest, EndsTheProgramFromEveryKindOfDialogOfASession)
{
    MakeDatabase("A", "CREATE TABLE T (N INTEGER);\n");
    for (const char* dialog : {"question", "error", "login", "text", "newuser", "input", "menu"}) {
        SCOPED_TRACE(dialog);
        TChildProcess program({DIALOG_PROBE, "A", dialog}, {"QT_QPA_PLATFORM=offscreen"});
        ASSERT_TRUE(program.WaitForLine("ready", StartLimit)) << program.Output();
        program.Signal(GetParam().Signal);
        EXPECT_EQ(program.Wait(EndLimit), GetParam().Status) << program.Output();
        EXPECT_NE(program.Output().find("\nended\n"), std::string::npos) << program.Output();
        EXPECT_EQ(program.Output().find("error"), std::string::npos) << program.Output();
    }
}

// A signal while apply waits for another session's lock ends the program at once, not after the
// lock timeout: the wait is cancelled, the apply rolled back, nothing written.
TEST_P(TerminationTest, EndsTheProgramWhileApplyWaitsForALock)
{
    TTestDatabase& db =
        MakeDatabase("A", "CREATE TABLE T (N INTEGER);\nCOMMIT;\nGRANT SELECT ON T TO JOHN;\n");
    Aliases.AddKeys("LOCK TIMEOUT=3600\n");
    Aliases.Add("HOLDER", db.Path());
    TChildProcess program({TERMINATION_PROBE, "A", "HOLDER"}, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(program.WaitForLine("waiting", StartLimit)) << program.Output();

    program.Signal(GetParam().Signal);
    EXPECT_EQ(program.Wait(EndLimit), GetParam().Status) << program.Output();
    EXPECT_EQ(PrivilegeRows("A", "JOHN", "rdb$relation_name rdb$privilege"), (std::set<std::string>{"T S"}));
}

// A signal while the window connects to a server that never answers ends the program at once: the
// connect given up is left to its thread, which must not keep the program from ending.
TEST_P(TerminationTest, EndsTheProgramWhileAConnectWaits)
{
    const TSilentServer server;
    Aliases.Add("SILENT", server.ServerName());
    Aliases.AddKeys("CONNECT TIMEOUT=600\n");
    TChildProcess program({TERMINATION_PROBE, "SILENT", "--connect"}, {"QT_QPA_PLATFORM=offscreen"});
    ASSERT_TRUE(program.WaitForLine("waiting", StartLimit)) << program.Output();

    program.Signal(GetParam().Signal);
    EXPECT_EQ(program.Wait(std::chrono::seconds(30)), GetParam().Status) << program.Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::ValuesIn(SignalCases), SignalCaseName);

} // namespace
