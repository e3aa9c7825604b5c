/*
 * Turns a grantee's loaded grants into GRANT statements, and wraps such statements in a commented
 * head and a closing COMMIT. GrantScript walks the records, groups the rows of each privilege with
 * GrantsOf and lets GrantStatement word each group; roles take their own path through
 * MembershipStatements. The two text functions only join statements that are ready, so the list is
 * no longer needed once GrantScript has returned. Names shown on comment lines go through Comment,
 * while the statements are written unchanged.
 */
#include "privileges/GrantScript.h"

#include "privileges/ChangeWriter.h"

#include <ctime>
#include <map>
#include <tuple>

namespace {

// The grantor's grants of one letter on a record: an empty column list stands for the whole object.
using TGrants = std::map<std::tuple<std::string, bool, bool>, std::vector<std::string>>;

// The map's key sorts the groups by grantor, then without the option before with it, then whole
// object before columns, so the statements come out in a fixed order whatever the order of the
// rows.
TGrants GrantsOf(const TAccRec& rec, char letter)
{
    TGrants grants;
    for (const TGrantRow& row : rec.Grants) {
        if (row.Letter != letter)
            continue;
        // Indexing creates the group even for a whole-object row, whose column list must exist and
        // stay empty. The third part of the key keeps such a row apart from column grants by the
        // same grantor; merged, the statement would name the columns and lose the grant on the
        // whole object.
        std::vector<std::string>& columns = grants[{row.Grantor, row.GrantOption, !row.Field.empty()}];
        if (!row.Field.empty())
            columns.push_back(row.Field);
    }
    return grants;
}

// A role held as a default role is granted as one, with the membership's admin option, in one
// statement: the default comes with the membership.
void MembershipStatements(const TAccRec& rec, const std::string& grantee, std::vector<std::string>& script)
{
    const TGrants defaults = GrantsOf(rec, DefaultRoleLetter);
    const std::string role = ObjectClause(rec.ObjType, rec.ObjName);
    for (const auto& [key, columns] : GrantsOf(rec, MemberLetter)) {
        const auto& [grantor, option, onColumns] = key;
        const bool byDefault = defaults.count({grantor, false, false}) > 0;
        // Both letters have a row in PrivilegeDefs, so FindLetter does not return null here.
        script.push_back(GrantStatement(*FindLetter(byDefault ? DefaultRoleLetter : MemberLetter), {}, role,
                                        grantee, option, grantor) +
                         ";");
    }
}

// Text from the database or the alias file on a comment line: a line break would end the comment,
// so it is shown as names are in every comment and message.
std::string Comment(const std::string& text)
{
    return ShownName(text);
}

std::string HeadText(const TScriptHead& head, const std::string& grantees)
{
    return "-- Database: alias " + Comment(head.Alias) +
           (head.Database.empty() ? "" : " (" + Comment(head.Database) + ")") +
           "\n-- Server version: " + Comment(head.ServerVersion) + "\n-- " + grantees + "\n-- Written by " +
           Comment(head.WrittenBy) + " at " + head.WrittenAt +
           "\n-- Run it as an administrator: GRANTED BY names each grantor.\n";
}

} // namespace

std::vector<std::string> GrantScript(const TAccList& list, const TGrantee& grantee)
{
    // This throws for a grantee kind that no statement can name, so such a grantee fails even when
    // the list is empty.
    const std::string to = grantee.SqlClause();
    std::vector<std::string> script;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        // The general loop below would write membership and default role as two statements, one
        // for each privilege row that applies to a role.
        if (rec.ObjType == ObjTypeRole) {
            MembershipStatements(rec, to, script);
            continue;
        }
        const std::string on = ObjectClause(rec.ObjType, rec.ObjName);
        for (int d = 0; d < PrivilegeDefCount; ++d) {
            const TPrivilegeDef& def = PrivilegeDefs[d];
            if (!AppliesTo(def, rec.ObjType))
                continue;
            // UPDATE on columns A and B from one grantor, both without the option, gives one
            // statement with two columns; if B carries the option, it gives two.
            for (const auto& [key, columns] : GrantsOf(rec, def.Letter)) {
                const auto& [grantor, option, onColumns] = key;
                script.push_back(GrantStatement(def, columns, on, to, option, grantor) + ";");
            }
        }
    }
    return script;
}

std::string UtcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The format yields 20 characters for a four-digit year, which leaves room for the terminating
    // null.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string GranteeScriptText(const TScriptHead& head, const TGranteeScript& grantee)
{
    const std::string name = Comment(grantee.Grantee.SqlClause());
    std::string text = HeadText(head, "Grantee: " + name) + "\n";
    if (grantee.Statements.empty())
        text += "-- " + name + " holds no privileges in this database.\n";
    for (const std::string& statement : grantee.Statements)
        text += statement + "\n";
    return text + "\nCOMMIT;\n";
}

std::string DatabaseScriptText(const TScriptHead& head, const std::vector<TGranteeScript>& grantees)
{
    std::string text =
        HeadText(head, "Grantees: every grantee of the database\n"
                       "-- Not written: what an owner holds on its objects from itself (it comes "
                       "with the objects),\n-- and grants on system objects");
    if (grantees.empty())
        text += "\n-- No grantee holds privileges in this database.\n";
    for (const TGranteeScript& grantee : grantees) {
        text += "\n-- Grantee: " + Comment(grantee.Grantee.SqlClause()) + "\n";
        for (const std::string& statement : grantee.Statements)
            text += statement + "\n";
    }
    return text + "\nCOMMIT;\n";
}
