#include "privileges/GrantScript.h"

#include "engine/text/SqlQuote.h"

#include <map>
#include <tuple>

std::vector<std::string> GrantScript(const TAccList& list, const TGrantee& grantee,
                                     const std::string& runningUser)
{
    std::vector<std::string> script;
    for (int i = 0; i < list.Count(); ++i) {
        const TAccRec& rec = list.Items(i);
        const std::string on = ObjectClause(rec.ObjType, rec.ObjName);
        for (int d = 0; d < PrivilegeDefCount; ++d) {
            const TPrivilegeDef& def = PrivilegeDefs[d];
            if (!AppliesTo(def, rec.ObjType))
                continue;
            // Columns by grantor and grant option; an empty list stands for the whole object.
            std::map<std::tuple<std::string, bool, bool>, std::vector<std::string>> grants;
            for (const TGrantRow& row : rec.Grants) {
                if (row.Letter != def.Letter)
                    continue;
                std::vector<std::string>& columns =
                    grants[{row.Grantor, row.GrantOption, !row.Field.empty()}];
                if (!row.Field.empty())
                    columns.push_back(row.Field);
            }
            for (const auto& [key, columns] : grants) {
                const auto& [grantor, option, onColumns] = key;
                script.push_back(GrantStatement(def, columns, on, grantee.SqlClause(), option,
                                                grantor == runningUser ? std::string() : grantor) +
                                 ";");
            }
        }
    }
    return script;
}
