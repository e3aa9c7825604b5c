#pragma once

// Benchmarks that compare whole processes run their sides as children of their own: each child
// says on a pipe when it reached the point being timed (and may add a line of its own), and the
// kernel's account of the finished child gives its peak resident memory.

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// The variables naming the pipe a child reports on and the moment it was started (nanoseconds of
// the steady clock, which children share with their parent).
constexpr const char* ReadyFdVariable = "GRANTGRID_BENCH_READY_FD";
constexpr const char* StartVariable = "GRANTGRID_BENCH_START_NS";

struct TChildRun
{
    // From the start of the child to its report.
    double ReadyMs = 0;
    // What the child wrote on the pipe, without the line break.
    std::string Report;
    // The largest resident size the child had (VmHWM), in KiB.
    long PeakKb = 0;
};

// The folder of the running program, where the benchmark's helper programs are built.
inline std::string ProgramFolder()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        throw std::runtime_error("Cannot read /proc/self/exe");
    std::string text(path, static_cast<std::size_t>(n));
    return text.substr(0, text.rfind('/'));
}

// Runs the program to its end and returns what it reported; throws when it failed or never
// reported.
inline TChildRun RunChild(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const int childFd = dup(fds[1]); // without close-on-exec, for the child
    std::vector<std::string> envText;
    envText.push_back(std::string(ReadyFdVariable) + "=" + std::to_string(childFd));
    const auto start = std::chrono::steady_clock::now();
    envText.push_back(
        std::string(StartVariable) + "=" +
        std::to_string(
            std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()));
    for (char** e = environ; *e; ++e)
        envText.push_back(*e);
    std::vector<char*> env;
    for (std::string& e : envText)
        env.push_back(&e[0]);
    env.push_back(nullptr);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // What the child prints is not the benchmark's; a failing child says why on the pipe.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(childFd);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("Cannot run " + argv[0]);
    }
    TChildRun run;
    char buffer[512];
    bool ready = false;
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (!ready)
            run.ReadyMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ready = true;
        run.Report.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    while (!run.Report.empty() && (run.Report.back() == '\n' || run.Report.back() == '\r'))
        run.Report.pop_back();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ready)
        throw std::runtime_error(argv[0] + " failed (status " + std::to_string(status) + "): " + run.Report);
    run.PeakKb = usage.ru_maxrss;
    return run;
}

// In a child: milliseconds since its parent started it.
inline double MillisecondsSinceStart()
{
    const char* start = std::getenv(StartVariable);
    if (start == nullptr)
        return 0;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return (now.count() - std::atoll(start)) / 1e6;
}

// In a child: reports on the pipe the parent gave, once the point being timed is reached.
inline void ReportReady(const std::string& line = "ok")
{
    const char* fd = std::getenv(ReadyFdVariable);
    if (fd == nullptr)
        return;
    const std::string text = line + "\n";
    if (write(std::atoi(fd), text.data(), text.size()) < 0)
        std::_Exit(3);
}
