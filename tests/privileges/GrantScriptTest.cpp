#include "privileges/GrantScript.h"

#include "privileges/CatalogReader.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const char* const Objects = R"SQL(
CREATE TABLE ITEMS (ID INTEGER, NOTE VARCHAR(10), N2 INTEGER);
CREATE TABLE "items" (ID INTEGER);
CREATE TABLE "Заказы" (ID INTEGER);
CREATE SEQUENCE SEQ_ID;
CREATE EXCEPTION E_FAIL 'failed';
SET TERM ^ ;
CREATE PROCEDURE P_RUN AS BEGIN END^
SET TERM ; ^
COMMIT;
)SQL";

// JOHN holds, from SYSDBA and from ALICE: the traps of a real catalog.
const char* const Grants = R"SQL(
GRANT SELECT ON ITEMS TO ALICE WITH GRANT OPTION;
GRANT UPDATE (NOTE, N2) ON ITEMS TO ALICE WITH GRANT OPTION;
GRANT SELECT ON ITEMS TO JOHN;
GRANT INSERT ON ITEMS TO JOHN WITH GRANT OPTION;
GRANT UPDATE (NOTE) ON ITEMS TO JOHN;
GRANT SELECT ON "items" TO JOHN;
GRANT DELETE ON "Заказы" TO JOHN WITH GRANT OPTION;
GRANT USAGE ON SEQUENCE SEQ_ID TO JOHN;
GRANT USAGE ON EXCEPTION E_FAIL TO JOHN WITH GRANT OPTION;
GRANT EXECUTE ON PROCEDURE P_RUN TO JOHN;
)SQL";

class GrantScriptTest : public TDatabaseTest
{
protected:
    std::set<std::string> RowsOf(const std::string& alias, const std::string& user)
    {
        return PrivilegeRows(alias, user,
                             "rdb$relation_name rdb$object_type rdb$privilege rdb$grantor rdb$grant_option "
                             "rdb$field_name");
    }
};

// Run on a copy of the catalog without grants, the script recreates the grantee's rows exactly.
TEST_F(GrantScriptTest, RecreatesTheGranteesRowsOnAnotherDatabase)
{
    TTestDatabase& source = MakeDatabase("A", Objects + std::string(Grants));
    source.RunScript(source.ConnectAs("ALICE") +
                     "GRANT SELECT ON ITEMS TO JOHN;\nGRANT UPDATE (N2) ON ITEMS TO JOHN;\n");
    TTestDatabase& copy = MakeDatabase("B", Objects);

    TAccList list;
    TCatalogReader("A").LoadPrivileges({"JOHN", GranteeUser}, "SYSDBA", list);
    const std::vector<std::string> script = GrantScript(list, {"JOHN", GranteeUser}, "SYSDBA");
    EXPECT_EQ(script.front(), "GRANT SELECT ON \"ITEMS\" TO USER \"JOHN\" GRANTED BY \"ALICE\";");
    EXPECT_NE(
        std::find(script.begin(), script.end(), "GRANT UPDATE (\"NOTE\") ON \"ITEMS\" TO USER \"JOHN\";"),
        script.end());
    EXPECT_NE(std::find(script.begin(), script.end(),
                        "GRANT USAGE ON EXCEPTION \"E_FAIL\" TO USER \"JOHN\" WITH GRANT OPTION;"),
              script.end());

    std::string sql;
    for (const std::string& statement : script)
        sql += statement + "\n";
    copy.RunScript(sql);
    EXPECT_EQ(RowsOf("B", "JOHN"), RowsOf("A", "JOHN"));
    EXPECT_EQ(RowsOf("B", "JOHN").size(), 10u);
}

} // namespace
