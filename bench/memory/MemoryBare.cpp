// The other side of the reader's memory: the bare client runs the reader's statements on the
// standard catalog, then reports and ends. With a database path it only attaches to it: the
// engine's own share of any process that opens that database embedded.
// Usage: memory_bare [PATH]

#include "BareReader.h"
#include "BenchCatalog.h"
#include "ChildProcess.h"

#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    try {
        if (argc > 1) {
            const TBareReader attached(argv[1]);
            ReportReady("attached");
            std::_Exit(0);
        }
        const TBenchCatalog catalog;
        TBareReader bare(catalog.Path());
        const TBareLoad load = bare.Load(TBenchCatalog::User);
        ReportReady("rows " + std::to_string(load.Objects) + " " + std::to_string(load.Privileges));
        std::_Exit(0);
    } catch (const std::exception& e) {
        ReportReady(std::string("error ") + e.what());
        return 1;
    }
}
