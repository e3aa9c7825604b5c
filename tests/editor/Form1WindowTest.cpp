// The window as a Qt window: one record of the session through every login, growing with the
// screen, every control from the keyboard and for assistive technology, lists on the screen.

#include "editor/Form1Fixture.h"
#include "engine/session/Session.h"
#include "privileges/TypedName.h"
#include "text/UnicodeText.h"
#include "toolkit/graphics/ClassicPaint.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

// After a lost connection the administrator logs in again as someone else: the whole window moves
// to that user at once. The edit made as the previous user is not written under the new name, nor
// dropped without a word, and apply then writes as the new user.
TEST_F(Form1Test, LoggingInAgainAsAnotherUserMovesTheSessionToThatUser)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColSelect, RowAccounts); // SYSDBA's select: off
    ASSERT_TRUE(Means(ColSelect, RowAccounts, TAccModel::PendingRole));

    DropOtherConnections(*Prompts);
    Prompts->QueueAnswer(mrYes);
    Prompts->QueueLogin("ALICE", "");
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(form.SessionRecord.ConnectedUser, "ALICE");
    EXPECT_EQ(Text(form.lb_user), "ALICE");
    EXPECT_EQ(Text(form.lb_mngusr), "JOHN");
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1].Text,
              "Logged in again as ALICE, not SYSDBA: 1 edit made as SYSDBA was dropped, and the grid shows "
              "the privileges as ALICE may edit them.");
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart) << "nothing written";

    // The grid is ALICE's now: her grant is the editable one, SYSDBA's are read-only.
    EXPECT_TRUE(Means(ColSelect, RowItems, TAccModel::OwnRole));
    EXPECT_FALSE(Means(ColSelect, RowAccounts, TAccModel::OwnRole));
    EXPECT_TRUE(Means(ColSelect, RowAccounts, TAccModel::MarkRole));
    ExpectShadowedGlyph(Cell(ColSelect, RowItems), clLime, clSilver, clWhite);
    DoubleClick(ColSelect, RowAccounts); // SYSDBA's: refused
    DoubleClick(ColSelect, RowItems);    // ALICE's own: off
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ACCOUNTS S SYSDBA 1", "PROC1 X SYSDBA 0"}));
}

// A connection closed under the window logs in again at its next statement; whoever logs in there
// is the connected user from then on.
TEST_F(Form1Test, AnyLoginUpdatesTheSession)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    Session().FindDatabase("A")->Close();
    Prompts->QueueLogin("ALICE", "");
    Click("Button3D4"); // reload: the login prompt
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Text(form.lb_user), "ALICE");
    EXPECT_TRUE(Means(ColSelect, RowItems, TAccModel::OwnRole));
    EXPECT_TRUE(Messages().empty()) << "no edit was pending";
}

// At the classic size the window is as it always was; larger, the grid shows more rows and whole
// names, the legend and EXIT keep to the right, the buttons to the bottom.
TEST_F(Form1Test, TheWindowGrowsWithItsCatalog)
{
    std::string script;
    for (int i = 0; i < 40; ++i)
        script += "CREATE TABLE V_CUSTOMER_BALANCE_HISTORY_" + std::to_string(10 + i) + " (ID INTEGER);\n";
    MakeDatabase("A", script);
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    const int classicRows = form.SG->VisibleRows();
    EXPECT_EQ(classicRows, 15);
    const std::string name = "V_CUSTOMER_BALANCE_HISTORY_10";
    const int nameWidth = TextWidth(TClassicFont(), QString::fromStdString(name));
    EXPECT_GT(nameWidth + 1, form.SG->columnWidth(1)) << "cut at the classic size";
    const QPoint legend = PlaceOf("Text3DPanel12").topLeft();
    const QPoint exit = PlaceOf("Button3D9").topLeft();
    const QPoint apply = PlaceOf("Button3D3").topLeft();

    form.resize(1000, 800);
    QApplication::processEvents();
    EXPECT_GE(form.SG->VisibleRows(), classicRows + 300 / 17);
    EXPECT_GT(form.SG->columnWidth(1), nameWidth + 1) << "whole names";
    EXPECT_EQ(PlaceOf("Text3DPanel12").topLeft(), legend + QPoint(540, 0));
    EXPECT_EQ(PlaceOf("Button3D9").topLeft(), exit + QPoint(540, 309));
    EXPECT_EQ(PlaceOf("Button3D3").topLeft(), apply + QPoint(0, 309));
    // The shadows follow their panels.
    EXPECT_EQ(PlaceOf("ShadowPanel9").topLeft(), PlaceOf("Button3D9").topLeft() + QPoint(5, 5));
    EXPECT_EQ(PlaceOf("ShadowPanel3").topLeft(), PlaceOf("Button3D3").topLeft() + QPoint(5, 5));
    // Every privilege column stays in view, the last one's right edge inside the grid.
    const QRect grant = form.SG->CellRect(ColGrant, 0);
    EXPECT_LE(grant.right(), form.SG->viewport()->width());

    // Back to the classic size, and maximised.
    form.resize(300, 300);
    EXPECT_EQ(form.size(), QSize(460, 491)) << "never smaller than the layout";
    EXPECT_EQ(form.SG->columnWidth(1), 97) << "the name column gives the usage column its room";
    form.showMaximized();
    QApplication::processEvents();
    EXPECT_GT(form.width(), 460);
}

// Tab goes through every control in the order the window reads, past the lists hidden under their
// value displays; each does from the keyboard what it does for the mouse.
TEST_F(Form1Test, EveryControlWorksFromTheKeyboard)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    const std::vector<QWidget*> order = {form.Button3D5, form.Button3D6,  form.Button3D7, form.e_user,
                                         form.Button3D8, form.tb_objects, form.tb_roles,  form.tb_metadata,
                                         form.SG,        form.Button3D1,  form.Button3D2, form.Button3D4,
                                         form.Button3D3, form.Button3D9};
    form.Button3D5->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached = {QApplication::focusWidget()};
    for (std::size_t i = 1; i <= order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    std::vector<QWidget*> expected = order;
    expected.push_back(order.front());
    EXPECT_EQ(reached, expected);
    EXPECT_EQ(form.cb_alias->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(form.cb_user->focusPolicy(), Qt::NoFocus);
    // A click gives a flat button no focus: its look stays.
    form.SG->setFocus();
    Click("Button3D7");
    EXPECT_EQ(QApplication::focusWidget(), form.SG);

    // The alias picker opens its list with Space, Alt+Down and F4; a choice there logs in.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Space, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier},
          std::pair{Qt::Key_F4, Qt::NoModifier}}) {
        form.Button3D5->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.Button3D5, key, modifiers);
        EXPECT_TRUE(form.cb_alias->view()->isVisible()) << key;
        form.cb_alias->hidePopup();
    }
    form.Button3D5->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button3D5, Qt::Key_Space);
    QAbstractItemView* aliases = form.cb_alias->view();
    aliases->setCurrentIndex(aliases->model()->index(0, 0));
    Prompts->QueueLogin("SYSDBA", "");
    QTest::keyClick(aliases, Qt::Key_Return);
    ASSERT_EQ(Text(form.lb_user), "SYSDBA");

    // " ..." beside "as user": Enter logs in again.
    form.Button3D6->setFocus(Qt::TabFocusReason);
    Prompts->QueueLogin("ALICE", "");
    QTest::keyClick(form.Button3D6, Qt::Key_Return);
    EXPECT_EQ(Text(form.lb_user), "ALICE");
    Prompts->QueueLogin("SYSDBA", "");
    QTest::keyClick(form.Button3D6, Qt::Key_Return);
    ASSERT_EQ(Text(form.lb_user), "SYSDBA");

    // The user picker: a choice in its list with the keys.
    form.Button3D7->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button3D7, Qt::Key_F4);
    QAbstractItemView* users = form.cb_user->view();
    ASSERT_TRUE(users->isVisible());
    users->setCurrentIndex(users->model()->index(form.cb_user->findText("JOHN"), 0));
    QTest::keyClick(users, Qt::Key_Return);
    EXPECT_EQ(Text(form.lb_mngusr), "JOHN");

    // "add new user": typed, then "+" with Space.
    form.e_user->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form.e_user, "alice");
    QTest::keyClick(form.e_user, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.Button3D8);
    QTest::keyClick(form.Button3D8, Qt::Key_Space);
    EXPECT_EQ(Text(form.lb_mngusr), "ALICE");
    Choose(form.cb_user, "JOHN");

    // The page buttons over the grid: Space shows their page, Ctrl+1 the objects again.
    form.tb_roles->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.tb_roles, Qt::Key_Space);
    EXPECT_EQ(form.AccModel->Page(), RolesPage);
    QTest::keyClick(form.SG, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(form.AccModel->Page(), MetadataPage);
    QTest::keyClick(form.SG, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(form.AccModel->Page(), ObjectsPage);

    // The grid's menu opens with the Menu key and with Shift+F10.
    form.SG->setFocus(Qt::TabFocusReason);
    form.SG->SetSelection(ColInsert, RowAccounts, ColInsert, RowItems);
    QTest::keyClick(form.SG, Qt::Key_Menu);
    ASSERT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkMenu);
    Prompts->QueueMenuChoice("Grant selection");
    QTest::keyClick(form.SG, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkMenu);
    EXPECT_EQ(Prompts->Prompts().back().Items.front(), "Show pending SQL...");
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins && form.AccList.Items(RowItems).Ins)
        << "the menu's choice ran";

    // The buttons under the grid: revoke and grant the selection, apply, reload.
    form.SG->SetSelection(ColDelete, RowAccounts, ColDelete, RowItems);
    form.Button3D1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button3D1, Qt::Key_Space);
    EXPECT_TRUE(form.AccList.Items(RowItems).Del);
    form.Button3D2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button3D2, Qt::Key_Space);
    EXPECT_FALSE(form.AccList.Items(RowItems).Del);
    form.Button3D3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button3D3, Qt::Key_Enter);
    Rows written = JohnAtStart;
    written.insert({"ACCOUNTS I SYSDBA 0", "ITEMS I SYSDBA 0"});
    EXPECT_EQ(RowsOf("JOHN"), written);
    form.SG->SetCurrent(ColUpdate, RowAccounts);
    QTest::keyClick(form.SG, Qt::Key_Space);
    form.Button3D4->setFocus(Qt::TabFocusReason);
    Prompts->QueueAnswer(mrYes); // discard the edit
    QTest::keyClick(form.Button3D4, Qt::Key_Space);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Upd) << "reloaded";

    // EXIT with Space.
    form.Button3D9->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form.Button3D9, Qt::Key_Space);
    EXPECT_FALSE(form.isVisible());
}

// A screen reader hears each control's name and kind, reads the values shown, and can press the
// buttons.
TEST_F(Form1Test, ControlsAreNamedForAssistiveTechnology)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    struct TCase
    {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    const TCase cases[] = {
        {form.Button3D5, QAccessible::Button, "select database"},
        {form.Button3D6, QAccessible::Button, "change current user"},
        {form.Button3D7, QAccessible::Button, "managed user"},
        {form.Button3D8, QAccessible::Button, "add new user"},
        {form.Button3D1, QAccessible::Button, "grant sel"},
        {form.Button3D2, QAccessible::Button, "revoke sel"},
        {form.Button3D4, QAccessible::Button, "reload"},
        {form.Button3D3, QAccessible::Button, "apply"},
        {form.Button3D9, QAccessible::Button, "EXIT"},
        {form.lb_alias, QAccessible::StaticText, "database"},
        {form.lb_user, QAccessible::StaticText, "connected user"},
        {form.lb_mngusr, QAccessible::StaticText, "managed user"},
        {form.e_user, QAccessible::EditableText, "add new user"},
        {form.cb_alias, QAccessible::ComboBox, "database"},
        {form.cb_user, QAccessible::ComboBox, "managed user"},
        {form.SG, QAccessible::Table, "privileges"},
    };
    for (const TCase& c : cases) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->role(), c.role) << c.name;
        // A combo box is named by its current text on this platform; its own name is kept for
        // the relation to its label.
        if (c.role == QAccessible::ComboBox)
            EXPECT_EQ(c.control->accessibleName().toStdString(), c.name);
        else
            EXPECT_EQ(control->text(QAccessible::Name).toStdString(), c.name);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.cb_user)->text(QAccessible::Value),
              QStringLiteral("JOHN"));
    // The displays read out what they show; a heading reads its caption.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.lb_user)->text(QAccessible::Value),
              QStringLiteral("SYSDBA"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Control("Text3DPanel1"))->text(QAccessible::Name),
              QStringLiteral("Connection"));
    // A cell reads its privilege and whose it is.
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(form.SG)->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(RowItems, ColSelect)->text(QAccessible::Name),
              QStringLiteral("select: held, granted by ALICE, read-only"));
    EXPECT_EQ(table->cellAt(RowAccounts, ColName)->text(QAccessible::Name), QStringLiteral("ACCOUNTS"));
    // Pressing "grant sel" through its action grants over the selection.
    form.SG->SetSelection(ColInsert, RowAccounts, ColInsert, RowItems);
    QAccessibleActionInterface* press =
        QAccessible::queryAccessibleInterface(form.Button3D1)->actionInterface();
    ASSERT_NE(press, nullptr);
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form.AccList.Items(RowItems).Ins);
}

// A long list opens on the screen, below its box or above it, never past an edge.
TEST_F(Form1Test, ListsOpenOnTheScreen)
{
    std::string script = "CREATE TABLE T (ID INTEGER);\nCOMMIT;\n";
    for (int i = 0; i < 30; ++i)
        script += "GRANT SELECT ON T TO US_" + std::to_string(10 + i) + ";\n";
    MakeDatabase("A", script);
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    Choose(form.cb_user, "US_39");
    const QRect screen = form.screen()->availableGeometry();
    Click("Button3D7");
    QWidget* list = form.cb_user->view()->window();
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(screen.contains(list->frameGeometry()))
        << "list " << list->frameGeometry().top() << ".." << list->frameGeometry().bottom();
    form.cb_user->hidePopup();

    // The window low on the screen: the list opens above its box instead.
    form.move(form.x(), screen.bottom() - 100);
    QApplication::processEvents();
    Click("Button3D7");
    EXPECT_TRUE(screen.contains(list->frameGeometry()));
    form.cb_user->hidePopup();
}

// A value display centres a bold name of any script on the room it has.
TEST_F(Form1Test, NamesOfAnyScriptAreCentredInTheirDisplay)
{
    MakeDatabase("A", "CREATE TABLE T (ID INTEGER);\nCOMMIT;\nGRANT SELECT ON T TO \"ユーザー2\";\n");
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    Choose(form.cb_user, "ユーザー2");
    const QImage display = Grab(form.lb_mngusr);
    // The black of the caption lies as far from the left edge as from the right one, give or take
    // the pixel a division loses and the two-pixel shadow.
    int left = display.width();
    int right = -1;
    for (int y = 1; y < display.height() - 1; ++y)
        for (int x = 1; x < display.width() - 1; ++x)
            if (At(display, x, y) == clBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    EXPECT_LE(std::abs((left - 1) - (display.width() - 2 - right)), 3) << left << ".." << right;
}

// A typed name of any length keeps every character: nothing is cut.
TEST(TypedNames, AreNeverCutInsideACharacter)
{
    std::string longName;
    for (int i = 0; i < 130; ++i)
        longName += "ж"; // 260 bytes
    const std::string typed = ParseTypedGrantee(longName + " ").Name;
    EXPECT_EQ(typed.size(), 260u);
    EXPECT_EQ(TextToQString(typed).size(), 130);
    EXPECT_EQ(typed, UpperText(longName));
}

} // namespace
