// The users of the server's security database on the Firebird server on 127.0.0.1: listed with
// the catalog's grantees as each login may see them, created and dropped.

#include "privileges/ServerUsers.h"

#include "engine/data/Query.h"
#include "engine/session/Session.h"
#include "engine/text/SqlQuote.h"
#include "privileges/CatalogReader.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"
#include "support/ServerLogin.h"
#include "support/ServerUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using Rows = std::set<std::string>;
using Grantees = std::vector<TGrantee>;

// "OBJECT LETTER GRANTOR OPTION" of each row the user holds.
Rows RowsOf(const std::string& alias, const std::string& user)
{
    return PrivilegeRows(alias, user, "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
}

class ServerUsersTest : public TDatabaseTest
{
protected:
    ServerUsersTest() { Aliases.Add("S", Database.ConnectionString()); }
    ~ServerUsersTest() override { Session().Close(); } // before the database is dropped

    // The next connection of the alias logs in with this password.
    void LoginWith(const std::string& password) { Login.Accept("", password); }

    // Whether SEC$USERS lists the name, as SYSDBA sees it (connected to S already).
    static bool Listed(const std::string& name) { return ServerListsUser("S", name); }

    TTestDatabase Database{Dir,
                           "CREATE TABLE T1 (ID INTEGER); CREATE ROLE CLERK; COMMIT;\n"
                           "GRANT SELECT ON T1 TO JOHN; GRANT SELECT ON T1 TO ROLE CLERK;",
                           TTestDatabase::OnServer};
    // Known to the server, holding nothing in the database.
    TServerUser Idle{Database};
};

// SYSDBA sees every user: the idle one is listed once, among the catalog's grantees, by name,
// then kind; a user that is a grantee as well (SYSDBA) is listed once.
TEST_F(ServerUsersTest, TheListHoldsTheServersUsersAndTheCatalogsGrantees)
{
    LoginWith(SysdbaPassword());
    Grantees grantees;
    std::vector<std::string> serverUsers;
    TCatalogReader("S").LoadUsers(grantees, &serverUsers);
    EXPECT_TRUE(std::is_sorted(serverUsers.begin(), serverUsers.end()));
    for (const char* user : {Idle.Name().c_str(), "SYSDBA"})
        EXPECT_TRUE(std::binary_search(serverUsers.begin(), serverUsers.end(), user)) << user;
    EXPECT_EQ(std::adjacent_find(grantees.begin(), grantees.end(),
                                 [](const TGrantee& a, const TGrantee& b) { return !(a < b); }),
              grantees.end())
        << "sorted, each once";
    for (const TGrantee& expected : {TGrantee{Idle.Name(), GranteeUser}, TGrantee{"SYSDBA", GranteeUser},
                                     TGrantee{"JOHN", GranteeUser}, TGrantee{"CLERK", GranteeRole}})
        EXPECT_EQ(std::count(grantees.begin(), grantees.end(), expected), 1) << expected.DisplayName();
    for (const std::string& user : serverUsers)
        EXPECT_TRUE(std::binary_search(grantees.begin(), grantees.end(), TGrantee{user, GranteeUser}))
            << user;
}

// An ordinary user sees only their own row and manages nobody; a list SEC$USERS cannot give (a
// name the connection's character set cannot carry) leaves the catalog's grantees, silently.
TEST_F(ServerUsersTest, OthersSeeThemselvesAndAFailedListFallsBackToTheCatalog)
{
    const TDroppedAtEnd han(Database, "\xE6\xBC\xA2"); // 漢, which WIN1251 lacks
    Database.RunScript("CREATE USER " + QuoteSqlIdentifier(han.Name()) + " PASSWORD 'x';");
    Aliases.Add("CYRILLIC", Database.ConnectionString(), "SYSDBA", "INTRBASE", "WIN1251");
    LoginWith(SysdbaPassword());
    EXPECT_TRUE(TServerUsers("CYRILLIC").Names().empty());
    EXPECT_TRUE(TServerUsers("CYRILLIC").MayManage());
    Grantees catalog;
    std::vector<std::string> serverUsers{"stale"};
    TCatalogReader("CYRILLIC").LoadUsers(catalog, &serverUsers);
    EXPECT_TRUE(serverUsers.empty());
    EXPECT_EQ(std::count(catalog.begin(), catalog.end(), TGrantee{Idle.Name(), GranteeUser}), 0);
    EXPECT_EQ(std::count(catalog.begin(), catalog.end(), TGrantee{"JOHN", GranteeUser}), 1);

    Aliases.Add("AS_IDLE", Database.ConnectionString(), Idle.Name());
    LoginWith(Idle.Password());
    EXPECT_EQ(TServerUsers("AS_IDLE").Names(), std::vector<std::string>{Idle.Name()});
    EXPECT_FALSE(TServerUsers("AS_IDLE").MayManage());
    Grantees grantees;
    TCatalogReader("AS_IDLE").LoadUsers(grantees, &serverUsers);
    EXPECT_EQ(serverUsers, std::vector<std::string>{Idle.Name()});
    catalog.push_back(TGrantee{Idle.Name(), GranteeUser});
    std::sort(catalog.begin(), catalog.end());
    EXPECT_EQ(grantees, catalog);
}

class ServerUsersEmbeddedTest : public TDatabaseTest
{
};

// An embedded connection would hold the server's security database: it lists no server users
// and manages none.
TEST_F(ServerUsersEmbeddedTest, ListsAndManagesNone)
{
    MakeDatabase("E", "CREATE TABLE T1 (ID INTEGER); COMMIT; GRANT SELECT ON T1 TO JOHN;");
    EXPECT_TRUE(TServerUsers("E").Names().empty());
    EXPECT_FALSE(TServerUsers("E").MayManage());
}

// A password of any characters, quotes among them, is the one the new user logs in with; a name
// in double quotes keeps its letter case. A second user of a name is the server's refusal, whose
// text is kept.
TEST_F(ServerUsersTest, CreatedUsersLogInWithTheirPassword)
{
    const TDroppedAtEnd user(Database, "NEW");
    const TDroppedAtEnd mixed(Database, "Mixed");
    const std::string password = "it's a 'пароль' \"x\"";
    LoginWith(SysdbaPassword());
    TServerUsers("S").Create(user.Name(), password);
    TServerUsers("S").Create(mixed.Name(), password);
    EXPECT_TRUE(Listed(user.Name()));
    EXPECT_TRUE(Listed(mixed.Name()));
    Aliases.Add("AS_NEW", Database.ConnectionString(), user.Name());
    LoginWith(password);
    EXPECT_EQ(CurrentUser("AS_NEW"), user.Name());
    Session().FindDatabase("AS_NEW")->Close();

    const std::string refused = ErrorOf([&] { TServerUsers("S").Create(user.Name(), "other"); });
    EXPECT_NE(refused.find(user.Name()), std::string::npos) << refused;
}

// A refusal that would show a character of the password says so instead; nothing is created.
TEST_F(ServerUsersTest, ARefusalNeverShowsThePassword)
{
    const TDroppedAtEnd user(Database, "CHECKED");
    Aliases.Add("CYRILLIC", Database.ConnectionString(), "SYSDBA", "INTRBASE", "WIN1251");
    LoginWith(SysdbaPassword());
    const std::string refused =
        ErrorOf([&] { TServerUsers("CYRILLIC").Create(user.Name(), "ok\xE2\x9C\x93ok"); }); // ✓
    EXPECT_EQ(refused, "The new user " + user.Name() +
                           " was refused; the message is not shown, as it would show the password.");
    LoginWith(SysdbaPassword());
    EXPECT_FALSE(Listed(user.Name()));
}

// Dropping leaves the user's privileges in the catalog unless asked to revoke them; the trial
// counts the user's rows and what goes with them (what the user passed on), and changes nothing.
TEST_F(ServerUsersTest, DropRevokesOnlyWhenAsked)
{
    LoginWith(SysdbaPassword());
    for (const bool revoke : {false, true}) {
        const TDroppedAtEnd user(Database, revoke ? "REVOKED" : "KEPT");
        const std::string name = QuoteSqlIdentifier(user.Name());
        Database.RunScript("CREATE USER " + name + " PASSWORD 'pw';\nCOMMIT;\nGRANT SELECT ON T1 TO " + name +
                           " WITH GRANT OPTION;\nGRANT CLERK TO " + name + ";\nCOMMIT;\n" +
                           Database.ConnectAs(user.Name(), "pw") + "GRANT SELECT ON T1 TO MARY;\n");
        const Rows held = {"T1 S SYSDBA 1", "CLERK M SYSDBA 0"};
        ASSERT_EQ(RowsOf("S", user.Name()), held);

        const TRevokeAllTrial trial = TServerUsers("S").TryRevokeAll(user.Name());
        EXPECT_EQ(trial.Held, 2);
        EXPECT_EQ(trial.Cascaded, 1) << "MARY's select";
        EXPECT_EQ(RowsOf("S", "MARY"), Rows{"T1 S " + user.Name() + " 0"}) << "a trial only";

        EXPECT_EQ(TServerUsers("S").Drop(user.Name(), revoke), revoke ? 0 : 2);
        EXPECT_FALSE(Listed(user.Name()));
        EXPECT_EQ(RowsOf("S", user.Name()), revoke ? Rows{} : held);
        EXPECT_EQ(RowsOf("S", "MARY").size(), revoke ? 0u : 1u);
        Database.RunScript("REVOKE ALL ON ALL FROM MARY;");
    }
    // A user gone already is refused at the commit.
    const std::string refused = ErrorOf([] { TServerUsers("S").Drop("GGU_NOBODY_AT_ALL", true); });
    EXPECT_NE(refused.find("GGU_NOBODY_AT_ALL"), std::string::npos) << refused;
}

} // namespace
