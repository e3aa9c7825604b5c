#include "toolkit/core/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int HandledSignals[] = {SIGINT, SIGTERM};

// Set before the handlers are installed and cleared after they are gone.
int WriteEnd = -1;
// A signal written to the pipe and not yet read by the loop. Handlers run on any thread.
std::atomic<bool> Pending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch lock-free atomics");

extern "C" void OnTerminationSignal(int number)
{
    if (Pending.exchange(true)) {
        // The loop has not taken the first one: it is stuck, end the way the signal would have.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // The pipe is non-blocking; when it is full a signal is already waiting to be read.
    [[maybe_unused]] const ssize_t written = write(WriteEnd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TTerminationSignals::TTerminationSignals(std::function<void(int signal)> receiver)
    : m_receiver(std::move(receiver))
{
    if (WriteEnd >= 0)
        throw std::logic_error("Termination signals are handled already");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("Cannot create the pipe for termination signals");
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    try {
        m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    } catch (...) {
        close(m_readEnd);
        close(m_writeEnd);
        throw;
    }
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { ReadSignals(); });

    WriteEnd = m_writeEnd;
    Pending = false;
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(HandledSignals); ++i) {
        sigaction(HandledSignals[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN)
            sigaction(HandledSignals[i], &action, nullptr);
    }
}

TTerminationSignals::~TTerminationSignals()
{
    for (std::size_t i = 0; i < std::size(HandledSignals); ++i)
        sigaction(HandledSignals[i], &m_previous[i], nullptr);
    WriteEnd = -1;
    m_notifier.reset();
    close(m_readEnd);
    close(m_writeEnd);
}

void TTerminationSignals::ReadSignals()
{
    int first = 0;
    char byte = 0;
    while (read(m_readEnd, &byte, 1) == 1) {
        if (first == 0)
            first = static_cast<unsigned char>(byte);
    }
    Pending = false;
    if (first != 0)
        m_receiver(first);
}
