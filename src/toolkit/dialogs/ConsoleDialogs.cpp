#include "toolkit/dialogs/ConsoleDialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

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
        if (restore) {
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            tcsetattr(m_fd, TCSAFLUSH, &quiet);
        }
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
            tcsetattr(m_fd, TCSAFLUSH, &saved);
            Write("\n");
        }
        return any;
    }

private:
    int m_fd;
};

} // namespace

TModalResult TConsoleDialogs::MessageBox(const std::string& text, const std::string&, TMessageButtons buttons)
{
    std::fprintf(stderr, "grantgrid: %s\n", text.c_str());
    return buttons == mbOK ? mrOk : buttons == mbYesNo || buttons == mbNoYes ? mrNo : mrCancel;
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
    if (!terminal.Open())
        return false;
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

void TConsoleDialogs::ShowError(const std::string& message)
{
    std::fprintf(stderr, "grantgrid: %s\n", message.c_str());
}

void TConsoleDialogs::ShowText(const std::string&, const std::string& text)
{
    std::fprintf(stdout, "%s\n", text.c_str());
}

bool TConsoleDialogs::InputQuery(const std::string&, const std::string&, std::string&)
{
    return false;
}

void TConsoleDialogs::ShowMenu(const QPoint&, const QList<QAction*>&) {}
