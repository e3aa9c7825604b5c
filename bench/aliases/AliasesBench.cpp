// Times the catalog reader's LoadAliases, what the window runs at start and on each opening of the
// alias list, and the whole first window (built, listed, shown) on a generated alias file of
// 10,000 aliases, and prints the medians against the goal of one second. See bench/README.md.

#include "BenchSupport.h"

#include "editor/Form1.h"
#include "privileges/CatalogReader.h"
#include "toolkit/core/Application.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int AliasCount = 10000;
// One alias in ten is of another driver and is not offered.
constexpr int OtherDriverEvery = 10;
constexpr int DefaultRuns = 15;
constexpr double GoalMs = 1000;

// A folder of its own under $TMPDIR, removed with the file.
class TAliasFolder
{
public:
    TAliasFolder()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/grantgrid-bench-XXXXXX";
        if (!mkdtemp(&pattern[0]))
            throw std::runtime_error("Cannot create a folder from " + pattern);
        m_path = pattern;
    }
    ~TAliasFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TAliasFolder(const TAliasFolder&) = delete;
    TAliasFolder& operator=(const TAliasFolder&) = delete;

    std::string File() const { return m_path + "/aliases.conf"; }

private:
    std::string m_path;
};

// Sections in no sorted order, as a file grown by hand would hold them.
void WriteAliases(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < AliasCount; ++i) {
        const int n = (i * 7919) % AliasCount;
        out << "[ACCOUNTING_PRODUCTION_DATABASE_" << n << "]\n"
            << "DRIVER=" << (n % OtherDriverEvery ? "INTRBASE" : "STANDARD") << "\n"
            << "SERVER NAME=db.example.org/3050:/srv/firebird/accounting_" << n << ".fdb\n"
            << "USER NAME=SYSDBA\nCHARSET=UTF8\n\n";
    }
    if (!out)
        throw std::runtime_error("Cannot write " + path);
}

// Times of the runs after one warm-up run, which fills the file cache.
template <class Action> std::vector<double> Times(int runs, Action action)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        const auto start = BenchClock::now();
        action();
        if (i > 0)
            times.push_back(MillisecondsSince(start));
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const int runs = RunsArgument(argc, argv, "aliases_bench", DefaultRuns);
        const TAliasFolder folder;
        WriteAliases(folder.File());
        setenv("GRANTGRID_ALIASES", folder.File().c_str(), 1);
        // The window is built without a screen unless one is asked for.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        Application().Initialize();

        const int offered = AliasCount - AliasCount / OtherDriverEvery;
        std::vector<std::string> items;
        const std::vector<double> reader = Times(runs, [&] {
            const std::string problems = TCatalogReader::LoadAliases(items);
            Expect(problems.empty(), problems);
        });
        Expect(static_cast<int>(items.size()) == offered, std::to_string(items.size()) + " aliases");
        int listed = 0;
        const std::vector<double> window = Times(runs, [&] {
            TForm1 form;
            form.show();
            QApplication::processEvents();
            listed = form.cb_alias->count();
        });
        Expect(listed == offered, std::to_string(listed) + " aliases in the window");

        std::printf("%d aliases (%d offered), %d runs each after one warm-up\n", AliasCount, offered, runs);
        PrintTimes("TCatalogReader::LoadAliases", reader);
        PrintTimes("first window (TForm1 built, shown)", window);
        const double ratio = Median(reader) / GoalMs;
        std::printf("ratio LoadAliases/goal %.3f, first window/goal %.3f (goal %.0f ms, <= 1): %s\n", ratio,
                    Median(window) / GoalMs, GoalMs,
                    std::max(ratio, Median(window) / GoalMs) <= 1 ? "met" : "NOT met");
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "aliases_bench: " << e.what() << "\n";
        return 1;
    }
}
