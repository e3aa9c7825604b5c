// Times the program's start-up, from starting the process to its window's first paint, against its
// floor: a plain Qt window with the same controls in the same fonts, each in processes of its own,
// in pairs whose order alternates. Prints both medians and the ratio; for reference, the floor and
// a line of text against a plain Qt window of the same size. See bench/README.md.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int DefaultRuns = 21;
constexpr int WarmUpRuns = 2;
constexpr double RatioGoal = 1.03;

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
        // The floor window builds the controls the program's window lists.
        const std::string controls = (std::filesystem::temp_directory_path() /
                                      ("grantgrid-startup-controls-" + std::to_string(getpid())))
                                         .string();
        RunChild({folder + "/startup_window", "--controls", controls});
        const std::vector<std::string> floor{folder + "/startup_empty", "--controls", controls};
        const std::vector<std::string> text{folder + "/startup_empty", "--text"};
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
        std::vector<std::pair<double, double>> pairs;
        for (const auto& [a, b] : RunPairs(
                 runs, WarmUpRuns, [&] { return RunChild(program); }, [&] { return RunChild(floor); })) {
            pairs.emplace_back(a.ReadyMs, b.ReadyMs);
            phases(a, programPhases);
            phases(b, emptyPhases);
        }
        const TPairedTimes times = PairedTimes(pairs);
        // For reference: the floor and a line of text, each against the plain window.
        const auto againstEmpty = [&](const std::vector<std::string>& side) {
            return PairedTimes(RunPairs(
                runs, WarmUpRuns, [&] { return RunChild(side).ReadyMs; },
                [&] { return RunChild(empty).ReadyMs; }));
        };
        const TPairedTimes floorTimes = againstEmpty(floor);
        const TPairedTimes textTimes = againstEmpty(text);
        std::printf("%d pairs after %d warm-up pairs, QT_QPA_PLATFORM=%s\n", runs, WarmUpRuns,
                    std::getenv("QT_QPA_PLATFORM"));
        PrintTimes("start-up to first paint", times.A);
        PrintTimes("floor: the same controls in plain Qt", times.B);
        const char* names[] = {"to main (loading the program)", "Qt and the fonts set up", "window built",
                               "first paint"};
        std::printf("median ms of each step, start-up / floor window:\n");
        for (std::size_t i = 0; i < programPhases.size(); ++i)
            std::printf("  %-36s %6.1f / %6.1f\n", names[i], Median(programPhases[i]),
                        Median(emptyPhases[i]));
        std::printf("for reference, %d more pairs each:\n", runs);
        PrintTimes("the floor window", floorTimes.A);
        PrintTimes("a plain window of the same size", floorTimes.B);
        std::printf(
            "ratio floor/plain window %.2f (median of pairs): what the controls and their fonts cost\n",
            Median(floorTimes.Ratios));
        PrintTimes("the plain window with a line of text", textTimes.A);
        PrintTimes("the plain window", textTimes.B);
        std::printf("ratio with a line of text/plain window %.2f (median of pairs): what showing any text "
                    "costs here\n",
                    Median(textTimes.Ratios));
        std::filesystem::remove(controls);
        PrintRatio("start-up/floor window", Median(times.Ratios), RatioGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "startup_bench: " << e.what() << "\n";
        return 1;
    }
}
