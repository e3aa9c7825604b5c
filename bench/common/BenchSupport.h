#pragma once

// What every benchmark does with its clock, its run count, its times and its checks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

using BenchClock = std::chrono::steady_clock;

inline double MillisecondsSince(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline void PrintTimes(const char* label, const std::vector<double>& times)
{
    std::printf("%-36s median %8.1f ms   min %8.1f   max %8.1f\n", label, Median(times),
                *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
}

// The one optional argument of a benchmark: how many timed runs.
inline int RunsArgument(int argc, char** argv, const char* program, int defaultRuns)
{
    if (argc < 2)
        return defaultRuns;
    const int runs = std::atoi(argv[1]);
    if (argc > 2 || runs < 1)
        throw std::runtime_error(std::string("usage: ") + program + " [runs]   (runs >= 1, default " +
                                 std::to_string(defaultRuns) + ")");
    return runs;
}

// A benchmark times only work that came out right.
inline void Expect(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("Unexpected result: " + what);
}
