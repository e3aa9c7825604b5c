#include "engine/session/Session.h"
#include "engine/client/FbAttachment.h"
#include "engine/data/Query.h"
#include "engine/session/Alias.h"
#include "engine/session/DBEngineError.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <sys/stat.h>

namespace {

using Names = std::vector<std::string>;

using SessionTest = TDatabaseTest;

TEST_F(SessionTest, AliasesComeFromTheFileReadAfreshWithoutAsciiCase)
{
    // The second ALPHA section differs only in case and must not override the first, so the driver
    // of alpha stays STANDARD. The gamma section ends its lines with CR LF; a CR left in would
    // spoil both its name and its driver.
    Aliases.Write("; comment\n"
                  "[beta]\nDriver = intrbase\nserver name=/x/b.fdb\n"
                  "[Alpha]\nDRIVER=STANDARD\nPATH=/x\n"
                  "[ALPHA]\nDRIVER=INTRBASE\n"
                  "[gamma]\r\nDRIVER=INTRBASE\r\n");
    Names names;
    Session().GetDatabaseNames(names);
    EXPECT_EQ(names, (Names{"Alpha", "beta", "gamma"})) << "sorted without case, a repeated section ignored";
    EXPECT_EQ(Session().GetAliasDriverName("BETA"), "intrbase");
    EXPECT_EQ(Session().GetAliasDriverName("alpha"), "STANDARD");
    EXPECT_EQ(Session().GetAliasDriverName("gamma"), "INTRBASE");
    EXPECT_EQ(ErrorOf([] { Session().GetAliasDriverName("delta"); }), "Invalid alias name delta");

    Aliases.Write("[delta]\nDRIVER=INTRBASE\n");
    EXPECT_EQ(Session().GetAliasDriverName("Delta"), "INTRBASE");
    // The list still holds the three earlier names here, so a result of delta alone shows that it
    // is replaced, not added to.
    Session().GetDatabaseNames(names);
    EXPECT_EQ(names, Names{"delta"});

    Aliases.Write("");
    // A missing alias file counts as one without aliases: no error, and the list is emptied.
    setenv("GRANTGRID_ALIASES", Dir.File("missing.conf").c_str(), 1);
    Session().GetDatabaseNames(names);
    EXPECT_TRUE(names.empty());
}

TEST_F(SessionTest, DatabaseObjectsAreMadeOnlyForAliasesAndListedOnce)
{
    Aliases.Write("[Main]\nDRIVER=INTRBASE\nSERVER NAME=/x/m.fdb\n[Paradox]\nDRIVER=STANDARD\n");
    // FindDatabase only looks among the objects already made, so a valid alias gives null until
    // OpenDatabase has been called. A failed OpenDatabase must leave no object behind, hence the
    // count of 0.
    EXPECT_EQ(Session().FindDatabase("main"), nullptr);
    EXPECT_EQ(ErrorOf([] { Session().OpenDatabase("nowhere"); }), "Invalid alias name nowhere");
    EXPECT_EQ(Session().DatabaseCount(), 0);

    TDatabase* db = Session().OpenDatabase("MAIN");
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->Connected()) << "made, not connected";
    // Spelling the alias in another case must give the same object; a second one would mean a
    // second connection and login for the same database.
    EXPECT_EQ(Session().OpenDatabase("main"), db);
    EXPECT_EQ(Session().FindDatabase("Main"), db);
    EXPECT_EQ(Session().DatabaseCount(), 1);
    EXPECT_EQ(Session().Databases(0), db);
    EXPECT_EQ(db->Tag(), 0);

    Names names;
    Session().GetDatabaseNames(names);
    EXPECT_EQ(names, (Names{"Main", "Paradox"}));

    // Other drivers are listed but never connect.
    TDatabase* paradox = Session().OpenDatabase("Paradox");
    EXPECT_EQ(ErrorOf([&] { paradox->Open(); }),
              "Cannot connect to database 'Paradox': driver STANDARD is not supported");
    EXPECT_TRUE(Login.Requests().empty());

    // Close also drops the objects from the session, so a database has to be fetched again through
    // OpenDatabase afterwards.
    Session().Close();
    EXPECT_EQ(Session().DatabaseCount(), 0);
    EXPECT_EQ(Session().FindDatabase("main"), nullptr);
}

// An embedded path that is there but cannot be a database is refused before the login is asked,
// with the path and what it is: the engine would wait on a FIFO for ever.
TEST_F(SessionTest, EmbeddedPathThatIsNoFileIsRefusedBeforeTheLogin)
{
    const std::string fifo = Dir.File("pipe.fdb");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(Dir.File("folder.fdb"));
    struct Case
    {
        std::string path;
        std::string what;
    };
    const Case cases[] = {
        {fifo, "a FIFO"},
        {Dir.File("folder.fdb"), "a directory"},
        {"/dev/null", "a character device"},
    };
    for (const Case& c : cases) {
        Aliases.Write("");
        Aliases.Add("ODD", c.path);
        Login.Accept();
        EXPECT_EQ(ErrorOf([] { Session().OpenDatabase("ODD")->Open(); }),
                  "Cannot connect to database 'ODD': " + c.path + " is " + c.what + ", not a database file");
        EXPECT_TRUE(Login.Requests().empty()) << c.path;
        Session().Close();
    }
}

// Only the engine's own paths are checked here; a server's paths are the server's.
TEST_F(SessionTest, EmbeddedPathIsTheServerNameWithoutAHost)
{
    const std::pair<std::string, std::string> cases[] = {
        {"/var/db/a.fdb", "/var/db/a.fdb"}, {"/var/db/a:b.fdb", "/var/db/a:b.fdb"},
        {"./a:b.fdb", "./a:b.fdb"},         {"a.fdb", "a.fdb"},
        {"127.0.0.1:/var/db/a.fdb", ""},    {"db.example.org/3051:/var/db/a.fdb", ""},
        {"localhost:employee", ""},         {"inet://127.0.0.1/var/db/a.fdb", ""},
    };
    for (const auto& [serverName, path] : cases)
        EXPECT_EQ(EmbeddedPath(serverName), path) << serverName;
}

TEST_F(SessionTest, LoginIsAskedOnFirstUseAndKeepsOnlyTheUser)
{
    TTestDatabase database(Dir, "");
    Aliases.Add("Emp", database.Path(), "ALICE");

    Login.Accept("BOB", "secret");
    EXPECT_EQ(CurrentUser("emp"), "BOB");
    ASSERT_EQ(Login.Requests().size(), 1u);
    // The prompt gets the name as the caller wrote it, emp, not the spelling Emp of the alias
    // file.
    EXPECT_EQ(Login.Requests()[0].DatabaseName, "emp");
    EXPECT_EQ(Login.Requests()[0].OfferedUser, "ALICE") << "pre-filled from the alias";
    EXPECT_EQ(Login.Requests()[0].OfferedPassword, "");

    TDatabase* db = Session().FindDatabase("EMP");
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(db->Params(), Names{"USER NAME=BOB"});

    // The connection stays for later queries: no second prompt.
    EXPECT_EQ(CurrentUser("EMP"), "BOB");
    EXPECT_EQ(Login.Requests().size(), 1u);

    // After Close the next use prompts again, offering the last login and no password.
    db->Close();
    EXPECT_FALSE(db->Connected());
    // The alias still names ALICE, so being offered BOB shows that the user kept in Params goes
    // before the alias's.
    Login.Accept();
    EXPECT_EQ(CurrentUser("EMP"), "BOB");
    ASSERT_EQ(Login.Requests().size(), 2u);
    EXPECT_EQ(Login.Requests()[1].OfferedUser, "BOB");
    EXPECT_EQ(Login.Requests()[1].OfferedPassword, "");
    for (const std::string& line : db->Params())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(SessionTest, CancelledLoginLeavesTheDatabaseClosed)
{
    TTestDatabase database(Dir, "");
    Aliases.Add("EMP", database.Path());
    Login.Cancel();
    EXPECT_EQ(ErrorOf([&] { CurrentUser("EMP"); }), "Cannot connect to database 'EMP'");
    // Cancelling fails the connection, not the lookup: the object made on the way stays in the
    // session and can be opened later, but no user is recorded in it.
    TDatabase* db = Session().FindDatabase("EMP");
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->Connected());
    EXPECT_TRUE(db->Params().empty());

    Session().SetLoginHook(nullptr);
    EXPECT_EQ(ErrorOf([&] { db->Open(); }), "Cannot connect to database 'EMP'") << "no hook cancels too";
}

// Reopen logs in anew as Close and Open would: the new login's user, the old transaction rolled
// back, queries keeping their rows, and after a cancelled login a closed connection. The new
// connection is made while the old one is open, and the old one is gone afterwards.
TEST_F(SessionTest, ReopenLogsInAnewBeforeTheOldConnectionGoes)
{
    TTestDatabase database(Dir, "CREATE TABLE T (ID INTEGER);\nCOMMIT;\nGRANT SELECT ON T TO PUBLIC;\n");
    Aliases.Add("EMP", database.Path());
    Login.Accept();
    EXPECT_EQ(CurrentUser("EMP"), "SYSDBA");
    TDatabase* db = Session().FindDatabase("EMP");
    auto count = [](const std::string& sql) {
        TQuery query;
        query.SetDatabaseName("EMP");
        query.SQL() = {sql};
        query.Open();
        return query.Fields(0).AsInteger();
    };
    TQuery kept;
    kept.SetDatabaseName("EMP");
    kept.SQL() = {"select rdb$relation_name from rdb$relations"};
    kept.Open();
    db->StartTransaction();
    TQuery insert;
    insert.SetDatabaseName("EMP");
    insert.SQL() = {"insert into T values (1)"};
    insert.ExecSQL();

    bool openDuringLogin = false;
    Session().SetLoginHook([&](const std::string&, std::string& user, std::string&) {
        openDuringLogin = db->Connected();
        user = "BOB";
        return true;
    });
    db->Reopen();
    EXPECT_TRUE(openDuringLogin);
    EXPECT_EQ(CurrentUser("EMP"), "BOB");
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(count("select count(*) from T"), 0);
    EXPECT_EQ(kept.RecordCount(), count("select count(*) from rdb$relations"));
    // The old connection is detached on the session's thread.
    Session().WaitForDetaches();
    EXPECT_EQ(count("select count(*) from mon$attachments where mon$system_flag = 0"), 1);

    Session().SetLoginHook(nullptr);
    EXPECT_EQ(ErrorOf([&] { db->Reopen(); }), "Cannot connect to database 'EMP'");
    EXPECT_FALSE(db->Connected());
}

// Connections closed to be detached later, by Reopen and by Close(TDetach::Later), are detached on
// the session's thread, one after another, while the connection goes on; the session's Close
// returns only once none is left, as the engine counts them and as the database lists them.
TEST_F(SessionTest, ConnectionsDetachedLaterAreNeverLeftBehind)
{
    TTestDatabase database(Dir, "");
    Aliases.Add("EMP", database.Path());
    Aliases.Add("WATCH", database.Path());
    for (int i = 0; i < 8; ++i)
        Login.Accept();
    const int before = TFbAttachment::OpenCount();
    TDatabase* db = Session().OpenDatabase("EMP");
    db->Open();
    db->Reopen();
    db->Reopen();
    db->Close(TDetach::Later);
    EXPECT_FALSE(db->Connected());
    db->Open();
    db->Reopen();
    EXPECT_EQ(CurrentUser("EMP"), "SYSDBA") << "the connection works while the old ones go";
    auto others = [] {
        TQuery query;
        query.SetDatabaseName("WATCH");
        query.SQL() = {"select count(*) from mon$attachments",
                       "where mon$system_flag = 0 and mon$attachment_id <> current_connection"};
        query.Open();
        return query.Fields(0).AsInteger();
    };
    Session().WaitForDetaches();
    EXPECT_EQ(others(), 1) << "only the open connection of EMP";
    EXPECT_EQ(TFbAttachment::OpenCount(), before + 2) << "EMP's and WATCH's";

    db->Reopen();
    db->Close(TDetach::Later);
    Session().Close();
    EXPECT_EQ(TFbAttachment::OpenCount(), before);
    EXPECT_EQ(others(), 0);
}

// The client library is loaded at the first connection, later than the session, and tears itself
// down at exit before the session goes: a program that ends with a connection open ends cleanly.
// Run in a process of its own, where nothing has loaded the library yet.
TEST_F(SessionTest, EndingWithAConnectionOpenEndsCleanly)
{
    // In this style the child process runs the test program anew up to the statement below,
    // instead of forking with whatever libraries earlier tests have loaded. The child thus builds
    // its own fixture and database.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TTestDatabase database(Dir, "");
    Aliases.Add("EMP", database.Path());
    // std::exit runs the teardown of static objects and libraries, which is what is tested, but
    // not the destructors of locals or of the fixture; that is why the directory is removed by
    // hand. A crash during teardown ends the child by a signal or another code, and the check for
    // code 0 fails.
    EXPECT_EXIT(
        {
            Login.Accept();
            CurrentUser("EMP");
            // That process ends here, without removing what its test made.
            std::filesystem::remove_all(std::filesystem::path(Dir.File("")).parent_path());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// A connection in another character set converts the server's text; what the failure was (a
// Cancel, a lock held elsewhere) must come through with it, for the window to tell it apart.
TEST_F(SessionTest, ConvertedErrorTextKeepsWhatTheFailureWas)
{
    TTestDatabase database(Dir, "");
    Aliases.Add("W", database.Path(), "SYSDBA", "INTRBASE", "WIN1252");
    Login.Accept();
    TDatabase* db = Session().OpenDatabase("W");
    db->Open();
    ASSERT_FALSE(db->Codec()->Identity());
    try {
        db->Using([] { throw EDBEngineError("cut short", -901, 335544794, false, true, true); });
        ADD_FAILURE() << "no error";
    } catch (const EDBEngineError& e) {
        EXPECT_STREQ(e.what(), "cut short");
        EXPECT_EQ(e.SqlCode(), -901);
        EXPECT_EQ(e.GdsCode(), 335544794);
        EXPECT_TRUE(e.LockConflict());
        EXPECT_TRUE(e.Cancelled());
    }
    EXPECT_TRUE(db->Connected());
}

TEST_F(SessionTest, TableNamesListTablesAndViewsOnly)
{
    // Unquoted names are stored in upper case, while the quoted alpha keeps its lower case. The
    // procedure is there to be left out.
    MakeDatabase("DB", "CREATE TABLE ZETA (A INTEGER);\n"
                       "CREATE TABLE \"alpha\" (A INTEGER);\n"
                       "CREATE TABLE TAIL (A INTEGER);\n"
                       "CREATE VIEW V_ZETA AS SELECT A FROM ZETA;\n"
                       "CREATE PROCEDURE P_NOT_A_TABLE AS BEGIN END;\n");
    Names tables{"stale"};
    Session().GetTableNames("DB", "*.*", false, false, tables);
    // Table names sort by character code, capitals first, so alpha comes after ZETA, unlike alias
    // names, which sort without case.
    EXPECT_EQ(tables, (Names{"TAIL", "V_ZETA", "ZETA", "alpha"}));
    EXPECT_TRUE(Session().FindDatabase("DB")->Connected()) << "the first use connected";

    Session().GetTableNames("DB", "*", false, false, tables);
    EXPECT_EQ(tables.size(), 4u);
    // The mask ignores case and has to match the whole name: ? stands for one character, so ?eta
    // finds ZETA but not V_ZETA.
    Session().GetTableNames("DB", "?eta", false, false, tables);
    EXPECT_EQ(tables, Names{"ZETA"});
    Session().GetTableNames("DB", "a*", false, false, tables);
    EXPECT_EQ(tables, Names{"alpha"});

    // The second flag adds the system tables. Only single names are looked for, as the full set
    // depends on the server.
    Session().GetTableNames("DB", "*.*", false, true, tables);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "RDB$USER_PRIVILEGES"), tables.end());
    EXPECT_NE(std::find(tables.begin(), tables.end(), "ZETA"), tables.end());

    // With the alias gone and the object dropped by Close, DB can no longer be resolved. The list
    // is full from the call before, so finding it empty shows that it is cleared even when the
    // call throws.
    Aliases.Write("");
    Session().Close();
    EXPECT_THROW(Session().GetTableNames("DB", "*", false, false, tables), EDatabaseError);
    EXPECT_TRUE(tables.empty());
}

} // namespace
