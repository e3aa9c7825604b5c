#include "privileges/PrintGrants.h"

#include "privileges/CatalogReader.h"
#include "privileges/GrantScript.h"
#include "privileges/TypedName.h"

#include <exception>

int PrintGrants(const std::string& alias, const TGrantee& grantee, std::ostream& out, std::ostream& err)
{
    try {
        const TCatalogReader reader(alias);
        const TGranteeCheck check =
            reader.CheckTypedGrantee(TTypedGrantee{grantee.Name, grantee.Kind, true, ""});
        if (!check.Error.empty()) {
            err << "grantgrid: " << check.Error << '\n';
            return 1;
        }
        if (check.UserKnown == TGranteeCheck::ukUnknown) {
            err << "grantgrid: The server knows no user " << TypedNameOf(grantee.Name) << ".\n";
            return 1;
        }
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
