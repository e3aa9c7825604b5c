// Privileges kept as code: a script written by --print-grants is the desired state that --plan
// compares a database with and --apply makes it hold, on one database or several at once.

#include "support/Command.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"
#include "support/ServerLogin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const Objects = "CREATE TABLE T (ID INTEGER, C INTEGER);\nCREATE TABLE U (ID INTEGER);\n"
                            "CREATE SEQUENCE S;\nCREATE ROLE R_SALES;\nCOMMIT;\n";
const char* const Grants = "GRANT SELECT ON T TO ALICE WITH GRANT OPTION;\n"
                           "GRANT UPDATE (C) ON T TO JOHN;\n"
                           "GRANT INSERT ON U TO JOHN;\n"
                           "GRANT USAGE ON SEQUENCE S TO JOHN WITH GRANT OPTION;\n"
                           "GRANT R_SALES TO JOHN WITH ADMIN OPTION;\n"
                           "GRANT CREATE TABLE TO JOHN;\n";
// Every row of every grantee, as the comparisons of the databases read them.
const char* const Row = "rdb$user/rdb$user_type rdb$relation_name/rdb$object_type rdb$privilege rdb$grantor "
                        "rdb$grant_option rdb$field_name";

class DesiredStateProgramTest : public TDatabaseTest
{
protected:
    int Run(const std::vector<std::string>& args, std::string& output, bool program = true)
    {
        std::vector<std::string> argv;
        if (program)
            argv.push_back(GRANTGRID_PROGRAM);
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(
            argv, {"ISC_USER=SYSDBA", "ISC_PASSWORD=any", "XDG_CONFIG_HOME=" + Dir.File("config")}, output);
    }

    // The file --print-grants --all writes of the alias.
    std::string Export(const std::string& alias)
    {
        std::string script;
        EXPECT_EQ(Run({"--print-grants", "--all", "--alias", alias}, script), 0) << script;
        const std::string path = Dir.File(alias + ".sql");
        std::ofstream(path) << script;
        return path;
    }

    static std::vector<std::string> StatementLines(const std::string& output)
    {
        std::vector<std::string> lines;
        std::size_t at = 0;
        while (at < output.size()) {
            const std::size_t end = output.find('\n', at);
            const std::string line = output.substr(at, end - at);
            if (line.rfind("GRANT ", 0) == 0 || line.rfind("REVOKE ", 0) == 0)
                lines.push_back(line);
            at = end == std::string::npos ? output.size() : end + 1;
        }
        return lines;
    }
};

// Another session changes three privileges of the copy: the plan is those three, back; the apply
// makes the copy's rows the source's, and a second plan finds nothing.
TEST_F(DesiredStateProgramTest, PlansExactlyTheDriftAndAppliesIt)
{
    MakeDatabase("A", std::string(Objects) + Grants);
    TTestDatabase& copy = MakeDatabase("B", std::string(Objects) + Grants);
    const std::string file = Export("A");
    copy.RunScript("REVOKE INSERT ON U FROM JOHN;\n"
                   "REVOKE GRANT OPTION FOR USAGE ON SEQUENCE S FROM JOHN;\n"
                   "GRANT DELETE ON T TO ALICE;\n");

    std::string output;
    EXPECT_EQ(Run({"--plan", file, "--alias", "B"}, output), 3) << output;
    const std::vector<std::string> expected = {
        "REVOKE DELETE ON \"T\" FROM USER \"ALICE\" GRANTED BY \"SYSDBA\";",
        "GRANT INSERT ON \"U\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";",
        "GRANT USAGE ON SEQUENCE \"S\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";",
    };
    EXPECT_EQ(StatementLines(output), expected) << output;
    EXPECT_NE(output.find("\nB: 3 changes planned\n"), std::string::npos) << output;

    // --dry-run is --plan.
    EXPECT_EQ(Run({"--apply", file, "--dry-run", "--alias", "B"}, output), 3) << output;
    EXPECT_EQ(StatementLines(output), expected) << output;

    EXPECT_EQ(Run({"--apply", file, "--alias", "B"}, output), 0) << output;
    EXPECT_NE(output.find("\nB: 3 changes applied\n"), std::string::npos) << output;
    EXPECT_EQ(Run({"--plan", file, "--alias", "B"}, output), 0) << output;
    EXPECT_NE(output.find("\nB: in step\n"), std::string::npos) << output;
    EXPECT_EQ(PrivilegeRowsWhere("B", "", Row), PrivilegeRowsWhere("A", "", Row));
}

// A grantee the database holds and the file lacks loses everything, and the plan says so; what
// Firebird takes with a revoke is named as the window names it; --user limits the plan.
TEST_F(DesiredStateProgramTest, NamesWhoLosesEverythingAndWhatGoesWithARevoke)
{
    TTestDatabase& db = MakeDatabase("A", std::string(Objects) + Grants + "GRANT SELECT ON U TO BOB;\n");
    db.RunScript(db.ConnectAs("ALICE") + "GRANT SELECT ON T TO CAROL;\n");
    const std::string file = Dir.File("desired.sql");
    std::ofstream(file) << "-- ALICE keeps select, without the grant option\n"
                           "grant select on t to user alice granted by sysdba;\n";

    std::string output;
    EXPECT_EQ(Run({"--plan", file, "--alias", "A", "--user", "alice"}, output), 3) << output;
    EXPECT_EQ(
        StatementLines(output),
        std::vector<std::string>{"REVOKE GRANT OPTION FOR SELECT ON \"T\" FROM USER \"ALICE\" GRANTED BY "
                                 "\"SYSDBA\";"})
        << output;
    EXPECT_NE(
        output.find("-- Taken away with the revokes: select on T to the user CAROL, granted by ALICE\n"),
        std::string::npos)
        << output;

    EXPECT_EQ(Run({"--plan", file, "--alias", "A"}, output), 3) << output;
    for (const char* absent : {"USER \"BOB\"", "USER \"CAROL\"", "USER \"JOHN\""})
        EXPECT_NE(
            output.find(std::string("-- ") + absent +
                        " holds privileges here and is not in the file: every one of them is revoked.\n"),
            std::string::npos)
            << absent << "\n"
            << output;
    EXPECT_NE(output.find("REVOKE SELECT ON \"U\" FROM USER \"BOB\" GRANTED BY \"SYSDBA\";\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("REVOKE \"R_SALES\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"),
              std::string::npos)
        << output;
    // What the owner holds on its objects is never planned away, nor planned from a script that holds it.
    EXPECT_EQ(output.find("\"SYSDBA\" GRANTED"), std::string::npos) << output;
    EXPECT_EQ(output.find("FROM USER \"SYSDBA\""), std::string::npos) << output;
    std::string owner;
    ASSERT_EQ(Run({"--print-grants", "--alias", "A", "--user", "SYSDBA"}, owner), 0) << owner;
    EXPECT_NE(owner.find("GRANT SELECT ON \"T\" TO USER \"SYSDBA\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";"),
              std::string::npos)
        << owner;
    const std::string ownerFile = Dir.File("sysdba.sql");
    std::ofstream(ownerFile) << owner;
    EXPECT_EQ(Run({"--plan", ownerFile, "--alias", "A", "--user", "SYSDBA"}, output), 0) << output;
    EXPECT_NE(output.find("\nA: in step\n"), std::string::npos) << output;
}

// A file with a line the program cannot read applies nothing and names the line.
TEST_F(DesiredStateProgramTest, ABadLineAppliesNothing)
{
    MakeDatabase("A", std::string(Objects) + Grants);
    const std::string file = Dir.File("bad.sql");
    std::ofstream(file) << "-- fine so far\nGRANT DELETE ON T TO USER JOHN;\n\nGRANT SELECT ON T\n  TO;\n";
    std::string output;
    EXPECT_EQ(Run({"--apply", file, "--alias", "A"}, output), 1) << output;
    EXPECT_EQ(output,
              "grantgrid: " + file +
                  ": line 5: expected a grantee, found the end of the statement; nothing was applied\n");
    const std::string missing = Dir.File("desired-missing.sql");
    std::ofstream(missing) << "GRANT DELETE ON T TO USER JOHN;\nGRANT SELECT ON NO_SUCH TO USER JOHN;\n";
    EXPECT_EQ(Run({"--apply", missing, "--alias", "A"}, output), 1) << output;
    EXPECT_NE(output.find("A: failed: line 2: the database has no table NO_SUCH"), std::string::npos)
        << output;
    // What the server's version cannot hold is no drift to plan but an error, before any statement.
    const std::string unheld = Dir.File("desired-unheld.sql");
    for (const char* line : {"GRANT DEFAULT R_SALES TO USER JOHN;", "GRANT R_SALES TO ROLE R_SALES;",
                             "GRANT R_SALES TO PROCEDURE P;"}) {
        std::ofstream(unheld) << "GRANT DELETE ON T TO USER JOHN;\n" << line << "\n";
        EXPECT_EQ(Run({"--plan", unheld, "--alias", "A"}, output), 1) << output;
        EXPECT_NE(output.find("A: failed: line 2: Firebird 3 "), std::string::npos) << output;
    }
    EXPECT_EQ(PrivilegeRows("A", "JOHN", "rdb$relation_name rdb$privilege").count("T D"), 0u);
}

// From cron with no password: an alias that does not exist among several is no reason to crash.
TEST_F(DesiredStateProgramTest, NoLoginForSeveralSaysSo)
{
    MakeDatabase("A", Objects);
    const std::string file = Export("A");
    std::string output;
    // setsid: a session of its own, with no controlling terminal.
    EXPECT_EQ(
        RunCommand({"setsid", "-w", GRANTGRID_PROGRAM, "--plan", file, "--alias", "NO_SUCH", "--alias", "A"},
                   {"ISC_USER=", "ISC_PASSWORD=", "XDG_CONFIG_HOME=" + Dir.File("config")}, output),
        1)
        << output;
    EXPECT_NE(output.find("grantgrid: no login: nothing was done\n"), std::string::npos) << output;
}

// A cron job's log on a full disk: a plan that could not be written is a failure, not "in step".
TEST_F(DesiredStateProgramTest, AnOutputThatCannotBeWrittenFails)
{
    MakeDatabase("A", std::string(Objects) + Grants);
    MakeDatabase("B", std::string(Objects) + Grants);
    const std::string file = Export("A");
    for (const char* aliases : {"--alias A", "--alias A --alias B"}) {
        std::string output;
        EXPECT_EQ(Run({"/bin/sh", "-c", std::string("exec \"$0\" --plan \"$1\" ") + aliases + " >/dev/full",
                       GRANTGRID_PROGRAM, file},
                      output, false),
                  1)
            << aliases << ": " << output;
        EXPECT_NE(output.find("grantgrid: standard output cannot be written"), std::string::npos) << output;
    }
}

// Two databases applied in parallel, one of them failing half-way (its server refuses a grant to
// a procedure it lacks): the other is fully applied, the failed one untouched; the status says so.
TEST_F(DesiredStateProgramTest, ManyDatabasesEachInItsOwnTransaction)
{
    const std::string procedure = "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN END^\nSET TERM ; ^\nCOMMIT;\n";
    MakeDatabase("PROD_ONE", std::string(Objects) + procedure);
    MakeDatabase("PROD_TWO", Objects);
    MakeDatabase("TEST_THREE", Objects);
    const std::string file = Dir.File("desired.sql");
    std::ofstream(file) << "GRANT SELECT ON \"U\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"
                           "GRANT DELETE ON \"T\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"
                           "GRANT SELECT ON \"T\" TO PROCEDURE \"P\" GRANTED BY \"SYSDBA\";\n";

    std::string output;
    EXPECT_EQ(Run({"--plan", file, "--aliases-matching", "prod_*", "--jobs", "2"}, output), 3) << output;
    EXPECT_NE(output.find("\nPROD_ONE: 3 changes planned\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\nPROD_TWO: 3 changes planned\n"), std::string::npos) << output;
    EXPECT_EQ(output.find("TEST_THREE"), std::string::npos) << output;
    // A database named twice, in any letter case, is worked on once: never by two transactions at once.
    EXPECT_EQ(
        Run({"--plan", file, "--alias", "prod_two", "--aliases-matching", "PROD_*", "--alias", "PROD_TWO"},
            output),
        3)
        << output;
    EXPECT_EQ(StatementLines(output).size(), 6u) << output;
    // The log lists the databases in the order given, however fast each one ends: drift mails compare.
    EXPECT_EQ(Run({"--plan", file, "--alias", "PROD_TWO", "--alias", "NO_SUCH", "--jobs", "2"}, output), 1)
        << output;
    EXPECT_LT(output.find("\nPROD_TWO: 3 changes planned\n"), output.find("NO_SUCH: failed: ")) << output;

    EXPECT_EQ(Run({"--apply", file, "--alias", "PROD_ONE", "--alias", "PROD_TWO", "--user", "JOHN",
                   "--grantee", "procedure:P", "--jobs", "2"},
                  output),
              1)
        << output;
    EXPECT_NE(output.find("\nPROD_ONE: 3 changes applied\n"), std::string::npos) << output;
    EXPECT_NE(output.find("PROD_TWO: failed: "), std::string::npos) << output;
    EXPECT_NE(output.find("Procedure P does not exist"), std::string::npos) << output;

    EXPECT_EQ(PrivilegeRows("PROD_ONE", "JOHN", "rdb$relation_name rdb$privilege"),
              (std::set<std::string>{"T D", "U S"}));
    EXPECT_EQ(PrivilegeRows("PROD_ONE", "P", "rdb$relation_name rdb$privilege"),
              std::set<std::string>{"T S"});
    EXPECT_TRUE(PrivilegeRows("PROD_TWO", "JOHN", "rdb$relation_name").empty());
}

TEST_F(DesiredStateProgramTest, WrongCommandLines)
{
    struct Case
    {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--plan", "f.sql"}, "grantgrid: --plan needs --alias or --aliases-matching"},
        {{"--plan", "f.sql", "--apply", "f.sql", "--alias", "A"}, "only one of --plan and --apply"},
        {{"--alias", "A", "--alias", "B"}, "--alias more than once needs --plan or --apply"},
        {{"--plan", "f.sql", "--alias", "A", "--jobs", "0"}, "option --jobs takes a number from 1 to 64"},
        {{"--plan", "f.sql", "--alias", "A", "--print-grants"},
         "--plan takes neither --print-grants nor --all"},
        {{"--dry-run", "--alias", "A"}, "--dry-run needs --apply"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(Run(c.args, output), 2) << c.says;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
    }
}

// Over the server, where the password is checked: each database's process logs in with the login
// the program was given, and a wrong one writes nothing anywhere.
TEST_F(DesiredStateProgramTest, ManyDatabasesOnTheServerShareTheLogin)
{
    TTestDatabase one(Dir, Objects, TTestDatabase::OnServer, "one.fdb");
    TTestDatabase two(Dir, Objects, TTestDatabase::OnServer, "two.fdb");
    Aliases.Add("S_ONE", one.ConnectionString());
    Aliases.Add("S_TWO", two.ConnectionString());
    const std::string file = Dir.File("desired.sql");
    std::ofstream(file) << "GRANT SELECT ON T TO USER JOHN GRANTED BY SYSDBA;\n";
    const auto run = [&](const std::string& password, std::string& output) {
        return RunCommand(
            {GRANTGRID_PROGRAM, "--apply", file, "--aliases-matching", "s_*"},
            {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + password, "XDG_CONFIG_HOME=" + Dir.File("config")}, output);
    };
    std::string output;
    EXPECT_EQ(run(SysdbaPassword() + "wrong", output), 1) << output;
    EXPECT_NE(output.find("S_ONE: failed: "), std::string::npos) << output;
    EXPECT_NE(output.find("S_TWO: failed: "), std::string::npos) << output;
    EXPECT_EQ(output.find(SysdbaPassword()), std::string::npos) << "no password is shown";

    EXPECT_EQ(run(SysdbaPassword(), output), 0) << output;
    EXPECT_NE(output.find("S_ONE: 1 change applied\n"), std::string::npos) << output;
    EXPECT_NE(output.find("S_TWO: 1 change applied\n"), std::string::npos) << output;
    Login.Accept("", SysdbaPassword());
    Login.Accept("", SysdbaPassword());
    for (const char* alias : {"S_ONE", "S_TWO"})
        EXPECT_EQ(PrivilegeRows(alias, "JOHN", "rdb$relation_name rdb$privilege rdb$grantor"),
                  std::set<std::string>{"T S SYSDBA"})
            << alias;
}

} // namespace
