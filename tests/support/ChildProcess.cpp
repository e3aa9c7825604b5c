/*
 * Starts a program with its output on a pipe and follows it until it ends or time runs out. The
 * constructor spawns it and keeps the read end; WaitForLine and Wait both collect output through
 * ReadSome, into one buffer. m_pid is positive only while there is a process to signal or reap,
 * and whoever reaps it sets it back to -1.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TChildProcess::TChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    // The pointers borrow the caller's strings, which live until the spawn call returns.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Extra entries come first, so a lookup that takes the first match, as getenv in glibc does,
    // prefers them to inherited ones.
    std::vector<char*> env;
    for (const std::string& e : extraEnv)
        env.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(nullptr);

    int pipeFds[2];
    // Both ends close on exec; the copies made by dup2 as 1 and 2 do not carry the flag and stay
    // open in the program.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    // A signal ignored by the parent would stay ignored across exec, so these are reset by name.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    const int rc = posix_spawnp(&m_pid, args[0], &actions, &attributes, args.data(), env.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // While this copy of the write end is open, reading would never reach the end of the output.
    close(pipeFds[1]);
    if (rc != 0) {
        // The destructor does not run when a constructor throws, so the read end is closed here.
        close(pipeFds[0]);
        throw std::runtime_error("Cannot run " + argv[0]);
    }
    m_outputEnd = pipeFds[0];
}

TChildProcess::~TChildProcess()
{
    Kill();
    close(m_outputEnd);
}

void TChildProcess::Kill() noexcept
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    // A reaped number may be given to another process, so it must not be signalled again.
    m_pid = -1;
}

bool TChildProcess::ReadSome(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return false;
    pollfd fd = {m_outputEnd, POLLIN, 0};
    const int ready = poll(&fd, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR)
        return true;
    if (ready <= 0)
        return false;
    char buffer[4096];
    const ssize_t n = read(m_outputEnd, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    m_output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool TChildProcess::WaitForLine(const std::string& line, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        for (std::size_t end; (end = m_output.find('\n', m_lineStart)) != std::string::npos;) {
            const bool found = m_output.compare(m_lineStart, end - m_lineStart, line) == 0;
            // Lines are used up as they are compared, so the next call starts after this one. A
            // last line without a line break is not compared until the break arrives.
            m_lineStart = end + 1;
            if (found)
                return true;
        }
        if (!ReadSome(deadline))
            return false;
    }
}

void TChildProcess::Signal(int number)
{
    if (m_pid > 0)
        kill(m_pid, number);
}

int TChildProcess::Wait(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (ReadSome(deadline)) {
    }
    if (std::chrono::steady_clock::now() >= deadline) {
        Kill();
        return -1;
    }
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    // SIGTERM is 15, so a program it ended gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
