// Peak memory (the kernel's largest resident size of each finished process): the catalog reader
// loading the standard catalog's 50,000-row user against the bare client running the same
// statements, and the window managing that user against the window on the demo database. Each
// side runs in processes of its own, in pairs whose order alternates. See bench/README.md.
//
// The windows are compared through the Firebird server on 127.0.0.1, which then holds the
// databases: an embedded engine keeps some 2.5 KB per relation from the moment it attaches, in
// whatever process opened the database, which would measure the engine rather than the program.
// The embedded figures follow for reference, with the engine's attach alone.

#include "BenchCatalog.h"
#include "BenchSupport.h"
#include "ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef GRANTGRID_SOURCE_DIR
#error "GRANTGRID_SOURCE_DIR names the source tree, for the demo script"
#endif

namespace fs = std::filesystem;

namespace {

constexpr int DefaultRuns = 5;
constexpr double ReaderGoal = 1.10;
constexpr double WindowGoal = 1.5;

// Makes the demo database the demo script makes, unless it is there; returns its folder. The
// script gets its folder as an argument of its own, which no character of the path can change.
std::string DemoFolder()
{
    const std::string dir = BenchCacheDirectory() + "/demo";
    const std::string script = std::string(GRANTGRID_SOURCE_DIR) + "/scripts/demo/make-demo-db.sh";
    std::vector<char*> args{const_cast<char*>("bash"), const_cast<char*>(script.c_str()),
                            const_cast<char*>(dir.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "bash", &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the demo script failed (" + std::to_string(rc ? rc : status) + ")");
    return dir;
}

// A copy of the database the server may open, in a folder of the benchmark's under $TMPDIR;
// copied again when the source changed.
std::string ServerCopy(const std::string& source, const std::string& name)
{
    const char* base = std::getenv("TMPDIR");
    const std::string dir = std::string(base && *base ? base : "/tmp") + "/grantgrid-bench-server";
    fs::create_directories(dir);
    chmod(dir.c_str(), 0777);
    const std::string copy = dir + "/" + name;
    std::error_code missing;
    if (fs::last_write_time(copy, missing) < fs::last_write_time(source) || missing) {
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        chmod(copy.c_str(), 0666);
    }
    return copy;
}

// An alias file of the benchmark's own naming one database.
std::string AliasFile(const std::string& alias, const std::string& serverName)
{
    const std::string file = BenchCacheDirectory() + "/memory-" + alias + ".conf";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "[" << alias << "]\nDRIVER=INTRBASE\nSERVER NAME=" << serverName
        << "\nUSER NAME=SYSDBA\nCHARSET=UTF8\n";
    if (!out)
        throw std::runtime_error("Cannot write " + file);
    return file;
}

struct TSide
{
    std::vector<std::string> Argv;
    std::string Aliases; // GRANTGRID_ALIASES of the run
};

struct TPeaks
{
    double A = 0; // medians, MiB
    double B = 0;
    double Ratio = 0; // median of the pairs' ratios
};

TChildRun Run(const TSide& side)
{
    setenv("GRANTGRID_ALIASES", side.Aliases.c_str(), 1);
    return RunChild(side.Argv);
}

TPeaks Measure(const char* label, const TSide& a, const TSide& b, int runs)
{
    std::vector<double> peaksA;
    std::vector<double> peaksB;
    std::vector<double> ratios;
    std::string reports;
    for (const auto& [ra, rb] : RunPairs(
             runs, 0, [&] { return Run(a); }, [&] { return Run(b); })) {
        peaksA.push_back(ra.PeakKb / 1024.0);
        peaksB.push_back(rb.PeakKb / 1024.0);
        ratios.push_back(static_cast<double>(ra.PeakKb) / rb.PeakKb);
        reports = ra.Report + " / " + rb.Report;
    }
    const TPeaks peaks{Median(peaksA), Median(peaksB), Median(ratios)};
    std::printf("%s (%d pairs; %s)\n", label, runs, reports.c_str());
    std::printf("  peak MiB  median %7.1f / %7.1f   min %7.1f / %7.1f   max %7.1f / %7.1f   ratio %.2f\n",
                peaks.A, peaks.B, *std::min_element(peaksA.begin(), peaksA.end()),
                *std::min_element(peaksB.begin(), peaksB.end()),
                *std::max_element(peaksA.begin(), peaksA.end()),
                *std::max_element(peaksB.begin(), peaksB.end()), peaks.Ratio);
    std::fflush(stdout);
    return peaks;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const TBenchArguments arguments =
            SizedArguments(argc, argv, "memory_bench", DefaultRuns, TBenchCatalog::StandardTables);
        const int runs = arguments.Runs;
        if (std::getenv("ISC_PASSWORD") == nullptr)
            throw std::runtime_error("the windows log in to the server as SYSDBA: give ISC_USER and "
                                     "ISC_PASSWORD (see bench/README.md)");
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        const TBenchCatalog catalog(arguments.Tables);
        catalog.Prepare(std::cout);
        const std::string demo = DemoFolder() + "/demo.fdb";
        const std::string folder = ProgramFolder();
        const std::string catalogAliases = AliasFile("CATALOG", catalog.Path());
        const std::string demoAliases = AliasFile("DEMO", demo);
        const std::string catalogServer = AliasFile(
            "CATALOG_SERVER",
            "127.0.0.1:" + ServerCopy(catalog.Path(), fs::path(catalog.Path()).filename().string()));
        const std::string demoServer = AliasFile("DEMO_SERVER", "127.0.0.1:" + ServerCopy(demo, "demo.fdb"));
        const std::string user = TBenchCatalog::User;

        const TPeaks reader =
            Measure("reader / bare client, the 50,000-row user, embedded",
                    {{folder + "/memory_reader", "CATALOG"}, catalogAliases},
                    {{folder + "/memory_bare", "--load", catalog.Path()}, catalogAliases}, runs);
        const TPeaks server =
            Measure("window with the 50,000-row user / window on the demo, through the server",
                    {{folder + "/memory_window", "CATALOG_SERVER", user}, catalogServer},
                    {{folder + "/memory_window", "DEMO_SERVER"}, demoServer}, runs);
        Measure("window with the 50,000-row user / window on the demo, embedded (for reference)",
                {{folder + "/memory_window", "CATALOG", user}, catalogAliases},
                {{folder + "/memory_window", "DEMO"}, demoAliases}, runs);
        Measure("  of which the embedded engine's attach alone, catalog / demo",
                {{folder + "/memory_bare", catalog.Path()}, catalogAliases},
                {{folder + "/memory_bare", demo}, demoAliases}, runs);

        PrintRatio("peak memory reader/bare", reader.Ratio, ReaderGoal);
        PrintRatio("peak memory window/demo window, through the server", server.Ratio, WindowGoal);
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "memory_bench: " << e.what() << "\n";
        return 1;
    }
}
