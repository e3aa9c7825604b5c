#include "privileges/PrintGrants.h"

#include "privileges/CatalogReader.h"
#include "privileges/GrantScript.h"

#include <exception>

int PrintGrants(const std::string& alias, const std::string& user, std::ostream& out, std::ostream& err)
{
    try {
        const TCatalogReader reader(alias);
        const TGrantee grantee = reader.ShownGrantee(user);
        const std::string connected = reader.GetLoginUser();
        TAccList list;
        reader.LoadPrivileges(grantee, connected, list);
        for (const std::string& statement : GrantScript(list, grantee, connected))
            out << statement << '\n';
        out.flush();
        return out ? 0 : 1;
    } catch (const std::exception& e) {
        err << "grantgrid: " << e.what() << '\n';
        return 1;
    }
}
