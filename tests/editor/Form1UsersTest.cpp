// The users of the server in the window, on the Firebird server on 127.0.0.1: the list holds them
// beside the catalog's grantees, and SYSDBA creates and drops them from the user picker's menu.

#include "editor/Form1Fixture.h"
#include "engine/data/Query.h"
#include "engine/session/Session.h"
#include "engine/text/SqlQuote.h"
#include "support/ServerLogin.h"
#include "support/ServerUser.h"

#include <QContextMenuEvent>

namespace {

// JOHN holds select on T1, the role CLERK select on T2.
const char* const UsersScript = R"SQL(
CREATE TABLE T1 (ID INTEGER);
CREATE TABLE T2 (ID INTEGER);
CREATE ROLE CLERK;
COMMIT;
GRANT SELECT ON T1 TO JOHN;
GRANT SELECT ON T2 TO ROLE CLERK;
)SQL";

class Form1UsersTest : public Form1Test
{
protected:
    Form1UsersTest() { Aliases.Add("S", Database.ConnectionString()); }
    ~Form1UsersTest() override
    {
        Form.reset();
        Session().Close(); // before the database is dropped
    }

    // The window on S, logged in as the user.
    TForm1& OpenAs(const std::string& user, const std::string& password)
    {
        TForm1& form = Open();
        Prompts->QueueLogin(user, password);
        Choose(form.cb_alias, "S");
        EXPECT_EQ(Text(form.lb_user), user);
        return form;
    }

    // The right mouse button on the managed user's display; the scripted menu records the items.
    void RightClickUser()
    {
        QTest::mouseClick(Window(), Qt::RightButton, {}, InWindow(Form->lb_mngusr, 10, 8));
    }

    // The items of the last menu shown; none when no menu showed since the last Clear.
    std::vector<std::string> LastMenu() const
    {
        for (auto p = Prompts->Prompts().rbegin(); p != Prompts->Prompts().rend(); ++p)
            if (p->Kind == TScriptedDialogs::pkMenu)
                return p->Items;
        return {};
    }

    // Whether SEC$USERS lists the name, asked on the window's connection (SYSDBA's).
    static bool Listed(const std::string& name) { return ServerListsUser("S", name); }

    // No prompt, message, error, menu or caption the dialogs saw holds the text.
    void ExpectNowhere(const std::string& secret) const
    {
        for (const TScriptedDialogs::TPrompt& p : Prompts->Prompts()) {
            for (const std::string& text : {p.Text, p.Caption, p.UserName})
                EXPECT_EQ(text.find(secret), std::string::npos) << text;
            for (const std::string& item : p.Items)
                EXPECT_EQ(item.find(secret), std::string::npos) << item;
        }
        EXPECT_EQ(Text(Form->lb_status).find(secret), std::string::npos);
    }

    TTestDatabase Database{Dir, UsersScript, TTestDatabase::OnServer};
    // Known to the server, holding nothing in the database.
    TServerUser Idle{Database};
};

// SYSDBA's list holds the idle user in its place by name, labelled as a user, among the catalog's
// grantees; an ordinary user's holds that user only of the server's, and offers no user menu.
TEST_F(Form1UsersTest, TheListHoldsTheServersUsers)
{
    TForm1& form = OpenAs("SYSDBA", SysdbaPassword());
    const std::vector<std::string> entries = GranteeEntries(form.cb_user);
    for (const std::string& entry :
         {Idle.Name() + "/user", std::string("JOHN/user"), std::string("CLERK/role")})
        EXPECT_EQ(std::count(entries.begin(), entries.end(), entry), 1) << entry;
    std::vector<TGrantee> listed;
    for (int i = 0; i < form.cb_user->count(); ++i) {
        form.cb_user->setCurrentIndex(i);
        listed.push_back(form.ManagedGrantee());
    }
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    ChooseGrantee(Idle.Name(), "user");
    EXPECT_EQ(Text(form.lb_mngusr), Idle.Name());
    EXPECT_EQ(form.AccModel->RecordCount(), 2);
    Form.reset();
    Session().Close();

    Prompts->Clear();
    TForm1& mine = OpenAs(Idle.Name(), Idle.Password());
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Messages().size(), 0u);
    const std::vector<std::string> seen = GranteeEntries(mine.cb_user);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), Idle.Name() + "/user"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "JOHN/user"), 1);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                            [](const std::string& entry) {
                                return entry.rfind("GGTEST_", 0) == 0 || entry.rfind("GGU_", 0) == 0;
                            }),
              1)
        << "no other user of the server";
    EXPECT_TRUE(mine.UserMenu().isEmpty());
    RightClickUser();
    EXPECT_TRUE(LastMenu().empty()) << "no menu";
}

// SYSDBA creates a user from the picker's menu: the prompt, a question, the user in SEC$USERS, in
// the list and managed; the password logs in. Dropping it asks first (No by default, saying the
// privileges stay) and takes it from SEC$USERS. The password shows nowhere.
TEST_F(Form1UsersTest, CreateAndDropThroughTheWindow)
{
    const TDroppedAtEnd created(Database, "NEW");
    const std::string password = "s3cr\xC3\xABt 'quoted'";
    TForm1& form = OpenAs("SYSDBA", SysdbaPassword());
    ChooseGrantee("JOHN", "user");
    Prompts->Clear();
    Prompts->QueueMenuChoice("New user on the server...");
    Prompts->QueueNewUser(created.Name(), password, password);
    Prompts->QueueAnswer(mrYes);
    RightClickUser();
    EXPECT_EQ(LastMenu(), std::vector<std::string>{"New user on the server..."}) << "JOHN is no server user";
    EXPECT_TRUE(Prompts->Errors().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text,
              "Create the user " + created.Name() + " on the server of database \"S\"?\r\n\r\n" +
                  created.Name() +
                  " can then log in to the databases of that server with the password typed.");
    EXPECT_EQ(Messages()[0].Buttons, mbYesNo);
    EXPECT_TRUE(Listed(created.Name()));
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{created.Name(), GranteeUser}));
    EXPECT_EQ(Text(form.lb_mngusr), created.Name());
    EXPECT_EQ(Text(form.lb_status), "Created the user " + created.Name() + ".");
    const std::vector<std::string> entries = GranteeEntries(form.cb_user);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), created.Name() + "/user"), 1);
    ExpectNowhere(password);

    Aliases.Add("AS_NEW", Database.ConnectionString(), created.Name());
    Prompts->QueueLogin(created.Name(), password);
    EXPECT_EQ(CurrentUser("AS_NEW"), created.Name());
    Session().FindDatabase("AS_NEW")->Close();

    // The Menu key on " ..." opens the same menu; No keeps the user, Yes drops it.
    const std::string dropItem = "Drop user " + created.Name() + "...";
    for (const TModalResult answer : {mrNo, mrYes}) {
        Prompts->Clear();
        Prompts->QueueMenuChoice(dropItem);
        Prompts->QueueAnswer(answer);
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4),
                              form.Button3D7->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(form.Button3D7, &key);
        EXPECT_EQ(LastMenu(), (std::vector<std::string>{"New user on the server...", dropItem}));
        ASSERT_EQ(Messages().size(), 1u) << "nothing held: no offer to revoke";
        EXPECT_EQ(Messages()[0].Buttons, mbNoYes);
        EXPECT_NE(Messages()[0].Text.find("Drop the user " + created.Name() +
                                          " from the server of database \"S\"?"),
                  std::string::npos);
        EXPECT_NE(Messages()[0].Text.find("Firebird does not remove the privileges of " + created.Name() +
                                          ": in this database they stay in the catalog"),
                  std::string::npos);
        EXPECT_EQ(Listed(created.Name()), answer == mrNo);
    }
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Text(form.lb_status), "Dropped the user " + created.Name() + ".");
    EXPECT_TRUE(form.UserMenu().size() == 1) << "no longer a user of the server";
    ExpectNowhere(password);
}

// What the prompt's entries may not be: each is refused with a word and asked again (the name
// proposed again), and the server is not touched.
TEST_F(Form1UsersTest, RefusedEntriesNeverReachTheServer)
{
    const TDroppedAtEnd user(Database, "REFUSED");
    OpenAs("SYSDBA", SysdbaPassword());
    struct Case
    {
        std::string name;
        std::string password;
        std::string repeated;
        std::string error;
    };
    const Case cases[] = {
        {user.Name(), "secret-one", "secret-One", "The two passwords differ: type the same password twice."},
        {user.Name(), "", "", "Type a password for " + user.Name() + ": an empty one is refused."},
        {"  ", "secret-one", "secret-one", "Type the name of the new user."},
        {"public", "secret-one", "secret-one", "PUBLIC stands for every user: no user can have that name."},
        {"clerk (role)", "secret-one", "secret-one", "A new user of the server is a user, not a role."},
        {Idle.Name(), "secret-one", "secret-one", "The server has a user " + Idle.Name() + " already."},
        {"Two Words", "secret-one", "secret-one",
         "A name with a blank must be written in double quotes: \"Two Words\""},
    };
    for (const Case& c : cases) {
        Prompts->Clear();
        Prompts->QueueNewUser(c.name, c.password, c.repeated);
        Form->NewUser();
        EXPECT_EQ(Prompts->Errors(), std::vector<std::string>{c.error}) << c.name;
        EXPECT_TRUE(Messages().empty()) << "no question: " << c.name;
        ASSERT_EQ(Prompts->Prompts().size(), 3u) << c.name;
        EXPECT_EQ(Prompts->Prompts()[2].Kind, TScriptedDialogs::pkNewUser);
        EXPECT_EQ(Prompts->Prompts()[2].UserName, c.name) << "proposed again";
        EXPECT_FALSE(Prompts->Prompts()[2].Answered);
        EXPECT_FALSE(Listed(user.Name()));
        if (!c.password.empty())
            ExpectNowhere(c.password);
    }
}

// Dropping a user who holds privileges offers to revoke them as well, naming what goes with them,
// No by default: No drops the user only, Yes revokes them too, and the grid shows it.
TEST_F(Form1UsersTest, DroppingOffersToRevokeThePrivilegesToo)
{
    for (const TModalResult answer : {mrNo, mrYes}) {
        const TDroppedAtEnd user(Database, answer == mrYes ? "REVOKED" : "KEPT");
        const std::string name = QuoteSqlIdentifier(user.Name());
        Database.RunScript("CREATE USER " + name + " PASSWORD 'pw';\nCOMMIT;\nGRANT SELECT ON T1 TO " + name +
                           " WITH GRANT OPTION;\nGRANT CLERK TO " + name + ";\nCOMMIT;\n" +
                           Database.ConnectAs(user.Name(), "pw") + "GRANT SELECT ON T1 TO MARY;\n");
        TForm1& form = OpenAs("SYSDBA", SysdbaPassword());
        ChooseGrantee(user.Name(), "user");
        ASSERT_TRUE(GetAcc(form.AccList, 0, 'S'));
        Prompts->Clear();
        Prompts->QueueMenuChoice("Drop user " + user.Name() + "...");
        Prompts->QueueAnswer(mrYes);
        Prompts->QueueAnswer(answer);
        RightClickUser();
        EXPECT_TRUE(Prompts->Errors().empty());
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages()[1].Text,
                  "Revoke also the 2 privileges that " + user.Name() +
                      " holds in this database, from every grantor?\r\n\r\nWith them Firebird "
                      "revokes 1 privilege that " +
                      user.Name() + " passed on.\r\n\r\nNo drops the user only.");
        EXPECT_EQ(Messages()[1].Buttons, mbNoYes);
        EXPECT_FALSE(Listed(user.Name()));
        const bool revoked = answer == mrYes;
        EXPECT_EQ(RowsOf(user.Name(), "S").size(), revoked ? 0u : 2u);
        EXPECT_EQ(RowsOf("MARY", "S").size(), revoked ? 0u : 1u);
        EXPECT_EQ(GetAcc(form.AccList, 0, 'S'), !revoked) << "the grid shows the catalog";
        EXPECT_EQ(form.ManagedGrantee(), (TGrantee{user.Name(), GranteeUser}));
        EXPECT_EQ(Text(form.lb_status),
                  revoked ? "Dropped the user " + user.Name() + " and revoked its privileges here."
                          : "Dropped the user " + user.Name() + "; its privileges here stay.");
        Form.reset();
        Session().Close();
        Database.RunScript("REVOKE ALL ON ALL FROM MARY;");
    }
}

// A refusal of the server is shown: a user dropped behind the window's back cannot be dropped.
TEST_F(Form1UsersTest, TheServersRefusalIsShown)
{
    const TDroppedAtEnd user(Database, "GONE");
    Database.RunScript("CREATE USER " + QuoteSqlIdentifier(user.Name()) + " PASSWORD 'pw';");
    TForm1& form = OpenAs("SYSDBA", SysdbaPassword());
    ChooseGrantee(user.Name(), "user");
    Database.RunScript("DROP USER " + QuoteSqlIdentifier(user.Name()) + ";");
    Prompts->Clear();
    Prompts->QueueAnswer(mrYes);
    form.DropUser();
    const std::vector<std::string> errors = Prompts->Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("The user " + user.Name() + " was not dropped:\r\n", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(user.Name(), 20), std::string::npos) << "the server's text: " << errors[0];
}

} // namespace
