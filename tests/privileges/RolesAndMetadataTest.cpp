// Role membership and metadata privileges on a real catalog: read with their grantors and options,
// written in the shapes Firebird 3 takes, and what a revoke takes with it named before it happens.
#include "privileges/CatalogReader.h"
#include "privileges/ChangeWriter.h"
#include "privileges/RecordText.h"

#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Rows = std::set<std::string>;

// US_BORIS holds R_SALES with admin option and R_AUDIT without, may create tables and pass that
// on, may alter any procedure and drop any view; he handed R_SALES and CREATE TABLE on to US_CHLOE.
const char* const RolesScript = R"SQL(
CREATE TABLE T1 (ID INTEGER);
CREATE ROLE R_SALES;
CREATE ROLE R_AUDIT;
COMMIT;
GRANT R_SALES TO US_BORIS WITH ADMIN OPTION;
GRANT R_AUDIT TO US_BORIS;
GRANT CREATE TABLE TO USER US_BORIS WITH GRANT OPTION;
GRANT ALTER ANY PROCEDURE TO USER US_BORIS;
GRANT DROP ANY VIEW TO USER US_BORIS;
GRANT SELECT ON T1 TO US_BORIS;
)SQL";

class RolesAndMetadataTest : public TDatabaseTest
{
protected:
    void SetUp() override
    {
        TTestDatabase& db = MakeDatabase("R", RolesScript);
        db.RunScript(db.ConnectAs("US_BORIS") +
                     "GRANT R_SALES TO US_CHLOE;\nGRANT CREATE TABLE TO USER US_CHLOE;\n");
    }

    void Load(const std::string& user)
    {
        TCatalogReader("R").LoadPrivileges({user, GranteeUser}, "SYSDBA", List);
    }

    int IndexOf(const std::string& name)
    {
        for (int i = 0; i < List.Count(); ++i) {
            if (List.Items(i).ObjName == name)
                return i;
        }
        ADD_FAILURE() << "no record " << name;
        return 0;
    }

    void Set(const std::string& name, char letter, bool value)
    {
        SetAcc(List, IndexOf(name), letter, value, "SYSDBA");
    }

    // "OBJECT/TYPE LETTER GRANTOR OPTION" for every row of the user's.
    static Rows RowsOf(const std::string& user)
    {
        return PrivilegeRows("R", user,
                             "rdb$relation_name/rdb$object_type rdb$privilege rdb$grantor rdb$grant_option");
    }

    TAccList List;
    TChangeWriter Writer{"R"};
};

TEST_F(RolesAndMetadataTest, MembershipsAndMetadataPrivilegesAreReadWithGrantorAndOption)
{
    Load("US_BORIS");
    const TAccRec& sales = List.Items(IndexOf("R_SALES"));
    EXPECT_EQ(sales.ObjType, ObjTypeRole);
    EXPECT_TRUE(*sales.Flag(MemberLetter));
    EXPECT_EQ(*sales.Grantor(MemberLetter), "SYSDBA");
    EXPECT_TRUE(sales.GrantOpt) << "the admin option";
    const TAccRec& audit = List.Items(IndexOf("R_AUDIT"));
    EXPECT_TRUE(*audit.Flag(MemberLetter));
    EXPECT_FALSE(audit.GrantOpt);
    EXPECT_FALSE(*List.Items(IndexOf("RDB$ADMIN")).Flag(MemberLetter));

    const TAccRec& tables = List.Items(IndexOf("SQL$TABLES"));
    EXPECT_TRUE(*tables.Flag(CreateLetter));
    EXPECT_FALSE(*tables.Flag(AlterLetter));
    EXPECT_TRUE(tables.GrantOpt);
    EXPECT_TRUE(*List.Items(IndexOf("SQL$PROCEDURES")).Flag(AlterLetter));
    EXPECT_TRUE(*List.Items(IndexOf("SQL$VIEWS")).Flag(DropLetter));
    EXPECT_FALSE(List.Items(IndexOf("SQL$VIEWS")).GrantOpt);

    Load("US_CHLOE");
    EXPECT_EQ(*List.Items(IndexOf("R_SALES")).Grantor(MemberLetter), "US_BORIS");
    EXPECT_EQ(*List.Items(IndexOf("SQL$TABLES")).Grantor(CreateLetter), "US_BORIS");
}

// Grants and revokes of memberships and metadata privileges go out in their own statements (SYSDBA
// writing in its own name) and give the rows planned; a fresh load shows what the settled list shows.
TEST_F(RolesAndMetadataTest, EditsAreWrittenAndReadBack)
{
    const TGrantee dan{"US_DAN", GranteeUser};
    Load("US_DAN");
    Set("R_AUDIT", MemberLetter, true);
    Set("R_AUDIT", GrantOptionLetter, true);
    Set("R_SALES", MemberLetter, true);
    Set("SQL$GENERATORS", CreateLetter, true);
    Set("SQL$DATABASE", AlterLetter, true);
    Set("SQL$FUNCTIONS", DropLetter, true);
    Set("SQL$FUNCTIONS", GrantOptionLetter, true);
    const std::vector<std::string> statements = Writer.Statements(List, dan, "SYSDBA");
    for (const char* expected : {
             "GRANT \"R_AUDIT\" TO USER \"US_DAN\" WITH ADMIN OPTION GRANTED BY \"SYSDBA\"",
             "GRANT \"R_SALES\" TO USER \"US_DAN\" GRANTED BY \"SYSDBA\"",
             "GRANT CREATE SEQUENCE TO USER \"US_DAN\" GRANTED BY \"SYSDBA\"",
             "GRANT ALTER DATABASE TO USER \"US_DAN\" GRANTED BY \"SYSDBA\"",
             "GRANT DROP ANY FUNCTION TO USER \"US_DAN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\"",
         })
        EXPECT_NE(std::find(statements.begin(), statements.end(), expected), statements.end()) << expected;

    SettleAcc(List, Writer.Apply(List, dan, "SYSDBA").Written, "SYSDBA");
    EXPECT_EQ(RowsOf("US_DAN"),
              (Rows{"R_AUDIT/13 M SYSDBA 2", "R_SALES/13 M SYSDBA 0", "SQL$GENERATORS/26 C SYSDBA 0",
                    "SQL$DATABASE/20 L SYSDBA 0", "SQL$FUNCTIONS/24 O SYSDBA 1"}));
    TAccList fresh;
    TCatalogReader("R").LoadPrivileges(dan, "SYSDBA", fresh);
    EXPECT_EQ(RecordTexts(List), RecordTexts(fresh));

    // The admin option alone, then everything.
    Set("R_AUDIT", GrantOptionLetter, false);
    Set("SQL$FUNCTIONS", GrantOptionLetter, false);
    EXPECT_EQ(Writer.Statements(List, dan, "SYSDBA"),
              (std::vector<std::string>{
                  "REVOKE ADMIN OPTION FOR \"R_AUDIT\" FROM USER \"US_DAN\" GRANTED BY \"SYSDBA\"",
                  "REVOKE GRANT OPTION FOR DROP ANY FUNCTION FROM USER \"US_DAN\" GRANTED BY \"SYSDBA\""}));
    SettleAcc(List, Writer.Apply(List, dan, "SYSDBA").Written, "SYSDBA");
    EXPECT_EQ(RowsOf("US_DAN"),
              (Rows{"R_AUDIT/13 M SYSDBA 0", "R_SALES/13 M SYSDBA 0", "SQL$GENERATORS/26 C SYSDBA 0",
                    "SQL$DATABASE/20 L SYSDBA 0", "SQL$FUNCTIONS/24 O SYSDBA 0"}));
    for (const char* role : {"R_AUDIT", "R_SALES"})
        Set(role, MemberLetter, false);
    Set("SQL$GENERATORS", CreateLetter, false);
    Set("SQL$DATABASE", AlterLetter, false);
    Set("SQL$FUNCTIONS", DropLetter, false);
    Writer.Apply(List, dan, "SYSDBA");
    EXPECT_TRUE(RowsOf("US_DAN").empty());
}

// Taking US_BORIS's admin option on R_SALES, and his option on CREATE TABLE, takes with them what
// he passed on to US_CHLOE: named by the preview, and exactly that gone after the apply.
TEST_F(RolesAndMetadataTest, RevokedOptionsNameWhatTheyTakeWithThem)
{
    const TGrantee boris{"US_BORIS", GranteeUser};
    Load("US_BORIS");
    Set("R_SALES", GrantOptionLetter, false);
    Set("SQL$TABLES", GrantOptionLetter, false);
    const TPreview preview = Writer.Preview(List, boris, "SYSDBA");
    std::vector<std::string> described;
    for (const TCascadeRow& row : preview.Cascades)
        described.push_back(DescribeCascade(row));
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described,
              (std::vector<std::string>{"create table to the user US_CHLOE, granted by US_BORIS",
                                        "the role R_SALES to the user US_CHLOE, granted by US_BORIS"}));
    EXPECT_EQ(RowsOf("US_CHLOE").size(), 2u) << "a preview writes nothing";

    Writer.Apply(List, boris, "SYSDBA", &preview.Cascades);
    EXPECT_TRUE(RowsOf("US_CHLOE").empty());
    EXPECT_EQ(RowsOf("US_BORIS").count("R_SALES/13 M SYSDBA 0"), 1u);
    EXPECT_EQ(RowsOf("US_BORIS").count("SQL$TABLES/21 C SYSDBA 0"), 1u);
}

} // namespace
