// The other side of the reader's memory: the bare client runs the reader's statements on the
// catalog at PATH, then reports and ends. With a path alone it only attaches to that database:
// the engine's own share of any process that opens that database embedded.
// Usage: memory_bare [--load] PATH

#include "BareReader.h"
#include "BenchCatalog.h"
#include "ChildProcess.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    try {
        const bool loads = argc == 3 && std::string(argv[1]) == "--load";
        if (argc != 2 && !loads)
            throw std::runtime_error("usage: memory_bare [--load] PATH");
        TBareReader bare(argv[argc - 1]);
        if (!loads) {
            ReportReady("attached");
            std::_Exit(0);
        }
        const TBareLoad load = bare.Load(TBenchCatalog::User);
        ReportReady("rows " + std::to_string(load.Objects) + " " + std::to_string(load.Privileges));
        std::_Exit(0);
    } catch (const std::exception& e) {
        ReportReady(std::string("error ") + e.what());
        return 1;
    }
}
