#pragma once

// What every benchmark does with its clock, its run count, its times and its checks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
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

// Runs a and b in pairs, runs of them after warmUp pairs that do not count, alternating which goes
// first so that the machine's drift falls on both alike; returns the counted results pair by pair.
template <class A, class B> auto RunPairs(int runs, int warmUp, A a, B b)
{
    using TResultA = decltype(a());
    using TResultB = decltype(b());
    std::vector<std::pair<TResultA, TResultB>> pairs;
    for (int i = -warmUp; i < runs; ++i) {
        TResultA resultA{};
        TResultB resultB{};
        if (i % 2 != 0) {
            resultB = b();
            resultA = a();
        } else {
            resultA = a();
            resultB = b();
        }
        if (i >= 0)
            pairs.emplace_back(std::move(resultA), std::move(resultB));
    }
    return pairs;
}

// Paired times of two sides, and each pair's ratio a/b.
struct TPairedTimes
{
    std::vector<double> A;
    std::vector<double> B;
    std::vector<double> Ratios;
};

inline TPairedTimes PairedTimes(const std::vector<std::pair<double, double>>& pairs)
{
    TPairedTimes times;
    for (const auto& [a, b] : pairs) {
        times.A.push_back(a);
        times.B.push_back(b);
        times.Ratios.push_back(a / b);
    }
    return times;
}

// The last line of a benchmark: the median of the pairs' ratios against its goal.
inline void PrintRatio(const char* what, double ratio, double goal)
{
    std::printf("ratio %s %.2f (median of pairs; goal <= %.2f): %s\n", what, ratio, goal,
                ratio <= goal ? "met" : "NOT met");
}

// A whole positive number given on the command line; 0 for anything else.
inline int PositiveArgument(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 1 && value <= 1000000 ? static_cast<int>(value) : 0;
}

// The one optional argument of a benchmark: how many timed runs.
inline int RunsArgument(int argc, char** argv, const char* program, int defaultRuns)
{
    if (argc < 2)
        return defaultRuns;
    const int runs = PositiveArgument(argv[1]);
    if (argc > 2 || runs < 1)
        throw std::runtime_error(std::string("usage: ") + program + " [runs]   (runs >= 1, default " +
                                 std::to_string(defaultRuns) + ")");
    return runs;
}

// The optional arguments of a benchmark on a generated catalog: how many timed runs, then the
// catalog's number of tables (the test suite's smoke runs take a tiny one).
struct TBenchArguments
{
    int Runs;
    int Tables;
};

inline TBenchArguments SizedArguments(int argc, char** argv, const char* program, int defaultRuns,
                                      int defaultTables)
{
    TBenchArguments arguments{defaultRuns, defaultTables};
    if (argc > 1)
        arguments.Runs = PositiveArgument(argv[1]);
    if (argc > 2)
        arguments.Tables = PositiveArgument(argv[2]);
    if (argc > 3 || arguments.Runs < 1 || arguments.Tables < 1)
        throw std::runtime_error(std::string("usage: ") + program +
                                 " [runs [tables]]   (runs >= 1, default " + std::to_string(defaultRuns) +
                                 "; tables >= 1, default " + std::to_string(defaultTables) + ")");
    return arguments;
}

// A benchmark times only work that came out right.
inline void Expect(bool condition, const std::string& what)
{
    if (!condition)
        throw std::runtime_error("Unexpected result: " + what);
}
