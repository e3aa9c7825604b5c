// One side of the memory benchmark: the catalog reader loads the standard catalog's user through
// the given alias, then reports and ends. Its peak is the process's largest resident size.
// Usage: memory_reader ALIAS

#include "BenchCatalog.h"
#include "ChildProcess.h"

#include "privileges/CatalogReader.h"
#include "engine/session/Session.h"

#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    try {
        if (argc < 2)
            throw std::runtime_error("usage: memory_reader ALIAS");
        Session().SetLoginHook([](const std::string&, std::string& user, std::string& password) {
            user = "SYSDBA";
            password.clear();
            return true;
        });
        TAccList list;
        TCatalogReader(argv[1]).LoadPrivileges({TBenchCatalog::User, GranteeUser}, "SYSDBA", list);
        ReportReady("records " + std::to_string(list.Count()));
        std::_Exit(0);
    } catch (const std::exception& e) {
        ReportReady(std::string("error ") + e.what());
        return 1;
    }
}
