// Times the catalog reader's LoadPrivileges through the whole stack (alias, session, query
// service, model) against the bare Firebird client running the same statements, and against the
// bare client running the plain queries an administrator would write, on catalogs whose user holds
// 1,000, 10,000, 50,000 and 100,000 privilege rows, in pairs whose order alternates. Prints the
// medians and ratios for each size, the largest ratios last. See bench/README.md.

#include "BareReader.h"
#include "BenchCatalog.h"
#include "BenchSupport.h"

#include "engine/session/Session.h"
#include "privileges/CatalogReader.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpRuns = 2;
constexpr int DefaultRuns = 11;
// Against the plain query an administrator would write, which the reader's statements beat.
constexpr double PlainGoal = 0.75;
// Tables of each catalog: five privilege rows of the user per table.
const int Sizes[] = {200, 2000, TBenchCatalog::StandardTables, 20000};

int SetFlags(const TAccList& list)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        count += rec.Sel + rec.Ins + rec.Upd + rec.Del + rec.Ref + rec.Exe;
    }
    return count;
}

// The medians of the pairs' ratios of one catalog: reader/bare and reader/plain.
struct TRatios
{
    double Bare = 0;
    double Plain = 0;
};

TRatios Measure(const TBenchCatalog& catalog, int runs)
{
    const TCatalogReader reader(catalog.Alias());
    TAccList list;
    TBareReader bare(catalog.Path());
    const std::string user = TBenchCatalog::User;

    auto timeReader = [&] {
        const auto start = BenchClock::now();
        reader.LoadPrivileges({user, GranteeUser}, "SYSDBA", list);
        return MillisecondsSince(start);
    };
    TBareLoad bareLoad;
    auto timeBare = [&] {
        const auto start = BenchClock::now();
        bareLoad = bare.Load(user);
        return MillisecondsSince(start);
    };
    TBareLoad plainLoad;
    auto timePlain = [&] {
        const auto start = BenchClock::now();
        plainLoad = bare.LoadPlain(user);
        return MillisecondsSince(start);
    };

    const TPairedTimes times = PairedTimes(RunPairs(runs, WarmUpRuns, timeReader, timeBare));
    const TPairedTimes plainTimes = PairedTimes(RunPairs(runs, WarmUpRuns, timeReader, timePlain));
    const int objects = catalog.ListedObjects();
    Expect(list.Count() == objects + MetadataClassCount, "reader records " + std::to_string(list.Count()));
    Expect(SetFlags(list) == catalog.PrivilegeRows(), "reader flags " + std::to_string(SetFlags(list)));
    Expect(bareLoad.Objects == objects && bareLoad.Privileges == catalog.PrivilegeRows(),
           "bare rows " + std::to_string(bareLoad.Objects) + "/" + std::to_string(bareLoad.Privileges));
    Expect(plainLoad.Objects == objects && plainLoad.Privileges == catalog.PrivilegeRows(),
           "plain rows " + std::to_string(plainLoad.Objects) + "/" + std::to_string(plainLoad.Privileges));
    std::printf("%d privilege rows, %d objects: %d pairs of each after %d warm-up runs (embedded)\n",
                catalog.PrivilegeRows(), objects, runs, WarmUpRuns);
    PrintTimes("  reader  TCatalogReader::LoadPrivileges", times.A);
    PrintTimes("  bare    ISC API, same statements", times.B);
    PrintTimes("  reader  (paired with the plain)", plainTimes.A);
    PrintTimes("  plain   select * ... order by", plainTimes.B);
    const TRatios ratios{Median(times.Ratios), Median(plainTimes.Ratios)};
    std::printf("  ratio reader/bare %.2f, reader/plain %.2f (medians of pairs)\n", ratios.Bare,
                ratios.Plain);
    std::fflush(stdout);
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // With a number of tables, that catalog alone.
        const TBenchArguments arguments = SizedArguments(argc, argv, "load_bench", DefaultRuns, Sizes[0]);
        const int runs = arguments.Runs;
        std::vector<int> sizes(std::begin(Sizes), std::end(Sizes));
        if (argc > 2)
            sizes = {arguments.Tables};
        std::vector<TBenchCatalog> catalogs;
        for (const int tables : sizes) {
            catalogs.emplace_back(tables);
            const bool built = catalogs.back().Prepare(std::cout);
            std::cout << "catalog " << catalogs.back().Path() << (built ? " (built now)" : " (cached)")
                      << "\n";
        }
        TBenchCatalog::UseAliasFile(catalogs);
        // Embedded attachments check no password: the login only names the user.
        Session().SetLoginHook([](const std::string&, std::string& user, std::string& password) {
            user = "SYSDBA";
            password.clear();
            return true;
        });

        TRatios worst;
        int worstBare = 0;
        int worstPlain = 0;
        for (const TBenchCatalog& catalog : catalogs) {
            const TRatios ratios = Measure(catalog, runs);
            if (ratios.Bare > worst.Bare) {
                worst.Bare = ratios.Bare;
                worstBare = catalog.PrivilegeRows();
            }
            if (ratios.Plain > worst.Plain) {
                worst.Plain = ratios.Plain;
                worstPlain = catalog.PrivilegeRows();
            }
        }
        std::printf("largest reader/bare at %d rows, reader/plain at %d rows:\n", worstBare, worstPlain);
        // For reference: the same statements from the bare client, which leaves out the sort for the
        // eye that the reader does since the server no longer sorts for it.
        std::printf("reader/bare %.2f (median of pairs): what the stack above the client and the sort cost\n",
                    worst.Bare);
        PrintRatio("reader/plain", worst.Plain, PlainGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "load_bench: " << e.what() << "\n";
        return 1;
    }
}
