// One side of the memory benchmark: the catalog reader loads the standard catalog's user, then
// reports and ends. Its peak is the process's largest resident size.

#include "BenchCatalog.h"
#include "ChildProcess.h"

#include "editor/CatalogReader.h"
#include "engine/Session.h"

#include <cstdlib>
#include <exception>
#include <string>

int main()
{
    try {
        const TBenchCatalog catalog;
        Session().SetLoginHook([](const std::string&, std::string& user, std::string& password) {
            user = "SYSDBA";
            password.clear();
            return true;
        });
        TAccList list;
        TCatalogReader(catalog.Alias()).LoadPrivileges({TBenchCatalog::User, GranteeUser}, "SYSDBA", list);
        ReportReady("records " + std::to_string(list.Count()));
        std::_Exit(0);
    } catch (const std::exception& e) {
        ReportReady(std::string("error ") + e.what());
        return 1;
    }
}
