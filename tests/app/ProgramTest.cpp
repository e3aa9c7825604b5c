// The program's command line, run as administrators run it from scripts: the options, their
// errors (exit status 2), and the GRANT script of a grantee written without a window.

#include "support/Command.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// These tests run the real program as a child process and judge it only by its exit status and the
// text it wrote. The databases are made through the fixture and reached by alias, and a test that
// needs a login hands it over in the environment, along with a configuration directory under Dir.
// Status 0 stands for success, 1 for a run that failed and 2 for a command line that was refused.
// Where a printed script has to prove itself, it is run on a second database with the same objects
// but none of the grants, and the privilege rows of the two are compared.
class ProgramTest : public TDatabaseTest
{
protected:
    // The program's exit status; output gets what it wrote.
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& env, std::string& output)
    {
        // The program's path goes in front, so callers pass only its options.
        std::vector<std::string> argv = {GRANTGRID_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv, env, output);
    }

    // Grantor, grant option and column are part of each row, so a script that gave the right
    // privilege in the wrong grantor's name, or on the whole table instead of one column, would
    // not compare equal. The result is a set: the order of the grants plays no part.
    std::set<std::string> RowsOf(const std::string& alias, const std::string& user)
    {
        return PrivilegeRows(alias, user,
                             "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option rdb$field_name");
    }
};

TEST_F(ProgramTest, OptionsAndWrongCommandLines)
{
    // says is a part of the expected output, not the whole of it.
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string says;
    };
    // No database is made in this test, so each case has to be settled from the command line
    // alone. The case with both --user and --role also names an alias, so that the missing alias
    // is not what gets reported.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: grantgrid [OPTION]..."},
        {{"--version"}, 0, "GrantGrid "},
        {{"--bogus"}, 2, "grantgrid: unknown option --bogus\nTry 'grantgrid --help' for more information."},
        {{"--user", "JOHN"}, 2, "grantgrid: --user needs --alias"},
        {{"--print-grants", "--alias", "A"},
         2,
         "grantgrid: --print-grants needs --alias and one of --user, --role, --grantee or --all"},
        {{"--alias", "A", "--user", "X", "--role", "Y"},
         2,
         "grantgrid: only one of --user, --role or --grantee"},
        {{"--alias"}, 2, "grantgrid: option --alias needs a value"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Run(c.args, {}, output), c.status) << c.args[0];
        EXPECT_NE(output.find(c.says), std::string::npos) << c.args[0] << ": " << output;
    }
}

// The script of a grantee, written to standard output with the login of ISC_USER and
// ISC_PASSWORD, and run on an empty copy of the catalog, recreates the grantee's rows.
TEST_F(ProgramTest, PrintedGrantsRecreateTheGranteeElsewhere)
{
    // Both databases are built from this text, because the printed script holds grants and creates
    // no objects. The Cyrillic table name checks that a quoted name outside ASCII survives the way
    // through the program's output.
    const std::string objects = "CREATE TABLE T (ID INTEGER, C INTEGER);\nCREATE SEQUENCE S;\n"
                                "CREATE TABLE \"Заказы\" (ID INTEGER);\nCOMMIT;\n";
    TTestDatabase& source =
        MakeDatabase("A", objects + "GRANT SELECT ON T TO ALICE WITH GRANT OPTION;\n"
                                    "GRANT UPDATE (C) ON T TO JOHN;\n"
                                    "GRANT USAGE ON SEQUENCE S TO JOHN WITH GRANT OPTION;\n"
                                    "GRANT DELETE ON \"Заказы\" TO JOHN;\n");
    // ALICE may do this through her grant option. It gives JOHN a row whose grantor is not SYSDBA,
    // which the script must keep with GRANTED BY.
    source.RunScript(source.ConnectAs("ALICE") + "GRANT SELECT ON T TO JOHN;\n");
    TTestDatabase& copy = MakeDatabase("B", objects);

    std::string script;
    // The name is typed in lower case and has to find JOHN. This is an ASSERT because the script
    // is run on the copy below.
    ASSERT_EQ(Run({"--print-grants", "--alias", "A", "--user", "john"},
                  {"ISC_USER=SYSDBA", "ISC_PASSWORD=any", "XDG_CONFIG_HOME=" + Dir.File("config")}, script),
              0)
        << script;
    EXPECT_NE(script.find("GRANT SELECT ON \"T\" TO USER \"JOHN\" GRANTED BY \"ALICE\";\n"),
              std::string::npos)
        << script;
    copy.RunScript(script);
    EXPECT_EQ(RowsOf("B", "JOHN"), RowsOf("A", "JOHN"));
    // Equality alone would also hold for two empty sets. The four rows are select on T from ALICE,
    // update of T's column C, usage of S and delete on the Cyrillic table.
    EXPECT_EQ(RowsOf("B", "JOHN").size(), 4u);

    std::string output;
    // The command line is well formed and only the alias is unknown, so the status is 1 and not 2.
    EXPECT_EQ(Run({"--print-grants", "--alias", "NOWHERE", "--user", "john"}, {"ISC_PASSWORD=any"}, output),
              1);
    EXPECT_NE(output.find("grantgrid: Invalid alias name NOWHERE"), std::string::npos) << output;
}

// Without ISC_PASSWORD and without a terminal to ask on, the message says what would do.
TEST_F(ProgramTest, PrintGrantsWithoutPasswordOrTerminalSaysWhatIsNeeded)
{
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\n");
    // setsid: a session of its own, with no controlling terminal.
    std::string output;
    // With -w setsid waits for the program and returns its exit status; otherwise it could fork
    // and end early with a status of its own. The empty ISC_PASSWORD has to count as no password.
    EXPECT_EQ(
        RunCommand({"setsid", "-w", GRANTGRID_PROGRAM, "--print-grants", "--alias", "A", "--user", "JOHN"},
                   {"ISC_USER=SYSDBA", "ISC_PASSWORD=", "XDG_CONFIG_HOME=" + Dir.File("config")}, output),
        1);
    EXPECT_NE(
        output.find("grantgrid: no password for A: set ISC_PASSWORD, or run grantgrid on a terminal to be "
                    "asked for it\n"),
        std::string::npos)
        << output;
}

// A user and a role of one name are two grantees: each option prints the one of its kind.
TEST_F(ProgramTest, PrintsTheGranteeOfTheKindAsked)
{
    // The two grantees get different privileges, so a mix-up shows: SELECT belongs to the role,
    // DELETE to the user.
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\nCREATE ROLE MANAGER;\nCOMMIT;\n"
                      "GRANT SELECT ON T TO ROLE MANAGER;\nGRANT DELETE ON T TO USER MANAGER;\n");
    const std::vector<std::string> env = {"ISC_USER=SYSDBA", "ISC_PASSWORD=any",
                                          "XDG_CONFIG_HOME=" + Dir.File("config")};
    struct Case
    {
        // The option and its value, always two entries: the messages below index both.
        std::vector<std::string> grantee;
        int status;
        // The head's grantee line; the statements, or the error.
        std::string head, body;
    };
    const Case cases[] = {
        {{"--user", "manager"},
         0,
         "-- Grantee: USER \"MANAGER\"\n",
         "GRANT DELETE ON \"T\" TO USER \"MANAGER\" GRANTED BY \"SYSDBA\";\n"},
        {{"--role", "manager"},
         0,
         "-- Grantee: ROLE \"MANAGER\"\n",
         "GRANT SELECT ON \"T\" TO ROLE \"MANAGER\" GRANTED BY \"SYSDBA\";\n"},
        {{"--grantee", "user:MANAGER"},
         0,
         "-- Grantee: USER \"MANAGER\"\n",
         "GRANT DELETE ON \"T\" TO USER \"MANAGER\" GRANTED BY \"SYSDBA\";\n"},
        {{"--grantee", "procedure:MANAGER"},
         1,
         "",
         "grantgrid: No procedure MANAGER exists in this database.\n"},
        // A user nobody granted anything, whom an embedded connection cannot look up: a typo.
        {{"--user", "nobody"},
         1,
         "",
         "grantgrid: The user NOBODY holds no privileges in this database, and the server's users cannot be "
         "read here to tell whether it exists.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--print-grants", "--alias", "A"};
        args.insert(args.end(), c.grantee.begin(), c.grantee.end());
        std::string output;
        EXPECT_EQ(Run(args, env, output), c.status) << c.grantee[0] << " " << c.grantee[1];
        if (c.status != 0) {
            // An error is compared whole, so a script head written before the failure would be
            // noticed.
            EXPECT_EQ(output, c.body) << c.grantee[0] << " " << c.grantee[1];
            continue;
        }
        // rfind with position 0 tests for a prefix: the script must begin with this line.
        EXPECT_EQ(output.rfind("-- Database: alias A (", 0), 0u) << output;
        EXPECT_NE(output.find(c.head), std::string::npos) << output;
        // The blank lines on both sides pin the statement down as the only one in its block; a
        // grant of the other MANAGER directly before or after it would break the match.
        EXPECT_NE(output.find("\n\n" + c.body + "\nCOMMIT;\n"), std::string::npos) << output;
    }
}

// --all: every grantee's grants in one script, which run on the objects made anew gives the same
// RDB$USER_PRIVILEGES, row for row.
TEST_F(ProgramTest, PrintsEveryGranteeWithAll)
{
    const std::string objects =
        "CREATE TABLE T (ID INTEGER, C INTEGER);\nCREATE SEQUENCE S;\nCREATE ROLE R;\n"
        "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET TERM ; ^\nCOMMIT;\n";
    // Between them the grantees cover a plain user, a mixed-case name that needs quotes, a
    // procedure, a role and PUBLIC.
    TTestDatabase& source = MakeDatabase("A", objects + "GRANT SELECT ON T TO ALICE WITH GRANT OPTION;\n"
                                                        "GRANT R TO ALICE WITH ADMIN OPTION;\n"
                                                        "GRANT UPDATE (C) ON T TO \"Jo Mixed\";\n"
                                                        "GRANT USAGE ON SEQUENCE S TO PROCEDURE P;\n"
                                                        "GRANT CREATE TABLE TO ROLE R WITH GRANT OPTION;\n"
                                                        "GRANT SELECT ON T TO PUBLIC;\n");
    // ALICE can pass these on only because of the grant option on T and the admin option on R
    // given above.
    source.RunScript(source.ConnectAs("ALICE") + "GRANT SELECT ON T TO JOHN;\nGRANT R TO JOHN;\n");
    TTestDatabase& copy = MakeDatabase("B", objects);

    std::string script;
    ASSERT_EQ(Run({"--print-grants", "--all", "--alias", "A"},
                  {"ISC_USER=SYSDBA", "ISC_PASSWORD=any", "XDG_CONFIG_HOME=" + Dir.File("config")}, script),
              0)
        << script;
    // The line breaks around the text make it match a whole line.
    for (const char* grantee :
         {"USER \"ALICE\"", "USER \"JOHN\"", "USER \"Jo Mixed\"", "PROCEDURE \"P\"", "ROLE \"R\"", "PUBLIC"})
        EXPECT_NE(script.find("\n-- Grantee: " + std::string(grantee) + "\n"), std::string::npos) << grantee;
    EXPECT_NE(script.find("GRANT \"R\" TO USER \"JOHN\" GRANTED BY \"ALICE\";\n"), std::string::npos)
        << script;
    EXPECT_EQ(script.find("-- Grantee: USER \"SYSDBA\""), std::string::npos)
        << "SYSDBA holds only what comes with the objects it made";
    copy.RunScript(script);
    // Unlike RowsOf, this reads more than one grantee, so each row also names the grantee and its
    // type, and the type of the object.
    const char* const row =
        "rdb$user/rdb$user_type rdb$relation_name/rdb$object_type rdb$privilege rdb$grantor "
        "rdb$grant_option rdb$field_name";
    EXPECT_EQ(PrivilegeRowsWhere("B", "", row), PrivilegeRowsWhere("A", "", row));

    std::string output;
    // The environment is empty: the conflict must be reported before any login is needed.
    EXPECT_EQ(Run({"--print-grants", "--all", "--alias", "A", "--user", "JOHN"}, {}, output), 2);
    EXPECT_NE(output.find("grantgrid: --all takes none of --user, --role or --grantee"), std::string::npos)
        << output;
}

} // namespace
