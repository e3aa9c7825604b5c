// SIGTERM and SIGINT end the event loop with the program's exit status and close its windows,
// modal dialogs included; a second signal the loop has not taken yet ends the process at once.

#include "support/SignalCases.h"
#include "toolkit/core/Application.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class TerminationSignalsTest : public ::testing::TestWithParam<TSignalCase>
{
protected:
    static void SetUpTestSuite()
    {
        // Once for both suites: the defaults put back later would replace the handlers.
        static const bool handled = [] {
            // A shell starting the tests in the background ignores SIGINT for them, and an
            // ignored signal stays ignored.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            Application().Initialize();
            Application().HandleTerminationSignals();
            return true;
        }();
        ASSERT_TRUE(handled);
    }

    // Raises the case's signal once the event loop runs.
    void RaiseSoon() const
    {
        const int signal = GetParam().Signal;
        QTimer::singleShot(0, [signal] { std::raise(signal); });
    }
};

using TerminationSignalsDeathTest = TerminationSignalsTest;

TEST_P(TerminationSignalsDeathTest, SecondSignalBeforeTheLoopTookTheFirstEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int signal = GetParam().Signal;
    EXPECT_EXIT(
        {
            std::raise(signal);
            std::raise(signal);
        },
        ::testing::KilledBySignal(signal), "");
}

TEST_P(TerminationSignalsTest, EndsTheLoopWithTheStatusAndClosesTheWindows)
{
    QWidget window;
    window.show();
    RaiseSoon();
    EXPECT_EQ(Application().Run(), GetParam().Status);
    EXPECT_FALSE(window.isVisible());
}

TEST_P(TerminationSignalsTest, EndsModalDialogsAndLetsNoNewOneWait)
{
    QWidget window;
    window.show();
    int dialogs = 0;
    QTimer::singleShot(0, [&] {
        QDialog open;
        RaiseSoon();
        open.exec();
        ++dialogs;
        QDialog later;
        later.exec();
        ++dialogs;
    });
    EXPECT_EQ(Application().Run(), GetParam().Status);
    EXPECT_EQ(dialogs, 2);
}

TEST_P(TerminationSignalsTest, LaterLoopsRunUntilTheirOwnEnd)
{
    {
        QWidget window;
        window.show();
        RaiseSoon();
        ASSERT_EQ(Application().Run(), GetParam().Status);
    }
    QWidget window;
    window.show();
    QTimer::singleShot(0, [] { Application().Exit(7); });
    EXPECT_EQ(Application().Run(), 7);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsDeathTest, ::testing::ValuesIn(SignalCases),
                         SignalCaseName);
INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, ::testing::ValuesIn(SignalCases), SignalCaseName);

} // namespace
