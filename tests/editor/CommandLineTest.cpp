/*
 * Checks the path from command-line arguments to a printed grant script. The first tests are
 * tables run through ParseCommandLine, comparing the action, alias, grantee and error text it
 * returns, without touching a database. The last test calls PrintGrants directly on a real
 * database and compares its exit status and its two output streams, using Statements to cut away
 * the script's fixed head and tail. Message texts are compared whole, so rewording one in the
 * program means changing it here too.
 */
#include "editor/CommandLine.h"
#include "privileges/PrintGrants.h"

#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

// Rows with an error expect an empty alias and no grantee even where --alias A was given first: a
// failed parse hands back its message and none of the values read so far.
TEST(CommandLine, OptionsAndTheirErrors)
{
    using TAction = TCommandLine::TAction;
    const TAction window = TCommandLine::caWindow, error = TCommandLine::caError;
    // An empty optional equals only another empty one, so comparing with this also proves that no
    // grantee was set.
    const std::optional<TGrantee> none;
    struct Case
    {
        Args args;
        TAction action;
        std::string alias;
        std::optional<TGrantee> grantee;
        std::string file, error;
    };
    // Names follow SQL identifier rules: john becomes JOHN, while "Pk" in double quotes loses the
    // quotes and keeps its case. Quotes also make a suffix part of the name, so "MANAGER (role)"
    // is a user's full name, but an unquoted SP_X (procedure) is refused because the option
    // already states the kind. The kind word itself may be in either case, as PACKAGE shows.
    // Parsing goes on after --help, so an unknown option behind it is still an error.
    const Case cases[] = {
        {{}, window, "", none, "", ""},
        {{"--alias", "DEMO"}, window, "DEMO", none, "", ""},
        {{"--aliases", "/etc/a.conf"}, window, "", none, "/etc/a.conf", ""},
        {{"--version"}, TCommandLine::caVersion, "", none, "", ""},
        {{"-h"}, TCommandLine::caHelp, "", none, "", ""},
        // Each grantee option names its kind; a name is read as typed in the window.
        {{"--alias=DEMO", "--user", "john"}, window, "DEMO", TGrantee{"JOHN", GranteeUser}, "", ""},
        {{"--alias", "A", "--role", "manager"}, window, "A", TGrantee{"MANAGER", GranteeRole}, "", ""},
        {{"--alias", "A", "--grantee", "procedure:sp_x"},
         window,
         "A",
         TGrantee{"SP_X", GranteeProcedure},
         "",
         ""},
        {{"--alias", "A", "--grantee=PACKAGE:\"Pk\""}, window, "A", TGrantee{"Pk", GranteePackage}, "", ""},
        {{"--alias", "A", "--grantee", "user:\"MANAGER (role)\""},
         window,
         "A",
         TGrantee{"MANAGER (role)", GranteeUser},
         "",
         ""},
        {{"--alias", "A", "--user", "\"Report Reader\""},
         window,
         "A",
         TGrantee{"Report Reader", GranteeUser},
         "",
         ""},
        {{"--print-grants", "--alias", "A", "--role", "R"},
         TCommandLine::caPrintGrants,
         "A",
         TGrantee{"R", GranteeRole},
         "",
         ""},
        // Errors.
        {{"--alias", "A", "--user", "Report Reader"},
         error,
         "",
         none,
         "",
         "option --user: A name with a blank must be written in double quotes: \"Report Reader\""},
        {{"--alias", "A", "--user", "SP_X (procedure)"},
         error,
         "",
         none,
         "",
         "option --user names the kind itself: write the name alone, or --grantee procedure:SP_X"},
        {{"--alias", "A", "--grantee", "role:R (role)"},
         error,
         "",
         none,
         "",
         "option --grantee names the kind itself: write the name alone, or --grantee role:R"},
        {{"--grantee", "boss:X"},
         error,
         "",
         none,
         "",
         "option --grantee takes KIND:NAME, KIND one of user, role, procedure, trigger, view, function, "
         "package"},
        {{"--grantee", "JOHN"},
         error,
         "",
         none,
         "",
         "option --grantee takes KIND:NAME, KIND one of user, role, procedure, trigger, view, function, "
         "package"},
        {{"--grantee", "role:"}, error, "", none, "", "option --grantee needs a name"},
        {{"--user", "  "}, error, "", none, "", "option --user needs a name"},
        {{"--alias", "A", "--user", "X", "--role", "Y"},
         error,
         "",
         none,
         "",
         "only one of --user, --role or --grantee may be given"},
        {{"--user", "X", "--user", "Y"},
         error,
         "",
         none,
         "",
         "only one of --user, --role or --grantee may be given"},
        {{"--role", "R"}, error, "", none, "", "--role needs --alias"},
        {{"--print-grants", "--alias", "A"},
         error,
         "",
         none,
         "",
         "--print-grants needs --alias and one of --user, --role, --grantee or --all"},
        {{"--help", "--bogus-after-help"}, error, "", none, "", "unknown option --bogus-after-help"},
        {{"--alias"}, error, "", none, "", "option --alias needs a value"},
        {{"--alias="}, error, "", none, "", "option --alias needs a value"},
        {{"--version=2"}, error, "", none, "", "option --version takes no value"},
        {{"stray"}, error, "", none, "", "unexpected argument stray"},
    };
    // The argument vectors hold no program name; the empty one is a start without arguments and
    // gives the window action.
    for (const Case& c : cases) {
        const TCommandLine line = ParseCommandLine(c.args);
        std::string shown;
        for (const std::string& arg : c.args)
            shown += arg + " ";
        EXPECT_EQ(line.Action, c.action) << shown;
        EXPECT_EQ(line.Alias, c.alias) << shown;
        EXPECT_EQ(line.Grantee, c.grantee) << shown;
        EXPECT_EQ(line.AliasFile, c.file) << shown;
        EXPECT_EQ(line.Error, c.error) << shown;
    }
    // Searching for --grantee KIND:NAME pins the form of its value in the help text, not just the
    // option's name.
    for (const char* option : {"--print-grants", "--all", "--user", "--role", "--grantee KIND:NAME"})
        EXPECT_NE(Usage().find(option), std::string::npos) << option;
}

// --all prints every grantee's script: with --print-grants and --alias, and no grantee.
TEST(CommandLine, AllGrantees)
{
    struct Case
    {
        Args args;
        TCommandLine::TAction action;
        bool all;
        std::string error;
    };
    // The first two rows hold the same options in different order, so the combination can be
    // judged only after the last argument is read. An error row expects the all flag to be false
    // even though --all was given.
    const Case cases[] = {
        {{"--print-grants", "--all", "--alias", "A"}, TCommandLine::caPrintGrants, true, ""},
        {{"--all", "--alias=A", "--print-grants"}, TCommandLine::caPrintGrants, true, ""},
        {{"--print-grants", "--alias", "A", "--user", "X"}, TCommandLine::caPrintGrants, false, ""},
        {{"--all", "--alias", "A"}, TCommandLine::caError, false, "--all needs --print-grants"},
        {{"--print-grants", "--all", "--alias", "A", "--role", "R"},
         TCommandLine::caError,
         false,
         "--all takes none of --user, --role or --grantee"},
        {{"--print-grants", "--all"},
         TCommandLine::caError,
         false,
         "--print-grants needs --alias and one of --user, --role, --grantee or --all"},
        {{"--print-grants", "--all=yes", "--alias", "A"},
         TCommandLine::caError,
         false,
         "option --all takes no value"},
    };
    for (const Case& c : cases) {
        const TCommandLine line = ParseCommandLine(c.args);
        // Two arguments are enough to label a failure, and indexing them is valid because no row
        // here has fewer.
        EXPECT_EQ(line.Action, c.action) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(line.AllGrantees, c.all) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(line.Error, c.error) << c.args[0] << " " << c.args[1];
    }
}

// The statements of a grant script: what lies between its head and its COMMIT.
std::string Statements(const std::string& script)
{
    // The head ends at the first blank line, and the search for the tail runs backwards to take
    // the last COMMIT. For "H\n\nS;\n\nCOMMIT;\n" start is 1 and end is 6, so three characters
    // from position 3 are returned: "S;\n", with the statement's own line break kept.
    const auto start = script.find("\n\n");
    const auto end = script.rfind("\nCOMMIT;\n");
    // Text without both marks comes back whole, so the empty output of a failed run stays empty.
    // The last condition covers marks that overlap: in "\n\nCOMMIT;\n" start is 0 and end is 1,
    // and the unsigned length below would wrap around.
    if (start == std::string::npos || end == std::string::npos || end < start + 2)
        return script;
    return script.substr(start + 2, end - start - 2);
}

// Adds nothing to the database fixture; it gives these tests a suite of their own, since
// GoogleTest does not allow TEST and TEST_F in one suite.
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
    // Runs after the set-up script, because ALICE can pass select on only once she holds it with
    // grant option. JOHN then has grants from two grantors, which the script must name separately.
    db.RunScript(db.ConnectAs("ALICE") + "GRANT SELECT ON T TO JOHN;\n");
    struct Case
    {
        TGrantee grantee;
        int status;
        const char* script;
        std::string error;
    };
    // The kind is part of the lookup: JOHN is found as a user but refused as a role. A refused
    // grantee means status 1, nothing on the output stream and the message on the error stream.
    const Case cases[] = {
        {{"JOHN", GranteeUser},
         0,
         "GRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"ALICE\";\n"
         "GRANT UPDATE (\"C\") ON \"T\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n",
         ""},
        {{"P", GranteeProcedure}, 0, "GRANT SELECT ON \"T\" TO PROCEDURE \"P\" GRANTED BY \"SYSDBA\";\n", ""},
        {{"R", GranteeRole}, 0, "GRANT SELECT ON \"T\" TO ROLE \"R\" GRANTED BY \"SYSDBA\";\n", ""},
        {{"Q", GranteeProcedure}, 1, "", "grantgrid: No procedure Q exists in this database.\n"},
        {{"JOHN", GranteeRole}, 1, "", "grantgrid: No role JOHN exists in this database.\n"},
    };
    for (const Case& c : cases) {
        // New streams for each case, so that no text from an earlier case enters the comparison.
        std::ostringstream out, err;
        EXPECT_EQ(PrintGrants("A", c.grantee, out, err), c.status) << c.grantee.DisplayName();
        EXPECT_EQ(Statements(out.str()), c.script) << c.grantee.DisplayName();
        EXPECT_EQ(err.str(), c.error) << c.grantee.DisplayName();
    }
    std::ostringstream out, err;
    // An unknown alias is reported like an unknown grantee, by status and message, and no
    // exception reaches the caller.
    EXPECT_EQ(PrintGrants("NO_SUCH_ALIAS", TGrantee{"JOHN", GranteeUser}, out, err), 1);
    EXPECT_EQ(err.str(), "grantgrid: Invalid alias name NO_SUCH_ALIAS\n");
}

} // namespace
