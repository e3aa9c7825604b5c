// Times the program's start-up, from starting the process to its window's first paint, against a
// plain Qt window of the same size, each in processes of its own, in pairs whose order alternates.
// Prints both medians and the ratio. See bench/README.md.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int DefaultRuns = 21;
constexpr int WarmUpRuns = 2;
constexpr double RatioGoal = 1.25;

} // namespace

int main(int argc, char** argv)
{
    try {
        const int runs = RunsArgument(argc, argv, "startup_bench", DefaultRuns);
        // Without a screen unless one is asked for; an alias file that lists one alias and is sound.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const std::string folder = ProgramFolder();
        // The window lists the aliases at start; none is opened.
        const TBenchCatalog catalog;
        TBenchCatalog::UseAliasFile({catalog});

        const std::vector<std::string> program{folder + "/startup_window"};
        const std::vector<std::string> empty{folder + "/startup_empty"};
        std::vector<double> programTimes;
        std::vector<double> emptyTimes;
        std::vector<double> ratios;
        // Each child reports when it reached main, was started up, had built its window and painted.
        std::vector<std::vector<double>> programPhases(4);
        std::vector<std::vector<double>> emptyPhases(4);
        auto phases = [](const TChildRun& run, std::vector<std::vector<double>>& into) {
            std::istringstream in(run.Report);
            double last = 0;
            for (std::vector<double>& phase : into) {
                double at = 0;
                in >> at;
                phase.push_back(at - last);
                last = at;
            }
        };
        for (int i = -WarmUpRuns; i < runs; ++i) {
            TChildRun a;
            TChildRun b;
            if (i % 2) {
                b = RunChild(empty);
                a = RunChild(program);
            } else {
                a = RunChild(program);
                b = RunChild(empty);
            }
            if (i < 0)
                continue;
            programTimes.push_back(a.ReadyMs);
            emptyTimes.push_back(b.ReadyMs);
            ratios.push_back(a.ReadyMs / b.ReadyMs);
            phases(a, programPhases);
            phases(b, emptyPhases);
        }
        std::printf("%d pairs after %d warm-up pairs, QT_QPA_PLATFORM=%s\n", runs, WarmUpRuns,
                    std::getenv("QT_QPA_PLATFORM"));
        PrintTimes("start-up to first paint", programTimes);
        PrintTimes("empty Qt window of the same size", emptyTimes);
        const char* names[] = {"to main (loading the program)", "Qt and the fonts set up", "window built",
                               "first paint"};
        std::printf("median ms of each step, start-up / empty window:\n");
        for (std::size_t i = 0; i < programPhases.size(); ++i)
            std::printf("  %-36s %6.1f / %6.1f\n", names[i], Median(programPhases[i]),
                        Median(emptyPhases[i]));
        const double ratio = Median(ratios);
        std::printf("ratio start-up/empty window %.2f (median of pairs; goal <= %.2f): %s\n", ratio,
                    RatioGoal, ratio <= RatioGoal ? "met" : "NOT met");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "startup_bench: " << e.what() << "\n";
        return 1;
    }
}
