// A second login leaves its first connection to be detached meanwhile; however the program ends
// then, by EXIT or by a termination signal, it detaches that one and every other: the engine
// counts none left open.

#include "support/ChildProcess.h"
#include "support/DatabaseTest.h"
#include "support/SignalCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// Generous: only a broken program comes near them.
constexpr std::chrono::seconds StartLimit{120};
constexpr std::chrono::seconds EndLimit{120};
const std::string NoneOpen = "\nopen attachments 0\n";

class DetachTest : public TDatabaseTest, public ::testing::WithParamInterface<TSignalCase>
{
};

TEST_P(DetachTest, TheSignalStillDetachesTheConnectionOfTheFormerLogin)
{
    MakeDatabase("A", "CREATE TABLE T (N INTEGER);\n");
    TChildProcess program({DETACH_PROBE, "A", "signal"}, {});
    ASSERT_TRUE(program.WaitForLine("ready", StartLimit)) << program.Output();
    program.Signal(GetParam().Signal);
    EXPECT_EQ(program.Wait(EndLimit), GetParam().Status) << program.Output();
    EXPECT_NE(program.Output().find(NoneOpen), std::string::npos) << program.Output();
}

INSTANTIATE_TEST_SUITE_P(Signals, DetachTest, ::testing::ValuesIn(SignalCases), SignalCaseName);

using DetachAtExitTest = TDatabaseTest;

TEST_F(DetachAtExitTest, ExitStillDetachesTheConnectionOfTheFormerLogin)
{
    MakeDatabase("A", "CREATE TABLE T (N INTEGER);\n");
    TChildProcess program({DETACH_PROBE, "A", "exit"}, {});
    EXPECT_EQ(program.Wait(EndLimit), 0) << program.Output();
    EXPECT_NE(program.Output().find(NoneOpen), std::string::npos) << program.Output();
}

} // namespace
