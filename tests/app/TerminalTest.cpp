// The program asks for a password on its terminal with echo off: however it ends, the terminal
// must echo again, or the shell the administrator returns to shows nothing typed.

#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

namespace {

class TerminalTest : public TDatabaseTest
{
protected:
    ~TerminalTest() override
    {
        if (m_child > 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        if (m_master >= 0)
            close(m_master);
        if (m_slave >= 0)
            close(m_slave);
    }

    // Starts the program on a terminal of its own; the test keeps both ends, so the terminal's
    // settings can be read after the program is gone.
    void Start(const std::vector<std::string>& args)
    {
        ASSERT_EQ(openpty(&m_master, &m_slave, nullptr, nullptr, nullptr), 0);
        // A terminal as a shell leaves it: lines, echo, signals from the keys.
        termios settings{};
        ASSERT_EQ(tcgetattr(m_slave, &settings), 0);
        settings.c_lflag |= ECHO | ICANON | ISIG;
        ASSERT_EQ(tcsetattr(m_slave, TCSANOW, &settings), 0);
        ASSERT_TRUE(Echoes());
        m_child = fork();
        ASSERT_GE(m_child, 0);
        if (m_child == 0) {
            close(m_master);
            if (login_tty(dup(m_slave)) != 0)
                _exit(127);
            setenv("ISC_USER", "SYSDBA", 1);
            unsetenv("ISC_PASSWORD");
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(GRANTGRID_PROGRAM));
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }

    // What the program wrote on its terminal until the text came, or until it ended.
    std::string ReadUntil(const std::string& text)
    {
        std::string seen;
        while (seen.find(text) == std::string::npos) {
            pollfd fd{m_master, POLLIN, 0};
            if (poll(&fd, 1, 30000) <= 0)
                break;
            char buffer[256];
            const ssize_t got = read(m_master, buffer, sizeof buffer);
            if (got <= 0)
                break;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        return seen;
    }

    bool Echoes() const
    {
        termios settings{};
        return tcgetattr(m_slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    }

    pid_t m_child = -1;
    int m_master = -1;
    int m_slave = -1;
};

TEST_F(TerminalTest, CtrlCAtThePasswordPromptLeavesTheTerminalEchoing)
{
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\nCOMMIT;\n");
    Start({"--print-grants", "--alias", "A", "--user", "JOHN"});
    const std::string prompt = ReadUntil("Password for SYSDBA");
    ASSERT_NE(prompt.find("Password for SYSDBA"), std::string::npos) << prompt;
    // The prompt is written before echo goes off.
    for (int i = 0; i < 3000 && Echoes(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(Echoes()) << "the password is read without echo";

    ASSERT_EQ(kill(m_child, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(m_child, &status, 0), m_child);
    m_child = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << "ended by the signal, as the shell expects of Ctrl+C; status " << status;
    EXPECT_TRUE(Echoes()) << "echo is back on";
}

// Several databases: the password is asked once, without echo, and every database's process logs
// in with it.
TEST_F(TerminalTest, ThePasswordOfSeveralDatabasesIsAskedOnce)
{
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\nCOMMIT;\n");
    MakeDatabase("B", "CREATE TABLE T (ID INTEGER);\nCOMMIT;\n");
    const std::string file = Dir.File("desired.sql");
    FILE* out = std::fopen(file.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("GRANT SELECT ON T TO USER JOHN;\n", out);
    std::fclose(out);
    Start({"--plan", file, "--alias", "A", "--alias", "B"});
    const std::string prompt = ReadUntil("Password for SYSDBA on 2 databases: ");
    ASSERT_NE(prompt.find("Password for SYSDBA on 2 databases: "), std::string::npos) << prompt;
    for (int i = 0; i < 3000 && Echoes(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(Echoes());
    ASSERT_EQ(write(m_master, "masterkey\n", 10), 10);
    int status = 0;
    ASSERT_EQ(waitpid(m_child, &status, 0), m_child);
    m_child = -1;
    // All it wrote waits in the terminal.
    std::string rest;
    for (pollfd fd{m_master, POLLIN, 0}; poll(&fd, 1, 200) > 0;) {
        char buffer[256];
        const ssize_t got = read(m_master, buffer, sizeof buffer);
        if (got <= 0)
            break;
        rest.append(buffer, static_cast<std::size_t>(got));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status << rest;
    EXPECT_NE(rest.find("A: 1 change planned"), std::string::npos) << rest;
    EXPECT_NE(rest.find("B: 1 change planned"), std::string::npos) << rest;
    EXPECT_EQ(rest.find("Password"), std::string::npos) << rest;
    EXPECT_EQ(rest.find("masterkey"), std::string::npos) << rest;
}

} // namespace
