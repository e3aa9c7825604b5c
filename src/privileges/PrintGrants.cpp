/*
 * Runs the two modes that print grant scripts without a window. Each opens a TCatalogReader for
 * the alias, loads privileges, turns them into statements with GrantScript and builds the complete
 * text before anything goes to the output stream. Exceptions from any of these steps end as one
 * message on the error stream and status 1.
 */
#include "privileges/PrintGrants.h"

#include "privileges/CatalogReader.h"
#include "privileges/GrantScript.h"
#include "privileges/TypedName.h"

#include <exception>

namespace {

// Writes the text whole, or nothing with an error: a script cut short must not look complete.
int Write(const std::string& text, std::ostream& out)
{
    out << text;
    // Output may sit in the stream's buffer, and a failure to write it shows in the stream's state
    // only after the flush.
    out.flush();
    return out ? 0 : 1;
}

} // namespace

int PrintGrants(const std::string& alias, const TGrantee& grantee, std::ostream& out, std::ostream& err)
{
    try {
        const TCatalogReader reader(alias);
        const TGranteeCheck check =
            reader.CheckTypedGrantee(TTypedGrantee{grantee.Name, grantee.Kind, true, ""});
        // A failed check stops here, before any privileges are loaded.
        if (!check.Error.empty()) {
            err << "grantgrid: " << check.Error << '\n';
            return 1;
        }
        if (check.UserKnown == TGranteeCheck::ukUnknown) {
            err << "grantgrid: The server knows no user " << TypedNameOf(grantee.Name) << ".\n";
            return 1;
        }
        // The head is needed before the privileges, because its WrittenBy is the user name passed
        // to LoadPrivileges.
        const TScriptHead head = reader.ScriptHead();
        TAccList list;
        reader.LoadPrivileges(grantee, head.WrittenBy, list);
        const TGranteeScript script{grantee, GrantScript(list, grantee)};
        // Whoever is logged in is known to the server.
        if (script.Statements.empty() && check.UserKnown == TGranteeCheck::ukCannotTell &&
            grantee.Name != head.WrittenBy) {
            err << "grantgrid: The user " << TypedNameOf(grantee.Name)
                << " holds no privileges in this database, and the server's users cannot be read here to "
                   "tell "
                   "whether it exists.\n";
            return 1;
        }
        return Write(GranteeScriptText(head, script), out);
    } catch (const std::exception& e) {
        err << "grantgrid: " << e.what() << '\n';
        return 1;
    }
}

int PrintAllGrants(const std::string& alias, std::ostream& out, std::ostream& err)
{
    try {
        const TCatalogReader reader(alias);
        const TScriptHead head = reader.ScriptHead();
        std::vector<TGranteeScript> grantees;
        // The list is turned into statements inside the callback, so no list is kept after its
        // call; only the finished strings are collected.
        reader.LoadAllPrivileges([&grantees](const TGrantee& grantee, const TAccList& list) {
            grantees.push_back(TGranteeScript{grantee, GrantScript(list, grantee)});
        });
        return Write(DatabaseScriptText(head, grantees), out);
    } catch (const std::exception& e) {
        err << "grantgrid: " << e.what() << '\n';
        return 1;
    }
}
