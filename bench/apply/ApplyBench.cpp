// Times the window's apply of one changed cell against a reload of the same user, the standard
// catalog's 50,000-row user, in one process, in pairs whose order alternates; each apply switches
// the cell the other way, so grants and revokes alternate, and the cell is left as it was found.
// Prints both medians and the ratio. See bench/README.md.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "editor/PrivilegeGrid.h"
#include "privileges/AccModel.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int WarmUpRuns = 2;
constexpr int DefaultRuns = 15;
constexpr double RatioGoal = 1.10;
// The grid column of the select privilege, the cell switched.
constexpr int SelectCol = FirstPrivilegeCol;

// Switches one cell as a double click does, and paints it; returns its new value.
bool SwitchCell(TForm1& form, int row)
{
    const bool value = !GetAcc(form.AccList, row, 'S');
    form.AccModel->Toggle(row, SelectCol);
    form.SG->viewport()->repaint();
    return value;
}

// Leaves the catalog as it was found, which the other benchmarks count on, whatever happens.
class TRestoreCell
{
public:
    TRestoreCell(TForm1& form, int row) : m_form(form), m_row(row), m_value(GetAcc(form.AccList, row, 'S')) {}
    ~TRestoreCell()
    {
        try {
            if (GetAcc(m_form.AccList, m_row, 'S') != m_value) {
                SwitchCell(m_form, m_row);
                m_form.Button3D3Click();
            }
        } catch (...) {
            std::fprintf(stderr, "apply_bench: the cell could not be set back\n");
        }
    }
    TRestoreCell(const TRestoreCell&) = delete;
    TRestoreCell& operator=(const TRestoreCell&) = delete;

private:
    TForm1& m_form;
    int m_row;
    bool m_value;
};

} // namespace

int main(int argc, char** argv)
{
    try {
        const TBenchArguments arguments =
            SizedArguments(argc, argv, "apply_bench", DefaultRuns, TBenchCatalog::StandardTables);
        const int runs = arguments.Runs;
        const TBenchCatalog catalog(arguments.Tables);
        catalog.Prepare(std::cout);
        TBenchCatalog::UseAliasFile({catalog});
        TBenchWindow window(argc, argv);
        TForm1& form = window.Form();
        window.Choose(form.cb_alias, catalog.Alias());
        window.Choose(form.cb_user, TBenchCatalog::User);
        Expect(form.AccList.Count() == catalog.ListedObjects() + MetadataClassCount, "records");
        Expect(ColToPriv(SelectCol, ObjTypeRelation) == 'S', "the select column");
        // The first table's select, granted by SYSDBA.
        const int row = 0;
        Expect(*form.AccList.Items(row).Grantor('S') == "SYSDBA", "SYSDBA's cell");
        const TRestoreCell restore(form, row);

        // Each apply's time, and whether it granted.
        std::vector<std::pair<bool, double>> applies;
        auto apply = [&] {
            const bool value = SwitchCell(form, row);
            const auto start = BenchClock::now();
            form.Button3D3Click();
            TBenchWindow::Paint();
            const double ms = MillisecondsSince(start);
            window.CheckQuiet();
            Expect(GetAcc(form.AccList, row, 'S') == value && form.AccList.Touched().empty(), "applied");
            applies.emplace_back(value, ms);
            return ms;
        };
        auto reload = [&] {
            const auto start = BenchClock::now();
            form.Button3D4Click();
            TBenchWindow::Paint();
            return MillisecondsSince(start);
        };

        const TPairedTimes times = PairedTimes(RunPairs(runs, WarmUpRuns, apply, reload));
        std::vector<double> grants;
        std::vector<double> revokes;
        for (auto at = applies.end() - runs; at != applies.end(); ++at)
            (at->first ? grants : revokes).push_back(at->second);
        std::printf("%d pairs after %d warm-up pairs; %d records, %d privilege rows of %s (embedded)\n", runs,
                    WarmUpRuns, form.AccList.Count(), catalog.PrivilegeRows(), TBenchCatalog::User);
        PrintTimes("apply of one changed cell", times.A);
        // With a single pair only one of them was timed.
        if (!grants.empty())
            PrintTimes("  of which grants", grants);
        if (!revokes.empty())
            PrintTimes("  of which revokes", revokes);
        PrintTimes("reload of the same user", times.B);
        PrintRatio("apply/reload", Median(times.Ratios), RatioGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "apply_bench: " << e.what() << "\n";
        return 1;
    }
}
