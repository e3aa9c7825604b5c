#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGINT and SIGTERM as events of the event loop. The handler does the one thing a signal handler
// can safely do, write the signal's number to a pipe; the loop reads it and calls the receiver.
// A second signal before the loop has read the first takes the signal's default action at once:
// the way out of a program stuck in a long call. A signal ignored when the object is made (as a
// shell does for a program it starts in the background) stays ignored. One object at a time; the
// handlers found at its creation come back when it is destroyed.
class TTerminationSignals
{
public:
    explicit TTerminationSignals(std::function<void(int signal)> receiver);
    ~TTerminationSignals();
    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

private:
    void ReadSignals();

    std::function<void(int)> m_receiver;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[2];
};
