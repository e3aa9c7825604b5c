/*
 * Turns the file's grants for one grantee into a model list, then has MakeLike edit the given list
 * towards that model. Every grant enters the model in the user's name, whoever the file names as
 * grantor. What this loses is gathered as lines that are placed before MakeLike's own.
 */
#include "privileges/DesiredEdits.h"

#include "privileges/ChangeWriter.h"

#include <algorithm>
#include <set>

TLikeness MakeDesired(TAccList& list, const std::vector<TDesiredGrant>& grants, const TGrantee& grantee,
                      const std::string& user)
{
    TAccList model;
    std::vector<std::string> left;
    std::set<std::string> grantors;
    for (const TDesiredGrant& grant : grants) {
        const TGrantee to = GranteeIn(grant, list);
        if (to.Name != grantee.Name || to.Kind != grantee.Kind)
            continue;
        const TAccRec* rec = list.Find(grant.Object, grant.ObjType);
        if (rec == nullptr) {
            left.push_back("line " + std::to_string(grant.Line) + ": the database has no " + ObjectOf(grant));
            continue;
        }
        const std::string grantor = grant.Grantor.empty() ? user : grant.Grantor;
        // insert tells whether the grantor is new, so the line appears once per grantor however
        // many grants name it.
        if (grantor != user && grantors.insert(grantor).second)
            left.push_back("grants of " + ShownName(grantor) +
                           " in the file: made in your name here (--apply keeps the grantor)");
        // Another grantor's grant the grantee holds just so stays as it is: its grant option is not
        // the user's, and must not pass to the letters the grid grants in the user's name.
        const bool heldAsIs =
            grantor != user && std::any_of(rec->Grants.begin(), rec->Grants.end(), [&](const TGrantRow& row) {
                return row.Grantor == grantor && row.Letter == grant.Letter && row.Field == grant.Field &&
                       row.GrantOption == grant.Option;
            });
        TAccRec* like = model.Find(grant.Object, grant.ObjType);
        if (like == nullptr)
            like = &model.Append(grant.Object, grant.ObjType);
        // With JOHN's select held with the grant option exactly as the file has it, the model gets
        // the user's select without the option; were JOHN's row missing, it would get it with the
        // option.
        like->Grants.push_back(TGrantRow{user, grant.Field, grant.Letter, grant.Option && !heldAsIs});
    }
    TLikeness result = MakeLike(list, model, user);
    result.Left.insert(result.Left.begin(), left.begin(), left.end());
    return result;
}
