// Grant scripts, of one grantee and of the whole database, replayed on real Firebird 3 catalogs:
// what they write must give back exactly the rows they were read from.
#include "privileges/GrantScript.h"

#include "engine/data/Query.h"
#include "engine/session/Session.h"
#include "engine/text/SqlQuote.h"
#include "privileges/CatalogReader.h"
#include "privileges/PrintGrants.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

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

// The catalog with every kind of grantee and of privilege, several grantors passing grants on
// with the grant or the admin option, owners other than SYSDBA, and names in mixed case. Its
// objects alone, then its grants.
const char* const CatalogObjects = R"SQL(
CREATE TABLE ITEMS (ID INTEGER, NOTE VARCHAR(10), N2 INTEGER);
CREATE TABLE "Mixed Items" (ID INTEGER, "Note" INTEGER);
CREATE VIEW V_ITEMS AS SELECT ID, NOTE FROM ITEMS;
CREATE SEQUENCE SEQ_ID;
CREATE EXCEPTION E_FAIL 'failed';
CREATE ROLE R_SALES;
CREATE ROLE R_AUDIT;
CREATE ROLE "Report Reader";
SET TERM ^ ;
CREATE PROCEDURE P_RUN AS BEGIN END^
CREATE FUNCTION F_ONE RETURNS INTEGER AS BEGIN RETURN 1; END^
CREATE PACKAGE PK AS BEGIN PROCEDURE RUN; END^
CREATE PACKAGE BODY PK AS BEGIN PROCEDURE RUN AS BEGIN END END^
CREATE TRIGGER TR_ITEMS FOR ITEMS BEFORE INSERT AS BEGIN END^
SET TERM ; ^
GRANT CREATE TABLE TO USER US_ALICE;
GRANT CREATE SEQUENCE TO USER US_ALICE;
COMMIT;
)SQL";

// US_ALICE owns objects of her own; the right to create them goes again, as in the copy.
const char* const AliceObjects = R"SQL(
CREATE TABLE ALICE_T (ID INTEGER, C INTEGER);
CREATE SEQUENCE ALICE_SEQ;
COMMIT;
)SQL";

const char* const SysdbaGrants = R"SQL(
GRANT SELECT, UPDATE ON ITEMS TO US_ALICE WITH GRANT OPTION;
GRANT UPDATE (NOTE, N2) ON ITEMS TO US_ALICE WITH GRANT OPTION;
GRANT R_SALES TO US_ALICE WITH ADMIN OPTION;
GRANT R_AUDIT TO US_ALICE;
GRANT RDB$ADMIN TO US_BOB;
GRANT CREATE VIEW TO USER US_ALICE WITH GRANT OPTION;
GRANT ALTER ANY PROCEDURE TO USER US_ALICE;
GRANT ALTER DATABASE TO USER US_BOB;
GRANT EXECUTE ON PACKAGE PK TO USER US_BOB WITH GRANT OPTION;
GRANT DROP ANY TABLE TO ROLE R_SALES WITH GRANT OPTION;
GRANT SELECT ON ITEMS TO ROLE R_SALES;
GRANT EXECUTE ON PROCEDURE P_RUN TO ROLE "Report Reader";
GRANT SELECT ON "Mixed Items" TO ROLE "Report Reader";
GRANT UPDATE ("Note") ON "Mixed Items" TO ROLE "Report Reader" WITH GRANT OPTION;
GRANT SELECT ON V_ITEMS TO PUBLIC;
GRANT R_AUDIT TO PUBLIC;
GRANT CREATE FUNCTION TO PUBLIC;
GRANT USAGE ON SEQUENCE SEQ_ID TO PROCEDURE P_RUN;
GRANT USAGE ON EXCEPTION E_FAIL TO FUNCTION F_ONE;
GRANT INSERT ON ITEMS TO TRIGGER TR_ITEMS;
GRANT SELECT ON ITEMS TO VIEW V_ITEMS;
GRANT EXECUTE ON FUNCTION F_ONE TO PACKAGE PK;
GRANT REFERENCES (NOTE) ON ITEMS TO USER "Jo Mixed";
COMMIT;
)SQL";

const char* const AliceGrants = R"SQL(
GRANT SELECT ON ITEMS TO US_JOHN;
GRANT UPDATE (NOTE) ON ITEMS TO US_JOHN WITH GRANT OPTION;
GRANT R_SALES TO US_JOHN WITH ADMIN OPTION;
GRANT CREATE VIEW TO USER US_JOHN;
GRANT SELECT, DELETE ON ALICE_T TO USER "Jo Mixed" WITH GRANT OPTION;
GRANT SELECT ON ALICE_T TO USER SYSDBA;
GRANT USAGE ON SEQUENCE ALICE_SEQ TO USER US_BOB;
COMMIT;
)SQL";

const char* const JohnGrants = R"SQL(
GRANT UPDATE (NOTE) ON ITEMS TO USER "Jo Mixed";
GRANT R_SALES TO USER US_BOB;
COMMIT;
)SQL";

using Rows = std::multiset<std::string>;

// Every column of RDB$USER_PRIVILEGES.
const char* const WholeRow = "rdb$user/rdb$user_type rdb$relation_name/rdb$object_type rdb$privilege "
                             "rdb$grantor rdb$grant_option rdb$field_name";

class GrantScriptTest : public TDatabaseTest
{
protected:
    std::set<std::string> RowsOf(const std::string& alias, const std::string& user)
    {
        return PrivilegeRows(alias, user,
                             "rdb$relation_name rdb$object_type rdb$privilege rdb$grantor rdb$grant_option "
                             "rdb$field_name");
    }

    // The catalog's objects, each made by its owner; with its grants when asked.
    TTestDatabase& MakeCatalog(const std::string& alias, bool withGrants)
    {
        TTestDatabase& db = MakeDatabase(alias, CatalogObjects);
        std::string sql =
            db.ConnectAs("US_ALICE") + AliceObjects + db.ConnectAs("SYSDBA") +
            "REVOKE CREATE TABLE FROM USER US_ALICE;\nREVOKE CREATE SEQUENCE FROM USER US_ALICE;\n";
        if (withGrants)
            sql +=
                SysdbaGrants + db.ConnectAs("US_ALICE") + AliceGrants + db.ConnectAs("US_JOHN") + JohnGrants;
        db.RunScript(sql);
        return db;
    }

    // The rows the condition selects, each as WholeRow shows it.
    static Rows Select(const std::string& alias, const std::string& condition)
    {
        return PrivilegeRowsWhere(alias, condition, WholeRow);
    }

    static std::string OfGrantee(const TGrantee& grantee)
    {
        return "rdb$user = " + QuoteSqlLiteral(grantee.Name) +
               " and rdb$user_type = " + std::to_string(grantee.Kind);
    }

    // The rows that grants made, as against those the engine keeps for itself: its own grants
    // (no grantor), USAGE of domains, character sets and collations (no statement grants them in
    // Firebird 3; the engine gives them to an object's owner) and grants on system tables.
    static std::string GrantedRows()
    {
        return "rdb$grantor is not null and rdb$object_type not in (9, 11, 17)"
               " and (rdb$object_type = 13 or (rdb$relation_name not starting 'RDB$'"
               " and rdb$relation_name not starting 'MON$' and rdb$relation_name not starting 'SEC$'))";
    }
};

// A role held as the default role (from Firebird 4: the membership's row marked D, read as M and
// F) is granted as one in one statement with the membership's admin option; a role granted to a
// role (also from Firebird 4) is addressed to the role.
TEST(GrantScript, DefaultRolesInOneStatement)
{
    TAccList list;
    TAccRec& rec = list.Append("R_SALES", ObjTypeRole);
    const TSharedName none;
    MergeGrant(rec, *FindLetter(MemberLetter), TGrantRow{TSharedName("US_Y"), {}, MemberLetter, true}, none);
    MergeGrant(rec, *FindLetter(DefaultRoleLetter),
               TGrantRow{TSharedName("US_Y"), {}, DefaultRoleLetter, false}, none);
    MergeGrant(rec, *FindLetter(MemberLetter), TGrantRow{TSharedName("US_Z"), {}, MemberLetter, false}, none);
    EXPECT_EQ(GrantScript(list, {"US_X", GranteeUser}),
              (std::vector<std::string>{
                  "GRANT DEFAULT \"R_SALES\" TO USER \"US_X\" WITH ADMIN OPTION GRANTED BY \"US_Y\";",
                  "GRANT \"R_SALES\" TO USER \"US_X\" GRANTED BY \"US_Z\";"}));
    EXPECT_EQ(GrantScript(list, {"R_BOSS", GranteeRole}).back(),
              "GRANT \"R_SALES\" TO ROLE \"R_BOSS\" GRANTED BY \"US_Z\";");
}

// The texts around the statements, with a head of the test's own. A line break in a name stays on
// its comment line: the script must not run what a name holds.
TEST(GrantScript, HeadAndCommitAroundTheStatements)
{
    const TScriptHead head{"A", "host:/db\nDROP TABLE T;", "3.0.11", "SYSDBA", "2024-05-01T12:34:56Z"};
    const std::string headText = "-- Database: alias A (host:/db\\nDROP TABLE T;)\n"
                                 "-- Server version: 3.0.11\n";
    const std::string written = "-- Written by SYSDBA at 2024-05-01T12:34:56Z\n"
                                "-- Run it as an administrator: GRANTED BY names each grantor.\n";
    const TGranteeScript john{{"JOHN", GranteeUser},
                              {"GRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"A\";"}};
    const TGranteeScript odd{{"P\nX", GranteeProcedure}, {}};
    EXPECT_EQ(GranteeScriptText(head, john),
              headText + "-- Grantee: USER \"JOHN\"\n" + written +
                  "\nGRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"A\";\n\nCOMMIT;\n");
    EXPECT_EQ(GranteeScriptText(head, odd),
              headText + "-- Grantee: PROCEDURE \"P\\nX\"\n" + written +
                  "\n-- PROCEDURE \"P\\nX\" holds no privileges in this database.\n\nCOMMIT;\n");
    const std::string all =
        headText +
        "-- Grantees: every grantee of the database\n"
        "-- Not written: what an owner holds on its objects from itself (it comes with the "
        "objects),\n-- and grants on system objects\n" +
        written;
    EXPECT_EQ(DatabaseScriptText(head, {john, odd}),
              all + "\n-- Grantee: USER \"JOHN\"\nGRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"A\";\n"
                    "\n-- Grantee: PROCEDURE \"P\\nX\"\n\nCOMMIT;\n");
    EXPECT_EQ(DatabaseScriptText(head, {}),
              all + "\n-- No grantee holds privileges in this database.\n\nCOMMIT;\n");
}

// Run on a copy of the catalog without grants, the script recreates the grantee's rows exactly,
// every grantor named, SYSDBA too.
TEST_F(GrantScriptTest, RecreatesTheGranteesRowsOnAnotherDatabase)
{
    TTestDatabase& source = MakeDatabase("A", Objects + std::string(Grants));
    source.RunScript(source.ConnectAs("ALICE") +
                     "GRANT SELECT ON ITEMS TO JOHN;\nGRANT UPDATE (N2) ON ITEMS TO JOHN;\n");
    TTestDatabase& copy = MakeDatabase("B", Objects);

    TAccList list;
    TCatalogReader("A").LoadPrivileges({"JOHN", GranteeUser}, "SYSDBA", list);
    const std::vector<std::string> script = GrantScript(list, {"JOHN", GranteeUser});
    EXPECT_EQ(script.front(), "GRANT SELECT ON \"ITEMS\" TO USER \"JOHN\" GRANTED BY \"ALICE\";");
    EXPECT_NE(std::find(script.begin(), script.end(),
                        "GRANT UPDATE (\"NOTE\") ON \"ITEMS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";"),
              script.end());
    EXPECT_NE(
        std::find(
            script.begin(), script.end(),
            "GRANT USAGE ON EXCEPTION \"E_FAIL\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";"),
        script.end());

    std::string sql;
    for (const std::string& statement : script)
        sql += statement + "\n";
    copy.RunScript(sql);
    EXPECT_EQ(RowsOf("B", "JOHN"), RowsOf("A", "JOHN"));
    EXPECT_EQ(RowsOf("B", "JOHN").size(), 10u);
}

// Every grantee of the catalog in turn: its rows are revoked in a copy, each in its grantor's
// name (Firebird 3 refuses to delete from its system tables), then its script is run there with
// isql as SYSDBA; its rows are then what they are in the catalog. One copy serves them all: a
// revoke also takes what its grantee passed on, but each grantee's rows are checked right after
// its own script put them back, and GRANTED BY does not ask whether the grantor still may grant.
TEST_F(GrantScriptTest, EveryGranteesScriptRecreatesItsRows)
{
    MakeCatalog("A", true);
    TTestDatabase& copy = MakeCatalog("B", true);

    std::map<std::string, TGrantee> grantees;
    {
        TQuery query;
        query.SetDatabaseName("A");
        query.SQL() = {"select distinct rdb$user, rdb$user_type from rdb$user_privileges where " +
                       GrantedRows()};
        query.Open();
        for (; !query.Eof(); query.Next()) {
            const TGrantee grantee{query.Fields(0).AsString(), query.Fields(1).AsInteger()};
            grantees[grantee.DisplayName()] = grantee;
        }
    }
    std::set<std::string> names;
    for (const auto& [name, grantee] : grantees)
        names.insert(name);
    EXPECT_EQ(names, (std::set<std::string>{"F_ONE (function)", "Jo Mixed", "PK (package)", "PUBLIC",
                                            "P_RUN (procedure)", "R_SALES (role)", "Report Reader (role)",
                                            "SYSDBA", "TR_ITEMS (trigger)", "US_ALICE", "US_BOB", "US_JOHN",
                                            "V_ITEMS (view)"}));

    struct Expected
    {
        std::string Script;
        Rows All;
        std::string Revokes;
    };
    std::map<std::string, Expected> expected;
    for (const auto& [name, grantee] : grantees) {
        std::ostringstream out, err;
        ASSERT_EQ(PrintGrants("A", grantee, out, err), 0) << name << ": " << err.str();
        Expected& e = expected[name];
        e.Script = out.str();
        e.All = Select("A", OfGrantee(grantee));
        TQuery rows;
        rows.SetDatabaseName("A");
        rows.SQL() = {"select rdb$relation_name, rdb$object_type, rdb$privilege, rdb$grantor, rdb$field_name",
                      "from rdb$user_privileges where " + OfGrantee(grantee) + " and " + GrantedRows()};
        rows.Open();
        for (; !rows.Eof(); rows.Next()) {
            const std::int32_t type = rows.Fields(1).AsInteger();
            const std::string letter = rows.Fields(2).AsString();
            const TPrivilegeDef* def = FindCatalogPrivilege(letter[0], type);
            ASSERT_NE(def, nullptr) << name << " holds " << letter << " on a kind " << type
                                    << " that no script can carry";
            const std::string field = rows.Fields(4).AsString();
            e.Revokes +=
                RevokeStatement(*def, field.empty() ? std::vector<std::string>() : std::vector{field},
                                ObjectClause(type, rows.Fields(0).AsString()), grantee.SqlClause(), false,
                                rows.Fields(3).AsString()) +
                ";\n";
        }
    }
    Session().Close(); // isql opens the copy: nothing of this process may hold it

    for (const auto& [name, grantee] : grantees) {
        const Expected& e = expected.at(name);
        copy.RunScript(e.Revokes);
        Login.Accept();
        EXPECT_TRUE(Select("B", OfGrantee(grantee) + " and " + GrantedRows()).empty()) << name;
        Session().Close();

        copy.RunScript(e.Script);
        Login.Accept();
        EXPECT_EQ(Select("B", OfGrantee(grantee)), e.All) << name << ":\n" << e.Script;
        Session().Close();
    }
}

// The whole database's script, run on the catalog's objects made anew (they bring their owners'
// privileges with them), gives the same RDB$USER_PRIVILEGES, row for row.
TEST_F(GrantScriptTest, TheWholeDatabasesScriptRecreatesEveryGrant)
{
    MakeCatalog("A", true);
    TTestDatabase& copy = MakeCatalog("B", false);
    std::ostringstream out, err;
    ASSERT_EQ(PrintAllGrants("A", out, err), 0) << err.str();
    const std::string script = out.str();
    const Rows before = Select("A", "");
    Session().Close();

    copy.RunScript(script);
    Login.Accept();
    EXPECT_EQ(Select("B", ""), before) << script;

    // What Firebird makes with an object is not written: the owner's own privileges.
    EXPECT_EQ(script.find("ON \"ALICE_T\" TO USER \"US_ALICE\""), std::string::npos) << script;
    EXPECT_EQ(script.find("ON \"ITEMS\" TO USER \"SYSDBA\""), std::string::npos) << script;
    EXPECT_NE(script.find("GRANT SELECT ON \"ALICE_T\" TO USER \"SYSDBA\" GRANTED BY \"US_ALICE\";"),
              std::string::npos)
        << script;
    // One head, a line per grantee, one COMMIT at the end.
    EXPECT_EQ(script.rfind("-- Database: ", 0), 0u) << script;
    EXPECT_EQ(script.find("-- Database: ", 1), std::string::npos) << script;
    EXPECT_NE(script.find("\n-- Grantee: PROCEDURE \"P_RUN\"\n"), std::string::npos) << script;
    EXPECT_NE(script.find("\n-- Grantee: USER \"Jo Mixed\"\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("COMMIT;"), script.size() - std::string("COMMIT;\n").size()) << script;
}

// The head says where the grants come from and when; SYSDBA's grants name SYSDBA even when SYSDBA
// writes them; a grantee that exists but holds nothing gets a script that says so.
TEST_F(GrantScriptTest, HeadGrantorsAndGranteesThatHoldNothing)
{
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\nCREATE ROLE R;\n"
                      "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET TERM ; ^\nCOMMIT;\n"
                      "GRANT SELECT ON T TO JOHN;\nGRANT R TO JOHN WITH ADMIN OPTION;\n"
                      "GRANT CREATE TABLE TO USER JOHN WITH GRANT OPTION;\n");
    std::ostringstream out, err;
    ASSERT_EQ(PrintGrants("A", {"JOHN", GranteeUser}, out, err), 0) << err.str();
    const std::regex head(
        "-- Database: alias A \\(.*/A\\.fdb\\)\n"
        "-- Server version: 3\\.0\\.[0-9]+\n"
        "-- Grantee: USER \"JOHN\"\n"
        "-- Written by SYSDBA at 20[0-9]{2}-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-6][0-9]Z\n"
        "-- Run it as an administrator: GRANTED BY names each grantor\\.\n\n");
    const std::string script = out.str();
    std::smatch match;
    ASSERT_TRUE(std::regex_search(script, match, head)) << script;
    EXPECT_EQ(match.position(), 0);
    EXPECT_EQ(script.substr(static_cast<std::size_t>(match.length())),
              "GRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"
              "GRANT \"R\" TO USER \"JOHN\" WITH ADMIN OPTION GRANTED BY \"SYSDBA\";\n"
              "GRANT CREATE TABLE TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";\n"
              "\nCOMMIT;\n");

    // SYSDBA's own grants, written by SYSDBA: named too, as the owner's privileges on its table.
    std::ostringstream own, ownError;
    ASSERT_EQ(PrintGrants("A", {"SYSDBA", GranteeUser}, own, ownError), 0) << ownError.str();
    EXPECT_NE(own.str().find(
                  "\nGRANT SELECT ON \"T\" TO USER \"SYSDBA\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";\n"),
              std::string::npos)
        << own.str();

    struct Case
    {
        TGrantee grantee;
        std::string says;
    };
    const Case cases[] = {
        {{"P", GranteeProcedure}, "-- PROCEDURE \"P\" holds no privileges in this database.\n\nCOMMIT;\n"},
        {{"R", GranteeRole}, "-- ROLE \"R\" holds no privileges in this database.\n\nCOMMIT;\n"},
        {{"PUBLIC", GranteeUser}, "-- PUBLIC holds no privileges in this database.\n\nCOMMIT;\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream text, error;
        EXPECT_EQ(PrintGrants("A", c.grantee, text, error), 0) << c.grantee.DisplayName() << error.str();
        const std::string written = text.str();
        EXPECT_EQ(written.rfind("-- Database: alias A", 0), 0u) << written;
        EXPECT_EQ(written.substr(written.find("\n\n") + 2), c.says) << written;
    }

    // A user nobody granted anything, whom an embedded connection cannot look up on the server:
    // most likely a typo, and no script.
    std::ostringstream text, error;
    EXPECT_EQ(PrintGrants("A", {"NOBODY", GranteeUser}, text, error), 1);
    EXPECT_EQ(text.str(), "");
    EXPECT_EQ(error.str(),
              "grantgrid: The user NOBODY holds no privileges in this database, and the server's "
              "users cannot be read here to tell whether it exists.\n");
}

} // namespace
