// Peak memory (the kernel's largest resident size of each finished process): the catalog reader
// loading the standard catalog's 50,000-row user against the bare client running the same
// statements, and the window managing that user against the window on the demo database. Each
// side runs in processes of its own, in pairs whose order alternates. See bench/README.md.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifndef GRANTGRID_SOURCE_DIR
#error "GRANTGRID_SOURCE_DIR names the source tree, for the demo script"
#endif

namespace {

constexpr int DefaultRuns = 5;
constexpr double ReaderGoal = 1.10;
constexpr double WindowGoal = 1.5;

// Builds the demo database the demo script makes, unless it is there; returns its alias file.
std::string DemoAliasFile()
{
    const std::string dir = BenchCacheDirectory() + "/demo";
    const std::string command = std::string("bash ") + GRANTGRID_SOURCE_DIR +
                                "/scripts/demo/make-demo-db.sh '" + dir + "' > /dev/null";
    const int status = std::system(command.c_str());
    if (status != 0)
        throw std::runtime_error("the demo script failed (" + std::to_string(status) + ")");
    return dir + "/aliases.conf";
}

struct TPair
{
    const char* label;
    std::vector<std::string> a;
    std::string aAliases; // GRANTGRID_ALIASES for a; empty keeps the benchmark's
    std::vector<std::string> b;
    std::string bAliases;
};

TChildRun Run(const std::vector<std::string>& argv, const std::string& aliases, const std::string& ownAliases)
{
    setenv("GRANTGRID_ALIASES", (aliases.empty() ? ownAliases : aliases).c_str(), 1);
    return RunChild(argv);
}

// The median of the pairs' ratios of peak memory a/b.
double Measure(const TPair& pair, int runs, const std::string& ownAliases)
{
    std::vector<double> a;
    std::vector<double> b;
    std::vector<double> ratios;
    std::string reportA;
    std::string reportB;
    for (int i = 0; i < runs; ++i) {
        TChildRun ra;
        TChildRun rb;
        if (i % 2) {
            rb = Run(pair.b, pair.bAliases, ownAliases);
            ra = Run(pair.a, pair.aAliases, ownAliases);
        } else {
            ra = Run(pair.a, pair.aAliases, ownAliases);
            rb = Run(pair.b, pair.bAliases, ownAliases);
        }
        a.push_back(ra.PeakKb / 1024.0);
        b.push_back(rb.PeakKb / 1024.0);
        ratios.push_back(static_cast<double>(ra.PeakKb) / rb.PeakKb);
        reportA = ra.Report;
        reportB = rb.Report;
    }
    std::printf("%s (%d pairs; %s / %s)\n", pair.label, runs, reportA.c_str(), reportB.c_str());
    std::printf("  peak MiB  median %7.1f / %7.1f   min %7.1f / %7.1f   max %7.1f / %7.1f\n", Median(a),
                Median(b), *std::min_element(a.begin(), a.end()), *std::min_element(b.begin(), b.end()),
                *std::max_element(a.begin(), a.end()), *std::max_element(b.begin(), b.end()));
    const double ratio = Median(ratios);
    std::printf("  ratio %.2f (median of pairs)\n", ratio);
    std::fflush(stdout);
    return ratio;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int runs = RunsArgument(argc, argv, "memory_bench", DefaultRuns);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const TBenchCatalog catalog;
        catalog.Prepare(std::cout);
        TBenchCatalog::UseAliasFile({catalog});
        const std::string ownAliases = std::getenv("GRANTGRID_ALIASES");
        const std::string demoAliases = DemoAliasFile();
        const std::string folder = ProgramFolder();

        const TPair reader{"reader / bare client, the 50,000-row user",
                           {folder + "/memory_reader"},
                           "",
                           {folder + "/memory_bare"},
                           ""};
        const TPair window{"window with the 50,000-row user / window on the demo database",
                           {folder + "/memory_window", catalog.Alias(), TBenchCatalog::User},
                           "",
                           {folder + "/memory_window", "DEMO"},
                           demoAliases};
        const double readerRatio = Measure(reader, runs, ownAliases);
        const double windowRatio = Measure(window, runs, ownAliases);
        const bool met = readerRatio <= ReaderGoal && windowRatio <= WindowGoal;
        std::printf(
            "ratio peak memory reader/bare %.2f (goal <= %.2f), window/demo window %.2f (goal <= %.2f): %s\n",
            readerRatio, ReaderGoal, windowRatio, WindowGoal, met ? "met" : "NOT met");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "memory_bench: " << e.what() << "\n";
        return 1;
    }
}
