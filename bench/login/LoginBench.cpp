// Times choosing the alias and logging in until the grid shows the owner's privileges against a
// reload of the same user, on the standard catalog, in one process, in pairs whose order
// alternates. Prints both medians and the ratio. Every login makes a new attachment, whose set-up
// in Firebird 3 (a metadata cache of its own, some 2 KB per relation) costs the same to any client:
// a bare client's attachment made and dropped beside the window's is timed too, as the engine's
// share. See bench/README.md.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "FbExec.h"

#include "engine/client/FbAttachment.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpRuns = 2;
constexpr int DefaultRuns = 15;
constexpr double RatioGoal = 1.25;

} // namespace

int main(int argc, char** argv)
{
    try {
        const TBenchArguments arguments =
            SizedArguments(argc, argv, "login_bench", DefaultRuns, TBenchCatalog::StandardTables);
        const int runs = arguments.Runs;
        const TBenchCatalog catalog(arguments.Tables);
        catalog.Prepare(std::cout);
        TBenchCatalog::UseAliasFile({catalog});
        TBenchWindow window(argc, argv);
        TForm1& form = window.Form();
        const int records = catalog.ListedObjects() + MetadataClassCount;

        auto login = [&] {
            const auto start = BenchClock::now();
            window.Choose(form.cb_alias, catalog.Alias());
            TBenchWindow::Paint();
            const double ms = MillisecondsSince(start);
            Expect(form.lb_user->Caption() == QLatin1String("SYSDBA") &&
                       form.lb_mngusr->Caption() == QLatin1String("SYSDBA") &&
                       form.AccList.Count() == records,
                   "logged in and loaded");
            return ms;
        };
        auto bareReattach = [&] {
            const auto start = BenchClock::now();
            TFbAttachment attachment;
            attachment.Attach(catalog.Path(), EmbeddedSysdbaDpb());
            attachment.Detach();
            return MillisecondsSince(start);
        };
        auto reload = [&] {
            const auto start = BenchClock::now();
            form.Button3D4Click();
            TBenchWindow::Paint();
            return MillisecondsSince(start);
        };

        const TPairedTimes times = PairedTimes(RunPairs(runs, WarmUpRuns, login, reload));
        std::vector<double> reattaches;
        for (int i = 0; i < runs; ++i)
            reattaches.push_back(bareReattach());
        std::printf(
            "%d pairs after %d warm-up pairs; the owner's grid of %d records, %d users listed (embedded)\n",
            runs, WarmUpRuns, form.AccList.Count(), form.cb_user->count());
        PrintTimes("choosing the alias, login, grid shown", times.A);
        PrintTimes("reload of the same user", times.B);
        PrintTimes("bare client: attach and detach", reattaches);
        const double ratio = Median(times.Ratios);
        const double engine = Median(reattaches) / Median(times.B);
        std::printf("of a reload: the engine's attachment %.2f, the rest of the login %.2f\n", engine,
                    ratio - engine);
        PrintRatio("login/reload", ratio, RatioGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "login_bench: " << e.what() << "\n";
        return 1;
    }
}
