// What an edit will do, shown before it happens: what a revoke takes with it, access through roles
// and PUBLIC, another grantor's grants and grant options, what the connected user may grant, and
// no edit dropped unasked. Driven through the window on real databases.

#include "editor/AccessView.h"
#include "editor/CompareView.h"
#include "editor/Form1Fixture.h"
#include "engine/session/Session.h"
#include "privileges/AccessModel.h"
#include "privileges/Likeness.h"
#include "service/DBxServc.h"
#include "support/ServerLogin.h"
#include "support/ServerUser.h"
#include "toolkit/dialogs/QtDialogs.h"

#include <QScrollArea>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>

namespace {

// A shop: US_ANNA holds select, insert and delete on ORDERS with the grant option and passed them
// on, to US_BORIS (select and delete, with the option) and to JOHN (insert); US_BORIS passed
// select on to MARTA with the option and delete without; MARTA passed select on to KARL. JOHN
// holds the role CLERK, which may select from CUSTOMERS; PUBLIC may insert into CUSTOMERS and
// execute SP_CANCEL. SYSDBA and ALICE both granted delete on ORDERS to JOHN.
const char* const ShopScript = R"SQL(
CREATE TABLE CUSTOMERS (ID INTEGER);
CREATE TABLE ORDERS (ID INTEGER);
CREATE VIEW V_ORDERS AS SELECT ID FROM ORDERS;
CREATE ROLE CLERK;
SET TERM ^ ;
CREATE PROCEDURE SP_CANCEL AS BEGIN END^
SET TERM ; ^
COMMIT;
GRANT SELECT, INSERT, DELETE ON ORDERS TO US_ANNA WITH GRANT OPTION;
GRANT SELECT ON CUSTOMERS TO ROLE CLERK;
GRANT CLERK TO JOHN;
GRANT INSERT ON CUSTOMERS TO PUBLIC;
GRANT EXECUTE ON PROCEDURE SP_CANCEL TO PUBLIC;
GRANT DELETE ON ORDERS TO JOHN;
GRANT DELETE ON ORDERS TO ALICE WITH GRANT OPTION;
)SQL";

const char* const PassedOnTo[] = {"US_BORIS", "JOHN", "MARTA", "KARL"};

// What US_ANNA's grant option on ORDERS carries, as the window names it.
const std::vector<std::string> AnnasCascade = {
    "select on ORDERS to the user US_BORIS with grant option, granted by US_ANNA",
    "delete on ORDERS to the user US_BORIS with grant option, granted by US_ANNA",
    "insert on ORDERS to the user JOHN, granted by US_ANNA",
    "select on ORDERS to the user MARTA with grant option, granted by US_BORIS",
    "delete on ORDERS to the user MARTA, granted by US_BORIS",
    "select on ORDERS to the user KARL, granted by MARTA",
};

class Form1ConsequencesTest : public Form1Test
{
protected:
    TTestDatabase& MakeShop()
    {
        TTestDatabase& db = MakeDatabase("SHOP", ShopScript);
        db.RunScript(db.ConnectAs("ALICE") + "GRANT DELETE ON ORDERS TO JOHN;\nCOMMIT;\n" +
                     db.ConnectAs("US_ANNA") +
                     "GRANT SELECT, DELETE ON ORDERS TO US_BORIS WITH GRANT OPTION;\n"
                     "GRANT INSERT ON ORDERS TO JOHN;\nCOMMIT;\n" +
                     db.ConnectAs("US_BORIS") +
                     "GRANT SELECT ON ORDERS TO MARTA WITH GRANT OPTION;\nGRANT DELETE ON ORDERS TO MARTA;\n"
                     "COMMIT;\n" +
                     db.ConnectAs("MARTA") + "GRANT SELECT ON ORDERS TO KARL;\n");
        Open();
        Connect("SHOP", "SYSDBA");
        return db;
    }

    // The grid row of an object.
    int RowOf(const std::string& name)
    {
        for (int i = 0; i < Form->AccModel->RecordCount(); ++i)
            if (Form->AccList.Items(i).ObjName == name)
                return i;
        ADD_FAILURE() << name;
        return 0;
    }

    // Every row of the users US_ANNA passed something on to, and theirs, as
    // "GRANTEE OBJECT LETTER GRANTOR OPTION".
    Rows PassedOn()
    {
        Rows rows;
        for (const char* user : PassedOnTo) {
            const Rows its = PrivilegeRows(
                "SHOP", user, "rdb$user rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
            rows.insert(its.begin(), its.end());
        }
        return rows;
    }

    const TScriptedDialogs::TPrompt& MenuAt(int col, int row)
    {
        QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(col, row));
        return Prompts->Prompts().back();
    }

    std::string PendingSql()
    {
        Prompts->QueueMenuChoice("Show pending SQL...");
        MenuAt(ColSelect, 0);
        EXPECT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkText);
        return Prompts->Prompts().back().Text;
    }

    std::string Hint(int col, int row) { return Form->AccModel->Hint(row, col); }
};

// Names may hold line breaks. The pending SQL, copied and run in isql, runs its statements and
// nothing a name in its comments holds: not of a table, a grantee, the grantor of a cascade or an
// object left out because another session changed it.
TEST_F(Form1ConsequencesTest, PendingSqlRunsOnlyItsStatementsWhateverTheNamesHold)
{
    const std::string drop = "\nDROP TABLE T1;";
    const std::string table = "z" + drop, other = "y" + drop, grantee = "g" + drop, passedTo = "k" + drop;
    const auto q = [](const std::string& name) { return "\"" + name + "\""; };
    TTestDatabase& db = MakeDatabase(
        "H", "CREATE TABLE T1 (ID INTEGER);\nCREATE TABLE " + q(table) + " (ID INTEGER);\nCREATE TABLE " +
                 q(other) + " (ID INTEGER);\nCOMMIT;\nGRANT SELECT ON " + q(table) + " TO USER " +
                 q(grantee) + " WITH GRANT OPTION;\nGRANT SELECT ON " + q(other) + " TO USER " + q(grantee) +
                 ";\nGRANT SELECT ON " + q(table) + " TO USER " + q(passedTo) + " GRANTED BY " + q(grantee) +
                 ";\n");
    Open();
    Connect("H", "SYSDBA");
    ChooseGrantee(grantee, "user");
    const int onTable = RowOf(table);
    const int onOther = RowOf(other);

    // A plain edit, and one whose object another session changes before the SQL is shown.
    DoubleClick(ColInsert, onTable);
    DoubleClick(ColSelect, onOther);
    Aliases.Add("OTHER", db.Path());
    Prompts->QueueLogin("SYSDBA", "");
    ExecQuery({"REVOKE SELECT ON " + q(other) + " FROM USER " + q(grantee), "#ALIAS=OTHER"});
    const std::string plain = PendingSql();
    EXPECT_NE(plain.find("\n--   y\\nDROP TABLE T1;\n"), std::string::npos) << plain;
    // And the grant option, which takes what the grantee passed on with it.
    DoubleClick(ColGrant, onTable);
    const std::string cascade = PendingSql();
    EXPECT_NE(
        cascade.find("-- With this Firebird also revokes what g\\nDROP TABLE T1; passed on:\n--   select on "
                     "z\\nDROP TABLE T1; to the user k\\nDROP TABLE T1;, granted by g\\nDROP TABLE T1;\n"),
        std::string::npos)
        << cascade;

    const auto rows = [](const std::string& user) {
        return PrivilegeRows("H", user, "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
    };
    // isql opens the database file only once nothing else here has it open.
    Form.reset();
    Session().Close();
    for (const std::string* sql : {&plain, &cascade}) {
        SCOPED_TRACE(*sql);
        ASSERT_NO_THROW(db.RunScript(*sql));
        EXPECT_NO_THROW(db.RunScript("SELECT COUNT(*) FROM T1;\n")) << "T1 is still there";
    }
    Prompts->QueueLogin("SYSDBA", "");
    EXPECT_EQ(rows(grantee), (Rows{table + " S SYSDBA 0", table + " I SYSDBA 0"}));
    EXPECT_EQ(rows(passedTo), Rows{});
}

// While the question before the apply is read, MARTA passes select on ORDERS on to twenty users,
// which the revoke would take away as well: nothing is written, and the error names a screenful of
// them and how many more, every one in its details.
TEST_F(Form1ConsequencesTest, ALongListOfCascadesChangedMeanwhileIsBounded)
{
    TTestDatabase& db = MakeShop();
    ChooseGrantee("US_ANNA", "user");
    DoubleClick(ColGrant, RowOf("ORDERS"));
    Aliases.Add("CM", db.Path(), "MARTA");
    constexpr int Count = 20;
    Prompts->WhenAsked([&] {
        Prompts->QueueLogin("MARTA", "");
        for (int i = 0; i < Count; ++i)
            ExecQuery({"GRANT SELECT ON ORDERS TO U" + std::to_string(100 + i), "#ALIAS=CM"});
    });
    Prompts->QueueAnswer(mrYes);
    const Rows before = PassedOn();
    Click("Button3D3");

    ASSERT_EQ(Prompts->Errors().size(), 1u);
    const TScriptedDialogs::TPrompt error = Prompts->Prompts().back();
    const QStringList lines = MessageTextToQString(error.Text).split(QChar(u'\n'));
    EXPECT_LE(lines.size(), 20) << error.Text;
    EXPECT_EQ(
        lines.front().toStdString(),
        "What Firebird takes away with the revokes changed since it was listed, so nothing was written.");
    EXPECT_TRUE(lines.contains(QStringLiteral("\u2026 and 5 more"))) << error.Text;
    EXPECT_EQ(lines.back().toStdString(), "Nothing was written; the edits are kept.");
    for (int i = 0; i < Count; ++i)
        EXPECT_NE(error.Details.find("Also taken away: select on ORDERS to the user U" +
                                     std::to_string(100 + i) + ", granted by MARTA\n"),
                  std::string::npos)
            << error.Details;
    EXPECT_EQ(PassedOn(), before);
    EXPECT_FALSE(Form->AccList.Items(RowOf("ORDERS")).GrantOpt) << "the edit stays";
}

// All or nothing holds to the commit: the user agreed to leave CUSTOMERS out, but while the
// question about the cascade is read, another session changes ORDERS as well. Nothing is written,
// and the question comes again, naming both; with no other object left, only Reload is offered.
TEST_F(Form1ConsequencesTest, AnObjectChangedAfterTheQuestionWithholdsTheApplyAndAsksAgain)
{
    TTestDatabase& db = MakeShop();
    ChooseGrantee("US_ANNA", "user");
    DoubleClick(ColGrant, RowOf("ORDERS"));
    DoubleClick(ColSelect, RowOf("CUSTOMERS"));
    Aliases.Add("OTHER", db.Path());
    Prompts->QueueLogin("SYSDBA", "");
    ExecQuery({"GRANT INSERT ON CUSTOMERS TO US_ANNA", "#ALIAS=OTHER"});
    const Rows before = PassedOn();
    const Rows annas =
        PrivilegeRows("SHOP", "US_ANNA", "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");

    Prompts->Clear();
    Prompts->QueueChoice("Apply the others");
    Prompts->WhenAsked([] { ExecQuery({"GRANT UPDATE ON ORDERS TO US_ANNA", "#ALIAS=OTHER"}); });
    Prompts->QueueAnswer(mrYes);
    Click("Button3D3");

    const std::vector<TScriptedDialogs::TPrompt> choices = Choices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].Text.rfind("Another session changed the privileges of these objects since they were "
                                    "loaded:\r\nCUSTOMERS\r\n\r\n",
                                    0),
              0u)
        << choices[0].Text;
    EXPECT_EQ(choices[1].Text.rfind("Another session changed the privileges of these objects since they were "
                                    "loaded:\r\nCUSTOMERS\r\nORDERS\r\n\r\n",
                                    0),
              0u)
        << choices[1].Text;
    EXPECT_EQ(choices[1].Items, std::vector<std::string>{"Reload"});
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(PassedOn(), before);
    Rows now = annas;
    now.insert("ORDERS U SYSDBA 0");
    EXPECT_EQ(
        PrivilegeRows("SHOP", "US_ANNA", "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option"),
        now);
}

// Taking US_ANNA's grant option on ORDERS takes six grants of three others with it, at three
// levels. The pending SQL, the question before apply (default No) and the word after it name
// every one; the catalog read back after the commit lost exactly those.
TEST_F(Form1ConsequencesTest, ACascadeIsNamedBeforeAndAfterApply)
{
    MakeShop();
    ChooseGrantee("US_ANNA", "user");
    const int orders = RowOf("ORDERS");
    DoubleClick(ColGrant, orders);
    EXPECT_EQ(Hint(ColGrant, orders),
              "grant option:\nselect, granted by SYSDBA\ninsert, granted by SYSDBA\ndelete, "
              "granted by SYSDBA\nto be taken from your letters");

    std::string expectedSql;
    for (const char* letter : {"SELECT", "INSERT", "DELETE"})
        expectedSql += std::string("REVOKE GRANT OPTION FOR ") + letter +
                       " ON \"ORDERS\" FROM USER \"US_ANNA\" GRANTED BY \"SYSDBA\";\n";
    expectedSql += "-- With this Firebird also revokes what US_ANNA passed on:\n";
    const std::string sql = PendingSql();
    EXPECT_EQ(sql.rfind(expectedSql, 0), 0u) << sql;
    for (const std::string& row : AnnasCascade)
        EXPECT_NE(sql.find("\n--   " + row + "\n"), std::string::npos) << row << "\n" << sql;
    EXPECT_EQ(std::count(sql.begin(), sql.end(), '\n'), 4 + 6);

    // Unanswered, the question is a No: nothing is written.
    const Rows before = PassedOn();
    Prompts->Clear();
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 1u);
    const std::string question = Messages()[0].Text;
    EXPECT_EQ(Messages()[0].Buttons, mbNoYes);
    EXPECT_EQ(
        question.rfind("Applying also takes away what US_ANNA passed on. Firebird revokes 6 privileges with "
                       "it:\r\n",
                       0),
        0u)
        << question;
    for (const std::string& row : AnnasCascade)
        EXPECT_NE(question.find("\r\n" + row + "\r\n"), std::string::npos) << row;
    EXPECT_EQ(PassedOn(), before);
    EXPECT_FALSE(Form->AccList.Items(orders).GrantOpt) << "the edit stays";

    Prompts->QueueAnswer(mrYes);
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 3u);
    const std::string summary = Messages()[2].Text;
    EXPECT_EQ(summary.rfind(
                  "Applied 3 changes to US_ANNA. With them Firebird revoked 6 privileges that US_ANNA had "
                  "passed on:\r\n",
                  0),
              0u)
        << summary;
    for (const std::string& row : AnnasCascade)
        EXPECT_NE(summary.find(row), std::string::npos) << row;
    EXPECT_EQ(Text(Form->lb_status), "Applied 3 changes to US_ANNA.");

    const Rows after = PassedOn();
    Rows gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(gone, gone.end()));
    EXPECT_EQ(gone,
              (Rows{"US_BORIS ORDERS S US_ANNA 1", "US_BORIS ORDERS D US_ANNA 1", "JOHN ORDERS I US_ANNA 0",
                    "MARTA ORDERS S US_BORIS 1", "MARTA ORDERS D US_BORIS 0", "KARL ORDERS S MARTA 0"}));
    EXPECT_TRUE(after.count("JOHN ORDERS D SYSDBA 0") == 1 && after.count("JOHN ORDERS D ALICE 0") == 1);
}

// What JOHN has through the role CLERK and through PUBLIC is marked with a hollow check in the
// letter's colour and named in the hint; it is never written. A view has an icon and a name of its
// own.
TEST_F(Form1ConsequencesTest, AccessThroughRolesAndPublicIsMarkedNeverWritten)
{
    MakeShop();
    Choose(Form->cb_user, "JOHN");
    const int customers = RowOf("CUSTOMERS");
    const int cancel = RowOf("SP_CANCEL");
    const int view = RowOf("V_ORDERS");
    Form->SG->SetCurrent(ColDelete, view); // the selection away from the cells looked at
    // SYSDBA's own delete on ORDERS: the solid check.
    const Pixels solid = PixelsOf(Cell(ColDelete, RowOf("ORDERS")), clLime);
    ASSERT_GT(solid.size(), 10u);
    struct Case
    {
        int col;
        int row;
        const char* hint;
    };
    for (const Case& c : {Case{ColSelect, customers, "select:\nthrough the role CLERK"},
                          Case{ColInsert, customers, "insert:\nthrough PUBLIC"},
                          Case{ColExecute, cancel, "execute:\nthrough PUBLIC"}}) {
        EXPECT_TRUE(Means(c.col, c.row, TAccModel::InheritedRole)) << c.hint;
        EXPECT_FALSE(Means(c.col, c.row, TAccModel::MarkRole)) << c.hint;
        EXPECT_EQ(Hint(c.col, c.row), c.hint);
        // Hollow: the solid check's outline, no shadow, in the column's letter colour.
        const QImage cell = Cell(c.col, c.row);
        const Pixels outline = PixelsOf(cell, clBlue);
        EXPECT_GT(outline.size(), solid.size()) << c.hint;
        for (const auto& [x, y] : outline) {
            EXPECT_EQ(solid.count({x, y}), 0u) << c.hint;
            EXPECT_TRUE(solid.count({x - 1, y}) + solid.count({x + 1, y}) + solid.count({x, y - 1}) +
                            solid.count({x, y + 1}) >
                        0)
                << c.hint;
        }
        EXPECT_TRUE(PixelsOf(cell, clLime).empty() && PixelsOf(cell, clGray).empty() &&
                    PixelsOf(cell, clSilver).empty());
    }
    EXPECT_FALSE(Means(ColUpdate, customers, TAccModel::InheritedRole));
    EXPECT_EQ(PendingSql(), "-- Nothing to apply: the grid shows what the database holds.\n");

    // A grant of its own over it is the connected user's to make, as on any empty cell.
    DoubleClick(ColSelect, customers);
    EXPECT_TRUE(Means(ColSelect, customers, TAccModel::OwnRole));
    EXPECT_EQ(PendingSql(), "GRANT SELECT ON \"CUSTOMERS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n");

    EXPECT_EQ(Hint(ColName, view), "V_ORDERS (view)");
    EXPECT_EQ(Hint(ColName, customers), "CUSTOMERS (table)");
    ExpectShadowedGlyph(Cell(ColIcon, view), clYellow, clGray, clSilver);
    EXPECT_NE(Cell(ColIcon, view), Cell(ColIcon, customers)) << "a view's icon is not a table's";
}

// SYSDBA and ALICE both granted delete on ORDERS to JOHN. SYSDBA's own grant switched off leaves
// ALICE's showing, gray, beneath; the administrator's menu revokes ALICE's in her name too.
TEST_F(Form1ConsequencesTest, AnotherGrantorsGrantStaysInViewAndIsRevokedInItsName)
{
    MakeShop();
    Choose(Form->cb_user, "JOHN");
    const int orders = RowOf("ORDERS");
    Form->SG->SetCurrent(ColSelect, RowOf("V_ORDERS"));
    const auto corner = [&](int col, int row) { return CountIn(Cell(col, row), QRect(19, 0, 4, 4), clRed); };

    ExpectShadowedGlyph(Cell(ColDelete, orders), clLime, clSilver, clWhite);
    DoubleClick(ColDelete, orders);
    EXPECT_TRUE(Means(ColDelete, orders, TAccModel::MarkRole)) << "ALICE's grant stays";
    EXPECT_FALSE(Means(ColDelete, orders, TAccModel::OwnRole));
    const QImage beneath = Cell(ColDelete, orders);
    EXPECT_GT(PixelsOf(beneath, clGray).size(), 10u);
    EXPECT_TRUE(PixelsOf(beneath, clLime).empty());
    EXPECT_EQ(corner(ColDelete, orders), 10);
    EXPECT_EQ(Hint(ColDelete, orders),
              "delete:\ngranted by SYSDBA, to be revoked\ngranted by ALICE\nread-only; the menu "
              "revokes it in its grantor's name");

    const std::vector<std::string> menu = MenuAt(ColDelete, orders).Items;
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Revoke also as ALICE"), menu.end());
    Prompts->QueueMenuChoice("Revoke also as ALICE");
    MenuAt(ColDelete, orders);
    EXPECT_FALSE(Means(ColDelete, orders, TAccModel::MarkRole));
    EXPECT_EQ(corner(ColDelete, orders), 10);
    const std::vector<std::string> marked = MenuAt(ColDelete, orders).Items;
    EXPECT_NE(std::find(marked.begin(), marked.end(), "Keep the grant of ALICE"), marked.end());
    // Insert is US_ANNA's alone: the menu offers to revoke it as her.
    const std::vector<std::string> anna = MenuAt(ColInsert, orders).Items;
    EXPECT_NE(std::find(anna.begin(), anna.end(), "Revoke also as US_ANNA"), anna.end());

    EXPECT_EQ(PendingSql(), "REVOKE DELETE ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"ALICE\";\n"
                            "REVOKE DELETE ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\";\n");
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN", "SHOP"), (Rows{"CLERK M SYSDBA 0", "ORDERS I US_ANNA 0"}));
    EXPECT_EQ(Text(Form->lb_status), "Applied 2 changes to JOHN.");
}

// Where only another grantor's rows carry the grant option, G shows it read-only, gray like any
// other grantor's mark, and nothing switches it.
TEST_F(Form1ConsequencesTest, GIsReadOnlyWhereOnlyAnotherGrantorsOptionDecidesIt)
{
    MakeShop();
    ChooseGrantee("MARTA", "user");
    const int orders = RowOf("ORDERS");
    Form->SG->SetCurrent(ColSelect, RowOf("V_ORDERS"));
    EXPECT_TRUE(Means(ColGrant, orders, TAccModel::MarkRole));
    EXPECT_FALSE(Means(ColGrant, orders, TAccModel::EditableRole));
    ExpectShadowedGlyph(Cell(ColGrant, orders), clGray, clSilver, clWhite);
    EXPECT_EQ(Hint(ColGrant, orders),
              "grant option:\nselect, granted by US_BORIS\nread-only: another grantor's option");
    DoubleClick(ColGrant, orders);
    EXPECT_TRUE(Means(ColGrant, orders, TAccModel::MarkRole));
    EXPECT_FALSE(Means(ColGrant, orders, TAccModel::PendingRole));
    EXPECT_EQ(PendingSql(), "-- Nothing to apply: the grid shows what the database holds.\n");

    // With a letter of SYSDBA's own on the object, G is SYSDBA's and goes with that letter.
    DoubleClick(ColInsert, orders);
    EXPECT_FALSE(Means(ColGrant, orders, TAccModel::MarkRole));
    EXPECT_TRUE(Means(ColGrant, orders, TAccModel::EditableRole));
    DoubleClick(ColGrant, orders);
    EXPECT_EQ(PendingSql(),
              "GRANT INSERT ON \"ORDERS\" TO USER \"MARTA\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";\n");
}

// With edits pending, every action that would drop them asks first, naming how many, with No as
// the default; No leaves the window as it was.
TEST_F(Form1ConsequencesTest, NoEditIsDroppedUnasked)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("B", db.Path());
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);
    const std::string question = "Discard 1 pending change to the privileges of JOHN?";
    const auto asked = [&] {
        EXPECT_EQ(Messages().size(), 1u);
        if (!Messages().empty()) {
            EXPECT_EQ(Messages().back().Text, question);
            EXPECT_EQ(Messages().back().Buttons, mbNoYes);
        }
        EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins) << "the edit stays";
        EXPECT_EQ(Text(form.lb_mngusr), "JOHN");
        Prompts->Clear();
    };

    Prompts->Clear();
    Choose(form.cb_user, "ALICE");
    asked();
    EXPECT_EQ(form.cb_user->currentText().toStdString(), "JOHN") << "the list shows whose grid it is";
    form.e_user->setText("alice");
    Click("Button3D8");
    asked();
    Click("Button3D4");
    asked();
    Choose(form.cb_alias, "B");
    asked();
    EXPECT_EQ(Text(form.lb_alias), "A");
    EXPECT_EQ(form.cb_alias->currentText().toStdString(), "A");
    Click("Button3D6");
    asked();
    EXPECT_EQ(Prompts->Prompts().size(), 0u) << "no login prompt after the No";
    form.close();
    asked();
    EXPECT_TRUE(form.isVisible());

    // Yes goes on.
    Prompts->QueueAnswer(mrYes);
    Choose(form.cb_user, "ALICE");
    EXPECT_EQ(Text(form.lb_mngusr), "ALICE");
    DoubleClick(ColInsert, RowAccounts);
    Prompts->QueueAnswer(mrYes);
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(RowsOf("ALICE").count("ACCOUNTS I SYSDBA 0"), 0u) << "dropped, not written";
}

// Through the server, logged in as a user who holds the grant option on T1's select and insert
// only: every other cell is locked, dotted, and cannot be set; the hint says why. Another
// grantor's grants offer nothing in the menu: only an administrator revokes in another's name.
TEST_F(Form1ConsequencesTest, CellsTheConnectedUserMayNotGrantAreLocked)
{
    TTestDatabase db(Dir, "CREATE TABLE T1 (ID INTEGER); CREATE TABLE T2 (ID INTEGER);",
                     TTestDatabase::OnServer);
    TServerUser grantor(db);
    db.RunScript("GRANT SELECT, INSERT ON T1 TO " + grantor.Name() +
                 " WITH GRANT OPTION;\nGRANT SELECT ON T1 TO JOHN;\n");
    Aliases.Add("S", db.ConnectionString(), grantor.Name());
    TForm1& form = Open();
    Prompts->QueueLogin(grantor.Name(), grantor.Password());
    Choose(form.cb_alias, "S");
    ASSERT_EQ(Text(form.lb_user), grantor.Name());
    Choose(form.cb_user, "JOHN");
    ASSERT_EQ(form.AccModel->RecordCount(), 2);
    form.SG->SetCurrent(ColGrant, 1);

    struct Case
    {
        int col;
        int row;
        bool editable;
    };
    for (const Case& c : {Case{ColInsert, 0, true}, Case{ColUpdate, 0, false}, Case{ColSelect, 1, false},
                          Case{ColInsert, 1, false}}) {
        EXPECT_EQ(Means(c.col, c.row, TAccModel::EditableRole), c.editable) << c.col << "," << c.row;
        const QImage cell = Cell(c.col, c.row);
        // Locked: a sparse silver dot every other pixel and line.
        EXPECT_EQ(QColorToColor(cell.pixelColor(0, 0)) == clSilver &&
                      QColorToColor(cell.pixelColor(2, 2)) == clSilver,
                  !c.editable)
            << c.col << "," << c.row;
        DoubleClick(c.col, c.row);
        EXPECT_EQ(Means(c.col, c.row, TAccModel::MarkRole), c.editable) << c.col << "," << c.row;
    }
    EXPECT_EQ(form.AccModel->Hint(1, ColSelect),
              "select:\nyou hold no grant option for it, so you cannot grant it");
    EXPECT_EQ(form.AccModel->Hint(0, ColSelect),
              "select:\ngranted by SYSDBA\nread-only: another grantor's grant");
    QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(ColSelect, 0));
    for (const std::string& item : Prompts->Prompts().back().Items)
        EXPECT_EQ(item.find("Revoke also as"), std::string::npos) << item;

    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN", "S"), (Rows{"T1 S SYSDBA 0", "T1 I " + grantor.Name() + " 0"}));
    Form.reset();
    Session().Close(); // before the database is dropped
}

// Over the server, an ordinary user hands on a role they hold with the admin option and a metadata
// privilege they hold with the grant option, in their own name; the others are locked to them.
TEST_F(Form1ConsequencesTest, AnOrdinaryUserHandsOnRolesAndMetadataPrivilegesOverTheServer)
{
    TTestDatabase db(Dir, "CREATE ROLE R_SALES; CREATE ROLE R_AUDIT;", TTestDatabase::OnServer);
    TServerUser grantor(db);
    db.RunScript("GRANT R_SALES TO " + grantor.Name() + " WITH ADMIN OPTION;\nGRANT R_AUDIT TO " +
                 grantor.Name() + ";\nGRANT CREATE TABLE TO USER " + grantor.Name() +
                 " WITH GRANT OPTION;\nGRANT SELECT ON " + "RDB$DATABASE TO JOHN;\n");
    Aliases.Add("S", db.ConnectionString(), grantor.Name());
    TForm1& form = Open();
    Prompts->QueueLogin(grantor.Name(), grantor.Password());
    Choose(form.cb_alias, "S");
    ASSERT_EQ(Text(form.lb_user), grantor.Name());
    Prompts->QueueInput("JOHN");
    form.e_user->setText("JOHN");
    Click("Button3D8");
    ASSERT_EQ(Text(form.lb_mngusr), "JOHN");
    const auto rowOf = [&form](const std::string& name) {
        for (int row = 0; row < form.AccModel->RecordCount(); ++row)
            if (form.AccModel->Record(row).ObjName == name)
                return row;
        ADD_FAILURE() << name;
        return 0;
    };

    form.ShowPage(RolesPage);
    EXPECT_TRUE(Means(ColSelect, rowOf("R_SALES"), TAccModel::EditableRole));
    EXPECT_FALSE(Means(ColSelect, rowOf("R_AUDIT"), TAccModel::EditableRole));
    EXPECT_FALSE(Means(ColSelect, rowOf("RDB$ADMIN"), TAccModel::EditableRole));
    DoubleClick(ColSelect, rowOf("R_SALES"));
    DoubleClick(ColSelect, rowOf("R_AUDIT"));
    form.ShowPage(MetadataPage);
    EXPECT_TRUE(Means(ColSelect, rowOf("SQL$TABLES"), TAccModel::EditableRole));
    EXPECT_FALSE(Means(ColInsert, rowOf("SQL$TABLES"), TAccModel::EditableRole)) << "alter any: not held";
    EXPECT_FALSE(Means(ColSelect, rowOf("SQL$VIEWS"), TAccModel::EditableRole));
    DoubleClick(ColSelect, rowOf("SQL$TABLES"));
    EXPECT_EQ(PendingSql(), "GRANT \"R_SALES\" TO USER \"JOHN\";\nGRANT CREATE TABLE TO USER \"JOHN\";\n");

    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    const Rows rows =
        PrivilegeRows("S", "JOHN", "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
    EXPECT_EQ(rows.count("R_SALES M " + grantor.Name() + " 0"), 1u);
    EXPECT_EQ(rows.count("SQL$TABLES C " + grantor.Name() + " 0"), 1u);
    EXPECT_EQ(rows.size(), 3u) << "and the select on RDB$DATABASE";
    Form.reset();
    Session().Close(); // before the database is dropped
}

// A typed user name the server's security database does not know asks before it is granted
// anything; a known one does not.
TEST_F(Form1ConsequencesTest, AUserUnknownToTheServerAsksFirst)
{
    TTestDatabase db(Dir, "CREATE TABLE T1 (ID INTEGER);", TTestDatabase::OnServer);
    TServerUser known(db);
    Aliases.Add("S", db.ConnectionString());
    TForm1& form = Open();
    Prompts->QueueLogin("SYSDBA", SysdbaPassword());
    Choose(form.cb_alias, "S");
    const int users = form.cb_user->count();

    const std::string unknown = "US_EVEE_" + std::to_string(getpid());
    form.e_user->setText(QString::fromStdString(unknown));
    Prompts->Clear();
    Click("Button3D8");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "No user " + unknown + " is known to the server. Grant anyway?");
    EXPECT_EQ(Messages()[0].Buttons, mbNoYes);
    EXPECT_EQ(form.cb_user->count(), users) << "No: nothing added";
    EXPECT_EQ(form.e_user->text().toStdString(), unknown);

    Prompts->Clear();
    form.e_user->setText(QString::fromStdString(known.Name()));
    Click("Button3D8");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Text(form.lb_mngusr), known.Name());
    Form.reset();
    Session().Close();
}

// Role memberships and metadata privileges have pages of their own over the grid, with their own
// heads; they are edited, shown as pending SQL, applied and read back like the objects' letters.
TEST_F(Form1ConsequencesTest, RolesAndMetadataClassesHaveTheirOwnPages)
{
    MakeShop();
    ChooseGrantee("JOHN", "user");
    const auto rowOf = [this](const std::string& name) {
        for (int row = 0; row < Form->AccModel->RecordCount(); ++row)
            if (Form->AccModel->Record(row).ObjName == name)
                return row;
        ADD_FAILURE() << name;
        return 0;
    };
    const auto heads = [this] {
        std::vector<std::string> texts;
        for (const char* name :
             {"Text3DPanel10", "Text3DPanel4", "Text3DPanel5", "Text3DPanel6", "Text3DPanel28"})
            texts.push_back(Text(Form->findChild<TText3DPanel*>(QString::fromLatin1(name))));
        return texts;
    };

    QTest::keyClick(Form->SG, Qt::Key_2, Qt::ControlModifier);
    ASSERT_EQ(Form->AccModel->Page(), RolesPage);
    // Firebird 3 has no default roles: that head stays empty.
    EXPECT_EQ(heads(), (std::vector<std::string>{"ROLE", "Mb", "", "", "Ad"}));
    ASSERT_EQ(Form->AccModel->RecordCount(), 2) << "CLERK and RDB$ADMIN";
    const int clerk = rowOf("CLERK");
    EXPECT_TRUE(Means(ColSelect, clerk, TAccModel::MarkRole));
    EXPECT_FALSE(Means(ColGrant, clerk, TAccModel::MarkRole));
    EXPECT_EQ(Hint(ColSelect, clerk), "membership:\ngranted by SYSDBA");
    DoubleClick(ColGrant, clerk);
    EXPECT_EQ(PendingSql(), "GRANT \"CLERK\" TO USER \"JOHN\" WITH ADMIN OPTION GRANTED BY \"SYSDBA\";\n");

    Click("tb_metadata");
    ASSERT_EQ(Form->AccModel->Page(), MetadataPage);
    EXPECT_EQ(heads(), (std::vector<std::string>{"CLASS", "Cr", "Al", "Dr", "G"}));
    EXPECT_EQ(Form->AccModel->RecordCount(), ObjTypeLastClass - ObjTypeFirstClass + 1);
    EXPECT_EQ(Form->AccModel->index(rowOf("SQL$TABLES"), ColName).data().toString(), "tables");
    DoubleClick(ColSelect, rowOf("SQL$VIEWS"));
    DoubleClick(ColInsert, rowOf("SQL$DATABASE")); // alter
    EXPECT_EQ(PendingSql(), "GRANT \"CLERK\" TO USER \"JOHN\" WITH ADMIN OPTION GRANTED BY \"SYSDBA\";\n"
                            "GRANT ALTER DATABASE TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"
                            "GRANT CREATE VIEW TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n");

    Click("Button3D3");
    EXPECT_EQ(PrivilegeRows("SHOP", "JOHN", "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option")
                  .count("CLERK M SYSDBA 2"),
              1u);
    for (const char* row : {"SQL$VIEWS C SYSDBA 0", "SQL$DATABASE L SYSDBA 0"})
        EXPECT_EQ(
            PrivilegeRows("SHOP", "JOHN", "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option")
                .count(row),
            1u)
            << row;
    EXPECT_TRUE(Means(ColSelect, rowOf("SQL$VIEWS"), TAccModel::MarkRole));
    EXPECT_FALSE(Means(ColSelect, rowOf("SQL$VIEWS"), TAccModel::PendingRole));

    // Back on the objects, the grid is the objects' again.
    Click("tb_objects");
    EXPECT_EQ(heads(), (std::vector<std::string>{"OBJECT", " S", " I", " U", "G"}));
    EXPECT_EQ(Form->AccModel->Record(0).ObjName, "CUSTOMERS");

    // Firebird 3 grants roles to users only: for a role the roles are locked.
    ChooseGrantee("CLERK", "role");
    Click("tb_roles");
    EXPECT_FALSE(Means(ColSelect, rowOf("RDB$ADMIN"), TAccModel::EditableRole));
    EXPECT_EQ(Hint(ColSelect, rowOf("RDB$ADMIN")), "membership:\nFirebird 3 grants roles to users only");
    DoubleClick(ColSelect, rowOf("RDB$ADMIN"));
    EXPECT_EQ(PendingSql(), "-- Nothing to apply: the grid shows what the database holds.\n");
}

// "Who has access" to an object lists every holder with letters, options and grantors, and those
// who hold it through a role; from it the grid moves to a chosen grantee.
TEST_F(Form1ConsequencesTest, WhoHasAccessListsEveryHolderAndManagesTheChosenOne)
{
    MakeShop();
    ChooseGrantee("JOHN", "user");
    Prompts->QueueMenuChoice("Who has access...");
    MenuAt(ColSelect, RowOf("CUSTOMERS"));
    ASSERT_NE(Form->AccessView, nullptr);
    EXPECT_TRUE(Form->AccessView->isVisible());
    const TAccessModel& model = *Form->AccessView->Model;
    const auto rowText = [&model](int row) {
        std::string text;
        for (int col = 0; col < model.columnCount(); ++col)
            text += (col == 0 ? "" : "|") + model.index(row, col).data().toString().toStdString();
        return text;
    };
    std::vector<std::string> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.push_back(rowText(row));
    std::vector<std::string> heads;
    for (int col = 0; col < model.columnCount(); ++col)
        heads.push_back(model.headerData(col, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(heads, (std::vector<std::string>{"GRANTEE", "KIND", "S", "I", "U", "D", "R", "THROUGH ROLE",
                                               "GRANTED BY"}));
    const std::string check = "\u2713";
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "CLERK|role|" + check + "|||||" + "|SYSDBA",
                        "JOHN|user|" + check + "|||||CLERK|SYSDBA",
                        "PUBLIC|everybody||" + check + "||||" + "|SYSDBA",
                        "SYSDBA|user|" + check + "*|" + check + "*|" + check + "*|" + check + "*|" + check +
                            "*||SYSDBA",
                    }));
    EXPECT_EQ(model.index(1, 2).data(Qt::ToolTipRole).toString().toStdString(),
              "select, granted by SYSDBA\nthrough CLERK");

    // The key asks for the current row; Manage moves the grid to the chosen grantee.
    Form->SG->SetCurrent(ColSelect, RowOf("ORDERS"));
    QTest::keyClick(Form->SG, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->AccessView->windowTitle().toStdString(), "Who has access to table ORDERS");
    const TAccessModel& orders = *Form->AccessView->Model;
    int boris = -1;
    for (int row = 0; row < orders.rowCount(); ++row)
        if (orders.Entry(row).Grantee.Name == "US_BORIS")
            boris = row;
    ASSERT_GE(boris, 0);
    EXPECT_EQ(orders.index(boris, orders.GrantorsCol()).data().toString(), "US_ANNA");
    Form->AccessView->Grantees->selectRow(boris);
    Form->AccessView->ManageChosen();
    EXPECT_EQ(Text(Form->lb_mngusr), "US_BORIS");
    EXPECT_TRUE(Form->AccList.Items(RowOf("ORDERS")).Sel);
}

// "Make like..." gives the managed grantee what another holds as pending edits, says what it could
// not make alike, and the apply writes it; "Compare with..." shows the two side by side.
TEST_F(Form1ConsequencesTest, MakeLikeAndCompareWithAnotherGrantee)
{
    MakeShop();
    ChooseGrantee("KARL", "user");
    Prompts->Clear();
    Prompts->QueueMenuChoice("Make like...");
    Prompts->QueueInput("JOHN");
    MenuAt(ColSelect, 0);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text,
              "3 edits make KARL like JOHN. They are pending: see them with Show pending SQL, "
              "then apply or reload.\r\n\r\nLeft as it is:\r\nrevoke select on table ORDERS: not "
              "yours to revoke");
    const std::string sql = PendingSql();
    for (const char* statement : {"GRANT INSERT ON \"ORDERS\" TO USER \"KARL\" GRANTED BY \"SYSDBA\";\n",
                                  "GRANT DELETE ON \"ORDERS\" TO USER \"KARL\" GRANTED BY \"SYSDBA\";\n",
                                  "GRANT \"CLERK\" TO USER \"KARL\" GRANTED BY \"SYSDBA\";\n"})
        EXPECT_NE(sql.find(statement), std::string::npos) << statement << sql;
    Click("Button3D3");
    EXPECT_EQ(RowsOf("KARL", "SHOP"),
              (Rows{"ORDERS S MARTA 0", "ORDERS I SYSDBA 0", "ORDERS D SYSDBA 0", "CLERK M SYSDBA 0"}));

    // The grantee shown is said and changes nothing.
    Prompts->Clear();
    Prompts->QueueMenuChoice("Make like...");
    Prompts->QueueInput("KARL");
    MenuAt(ColSelect, 0);
    EXPECT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkError);
    EXPECT_EQ(Prompts->Prompts().back().Text, "KARL is the grantee the grid shows.");
    EXPECT_EQ(PendingSql(), "-- Nothing to apply: the grid shows what the database holds.\n");

    Prompts->QueueMenuChoice("Compare with...");
    Prompts->QueueInput("MARTA");
    MenuAt(ColSelect, 0);
    ASSERT_NE(Form->CompareView, nullptr);
    const TCompareModel& compare = *Form->CompareView->Model;
    std::vector<std::string> rows;
    for (int row = 0; row < compare.rowCount(); ++row) {
        std::string text;
        for (int col = 0; col < compare.columnCount(); ++col)
            text += compare.index(row, col).data().toString().toStdString() + "|";
        rows.push_back(text +
                       (compare.index(row, 0).data(TCompareModel::DiffersRole).toBool() ? "differs" : ""));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"ORDERS|table|S I D|S* D|differs", "CLERK|role|Mb||differs"}));
    EXPECT_EQ(compare.headerData(TCompareModel::SecondCol, Qt::Horizontal).toString(), "MARTA");
    EXPECT_EQ(Form->CompareView->windowTitle(), "Compare KARL with MARTA");
}

// "Load desired state..." turns a desired state file's grants to the managed grantee into pending
// edits, says what it could not, and the apply writes them; a file it cannot read loads nothing.
TEST_F(Form1ConsequencesTest, LoadsADesiredStateAsPendingEdits)
{
    MakeShop();
    ChooseGrantee("KARL", "user");
    const std::string file = Dir.File("karl.sql");
    std::ofstream(file)
        << "-- KARL as agreed\n"
           "GRANT INSERT ON \"ORDERS\" TO USER \"KARL\" GRANTED BY \"SYSDBA\";\n"
           "grant execute on procedure sp_cancel to karl\n  with grant option granted by marta;\n"
           "GRANT CLERK TO KARL;\nGRANT SELECT ON NO_SUCH TO KARL;\nGRANT SELECT ON ORDERS TO JOHN;\n";
    Prompts->Clear();
    Prompts->QueueMenuChoice("Load desired state...");
    Prompts->QueueOpenFile(file);
    MenuAt(ColSelect, 0);
    ASSERT_EQ(Prompts->Prompts().at(1).Kind, TScriptedDialogs::pkOpenFile);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(
        Messages()[0].Text,
        "4 edits make KARL hold what the file gives it. They are pending: see them with Show pending SQL, "
        "then apply or reload.\r\n\r\nLeft as it is:\r\ngrants of MARTA in the file: made in your name here "
        "(--apply keeps the grantor)\r\nline 6: the database has no table NO_SUCH\r\nrevoke select on table "
        "ORDERS: not yours to revoke");
    const std::string sql = PendingSql();
    for (const char* statement : {"GRANT INSERT ON \"ORDERS\" TO USER \"KARL\" GRANTED BY \"SYSDBA\";\n",
                                  "GRANT EXECUTE ON PROCEDURE \"SP_CANCEL\" TO USER \"KARL\" WITH GRANT "
                                  "OPTION GRANTED BY \"SYSDBA\";\n",
                                  "GRANT \"CLERK\" TO USER \"KARL\" GRANTED BY \"SYSDBA\";\n"})
        EXPECT_NE(sql.find(statement), std::string::npos) << statement << sql;
    Click("Button3D3");
    EXPECT_EQ(RowsOf("KARL", "SHOP"),
              (Rows{"ORDERS S MARTA 0", "ORDERS I SYSDBA 0", "SP_CANCEL X SYSDBA 1", "CLERK M SYSDBA 0"}));

    std::ofstream(file) << "GRANT DELETE ON ORDERS TO KARL;\nGRANT SELECT ON ORDERS KARL;\n";
    Prompts->Clear();
    Prompts->QueueMenuChoice("Load desired state...");
    Prompts->QueueOpenFile(file);
    MenuAt(ColSelect, 0);
    EXPECT_EQ(Prompts->Errors(), std::vector<std::string>{file + ": line 2: expected TO, found 'KARL'\r\n"
                                                                 "Nothing was loaded."});
    EXPECT_EQ(PendingSql(), "-- Nothing to apply: the grid shows what the database holds.\n");

    // A path that is no file is named once.
    const std::string folder = file + ".d";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    Prompts->Clear();
    Prompts->QueueMenuChoice("Load desired state...");
    Prompts->QueueOpenFile(folder);
    MenuAt(ColSelect, 0);
    EXPECT_EQ(Prompts->Errors(),
              std::vector<std::string>{folder + ": not a regular file\r\nNothing was loaded."});

    // Cancelled, it changes nothing and says nothing.
    Prompts->Clear();
    Prompts->QueueMenuChoice("Load desired state...");
    MenuAt(ColSelect, 0);
    EXPECT_TRUE(Messages().empty());
}

// Another grantor's grant the file keeps as the grantee holds it lends its grant option to none of
// the letters the grid grants in the connected user's name.
TEST_F(Form1ConsequencesTest, LoadsADesiredStateWithoutLendingAnotherGrantorsOption)
{
    MakeShop();
    ChooseGrantee("MARTA", "user");
    const std::string file = Dir.File("marta.sql");
    std::ofstream(file) << "GRANT SELECT ON ORDERS TO MARTA WITH GRANT OPTION GRANTED BY US_BORIS;\n"
                           "GRANT DELETE ON ORDERS TO MARTA GRANTED BY US_BORIS;\n"
                           "GRANT INSERT ON ORDERS TO MARTA GRANTED BY US_BORIS;\n";
    Prompts->Clear();
    Prompts->QueueMenuChoice("Load desired state...");
    Prompts->QueueOpenFile(file);
    MenuAt(ColSelect, 0);
    const std::string sql = PendingSql();
    EXPECT_NE(sql.find("GRANT INSERT ON \"ORDERS\" TO USER \"MARTA\" GRANTED BY \"SYSDBA\";\n"),
              std::string::npos)
        << sql;
    EXPECT_EQ(sql.find("WITH GRANT OPTION"), std::string::npos) << sql;
    Click("Button3D3");
    EXPECT_EQ(RowsOf("MARTA", "SHOP"),
              (Rows{"ORDERS S US_BORIS 1", "ORDERS D US_BORIS 0", "ORDERS I SYSDBA 0"}));
}

} // namespace
