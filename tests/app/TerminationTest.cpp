// SIGTERM and Ctrl+C end the program cleanly after it has attached: the open apply is rolled
// back, the connection detached, the exit status 0 for SIGTERM and 130 for SIGINT. The pending
// edit is dropped without a question, which nobody would be there to answer.

#include "engine/data/Query.h"
#include "support/ChildProcess.h"
#include "support/DatabaseTest.h"
#include "support/SignalCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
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

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::ValuesIn(SignalCases), SignalCaseName);

} // namespace
