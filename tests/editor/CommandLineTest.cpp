#include "editor/CommandLine.h"
#include "privileges/PrintGrants.h"
#include "privileges/TypedName.h"

#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, OptionsAndTheirErrors)
{
    struct Case
    {
        Args args;
        TCommandLine::TAction action;
        std::string alias, user, file, error;
    };
    const Case cases[] = {
        {{}, TCommandLine::caWindow, "", "", "", ""},
        {{"--alias", "DEMO"}, TCommandLine::caWindow, "DEMO", "", "", ""},
        {{"--alias=DEMO", "--user", "john"}, TCommandLine::caWindow, "DEMO", "john", "", ""},
        {{"--aliases", "/etc/a.conf"}, TCommandLine::caWindow, "", "", "/etc/a.conf", ""},
        {{"--help", "--bogus-after-help"},
         TCommandLine::caError,
         "",
         "",
         "",
         "unknown option --bogus-after-help"},
        {{"--version"}, TCommandLine::caVersion, "", "", "", ""},
        {{"-h"}, TCommandLine::caHelp, "", "", "", ""},
        {{"--print-grants", "--alias", "A", "--user", "P (procedure)"},
         TCommandLine::caPrintGrants,
         "A",
         "P (procedure)",
         "",
         ""},
        {{"--print-grants", "--alias", "A"},
         TCommandLine::caError,
         "",
         "",
         "",
         "--print-grants needs --alias and --user"},
        {{"--user", "JOHN"}, TCommandLine::caError, "", "", "", "--user needs --alias"},
        {{"--alias"}, TCommandLine::caError, "", "", "", "option --alias needs a value"},
        {{"--alias="}, TCommandLine::caError, "", "", "", "option --alias needs a value"},
        {{"--version=2"}, TCommandLine::caError, "", "", "", "option --version takes no value"},
        {{"stray"}, TCommandLine::caError, "", "", "", "unexpected argument stray"},
    };
    for (const Case& c : cases) {
        const TCommandLine line = ParseCommandLine(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(line.Action, c.action) << shown;
        EXPECT_EQ(line.Alias, c.alias) << shown;
        EXPECT_EQ(line.User, c.user) << shown;
        EXPECT_EQ(line.AliasFile, c.file) << shown;
        EXPECT_EQ(line.Error, c.error) << shown;
    }
    EXPECT_NE(Usage().find("--print-grants"), std::string::npos);
}

TEST(TypedName, AsTheServerTakesItAndKindsAsTheListShowsThem)
{
    EXPECT_EQ(TypedName("  john smith "), "JOHNSMITH");
    EXPECT_EQ(TypedName("ユーザー 2"), "ユーザー2");
    EXPECT_EQ(TypedName("\"Mixed Case\""), "Mixed Case");
    EXPECT_EQ(TypedName(" \"say \"\"hi\"\"\" "), "say \"hi\"");
    std::int32_t kind = 0;
    bool given = true;
    EXPECT_EQ(SplitGranteeKind("GET_X (procedure)", kind, given), "GET_X");
    EXPECT_TRUE(given);
    EXPECT_EQ(kind, GranteeProcedure);
    EXPECT_EQ(SplitGranteeKind("HR (role)", kind, given), "HR");
    EXPECT_EQ(kind, GranteeRole);
    EXPECT_EQ(SplitGranteeKind("JOHN", kind, given), "JOHN");
    EXPECT_FALSE(given);
    EXPECT_EQ(SplitGranteeKind(" (procedure)", kind, given), " (procedure)") << "no name before the kind";

    // What is remembered reads back as the same grantee, whatever its letters.
    for (const TGrantee& grantee :
         {TGrantee{"JOHN", GranteeUser}, TGrantee{"Mary Smith", GranteeUser},
          TGrantee{"say \"hi\"", GranteeRole}, TGrantee{"get_x", GranteeProcedure}}) {
        const std::string typed = TypedForm(grantee);
        kind = GranteeUser;
        EXPECT_EQ(TypedName(SplitGranteeKind(typed, kind, given)), grantee.Name) << typed;
        EXPECT_EQ(kind, grantee.Kind) << typed;
    }
}

class PrintGrantsTest : public TDatabaseTest
{
};

TEST_F(PrintGrantsTest, WritesTheScriptOfUsersRolesAndRoutines)
{
    TTestDatabase& db =
        MakeDatabase("A", "CREATE TABLE T (ID INTEGER, C INTEGER);\nCREATE ROLE R;\n"
                          "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET TERM ; ^\nCOMMIT;\n"
                          "GRANT SELECT ON T TO ALICE WITH GRANT OPTION;\n"
                          "GRANT UPDATE (C) ON T TO JOHN;\nGRANT SELECT ON T TO PROCEDURE P;\n"
                          "GRANT SELECT ON T TO R;\n");
    db.RunScript(db.ConnectAs("ALICE") + "GRANT SELECT ON T TO JOHN;\n");
    struct Case
    {
        const char* user;
        const char* script;
    };
    const Case cases[] = {
        {"john", "GRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"ALICE\";\n"
                 "GRANT UPDATE (\"C\") ON \"T\" TO USER \"JOHN\";\n"},
        {"P (procedure)", "GRANT SELECT ON \"T\" TO PROCEDURE \"P\";\n"},
        {"r", "GRANT SELECT ON \"T\" TO ROLE \"R\";\n"},
        {"NOBODY", ""},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(PrintGrants("A", c.user, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), c.script) << c.user;
    }
    std::ostringstream out, err;
    EXPECT_EQ(PrintGrants("NO_SUCH_ALIAS", "JOHN", out, err), 1);
    EXPECT_EQ(err.str(), "grantgrid: Invalid alias name NO_SUCH_ALIAS\n");
}

} // namespace
