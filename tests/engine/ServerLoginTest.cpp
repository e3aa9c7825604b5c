/*
 * Logs in with the right password and then with a wrong one, and checks what each leaves behind:
 * the user the query ran as, what the login prompt was offered, and the parameters the database
 * object keeps. Both tests first queue an answer in Login and then run CurrentUser, whose query
 * connects and so asks for the login.
 */
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "support/DatabaseTest.h"
#include "support/ServerUser.h"

#include <gtest/gtest.h>
// The client's error codes, which EDBEngineError::GdsCode gives.
#include <ibase.h>

// Real logins through the Firebird server on 127.0.0.1, which checks the password.
namespace {

class ServerLoginTest : public TDatabaseTest
{
protected:
    ServerLoginTest() { Aliases.Add("SRV", Database.ConnectionString(), User.Name()); }

    // User is built from Database, so it has to be declared after it; it is also destroyed first,
    // while the database still exists.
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
    EXPECT_TRUE(db->Params().empty());

    // The failed attempt must not block the next one, and two requests in all mean that each
    // attempt asked just once.
    Login.Accept("", User.Password());
    EXPECT_EQ(CurrentUser("SRV"), User.Name());
    EXPECT_EQ(Login.Requests().size(), 2u);
}

} // namespace
