// Times the catalog reader's LoadPrivileges through the whole stack (alias, session, query
// service, model) against the bare Firebird client running the same statements on the same
// large catalog, and prints both medians and their ratio. See bench/README.md.

#include "BareReader.h"
#include "BenchCatalog.h"
#include "BenchSupport.h"

#include "editor/CatalogReader.h"
#include "engine/Session.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpRuns = 2;
constexpr int DefaultRuns = 15;
constexpr double RatioGoal = 1.3;

int SetFlags(const TAccList& list)
{
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        count += rec.Sel + rec.Ins + rec.Upd + rec.Del + rec.Ref + rec.Exe;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int runs = RunsArgument(argc, argv, "load_bench", DefaultRuns);
        TBenchCatalog catalog;
        std::cout << "catalog " << catalog.Path() << "\n";
        const bool built = catalog.Prepare(std::cout);
        std::cout << (built ? "  built now" : "  cached") << ": " << TBenchCatalog::TableCount << " tables, "
                  << TBenchCatalog::ProcedureCount << " procedures, " << TBenchCatalog::PrivilegeRows
                  << " privilege rows of " << TBenchCatalog::User << "\n";

        catalog.UseAliasFile();
        // Embedded attachments check no password: the login only names the user.
        Session().SetLoginHook([](const std::string&, std::string& user, std::string& password) {
            user = "SYSDBA";
            password.clear();
            return true;
        });
        const TCatalogReader reader(TBenchCatalog::Alias);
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

        for (int i = 0; i < WarmUpRuns; ++i) {
            timeReader();
            timeBare();
        }
        Expect(list.Count() == TBenchCatalog::TableCount + TBenchCatalog::ProcedureCount,
               "reader records " + std::to_string(list.Count()));
        Expect(SetFlags(list) == TBenchCatalog::PrivilegeRows,
               "reader flags " + std::to_string(SetFlags(list)));
        Expect(bareLoad.Tables == TBenchCatalog::TableCount &&
                   bareLoad.Procedures == TBenchCatalog::ProcedureCount &&
                   bareLoad.Privileges == TBenchCatalog::PrivilegeRows,
               "bare rows " + std::to_string(bareLoad.Tables) + "/" + std::to_string(bareLoad.Procedures) +
                   "/" + std::to_string(bareLoad.Privileges));

        std::printf(
            "checked: reader %d records with %d flags set; bare %d + %d + %d rows, checksum %016llx\n",
            list.Count(), SetFlags(list), bareLoad.Tables, bareLoad.Procedures, bareLoad.Privileges,
            static_cast<unsigned long long>(bareLoad.Checksum));

        // Alternating which side goes first spreads the machine's drift over both.
        std::vector<double> readerTimes;
        std::vector<double> bareTimes;
        for (int i = 0; i < runs; ++i) {
            if (i % 2) {
                bareTimes.push_back(timeBare());
                readerTimes.push_back(timeReader());
            } else {
                readerTimes.push_back(timeReader());
                bareTimes.push_back(timeBare());
            }
        }

        std::printf("%d runs each after %d warm-up runs (embedded)\n", runs, WarmUpRuns);
        PrintTimes("reader  TCatalogReader::LoadPrivileges", readerTimes);
        PrintTimes("bare    ISC API, same statements", bareTimes);
        const double ratio = Median(readerTimes) / Median(bareTimes);
        std::printf("ratio reader/bare %.2f (goal <= %.2f): %s\n", ratio, RatioGoal,
                    ratio <= RatioGoal ? "met" : "NOT met");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "load_bench: " << e.what() << "\n";
        return 1;
    }
}
