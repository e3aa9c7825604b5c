#include "toolkit/dialogs/ConsoleDialogs.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <termios.h>
#include <unistd.h>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// While echo is off, a signal that ends the process first puts the terminal's settings back, then
// ends it as the signal would have: the shell gets its echo back and sees the same status.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

volatile sig_atomic_t QuietFd = -1;
termios QuietSaved{};

extern "C" void RestoreTerminalAndEnd(int signal)
{
    if (QuietFd >= 0)
        tcsetattr(QuietFd, TCSANOW, &QuietSaved);
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
}

// Echo off for its lifetime, on a terminal whose settings were saved.
class TEchoOff
{
public:
    TEchoOff(int fd, const termios& saved) : m_fd(fd), m_saved(saved)
    {
        QuietSaved = saved;
        QuietFd = fd;
        struct sigaction restore = {};
        restore.sa_handler = RestoreTerminalAndEnd;
        sigemptyset(&restore.sa_mask);
        for (int i = 0; i < EndingSignalCount; ++i) {
            sigaction(EndingSignals[i], nullptr, &m_previous[i]);
            // A signal ignored before (nohup) stays ignored.
            if (m_previous[i].sa_handler != SIG_IGN)
                sigaction(EndingSignals[i], &restore, nullptr);
        }
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    ~TEchoOff()
    {
        tcsetattr(m_fd, TCSAFLUSH, &m_saved);
        for (int i = 0; i < EndingSignalCount; ++i)
            sigaction(EndingSignals[i], &m_previous[i], nullptr);
        QuietFd = -1;
    }
    TEchoOff(const TEchoOff&) = delete;
    TEchoOff& operator=(const TEchoOff&) = delete;

private:
    int m_fd;
    termios m_saved;
    struct sigaction m_previous[EndingSignalCount];
};

// The terminal of the process, closed when done.
class TTerminal
{
public:
    TTerminal() : m_fd(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {}
    ~TTerminal()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    bool Open() const { return m_fd >= 0; }
    void Write(const std::string& text) const
    {
        if (write(m_fd, text.data(), text.size()) < 0) {
            // Nothing to be done: the prompt is only a courtesy.
        }
    }
    // One line, without its line end; echo off when hidden. False at the end of input.
    bool ReadLine(std::string& line, bool hidden) const
    {
        termios saved{};
        const bool restore = hidden && tcgetattr(m_fd, &saved) == 0;
        std::optional<TEchoOff> quiet;
        if (restore)
            quiet.emplace(m_fd, saved);
        line.clear();
        line.reserve(256); // no reallocation leaves pieces of a password behind
        char c = 0;
        bool any = false;
        while (read(m_fd, &c, 1) == 1) {
            any = true;
            if (c == '\n')
                break;
            if (line.size() < line.capacity())
                line.push_back(c);
        }
        c = 0;
        if (restore) {
            quiet.reset();
            Write("\n");
        }
        return any;
    }

private:
    int m_fd;
};

} // namespace

TModalResult TConsoleDialogs::MessageBox(const std::string& text, const std::string&, TMessageButtons buttons,
                                         const std::string& details)
{
    std::fprintf(stderr, "grantgrid: %s\n", text.c_str());
    if (!details.empty())
        std::fprintf(stderr, "%s\n", details.c_str());
    return buttons == mbOK ? mrOk : buttons == mbYesNo || buttons == mbNoYes ? mrNo : mrCancel;
}

// Said, and answered with Cancel: nothing without a window chooses for the user.
int TConsoleDialogs::AskChoice(const std::string& text, const std::vector<std::string>&,
                               const std::string& details)
{
    MessageBox(text, std::string(), mbOK, details);
    return -1;
}

bool TConsoleDialogs::LoginPrompt(const std::string& databaseName, std::string& userName,
                                  std::string& password)
{
    const std::string user = Environment("ISC_USER");
    if (!user.empty())
        userName = user;
    password = Environment("ISC_PASSWORD");
    if (!password.empty())
        return true;
    TTerminal terminal;
    if (!terminal.Open()) {
        // Run from a script or a desktop: nobody could type the password.
        std::fprintf(stderr,
                     "grantgrid: no password for %s: set ISC_PASSWORD, or run grantgrid on a terminal to be "
                     "asked for it\n",
                     databaseName.c_str());
        return false;
    }
    std::string line;
    if (user.empty()) {
        terminal.Write("User name for " + databaseName + " [" + userName + "]: ");
        if (!terminal.ReadLine(line, false))
            return false;
        if (!line.empty())
            userName = line;
    }
    terminal.Write("Password for " + userName + " on " + databaseName + ": ");
    // Straight into the caller's buffer, which it wipes: no copy of the password is left here.
    return terminal.ReadLine(password, true);
}

// Nothing without a window creates a user.
bool TConsoleDialogs::NewUserPrompt(const std::string&, std::string&, std::string&, std::string&)
{
    return false;
}

void TConsoleDialogs::ShowError(const std::string& message, const std::string& details)
{
    std::fprintf(stderr, "grantgrid: %s\n", message.c_str());
    if (!details.empty())
        std::fprintf(stderr, "%s\n", details.c_str());
}

void TConsoleDialogs::ShowText(const std::string&, const std::string& text)
{
    std::fprintf(stdout, "%s\n", text.c_str());
}

bool TConsoleDialogs::InputQuery(const std::string&, const std::string&, std::string&)
{
    return false;
}

bool TConsoleDialogs::OpenFileName(const std::string&, const std::string&, std::string&)
{
    return false;
}

void TConsoleDialogs::ShowMenu(const QPoint&, const QList<QAction*>&) {}
