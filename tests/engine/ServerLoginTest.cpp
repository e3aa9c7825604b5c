/*
 * Checks logins where the server itself verifies the password: one that succeeds, one that fails,
 * and several in a row. The fixture sets up a server database, a user and an alias offering that
 * user's name. Each test first prepares the login answers with Accept, then connects through an
 * alias, by a query or by Open, and looks at what the session and server hold.
 */
#include "support/ServerLogin.h"
#include "engine/data/Query.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "support/DatabaseTest.h"
#include "support/ServerUser.h"

#include <gtest/gtest.h>
// The client's error codes, which EDBEngineError::GdsCode gives.
#include <ibase.h>
#include <unistd.h>

// Real logins through the Firebird server on 127.0.0.1, which checks the password.
namespace {

class ServerLoginTest : public TDatabaseTest
{
protected:
    ServerLoginTest() { Aliases.Add("SRV", Database.ConnectionString(), User.Name()); }

    // Declared before User, which is built from it and so must also be destroyed first.
    TTestDatabase Database{Dir, "CREATE TABLE T (A INTEGER);", TTestDatabase::OnServer};
    TServerUser User{Database};
};

TEST_F(ServerLoginTest, RightPasswordConnectsAsTheUser)
{
    Login.Accept("", User.Password());
    EXPECT_EQ(CurrentUser("SRV"), User.Name());
    ASSERT_EQ(Login.Requests().size(), 1u);
    EXPECT_EQ(Login.Requests()[0].OfferedUser, User.Name());
    EXPECT_EQ(Session().FindDatabase("SRV")->Params(), std::vector<std::string>{"USER NAME=" + User.Name()});
}

TEST_F(ServerLoginTest, WrongPasswordGivesTheServersMessageAndChangesNothing)
{
    Login.Accept("", User.Password() + "x");
    try {
        CurrentUser("SRV");
        FAIL() << "a wrong password connected";
    } catch (const EDBEngineError& e) {
        EXPECT_STREQ(e.what(),
                     "Your user name and password are not defined. Ask your database administrator to "
                     "set up a Firebird login.");
        EXPECT_EQ(e.GdsCode(), isc_login);
    }
    TDatabase* db = Session().FindDatabase("SRV");
    ASSERT_NE(db, nullptr);
    EXPECT_FALSE(db->Connected());
    // The user name is kept only after a login succeeds.
    EXPECT_TRUE(db->Params().empty());

    Login.Accept("", User.Password());
    EXPECT_EQ(CurrentUser("SRV"), User.Name());
    EXPECT_EQ(Login.Requests().size(), 2u);
}

// The connections a new login leaves are detached meanwhile: the server lists one connection of
// this process to the database once they are gone, and none after the session's Close.
TEST_F(ServerLoginTest, LoggingInAgainLeavesNoConnectionOnTheServer)
{
    Aliases.Add("SYS", Database.ConnectionString());
    Aliases.Add("WATCH", Database.ConnectionString());
    // One answer per login: three for SYS (Open, Reopen, Open) and two for WATCH, which must
    // connect again after the session's Close.
    for (int i = 0; i < 5; ++i)
        Login.Accept("", SysdbaPassword());
    auto ours = [] {
        TQuery query;
        query.SetDatabaseName("WATCH");
        query.SQL() = {"select count(*) from mon$attachments where mon$remote_pid = " +
                           std::to_string(getpid()),
                       "and mon$attachment_id <> current_connection"};
        query.Open();
        return query.Fields(0).AsInteger();
    };
    TDatabase* db = Session().OpenDatabase("SYS");
    db->Open();
    db->Reopen();
    db->Close(TDetach::Later);
    db->Open();
    // Only a lower bound, as old connections may still be detaching; the exact count needs
    // WaitForDetaches.
    EXPECT_GE(ours(), 1);
    Session().WaitForDetaches();
    EXPECT_EQ(ours(), 1);
    Session().Close();
    EXPECT_EQ(ours(), 0);
}

} // namespace
