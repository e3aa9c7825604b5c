#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// A program run by a test (no shell): the test's environment plus extra "NAME=value" entries,
// stdin from /dev/null, stdout and stderr together into one pipe the test reads, SIGINT and
// SIGTERM at their default actions whatever the test inherited. Killed and reaped when destroyed
// while it still runs. The time limits only keep a broken program from hanging the test.
class TChildProcess
{
public:
    TChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // Reads until a whole output line equals the text; false when the output ends or the time is up.
    bool WaitForLine(const std::string& line, std::chrono::seconds limit);
    void Signal(int number);
    // Reads to the end of the output and reaps: the exit status, 128 + the signal for a program a
    // signal ended, -1 when the time is up (the program is killed then).
    int Wait(std::chrono::seconds limit);
    // Everything read so far.
    const std::string& Output() const { return m_output; }

private:
    // Appends what arrives within the time left; false at the end of the output or of the time.
    bool ReadSome(std::chrono::steady_clock::time_point deadline);
    void Kill() noexcept;

    pid_t m_pid = -1;
    int m_outputEnd = -1;
    std::string m_output;
    std::size_t m_lineStart = 0;
};
