// Times choosing the alias and logging in until the grid shows the owner's privileges against its
// floor, the least any login does: a bare client's attachment made (the engine builds its metadata
// of every relation, the same for any client), a reload of the same user and the user list read, in
// one process, in pairs whose order alternates. Prints both medians, the floor's parts and the
// ratio. See bench/README.md.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "FbExec.h"

#include "engine/client/FbAttachment.h"
#include "privileges/CatalogReader.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpRuns = 2;
constexpr int DefaultRuns = 15;
constexpr double RatioGoal = 1.03;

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
            // Every table and procedure, and whatever else the catalog's generator made.
            Expect(form.lb_user->Caption() == QLatin1String("SYSDBA") &&
                       form.lb_mngusr->Caption() == QLatin1String("SYSDBA") &&
                       form.AccList.Count() >= records,
                   "logged in and loaded");
            return ms;
        };
        // The floor's parts, pair by pair: the bare attachment, the reload, the user list.
        std::vector<double> attaches, reloads, userLists;
        auto floor = [&] {
            TFbAttachment attachment;
            auto start = BenchClock::now();
            attachment.Attach(catalog.Path(), EmbeddedSysdbaDpb());
            const double attach = MillisecondsSince(start);
            start = BenchClock::now();
            form.Button3D4Click();
            TBenchWindow::Paint();
            const double reload = MillisecondsSince(start);
            start = BenchClock::now();
            std::vector<TGrantee> grantees;
            std::vector<std::string> serverUsers;
            TCatalogReader(catalog.Alias()).LoadUsers(grantees, &serverUsers);
            const double users = MillisecondsSince(start);
            Expect(static_cast<int>(grantees.size()) == form.cb_user->count(), "the same user list");
            // The window's login detaches its old attachment off the path it waits on; the bare
            // one is dropped outside the time too.
            attachment.Detach();
            attaches.push_back(attach);
            reloads.push_back(reload);
            userLists.push_back(users);
            return attach + reload + users;
        };

        const TPairedTimes times = PairedTimes(RunPairs(runs, WarmUpRuns, login, floor));
        // The warm-up pairs' parts are not counted.
        for (auto* parts : {&attaches, &reloads, &userLists})
            parts->erase(parts->begin(), parts->end() - runs);
        std::printf(
            "%d pairs after %d warm-up pairs; the owner's grid of %d records, %d users listed (embedded)\n",
            runs, WarmUpRuns, form.AccList.Count(), form.cb_user->count());
        PrintTimes("choosing the alias, login, grid shown", times.A);
        PrintTimes("floor: attach, reload, user list", times.B);
        PrintTimes("  bare client: attach", attaches);
        PrintTimes("  reload of the same user", reloads);
        PrintTimes("  user list", userLists);
        const double reload = Median(reloads);
        std::printf("of a reload: the login %.2f, its floor %.2f (the engine's attachment %.2f)\n",
                    Median(times.A) / reload, Median(times.B) / reload, Median(attaches) / reload);
        PrintRatio("login/floor", Median(times.Ratios), RatioGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "login_bench: " << e.what() << "\n";
        return 1;
    }
}
