// The main window's behaviour, driven headless through its controls on real embedded databases.

#include "editor/Form1Fixture.h"
#include "editor/Settings.h"
#include "engine/session/Session.h"
#include "privileges/CatalogReader.h"
#include "privileges/ChangeWriter.h"
#include "privileges/PrintGrants.h"
#include "privileges/RecordText.h"
#include "service/DBxServc.h"
#include "service/TransactionScope.h"
#include "support/ServerUser.h"
#include "toolkit/core/BusyCursor.h"
#include "toolkit/dialogs/QtDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QToolTip>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace {

TEST_F(Form1Test, OpensAsLaidOut)
{
    Aliases.Add("A", Dir.File("none.fdb"));
    Aliases.Add("DBDEMOS", Dir.File("paradox"), "", "STANDARD");
    TForm1& form = Open();

    const std::string caption = form.windowTitle().toStdString();
    EXPECT_TRUE(std::regex_match(caption, std::regex(R"(GrantGrid \d+\.\d+\.\d+)"))) << caption;
    // The classic size, centred; it may grow, never shrink below it.
    EXPECT_EQ(form.size(), QSize(460, 491));
    EXPECT_EQ(form.minimumSize(), QSize(460, 491));
    EXPECT_GT(form.maximumSize().width(), 460);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.geometry().left(), screen.x() + (screen.width() - 460) / 2);
    EXPECT_EQ(form.geometry().top(), screen.y() + (screen.height() - 491) / 2);

    // Started: the InterBase aliases listed, nothing else.
    EXPECT_EQ(Items(form.cb_alias), std::vector<std::string>{"A"});
    EXPECT_EQ(form.GetAlias(), "");
    for (TText3DPanel* shown : {form.lb_alias, form.lb_user, form.lb_mngusr})
        EXPECT_EQ(Text(shown), "");
    EXPECT_EQ(form.cb_user->count(), 0);
    EXPECT_EQ(form.AccModel->RecordCount(), 0);
    EXPECT_EQ(form.AccModel->rowCount(), 1);
    // Cells of 23 pixels and a name of 96, each with its line: the usage column took the rest.
    EXPECT_EQ(form.SG->columnWidth(1), 97);
    EXPECT_EQ(form.SG->columnWidth(0), 24);
    EXPECT_TRUE(Prompts->Prompts().empty());

    const QImage window = form.grab().toImage();
    // The bands: a one-pixel checkerboard inside their bevels, gray at the band's corner.
    for (const int top : {0, 452})
        for (int y = 1; y < 6; ++y)
            for (int x = 1; x < 40; ++x)
                ASSERT_EQ(QColorToColor(window.pixelColor(x, top + y)), (x + y) % 2 == 0 ? clGray : clSilver)
                    << x << "," << top + y;
    // The middle area has no pattern.
    EXPECT_EQ(CountIn(window, QRect(1, 102, 6, 8), ColorToRGB(clBtnFace)), 48);

    // Drop shadows: a 5-pixel gray edge right of and below each target (the group panels cover
    // the bottom edges of the two headings).
    for (const char* target : {"Panel1", "Panel2", "Text3DPanel1", "Text3DPanel2", "Button3D1", "Button3D2",
                               "Button3D4", "Button3D3", "Button3D9"}) {
        const QRect r = PlaceOf(target);
        EXPECT_EQ(CountIn(window, QRect(r.right() + 1, r.top() + 5, 5, r.height() - 5), clGray),
                  5 * (r.height() - 5))
            << target;
        if (std::string(target).rfind("Text3DPanel", 0) != 0) {
            EXPECT_EQ(CountIn(window, QRect(r.left() + 5, r.bottom() + 1, r.width(), 5), clGray),
                      5 * r.width())
                << target;
        }
    }

    // Column heads, legend samples and the glyph panels of the action buttons in their colours;
    // the glyph panels are disabled, so they show their disabled colours.
    const std::vector<std::pair<const char*, TColor>> inks = {
        {"Text3DPanel4", clBlue},  {"Text3DPanel6", clRed},     {"Text3DPanel8", clGreen},
        {"Text3DPanel43", clTeal}, {"Text3DPanel28", clPurple}, {"lb_grant", clLime},
        {"Text3DPanel41", clGray}, {"Text3DPanel31", clLime},   {"Text3DPanel32", clRed},
        {"Text3DPanel34", clBlue}, {"Text3DPanel33", clYellow}, {"Text3DPanel1", clRed},
        {"Button3D9", clRed},      {"Text3DPanel3", clBlue},
    };
    for (const auto& [name, color] : inks)
        EXPECT_GT(CountIn(window, PlaceOf(name).adjusted(1, 1, -1, -1), color), 3) << name;

    // The legend explains every letter, mark and icon the grid can show; where the window is too
    // short for it, it scrolls.
    QWidget* page = form.Legend->widget();
    std::vector<std::string> entries;
    for (QObject* child : page->children()) {
        auto* panel = qobject_cast<TText3DPanel*>(child);
        if (panel != nullptr && !panel->Caption().trimmed().isEmpty())
            entries.push_back(panel->Caption().trimmed().toStdString());
    }
    EXPECT_EQ(entries, (std::vector<std::string>{
                           "select",    "insert",    "update",    "delete",   "integrity", "execute",
                           "usage",     "can grant", "granted",   "readonly", "via role",  "not yours",
                           "to apply",  "columns",   "member",    "default",  "admin",     "create",
                           "alter any", "drop any",  "table",     "view",     "procedure", "function",
                           "package",   "sequence",  "exception", "role",     "metadata"}));
    EXPECT_GT(page->height(), form.Legend->viewport()->height());
    const QImage legendPage = page->grab().toImage();
    for (const auto& [name, color] : std::vector<std::pair<const char*, TColor>>{{"Text3DPanel27", clYellow},
                                                                                 {"Text3DPanel55", clYellow},
                                                                                 {"lb_proc", clFuchsia},
                                                                                 {"Text3DPanel57", clAqua},
                                                                                 {"Text3DPanel61", clLime},
                                                                                 {"Text3DPanel63", clRed},
                                                                                 {"Text3DPanel77", clBlue},
                                                                                 {"Text3DPanel79", clOlive},
                                                                                 {"Text3DPanel45", clTeal}}) {
        const QWidget* sample = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(sample, nullptr) << name;
        const QRect place(sample->mapTo(page, QPoint(0, 0)), sample->size());
        EXPECT_GT(CountIn(legendPage, place.adjusted(1, 1, -1, -1), color), 3) << name;
    }
    EXPECT_EQ(CountIn(window, PlaceOf("Text3DPanel34"), clRed), 0) << "drawn in its disabled colour";
    EXPECT_FALSE(Control("Text3DPanel31")->isEnabled());

    // The drop-down lists lie hidden under their white value displays.
    for (const char* display : {"lb_alias", "lb_mngusr"}) {
        const QRect inside = PlaceOf(display).adjusted(1, 1, -1, -1);
        EXPECT_EQ(CountIn(window, inside, clWhite), inside.width() * inside.height()) << display;
    }

    // The empty list's one row stays unpainted: the grid's own background, no silver cells.
    for (const int col : {ColIcon, ColName, ColSelect}) {
        const QImage cell = Cell(col, 0);
        EXPECT_EQ(PixelsOf(cell, ColorToRGB(clWindow)).size(),
                  static_cast<std::size_t>(cell.width() * cell.height()))
            << col;
    }

    // The alias button and the alias display open the alias list.
    Click("Button3D5");
    EXPECT_TRUE(form.cb_alias->view()->isVisible());
    form.cb_alias->hidePopup();
    Click("lb_alias");
    EXPECT_TRUE(form.cb_alias->view()->isVisible());
    form.cb_alias->hidePopup();
}

TEST_F(Form1Test, ChoosingAnAliasLogsInAndShowsTheConnectedUser)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();

    // Changing the connected user before any alias is chosen does nothing.
    Click("Button3D6");
    EXPECT_TRUE(Prompts->Prompts().empty());

    // BOSS holds nothing: listed in its place by name, selected, every object without marks.
    Connect("A", "BOSS");
    ASSERT_EQ(Prompts->Prompts().size(), 1u);
    EXPECT_EQ(Prompts->Prompts()[0].Kind, TScriptedDialogs::pkLogin);
    EXPECT_EQ(Prompts->Prompts()[0].Text, "A");
    EXPECT_EQ(Prompts->Prompts()[0].UserName, "SYSDBA");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(GranteeEntries(form.cb_user), (std::vector<std::string>{"ALICE/user", "BOSS/user", "JOHN/user",
                                                                      "PUBLIC/user", "SYSDBA/user"}));
    EXPECT_EQ(form.cb_user->currentIndex(), 1);
    EXPECT_EQ(Text(form.lb_alias), "A");
    EXPECT_EQ(Text(form.lb_user), "BOSS");
    EXPECT_EQ(Text(form.lb_mngusr), "BOSS");
    ASSERT_EQ(form.AccModel->RecordCount(), ObjectCount);
    EXPECT_EQ(form.AccModel->rowCount(), ObjectCount);
    EXPECT_EQ(form.AccList.Items(RowProc1).ObjName, "PROC1");
    for (int i = 0; i < form.AccModel->RecordCount(); ++i)
        for (const char letter : {'S', 'I', 'U', 'D', 'R', 'X', 'G'})
            EXPECT_FALSE(GetAcc(form.AccList, i, letter)) << i << letter;

    // The same alias again connects anew; SYSDBA is listed already and is selected, not appended.
    Connect("A", "SYSDBA");
    EXPECT_EQ(Prompts->Prompts().size(), 2u);
    EXPECT_EQ(Prompts->Prompts()[1].UserName, "BOSS") << "the last login is proposed";
    EXPECT_EQ(form.cb_user->findText("BOSS"), -1);
    EXPECT_EQ(form.cb_user->currentText().toStdString(), "SYSDBA");
    EXPECT_EQ(Text(form.lb_user), "SYSDBA");
    EXPECT_EQ(Text(form.lb_mngusr), "SYSDBA");
}

TEST_F(Form1Test, CancelledLoginLeavesThePreviousConnection)
{
    MakeWindowDatabase("A");
    MakeDatabase("B", "CREATE TABLE T (ID INTEGER);");
    TForm1& form = Open();
    ManageJohn();
    const int rows = form.AccModel->rowCount();

    // Cancelling is the user's choice, no error: the status line says the window is not connected.
    Prompts->QueueLoginCancel();
    Choose(form.cb_alias, "B");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Text(form.lb_status), "Not logged in to \"B\".");
    EXPECT_EQ(Text(form.lb_alias), "B");
    EXPECT_EQ(form.cb_user->count(), 0);
    EXPECT_EQ(Text(form.lb_user), "SYSDBA");
    EXPECT_EQ(Text(form.lb_mngusr), "JOHN");
    EXPECT_EQ(form.AccModel->rowCount(), rows);
    EXPECT_EQ(form.AccList.Items(RowAccounts).ObjName, "ACCOUNTS");
}

// The same alias chosen again and its login cancelled: the grid and its grantee stay, and the next
// apply logs in and writes to that grantee.
TEST_F(Form1Test, CancelledLoginToTheSameAliasKeepsTheManagedGrantee)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();

    Prompts->QueueLoginCancel();
    Choose(form.cb_alias, "A");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Text(form.lb_status), "Not logged in to \"A\".");
    EXPECT_EQ(form.cb_user->currentText().toStdString(), "JOHN");
    EXPECT_EQ(Text(form.lb_mngusr), "JOHN");

    DoubleClick(ColInsert, RowAccounts);
    Prompts->QueueLogin("SYSDBA", "");
    Click("Button3D3");
    EXPECT_EQ(Prompts->Errors(), std::vector<std::string>{});
    Rows john = JohnAtStart;
    john.insert("ACCOUNTS I SYSDBA 0");
    EXPECT_EQ(RowsOf("JOHN"), john);
}

TEST_F(Form1Test, ChangingTheConnectedUserLogsInAgain)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    Connect("A", "SYSDBA");

    Prompts->QueueLogin("ALICE", "");
    Click("Button3D6");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Text(form.lb_user), "ALICE");
    EXPECT_EQ(Text(form.lb_mngusr), "ALICE");
    EXPECT_EQ(form.cb_user->currentText().toStdString(), "ALICE");
    EXPECT_TRUE(GetAcc(form.AccList, RowItems, 'S'));
    EXPECT_EQ(form.AccList.Items(RowItems).SelGrantor, "SYSDBA");

    // Cancelled: the connection stays closed, the window as it was; the next query asks again.
    Prompts->QueueLoginCancel();
    Click("Button3D6");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Text(form.lb_status), "Not logged in to \"A\".");
    EXPECT_FALSE(Session().FindDatabase("A")->Connected());
    EXPECT_EQ(Text(form.lb_user), "ALICE");
    EXPECT_EQ(form.cb_user->currentText().toStdString(), "ALICE");
    EXPECT_EQ(form.AccModel->rowCount(), ObjectCount);
    Prompts->QueueLogin("SYSDBA", "");
    Click("Button3D4");
    EXPECT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkLogin);
    EXPECT_TRUE(Session().FindDatabase("A")->Connected());
}

// A typed grantee is what was typed: quoted, it keeps its blanks and case; bare with a blank it is
// refused with a word on quoting; a kind after it names that kind, which must exist. Nothing is
// remembered until something is written for it.
TEST_F(Form1Test, AddingAUserName)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    Choose(form.cb_user, "JOHN");
    const int users = form.cb_user->count();

    // Blanks only, by "+" or by the Enter key: nothing is added.
    form.e_user->setText("   ");
    Click("Button3D8");
    QTest::keyClick(form.e_user, Qt::Key_Return);
    EXPECT_EQ(form.e_user->text().toStdString(), "   ");
    EXPECT_EQ(form.cb_user->count(), users);
    EXPECT_TRUE(Prompts->Prompts().size() == 1 && Prompts->Errors().empty());

    // Refused, with the typed text kept to be mended and nothing else changed.
    struct Refused
    {
        const char* typed;
        const char* error;
    };
    const Refused refused[] = {
        {"  Report Reader ", "A name with a blank must be written in double quotes: \"Report Reader\""},
        {"SP_GONE (procedure)", "No procedure SP_GONE exists in this database."},
        {"ZZZ_GONE (view)", "No view ZZZ_GONE exists in this database."},
        {"\"Report Reader", "The double quote that ends the name is missing: \"Report Reader"},
        {"JOHN (wizard)",
         "Only the kind may follow the name: (user), (role), (procedure), (trigger), (view), (function) or "
         "(package)."},
    };
    for (const Refused& r : refused) {
        Prompts->Clear();
        form.e_user->setText(r.typed);
        Click("Button3D8");
        EXPECT_EQ(Prompts->Errors(), std::vector<std::string>{r.error}) << r.typed;
        EXPECT_EQ(form.e_user->text().toStdString(), r.typed);
        EXPECT_EQ(form.cb_user->count(), users);
        EXPECT_EQ(Text(form.lb_mngusr), "JOHN");
    }

    // Quoted: blanks and case kept; listed in its place by name, managed, every object unmarked, not
    // remembered.
    Prompts->Clear();
    form.e_user->setText("  \"Report Reader\" ");
    Click("Button3D8");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(form.cb_user->count(), users + 1);
    EXPECT_EQ(form.cb_user->currentIndex(), 3) << "after ALICE, JOHN and PUBLIC";
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{"Report Reader", GranteeUser}));
    EXPECT_EQ(Text(form.lb_mngusr), "Report Reader");
    EXPECT_EQ(form.e_user->text().toStdString(), "");
    EXPECT_EQ(form.AccModel->RecordCount(), ObjectCount);
    EXPECT_FALSE(GetAcc(form.AccList, RowAccounts, 'S'));
    EXPECT_EQ(ReadSetting("LastGrantee"), "JOHN");

    // Used, it is remembered.
    DoubleClick(ColSelect, RowItems);
    Click("Button3D3");
    EXPECT_EQ(RowsOf("Report Reader"), Rows{"ITEMS S SYSDBA 0"});
    EXPECT_EQ(ReadSetting("LastGrantee"), "Report Reader");

    // A name listed in other letters selects that item; Enter adds as "+" does.
    form.e_user->setText("john");
    QTest::keyClick(form.e_user, Qt::Key_Return);
    EXPECT_EQ(form.cb_user->count(), users + 1);
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{"JOHN", GranteeUser}));
    EXPECT_TRUE(GetAcc(form.AccList, RowAccounts, 'S'));

    // The kind typed after the name, as the list shows it: the procedure, not a user of that name.
    form.e_user->setText("proc1 (PROCEDURE)");
    Click("Button3D8");
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{"PROC1", GranteeProcedure}));
    EXPECT_EQ(Text(form.lb_managedKind), " procedure");
    form.e_user->setText("\"PROC1 (procedure)\"");
    Click("Button3D8");
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{"PROC1 (procedure)", GranteeUser}));
}

TEST_F(Form1Test, GridPaintsIconsMarksAndSelection)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    form.SG->SetSelection(ColInsert, RowAccounts, ColUpdate, RowItems);

    ExpectShadowedGlyph(Cell(ColIcon, RowAccounts), clYellow, clGray, clSilver);
    ExpectShadowedGlyph(Cell(ColIcon, RowProc1), clFuchsia, clGray, clSilver);
    // Own marks lime, another grantor's gray; the grant option lime where the connected user's
    // letters carry it, gray where only another grantor's do.
    ExpectShadowedGlyph(Cell(ColSelect, RowAccounts), clLime, clSilver, clWhite);
    ExpectShadowedGlyph(Cell(ColSelect, RowItems), clGray, clSilver, clWhite);
    ExpectShadowedGlyph(Cell(ColGrant, RowAccounts), clLime, clSilver, clWhite);
    ExpectShadowedGlyph(Cell(ColGrant, RowItems), clGray, clSilver, clWhite);
    ExpectShadowedGlyph(Cell(ColExecute, RowProc1), clLime, clSilver, clWhite);

    // The name: black on silver, one pixel in from the cell's corner.
    const QImage name = Cell(ColName, RowAccounts);
    const Pixels ink = PixelsOf(name, clBlack);
    const QImage mask =
        TextMask(QStringLiteral("ACCOUNTS"), TClassicFont(), 1, 1, name.width(), name.height());
    EXPECT_EQ(ink, PixelsOf(mask, clWhite));
    EXPECT_EQ(ink.size() + PixelsOf(name, clSilver).size(),
              static_cast<std::size_t>(name.width() * name.height()));

    // The selection is yellow in the privilege columns only; unset cells show nothing.
    const QImage selected = Cell(ColInsert, RowAccounts);
    EXPECT_EQ(PixelsOf(selected, clYellow).size(),
              static_cast<std::size_t>(selected.width() * selected.height()));
    EXPECT_EQ(QColorToColor(Cell(ColIcon, RowItems).pixelColor(0, 0)), clSilver);
    const QImage unset = Cell(ColDelete, RowAccounts);
    EXPECT_EQ(PixelsOf(unset, clWhite).size(), static_cast<std::size_t>(unset.width() * unset.height()));

    // The grantor test is case-sensitive, and reads the session's connected user.
    form.SessionRecord.ConnectedUser = "sysdba";
    form.SG->viewport()->repaint();
    const QImage notOwn = Cell(ColSelect, RowAccounts);
    EXPECT_GT(PixelsOf(notOwn, clGray).size(), 10u);
    EXPECT_TRUE(PixelsOf(notOwn, clLime).empty());
}

TEST_F(Form1Test, DoubleClickTogglesOnePrivilege)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();

    // Nobody granted insert on ACCOUNTS: on as SYSDBA's, drawn lime, and off again.
    DoubleClick(ColInsert, RowAccounts);
    EXPECT_EQ(form.ClickCol, ColInsert);
    EXPECT_EQ(form.ClickRow, RowAccounts);
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins);
    EXPECT_EQ(form.AccList.Items(RowAccounts).InsGrantor, "SYSDBA");
    EXPECT_FALSE(PixelsOf(Cell(ColInsert, RowAccounts), clLime).empty());
    DoubleClick(ColInsert, RowAccounts);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Ins);

    // ALICE's select stays; the name column and the space below the rows change nothing.
    DoubleClick(ColSelect, RowItems);
    EXPECT_TRUE(form.AccList.Items(RowItems).Sel);
    DoubleClick(ColName, RowAccounts);
    const QPoint below = CellCentre(ColUpdate, RowProc1) + QPoint(0, 40);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, below);
    EXPECT_EQ(form.ClickRow, -1);
    for (int i = 0; i < ObjectCount; ++i)
        for (const char letter : {'S', 'I', 'U', 'D', 'R', 'X', 'G'})
            EXPECT_EQ(GetAcc(form.AccList, i, letter), LoadedFlag(form.AccList.Items(i), letter))
                << i << letter;
}

// "grant sel" and "revoke sel" act on the selection, the grant option only where G is in it; over
// every object only after a question in plain words whose default is No.
TEST_F(Form1Test, GrantAndRevokeOverTheSelection)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();

    // The empty list: nothing to act on, nothing asked. The press lands on the button's disabled
    // glyph panel and goes on to the button.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(Control("Text3DPanel31"), 8, 8));
    EXPECT_TRUE(Prompts->Prompts().empty());

    ManageJohn();
    Prompts->Clear();
    // Three columns by two rows: exactly those six cells, under the grantor rule, without the option.
    form.SG->SetSelection(ColSelect, RowItems, ColUpdate, RowGone);
    Click("Button3D1");
    EXPECT_TRUE(Messages().empty());
    for (int i = 0; i < ObjectCount; ++i) {
        const TAccRec& rec = form.AccList.Items(i);
        const bool inside = i == RowItems || i == RowGone;
        EXPECT_EQ(rec.Ins, inside) << i;
        EXPECT_EQ(rec.Upd, inside) << i;
        EXPECT_EQ(rec.Sel, i != RowProc1) << i;
        EXPECT_FALSE(rec.Del) << i;
    }
    EXPECT_EQ(form.AccList.Items(RowItems).SelGrantor, "ALICE");
    EXPECT_FALSE(form.AccList.Items(RowGone).GrantOpt);

    // One cell, the usual state: that cell alone, nothing asked; G where G is selected.
    form.SG->SetCurrent(ColDelete, RowAccounts);
    Click("Button3D1");
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Del);
    Click("Button3D2");
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Del);
    form.SG->SetCurrent(ColGrant, RowGone);
    Click("Button3D1");
    EXPECT_TRUE(form.AccList.Items(RowGone).GrantOpt);
    EXPECT_TRUE(Messages().empty());

    // Every object: asked in plain words, No by default; No changes nothing.
    form.SG->SetSelection(ColSelect, 0, 6, ObjectCount - 1);
    Click("Button3D1");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text,
              "Grant select, insert, update, delete and references on all 4 objects to JOHN?");
    EXPECT_EQ(Messages()[0].Buttons, mbNoYes);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Del);

    Prompts->QueueAnswer(mrYes);
    Click("Button3D1");
    for (int i = 0; i < ObjectCount; ++i) {
        const TAccRec& rec = form.AccList.Items(i);
        const bool relation = i != RowProc1;
        EXPECT_EQ(rec.Sel && rec.Ins && rec.Upd && rec.Del && rec.Ref, relation) << i;
        // The option as loaded on ACCOUNTS, where G was switched on for ZZZ_GONE; ALICE's on ITEMS
        // no longer shows now that the connected user's letters are there.
        EXPECT_EQ(rec.GrantOpt, i == RowAccounts || i == RowGone) << i;
    }
    EXPECT_FALSE(form.AccList.Items(RowAccounts).WantsOption('D', "SYSDBA"));

    Prompts->Clear();
    form.SG->SetSelection(ColSelect, 0, ColGrant, ObjectCount - 1);
    Prompts->QueueAnswer(mrYes);
    Click("Button3D2");
    EXPECT_EQ(Messages()[0].Text, "Revoke select, insert, update, delete, references, execute, usage and the "
                                  "grant option on all 4 objects from JOHN?");
    for (int i = 0; i < ObjectCount; ++i) {
        const TAccRec& rec = form.AccList.Items(i);
        EXPECT_EQ(rec.Sel, i == RowItems) << "only ALICE's select stays";
        EXPECT_EQ(rec.GrantOpt, i == RowItems) << "and ALICE's option";
        EXPECT_FALSE(rec.Ins || rec.Upd || rec.Del || rec.Ref || rec.Exe) << i;
    }

    // Reload asks before it throws the edits away; No keeps them.
    Prompts->Clear();
    Click("Button3D4");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(std::regex_match(Messages()[0].Text,
                                 std::regex(R"(Discard \d+ pending changes to the privileges of JOHN\?)")))
        << Messages()[0].Text;
    EXPECT_EQ(Messages()[0].Buttons, mbNoYes);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Sel);
    Prompts->QueueAnswer(mrYes);
    Click("Button3D4");
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Sel);
    EXPECT_TRUE(form.AccList.Items(RowProc1).Exe);
    EXPECT_TRUE(form.AccList.Items(RowItems).GrantOpt);
}

TEST_F(Form1Test, ApplyWritesTheEditsAndReloads)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();

    // No edit: nothing written, no question (JOHN has granted nothing).
    Click("Button3D3");
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_TRUE(Messages().empty());

    DoubleClick(ColInsert, RowAccounts);
    DoubleClick(ColSelect, RowAccounts);
    DoubleClick(ColExecute, RowProc1);
    EXPECT_FALSE(form.lb_status->isVisible());
    Click("Button3D3");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Prompts->Errors().empty());
    // A letter switched on comes without the grant option the object's other letter had.
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ACCOUNTS I SYSDBA 0", "ITEMS S ALICE 1"}));
    // The status says what was written.
    EXPECT_TRUE(form.lb_status->isVisible());
    EXPECT_EQ(Text(form.lb_status), "Applied 3 changes to JOHN.");
    // Reloaded from the database.
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Sel);
    EXPECT_FALSE(LoadedFlag(form.AccList.Items(RowAccounts), 'S'));
}

// After an apply the grid is read back only where it changed, and is then exactly what a fresh load
// gives, record by record, edits that changed nothing included; the next apply starts from there.
TEST_F(Form1Test, AfterApplyTheGridIsWhatAFreshLoadGives)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);
    DoubleClick(ColGrant, RowAccounts);
    DoubleClick(ColDelete, RowItems); // on and off again: its grantor is now SYSDBA
    DoubleClick(ColDelete, RowItems);
    DoubleClick(ColSelect, RowItems); // ALICE's: refused
    DoubleClick(ColExecute, RowProc1);
    Click("Button3D3");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ACCOUNTS S SYSDBA 0", "ACCOUNTS I SYSDBA 0", "ITEMS S ALICE 1"}));

    TAccList fresh;
    TCatalogReader("A").LoadPrivileges(form.ManagedGrantee(), "SYSDBA", fresh);
    EXPECT_EQ(RecordTexts(form.AccList), RecordTexts(fresh));
    EXPECT_TRUE(TChangeWriter("A").Statements(form.AccList, form.ManagedGrantee(), "SYSDBA").empty());

    DoubleClick(ColSelect, RowAccounts);
    Click("Button3D3");
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ACCOUNTS I SYSDBA 0", "ITEMS S ALICE 1"}));
    TCatalogReader("A").LoadPrivileges(form.ManagedGrantee(), "SYSDBA", fresh);
    EXPECT_EQ(RecordTexts(form.AccList), RecordTexts(fresh));
}

// ALICE granted select on ITEMS to JOHN with her grant option: taking that from her takes JOHN's
// grant with it. The question names it and defaults to No; a grant to her asks nothing.
TEST_F(Form1Test, ApplyNamesWhatARevokeTakesWithIt)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    Choose(form.cb_user, "ALICE");
    Rows expected = RowsOf("ALICE");
    DoubleClick(ColInsert, RowAccounts);
    Click("Button3D3");
    EXPECT_TRUE(Messages().empty());
    expected.insert("ACCOUNTS I SYSDBA 0");
    EXPECT_EQ(RowsOf("ALICE"), expected);

    // No, the default: nothing written, the edit stays.
    DoubleClick(ColSelect, RowItems);
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text,
              "Applying also takes away what ALICE passed on. Firebird revokes 1 privilege "
              "with it:\r\nselect on ITEMS to the user JOHN with grant option, granted by "
              "ALICE\r\n\r\nApply anyway?");
    EXPECT_EQ(Messages()[0].Buttons, mbNoYes);
    EXPECT_EQ(RowsOf("ALICE"), expected);
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_FALSE(form.AccList.Items(RowItems).Sel);

    // Yes: written, and what went with it said once more.
    Prompts->QueueAnswer(mrYes);
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Messages()[2].Text,
              "Applied 1 change to ALICE. With them Firebird revoked 1 privilege that ALICE "
              "had passed on:\r\nselect on ITEMS to the user JOHN with grant option, granted "
              "by ALICE");
    expected.erase("ITEMS S SYSDBA 1");
    EXPECT_EQ(RowsOf("ALICE"), expected);
    Rows john = JohnAtStart;
    john.erase("ITEMS S ALICE 1");
    EXPECT_EQ(RowsOf("JOHN"), john);
}

TEST_F(Form1Test, RefusedStatementRollsBackAndShowsTheServerMessage)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);
    DoubleClick(ColSelect, RowGone);
    ExecQuery({"drop table ZZZ_GONE", "#ALIAS=A"});

    Click("Button3D3");
    ASSERT_EQ(Prompts->Errors().size(), 1u) << "shown with the error icon";
    EXPECT_TRUE(Messages().empty());
    const std::string error = Prompts->Errors()[0];
    EXPECT_NE(error.find("ZZZ_GONE"), std::string::npos) << error;
    EXPECT_NE(error.find("Nothing was written; the edits are kept."), std::string::npos) << error;
    // The grant that went through before the refusal is rolled back; the edits stay pending.
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_EQ(form.AccModel->RecordCount(), ObjectCount);
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins);
    EXPECT_TRUE(form.AccList.Items(RowGone).Sel);
}

// An apply whose login is cancelled writes nothing and keeps the edit, without an error: the user
// chose not to connect.
TEST_F(Form1Test, ApplyWhoseLoginIsCancelledKeepsTheEdit)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);
    Session().FindDatabase("A")->Close();

    Prompts->QueueLoginCancel();
    Click("Button3D3");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Text(form.lb_status), "Not logged in to \"A\".");
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins) << "the edit stays";
    Prompts->QueueLogin("SYSDBA", "");
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
}

// Through the Firebird server on 127.0.0.1, logged in with a real password as a user who is not
// the owner: the server takes that user as grantor, and SYSDBA's grants stay out of reach.
TEST_F(Form1Test, ApplyOnTheServerAsAGrantorWithAPassword)
{
    TTestDatabase db(Dir, "CREATE TABLE T1 (ID INTEGER); CREATE TABLE T2 (ID INTEGER);",
                     TTestDatabase::OnServer);
    TServerUser grantor(db);
    db.RunScript("GRANT SELECT, INSERT ON T1 TO " + grantor.Name() +
                 " WITH GRANT OPTION;\n"
                 "GRANT INSERT ON T2 TO " +
                 grantor.Name() +
                 " WITH GRANT OPTION;\n"
                 "GRANT SELECT ON T1 TO JOHN;\nCOMMIT;\n" +
                 db.ConnectAs(grantor.Name(), grantor.Password()) + "GRANT INSERT ON T2 TO JOHN;\n");
    Aliases.Add("S", db.ConnectionString(), grantor.Name());

    TForm1& form = Open();
    Prompts->QueueLogin(grantor.Name(), grantor.Password());
    Choose(form.cb_alias, "S");
    ASSERT_EQ(Text(form.lb_user), grantor.Name());
    Choose(form.cb_user, "JOHN");
    ASSERT_EQ(form.AccModel->RecordCount(), 2);

    DoubleClick(ColSelect, 0); // SYSDBA's: refused by the model
    DoubleClick(ColInsert, 0); // nobody's yet: becomes the grantor's
    DoubleClick(ColInsert, 1); // the grantor's own: switched off
    Click("Button3D3");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(RowsOf("JOHN", "S"), (Rows{"T1 S SYSDBA 0", "T1 I " + grantor.Name() + " 0"}));
    EXPECT_TRUE(form.AccList.Items(0).Ins);
    EXPECT_FALSE(form.AccList.Items(1).Ins);
    Form.reset();
    Session().Close(); // before the database is dropped
}

// A catalog of the kinds the grid and the user list know beyond tables: a procedure holding a
// grant and a user of the same name, a role, a sequence, and a column-level grant.
const char* const KindsScript = R"SQL(
CREATE TABLE T (ID INTEGER, C INTEGER);
CREATE SEQUENCE SEQ;
CREATE ROLE R;
SET TERM ^ ;
CREATE PROCEDURE P AS BEGIN END^
SET TERM ; ^
COMMIT;
GRANT SELECT ON T TO PROCEDURE P;
GRANT INSERT ON T TO USER P;
GRANT SELECT ON T TO ROLE R;
GRANT SELECT ON T TO JOHN;
GRANT UPDATE (C) ON T TO JOHN;
GRANT USAGE ON SEQUENCE SEQ TO JOHN;
GRANT DELETE ON T TO USER R;
GRANT INSERT ON T TO USER "R (role)";
)SQL";

enum
{
    KindsRowT,
    KindsRowP,
    KindsRowSeq,
    KindsCount
};

// A grantee is its kind and its name: the kind stands in a column of its own, so that a user
// named like a role with its kind, or a user and a role of one name, are never taken for each other.
TEST_F(Form1Test, GranteesOfEveryKindAreManagedByTheirKind)
{
    MakeDatabase("K", KindsScript);
    TForm1& form = Open();
    Connect("K", "SYSDBA");
    const std::vector<std::string> entries = GranteeEntries(form.cb_user);
    for (const char* shown :
         {"P/user", "P/procedure", "R/role", "R/user", "R (role)/user", "JOHN/user", "SYSDBA/user"})
        EXPECT_EQ(std::count(entries.begin(), entries.end(), shown), 1) << shown;

    struct Case
    {
        const char* name;
        const char* kind;
        const char* caption;
        bool select;
        bool insert;
        bool del;
    };
    const Case cases[] = {
        {"P", "procedure", " procedure", true, false, false},
        {"P", "user", " user name", false, true, false},
        {"R", "role", " role", true, false, false},
        {"R", "user", " user name", false, false, true},
        {"R (role)", "user", " user name", false, true, false},
    };
    for (const Case& c : cases) {
        ChooseGrantee(c.name, c.kind);
        EXPECT_EQ(Text(form.lb_mngusr), c.name);
        EXPECT_EQ(Text(form.lb_managedKind), c.caption) << c.name;
        EXPECT_EQ(form.lb_mngusr->toolTip().toStdString(), std::string(c.kind) + " " + c.name);
        ASSERT_EQ(form.AccModel->RecordCount(), KindsCount);
        const TAccRec& t = form.AccList.Items(KindsRowT);
        EXPECT_EQ(t.Sel, c.select) << c.name << "/" << c.kind;
        EXPECT_EQ(t.Ins, c.insert) << c.name << "/" << c.kind;
        EXPECT_EQ(t.Del, c.del) << c.name << "/" << c.kind;
    }

    // The remembered grantee keeps its kind.
    ChooseGrantee("R", "role");
    EXPECT_EQ(ReadSetting("LastGrantee"), "R");
    EXPECT_EQ(ReadSetting("LastGranteeKind"), std::to_string(GranteeRole));
    ChooseGrantee("R", "user");
    EXPECT_EQ(ReadSetting("LastGranteeKind"), std::to_string(GranteeUser));

    // Writing addresses the grantee by its kind.
    ChooseGrantee("P", "procedure");
    DoubleClick(ColSelect, KindsRowT);
    Click("Button3D3");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_FALSE(form.AccList.Items(KindsRowT).Sel);
    // The user P keeps the insert; the procedure's select is gone.
    EXPECT_EQ(RowsOf("P", "K"), Rows{"T I SYSDBA 0"});

    // A typed name is the role of that name when there is one.
    form.e_user->setText("r");
    Click("Button3D8");
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{"R", GranteeRole}));
    EXPECT_EQ(Text(form.lb_managedKind), " role");
    EXPECT_TRUE(form.AccList.Items(KindsRowT).Sel);
}

TEST_F(Form1Test, GridShowsKindsColumnGrantsAndHints)
{
    MakeDatabase("K", KindsScript);
    TForm1& form = Open();
    Connect("K", "SYSDBA");
    Choose(form.cb_user, "JOHN");
    ASSERT_EQ(form.AccModel->RecordCount(), KindsCount);
    form.SG->SetCurrent(ColDelete, KindsRowP); // the selection, yellow, away from the cells looked at

    ExpectShadowedGlyph(Cell(ColIcon, KindsRowSeq), clLime, clGray, clSilver);
    // USAGE of the sequence in a column of its own.
    ExpectShadowedGlyph(Cell(ColUsage, KindsRowSeq), clLime, clSilver, clWhite);

    // Update held on a column only: the check and a dot beside it, each with its shadow.
    const QImage columns = Cell(ColUpdate, KindsRowT);
    const QImage whole = Cell(ColSelect, KindsRowT);
    ExpectShadowedGlyph(columns, clLime, clSilver, clWhite);
    ExpectShadowedGlyph(whole, clLime, clSilver, clWhite);
    EXPECT_EQ(CountIn(columns, QRect(17, 10, 3, 3), clLime), 9);
    EXPECT_EQ(CountIn(whole, QRect(17, 10, 3, 3), clLime), 0);

    struct HintCase
    {
        int col;
        int row;
        const char* hint;
    };
    const HintCase hints[] = {
        {ColUpdate, KindsRowT, "update:\ngranted by SYSDBA, column C"},
        {ColSelect, KindsRowT, "select:\ngranted by SYSDBA"},
        {ColInsert, KindsRowT, "insert"},
        {ColUsage, KindsRowSeq, "usage:\ngranted by SYSDBA"},
        {ColGrant, KindsRowSeq, "grant option"},
        {ColSelect, KindsRowSeq, ""},
        {ColExecute, KindsRowSeq, ""},
        {ColUsage, KindsRowP, ""},
        {ColName, KindsRowT, "T (table)"},
        {ColName, KindsRowSeq, "SEQ (sequence)"},
        {ColIcon, KindsRowP, "P (procedure)"},
        {ColSelect, KindsCount, ""},
    };
    for (const HintCase& h : hints)
        EXPECT_EQ(form.AccModel->Hint(h.row, h.col), h.hint) << h.col << "," << h.row;

    // Resting the pointer on a cell shows its hint in the window's face.
    QWidget* viewport = form.SG->viewport();
    const QPoint at = form.SG->CellRect(ColUsage, KindsRowSeq).center();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("usage:\ngranted by SYSDBA"));
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits("QTipLabel"))
            tip = widget;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->font(), TClassicFont().ToQFont());
    // A box with a black border, the hint colour inside, two lines of black text.
    const QImage hint = tip->grab().toImage();
    const int w = hint.width(), h = hint.height();
    EXPECT_EQ(CountIn(hint, QRect(0, 0, w, 1), clBlack) + CountIn(hint, QRect(0, h - 1, w, 1), clBlack),
              2 * w);
    EXPECT_GT(CountIn(hint, QRect(1, 1, w - 2, h - 2), ColorToRGB(clInfoBk)), (w - 2) * (h - 2) / 2);
    EXPECT_GT(CountIn(hint, QRect(1, 1, w - 2, h / 2 - 1), clBlack), 10);
    EXPECT_GT(CountIn(hint, QRect(1, h / 2, w - 2, h / 2 - 1), clBlack), 10);
    // A press anywhere takes it away.
    DoubleClick(ColDelete, KindsRowP);
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(Form1Test, ApplyThatCannotStartKeepsTheEdits)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);
    {
        const TTransactionScope other("A");
        Click("Button3D3");
        ASSERT_EQ(Prompts->Errors().size(), 1u);
        EXPECT_EQ(Prompts->Errors()[0], "A transaction is already active on database 'A'");
        EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins) << "not reloaded: the edit stays";
    }
    Click("Button3D3");
    EXPECT_EQ(RowsOf("JOHN"),
              (Rows{"ACCOUNTS S SYSDBA 1", "ACCOUNTS I SYSDBA 0", "ITEMS S ALICE 1", "PROC1 X SYSDBA 0"}));
}

// What is wrong with the alias file is said, with the file's path, at start and once for each
// change of the file, not at every opening of the list; the window stays usable, and once the file is mended
// the list offers its aliases.
TEST_F(Form1Test, AliasFileProblemsAreShownAtStartAndWhenTheListOpens)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    const std::string sound = Dir.File("aliases.conf");
    const std::string fifo = Dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string broken = Dir.File("broken.conf");
    std::ofstream(broken) << "[A]\nDRIVER=INTRBASE\nSERVER NAME=" << db.Path()
                          << "\n[BROKEN]]\nDRIVER=INTRBASE\n";

    const struct
    {
        std::string path;
        std::string problem;
        std::vector<std::string> offered;
    } cases[] = {
        {fifo, "not read: it is a FIFO, not a regular file", {}},
        {"/dev/zero", "not read: it is a character device, not a regular file", {}},
        {broken, "line 4: the section name BROKEN] holds a bracket", {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("GRANTGRID_ALIASES", c.path.c_str(), 1);
        Prompts->Clear();
        TForm1& form = Open();
        const std::string report = "Alias file " + c.path + ":\n" + c.problem;
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].Text, report);
        EXPECT_EQ(Messages()[0].Buttons, mbOK);
        EXPECT_EQ(Items(form.cb_alias), c.offered);

        // Qt drops no empty list down.
        Click("Button3D5");
        EXPECT_EQ(form.cb_alias->view()->isVisible(), !c.offered.empty());
        form.cb_alias->hidePopup();
        Click("lb_alias");
        EXPECT_EQ(form.cb_alias->view()->isVisible(), !c.offered.empty());
        form.cb_alias->hidePopup();
        EXPECT_EQ(Messages().size(), 1u) << "the same file's problems are said once, not at every opening";
        std::size_t said = Messages().size();
        if (c.path == broken) {
            // Changed, the file is looked at again: its problems are said once more.
            std::ofstream(broken, std::ios::app) << "NOT A LINE\n";
            Click("lb_alias");
            form.cb_alias->hidePopup();
            Click("lb_alias");
            form.cb_alias->hidePopup();
            ASSERT_EQ(Messages().size(), 2u);
            EXPECT_EQ(Messages()[1].Text,
                      report + "\nline 6: it is no section header, KEY=value line or comment");
            said = 2;
        }

        // Mended: the next opening offers the file's aliases without a word, and A connects.
        setenv("GRANTGRID_ALIASES", sound.c_str(), 1);
        Click("Button3D5");
        form.cb_alias->hidePopup();
        EXPECT_EQ(Messages().size(), said);
        EXPECT_EQ(Items(form.cb_alias), std::vector<std::string>{"A"});
        ManageJohn();
        EXPECT_EQ(Text(form.lb_user), "SYSDBA");
        EXPECT_TRUE(Prompts->Errors().empty());

        // A new listing keeps the chosen alias.
        Click("lb_alias");
        form.cb_alias->hidePopup();
        EXPECT_EQ(form.GetAlias(), "A");
        Form.reset();
    }
}

// An alias list that opens empty says where the aliases are looked for: a missing file, or one that
// holds no alias of the driver; nothing at start, where there is nothing wrong with the file.
TEST_F(Form1Test, AnEmptyAliasListSaysWhereTheAliasesAreLookedFor)
{
    const std::string missing = Dir.File("nowhere.conf");
    const std::string other = Dir.File("other.conf");
    std::ofstream(other) << "[DBDEMOS]\nDRIVER=STANDARD\nSERVER NAME=/tmp/x\n";
    const struct
    {
        std::string path;
        std::string said;
    } cases[] = {
        {missing, "the alias file " + missing + " does not exist"},
        {other, "the alias file " + other + " has none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("GRANTGRID_ALIASES", c.path.c_str(), 1);
        Prompts->Clear();
        TForm1& form = Open();
        EXPECT_TRUE(Messages().empty());
        Click("Button3D5");
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].Text, "No database alias of the INTRBASE driver: " + c.said + ".");
        EXPECT_FALSE(form.cb_alias->view()->isVisible());
        EXPECT_TRUE(Prompts->Errors().empty());
        Form.reset();
    }
}

// Names of any script are shown, sorted, typed, granted and revoked exactly; a typed name has its
// letters in capitals, unless it is written in double quotes.
TEST_F(Form1Test, NamesOfEveryScript)
{
    MakeDatabase("U", "CREATE TABLE \"Ελλάδα\" (ID INTEGER);\nCREATE TABLE \"Café\" (ID INTEGER);\n"
                      "CREATE TABLE \"表\" (ID INTEGER);\nCREATE TABLE \"ёлка\" (ID INTEGER);\n"
                      "CREATE TABLE \"Ёлка\" (ID INTEGER);\nCOMMIT;\n"
                      "GRANT SELECT ON \"ёлка\" TO \"ユーザー2\";\n");
    TForm1& form = Open();
    Connect("U", "SYSDBA");
    std::vector<std::string> names;
    for (int i = 0; i < form.AccModel->RecordCount(); ++i)
        names.push_back(form.AccList.Items(i).ObjName);
    // A case pair keeps the server's order, capital first.
    EXPECT_EQ(names, (std::vector<std::string>{"Café", "Ελλάδα", "Ёлка", "ёлка", "表"}));
    // Drawn in the grid's face, or a fallback face where it has no such letters.
    for (int row = 0; row < form.AccModel->RecordCount(); ++row)
        EXPECT_GT(CountIn(Cell(ColName, row), QRect(0, 0, 120, 16), clBlack), 10) << names[row];

    form.e_user->setText(" ユーザー2 ");
    Click("Button3D8");
    EXPECT_EQ(form.ManagedGrantee(), (TGrantee{"ユーザー2", GranteeUser}));
    EXPECT_TRUE(form.AccList.Items(3).Sel);
    DoubleClick(ColSelect, 3); // ёлка: off
    DoubleClick(ColSelect, 2); // Ёлка
    DoubleClick(ColSelect, 4); // 表
    Click("Button3D3");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RowsOf("ユーザー2", "U"), (Rows{"Ёлка S SYSDBA 0", "表 S SYSDBA 0"}));

    struct Typed
    {
        const char* typed;
        const char* managed;
    };
    for (const Typed& t : {Typed{"élodie", "ÉLODIE"}, Typed{"\"Mixed Case\"", "Mixed Case"},
                           Typed{"\"say \"\"hi\"\"\"", "say \"hi\""}, Typed{"ελένη", "ΕΛΈΝΗ"}}) {
        form.e_user->setText(t.typed);
        Click("Button3D8");
        EXPECT_EQ(form.ManagedGrantee().Name, t.managed) << t.typed;
        EXPECT_EQ(Text(form.lb_mngusr), t.managed) << t.typed;
    }
}

TEST_F(Form1Test, LostConnectionIsSaidPlainlyAndLoggingInAgainCuresIt)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    ManageJohn();

    // No: nothing more is shown, and the next action connects anew (the login prompt).
    DropOtherConnections(*Prompts);
    Prompts->QueueAnswer(mrNo);
    Click("Button3D4");
    ASSERT_EQ(Messages().size(), 1u);
    // The alias and the database it reaches.
    EXPECT_EQ(
        Messages()[0].Text.rfind("The connection to database \"A\" was lost (" + db.Path() + "):\r\n", 0), 0u)
        << Messages()[0].Text;
    EXPECT_EQ(Messages()[0].Buttons, mbYesNo);
    EXPECT_TRUE(Prompts->Errors().empty());
    Prompts->QueueLogin("SYSDBA", "");
    Click("Button3D4");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkLogin);
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Sel);

    // Yes: the login prompt, and the action runs again.
    DropOtherConnections(*Prompts);
    Prompts->QueueAnswer(mrYes);
    Prompts->QueueLogin("SYSDBA", "");
    Choose(form.cb_user, "ALICE");
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(form.AccList.Items(RowItems).Sel) << "ALICE's grid";
}

// Every step of the window that talks to the database, the connection cut right before it: the
// offer to log in again names the alias and the database it reaches, and Yes logs in and finishes
// the step.
TEST_F(Form1Test, EveryDatabaseStepOffersToLogInAgain)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    ManageJohn();
    struct Step
    {
        const char* step;
        std::function<void()> run;
        std::function<bool()> done;
    };
    const auto lastPrompt = [this] { return Prompts->Prompts().back(); };
    const Step steps[] = {
        // "as user": the new login, then the user list.
        {"users",
         [&] {
             Prompts->QueueLogin("SYSDBA", "");
             Click("Button3D6");
         },
         [&] { return GranteeEntries(form.cb_user).size() > 2 && Text(form.lb_user) == "SYSDBA"; }},
        // Right after the login of a chosen alias: who is connected and what they may do.
        {"login user",
         [&] {
             Prompts->QueueLogin("SYSDBA", "");
             Choose(form.cb_alias, "A");
         },
         [&] { return Text(form.lb_user) == "SYSDBA" && form.AccModel->RecordCount() == ObjectCount; }},
        {"privileges", [&] { Click("Button3D4"); },
         [&] { return form.AccModel->RecordCount() == ObjectCount; }},
        {"pending sql",
         [&] {
             DoubleClick(ColInsert, RowAccounts);
             form.ShowPendingSql();
         },
         [&] {
             return lastPrompt().Kind == TScriptedDialogs::pkText &&
                    lastPrompt().Text.find("INSERT ON \"ACCOUNTS\"") != std::string::npos;
         }},
        {"copy grants", [&] { form.CopyGrantsAsSql(); },
         [&] { return QGuiApplication::clipboard()->text().contains(QStringLiteral("COMMIT;")); }},
        {"access", [&] { form.WhoHasAccess(); }, [&] { return form.AccessView != nullptr; }},
        {"compare",
         [&] {
             Prompts->QueueInput("ALICE");
             form.CompareWith();
         },
         [&] { return form.CompareView != nullptr; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.step);
        Prompts->Clear();
        bool cut = false;
        form.BeforeStep = [&](const std::string& name) {
            if (name == step.step && !cut) {
                cut = true;
                DropOtherConnections(*Prompts);
            }
        };
        Prompts->QueueAnswer(mrYes);
        Prompts->QueueLogin("SYSDBA", "");
        step.run();
        form.BeforeStep = nullptr;
        EXPECT_TRUE(cut);
        EXPECT_TRUE(Prompts->Errors().empty()) << Prompts->Errors().front();
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(
            Messages()[0].Text.rfind("The connection to database \"A\" was lost (" + db.Path() + "):\r\n", 0),
            0u)
            << Messages()[0].Text;
        EXPECT_TRUE(step.done()) << lastPrompt().Text;
    }
}

TEST_F(Form1Test, ApplyOnALostConnectionKeepsTheEditsUntilConnectedAgain)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);

    DropOtherConnections(*Prompts);
    Prompts->QueueAnswer(mrYes);
    Prompts->QueueLogin("SYSDBA", "");
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].Text.find("Nothing was written; the edits are kept."), std::string::npos);
    EXPECT_TRUE(Prompts->Errors().empty());
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins) << "pending";
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);

    Click("Button3D3");
    EXPECT_EQ(Messages().size(), 1u);
    Rows expected = JohnAtStart;
    expected.insert("ACCOUNTS I SYSDBA 0");
    EXPECT_EQ(RowsOf("JOHN"), expected);
}

// Lost while committing, the outcome is unknown: once connected again the grid is read back.
TEST_F(Form1Test, ApplyLostWhileCommittingReadsTheOutcomeBack)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColInsert, RowAccounts);
    form.BeforeCommit = [this] { DropOtherConnections(*Prompts); };

    Prompts->QueueAnswer(mrYes);
    Prompts->QueueLogin("SYSDBA", "");
    Click("Button3D3");
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_NE(Messages()[0].Text.find("whether they were written is not known"), std::string::npos)
        << Messages()[0].Text;
    EXPECT_EQ(Messages()[1].Text.rfind("The privileges were read back from the database", 0), 0u);
    EXPECT_TRUE(Prompts->Errors().empty());
    // The commit never reached the server: the grid shows the database, without the insert.
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Ins);
}

// Another administrator revoked a privilege after this window loaded it: an edit of that object
// would undo their work unseen. Apply writes nothing and asks, Cancel the default (the edits
// stay); "Apply the others" writes the other objects' edits and keeps that one's; "Reload" reads
// the database anew. Where every edited object changed, there are no others to offer.
TEST_F(Form1Test, StaleEditsWriteNothingUntilTheUserChooses)
{
    TTestDatabase& db = MakeWindowDatabase("A");
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    ManageJohn();
    DoubleClick(ColGrant, RowAccounts); // the grant option of ACCOUNTS' select, off
    DoubleClick(ColExecute, RowProc1);  // execute off
    Prompts->QueueLogin("SYSDBA", "");
    ExecQuery({"revoke select on ACCOUNTS from JOHN", "#ALIAS=OTHER"});
    const Rows changed = {"ITEMS S ALICE 1", "PROC1 X SYSDBA 0"};

    form.ShowPendingSql();
    EXPECT_EQ(Prompts->Prompts().back().Text,
              "REVOKE EXECUTE ON PROCEDURE \"PROC1\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"
              "-- Not written: another session changed the privileges of these objects since they were "
              "loaded (reload to edit them). Apply asks first, and writes the statements above only "
              "when told to apply the others:\n--   ACCOUNTS\n");

    // Unanswered is Cancel: nothing written, every edit kept.
    Click("Button3D3");
    ASSERT_EQ(Choices().size(), 1u);
    EXPECT_EQ(Choices()[0].Text,
              "Another session changed the privileges of these objects since they were loaded:\r\nACCOUNTS"
              "\r\n\r\nNothing was written. Apply the others writes the edits of the other objects and "
              "keeps these; Reload drops every edit and shows what the database holds now; Cancel keeps "
              "the edits and writes nothing.");
    EXPECT_EQ(Choices()[0].Items, (std::vector<std::string>{"Apply the others", "Reload"}));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(RowsOf("JOHN"), changed) << "nothing of the edits";
    EXPECT_FALSE(form.AccList.Items(RowProc1).Exe);
    EXPECT_FALSE(form.AccList.Items(RowProc1).Grants.empty()) << "still pending";

    // The others: PROC1 written, ACCOUNTS keeps its edit.
    Prompts->QueueChoice("Apply the others");
    Click("Button3D3");
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ITEMS S ALICE 1"}));
    EXPECT_TRUE(form.AccList.Items(RowProc1).Grants.empty());
    EXPECT_FALSE(form.AccList.Items(RowAccounts).GrantOpt);
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Sel);
    EXPECT_EQ(Text(form.lb_status), "Applied 1 change to JOHN. The edits of 1 object another session "
                                    "changed are kept, not written.");

    // Only the changed object is left: Reload is the one choice besides Cancel, and reads anew.
    Prompts->QueueChoice("Reload");
    Click("Button3D3");
    ASSERT_EQ(Choices().size(), 3u);
    EXPECT_EQ(Choices()[2].Items, std::vector<std::string>{"Reload"});
    EXPECT_EQ(Choices()[2].Text.find("Apply the others"), std::string::npos);
    EXPECT_FALSE(form.AccList.Items(RowAccounts).Sel) << "reloaded";
    EXPECT_TRUE(form.AccList.Touched().empty());
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ITEMS S ALICE 1"}));
    EXPECT_TRUE(Prompts->Errors().empty());
}

// Thousands of objects another session changed: the question names a screenful of them and how
// many more; its details hold every name.
TEST_F(Form1Test, ALongStaleListIsCutToAScreenfulWithEveryNameInItsDetails)
{
    constexpr int Count = 2000;
    const auto name = [](int i) {
        char text[16];
        std::snprintf(text, sizeof text, "T%04d", i);
        return std::string(text);
    };
    std::string objects, grants;
    for (int i = 0; i < Count; ++i) {
        objects += "CREATE TABLE " + name(i) + " (ID INTEGER);\n";
        grants += "GRANT SELECT ON " + name(i) + " TO JOHN;\n";
    }
    TTestDatabase& db = MakeDatabase("A", objects + "COMMIT;\n" + grants);
    Aliases.Add("OTHER", db.Path());
    TForm1& form = Open();
    Connect("A", "SYSDBA");
    Choose(form.cb_user, "JOHN");
    ASSERT_EQ(form.AccModel->RecordCount(), Count);
    form.SG->SetSelection(ColSelect, 0, ColSelect, Count - 1);
    Prompts->QueueAnswer(mrYes);
    Click("Button3D2");
    ASSERT_FALSE(form.AccList.Items(Count - 1).Sel);
    // Another session takes every select away first.
    Prompts->QueueLogin("SYSDBA", "");
    for (int i = 0; i < Count; ++i)
        ExecQuery({"revoke select on " + name(i) + " from JOHN", "#ALIAS=OTHER"});

    Prompts->Clear();
    Click("Button3D3");
    ASSERT_EQ(Prompts->Prompts().size(), 1u);
    const TScriptedDialogs::TPrompt question = Prompts->Prompts()[0];
    ASSERT_EQ(question.Kind, TScriptedDialogs::pkChoice);
    const QStringList lines = MessageTextToQString(question.Text).split(QChar(u'\n'));
    EXPECT_LE(lines.size(), 20) << question.Text;
    EXPECT_TRUE(lines.contains(QStringLiteral("T0000"))) << question.Text;
    EXPECT_TRUE(lines.contains(QStringLiteral("\u2026 and 1,985 more"))) << question.Text;
    const QStringList details = MessageTextToQString(question.Details).split(QChar(u'\n'));
    for (int i = 0; i < Count; ++i)
        ASSERT_TRUE(details.contains(QString::fromStdString(name(i)))) << name(i);
    EXPECT_EQ(RowsOf("JOHN").size(), 0u);
}

// The keyboard does what the mouse does: moving, extending, switching, selecting all, reloading
// and applying; Esc does nothing harmful.
TEST_F(Form1Test, KeyboardEditing)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    QWidget* grid = form.SG;
    grid->setFocus();
    form.SG->SetCurrent(ColSelect, RowAccounts);

    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(form.SG->Col(), ColInsert);
    QTest::keyClick(grid, Qt::Key_Space); // insert on ACCOUNTS
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Ins);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(form.SG->Selection().bottom(), RowItems) << "Shift extends the selection";
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(form.SG->Row(), RowProc1);
    EXPECT_EQ(form.SG->Col(), ColGrant);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(form.SG->Row(), RowAccounts);
    EXPECT_EQ(form.SG->Col(), ColSelect);
    form.SG->SetCurrent(ColExecute, RowProc1);
    QTest::keyClick(grid, Qt::Key_Return); // execute on PROC1 off
    EXPECT_FALSE(form.AccList.Items(RowProc1).Exe);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(form.AccList.Items(RowProc1).Exe) << "Esc undoes nothing and asks nothing";

    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form.SG->Selection(), QRect(QPoint(ColSelect, RowAccounts), QPoint(ColGrant, RowProc1)));

    // Ctrl+S applies, F5 reloads; both wherever the focus is in the window.
    QTest::keyClick(form.e_user, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(RowsOf("JOHN"), (Rows{"ACCOUNTS S SYSDBA 1", "ACCOUNTS I SYSDBA 0", "ITEMS S ALICE 1"}));
    form.SG->SetCurrent(ColDelete, RowAccounts);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(form.AccList.Items(RowAccounts).Del);
    Prompts->QueueAnswer(mrYes); // drop the edit
    QTest::keyClick(grid, Qt::Key_F5);
    for (int i = 0; i < ObjectCount; ++i)
        for (const char letter : {'S', 'I', 'U', 'D', 'R', 'X', 'G'})
            EXPECT_EQ(GetAcc(form.AccList, i, letter), LoadedFlag(form.AccList.Items(i), letter))
                << i << letter;
}

TEST_F(Form1Test, FindingObjectsByName)
{
    MakeDatabase("F", "CREATE TABLE EMPLOYEE (ID INTEGER);\nCREATE TABLE EMPLOYEE_PROJECT (ID INTEGER);\n"
                      "CREATE TABLE \"Заказы\" (ID INTEGER);\nCREATE TABLE SALES (ID INTEGER);\n");
    TForm1& form = Open();
    Connect("F", "SYSDBA");
    QWidget* grid = form.SG;
    grid->setFocus();
    form.SG->SetCurrent(ColSelect, 0);
    const QString caption = form.windowTitle();

    // Typing finds; the typed text shows in the caption; the current row stays while it matches.
    QTest::keyClicks(grid, "sal");
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "SALES");
    EXPECT_EQ(form.windowTitle(), caption + " - find: sal");
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(form.windowTitle(), caption);
    EXPECT_EQ(form.SG->Col(), ColSelect);

    // Any script, without regard to case.
    for (const QChar letter : QString::fromUtf8("каз")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(grid, &press);
    }
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "Заказы");
    QTest::keyClick(grid, Qt::Key_Escape);

    // F3 and Shift+F3 go on with the last text, round the end.
    form.SG->SetCurrent(ColSelect, 0);
    QTest::keyClicks(grid, "employee");
    EXPECT_EQ(form.SG->Row(), 0) << "EMPLOYEE itself matches";
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "EMPLOYEE_PROJECT");
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "EMPLOYEE");
    QTest::keyClick(grid, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "EMPLOYEE_PROJECT");

    // Ctrl+F asks; a name nobody has is said so.
    Prompts->QueueInput("ales");
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "SALES");
    Prompts->QueueInput("nothing");
    QTest::keyClick(grid, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Text, "No object name contains \"nothing\".");
    EXPECT_EQ(form.AccList.Items(form.SG->Row()).ObjName, "SALES");
}

// What apply will write is marked in the grid, shown as SQL from the context menu, and the
// grantee's privileges can be copied as a script.
TEST_F(Form1Test, PendingChangesTheirSqlAndTheContextMenu)
{
    MakeWindowDatabase("A");
    TForm1& form = Open();
    ManageJohn();
    form.SG->SetCurrent(ColDelete, RowProc1); // the selection away from the cells looked at
    const auto corner = [&](int col, int row) { return CountIn(Cell(col, row), QRect(19, 0, 4, 4), clRed); };
    EXPECT_EQ(corner(ColInsert, RowAccounts), 0);

    DoubleClick(ColInsert, RowAccounts);
    DoubleClick(ColGrant, RowAccounts);
    DoubleClick(ColInsert, RowItems);
    DoubleClick(ColInsert, RowItems); // on and off again: nothing to write
    DoubleClick(ColGrant, RowGone);   // an option without a letter: nothing to write
    EXPECT_EQ(corner(ColInsert, RowAccounts), 10);
    EXPECT_EQ(corner(ColGrant, RowAccounts), 10);
    EXPECT_EQ(corner(ColInsert, RowItems), 0);
    EXPECT_EQ(corner(ColGrant, RowGone), 0);
    EXPECT_EQ(corner(ColSelect, RowAccounts), 10) << "the option goes from the select";
    EXPECT_EQ(corner(ColSelect, RowItems), 0);

    // The right mouse button opens the menu; on another grantor's mark it offers the
    // administrator to revoke it in that grantor's name.
    QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(ColInsert, RowItems));
    ASSERT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkMenu);
    EXPECT_EQ(Prompts->Prompts().back().Items,
              (std::vector<std::string>{"Show pending SQL...", "Copy grants of this user as SQL",
                                        "Who has access...", "Make like...", "Compare with...",
                                        "Load desired state...", "-", "Grant selection", "Revoke selection",
                                        "-", "Reload", "Apply"}));
    QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(ColSelect, RowItems));
    EXPECT_EQ(Prompts->Prompts().back().Items,
              (std::vector<std::string>{"Show pending SQL...", "Copy grants of this user as SQL",
                                        "Who has access...", "Make like...", "Compare with...",
                                        "Load desired state...", "-", "Grant selection", "Revoke selection",
                                        "-", "Revoke also as ALICE", "-", "Reload", "Apply"}));

    Prompts->QueueMenuChoice("Show pending SQL...");
    QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(ColSelect, RowItems));
    ASSERT_EQ(Prompts->Prompts().back().Kind, TScriptedDialogs::pkText);
    EXPECT_EQ(Prompts->Prompts().back().Text,
              "REVOKE GRANT OPTION FOR SELECT ON \"ACCOUNTS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\";\n"
              "GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n");

    // The script --print-grants writes, but for the time it was written at; as loaded, not as edited.
    Prompts->QueueMenuChoice("Copy grants of this user as SQL");
    QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(ColSelect, RowItems));
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    EXPECT_NE(
        copied.find(
            "\n\nGRANT SELECT ON \"ACCOUNTS\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\";\n"
            "GRANT SELECT ON \"ITEMS\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"ALICE\";\n"
            "GRANT EXECUTE ON PROCEDURE \"PROC1\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\";\n\nCOMMIT;\n"),
        std::string::npos)
        << copied;
    std::ostringstream printed, error;
    ASSERT_EQ(PrintGrants("A", {"JOHN", GranteeUser}, printed, error), 0) << error.str();
    const std::regex time(" at [0-9T:-]+Z\n");
    EXPECT_EQ(std::regex_replace(copied, time, " at (time)\n"),
              std::regex_replace(printed.str(), time, " at (time)\n"));

    bool busy = false;
    form.BeforeCommit = [&busy] { busy = TBusyCursor::Showing(); };
    Prompts->QueueMenuChoice("Apply");
    QTest::mouseClick(Window(), Qt::RightButton, {}, CellCentre(ColSelect, RowItems));
    EXPECT_TRUE(busy) << "the hourglass while applying";
    EXPECT_FALSE(TBusyCursor::Showing());
    EXPECT_EQ(corner(ColInsert, RowAccounts), 0) << "written: nothing pending";
    EXPECT_EQ(RowsOf("JOHN"),
              (Rows{"ACCOUNTS S SYSDBA 0", "ACCOUNTS I SYSDBA 0", "ITEMS S ALICE 1", "PROC1 X SYSDBA 0"}));
}

// The last alias and grantee chosen are remembered (never a password) and proposed at the next
// start.
TEST_F(Form1Test, TheLastChoiceIsRememberedAndProposed)
{
    MakeWindowDatabase("A");
    {
        TForm1& form = Open();
        Connect("A", "SYSDBA");
        Choose(form.cb_user, "ALICE");
        EXPECT_EQ(ReadSetting("LastAlias"), "A");
        EXPECT_EQ(ReadSetting("LastGrantee"), "ALICE");
        Form.reset();
        Session().Close();
    }
    TForm1& form = Open();
    Prompts->QueueLogin("SYSDBA", "secret");
    EXPECT_EQ(ReadSetting("LastGranteeKind"), std::to_string(GranteeUser));
    EXPECT_TRUE(form.StartWith(ReadSetting("LastAlias"), TGrantee{ReadSetting("LastGrantee"), GranteeUser}));
    EXPECT_EQ(Text(form.lb_mngusr), "ALICE");
    EXPECT_TRUE(form.AccList.Items(RowItems).Sel);
    EXPECT_FALSE(form.StartWith("NO_SUCH_ALIAS"));
    // What is stored: the two choices and nothing else.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    std::ifstream file(std::string(config) + "/grantgrid/grantgrid.conf");
    const std::string stored((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored.find("secret"), std::string::npos);
    EXPECT_NE(stored.find("LastAlias=A"), std::string::npos) << stored;
}

TEST_F(Form1Test, ExitClosesTheWindow)
{
    TForm1& form = Open();
    ASSERT_TRUE(form.isVisible());
    Click("Button3D9");
    EXPECT_FALSE(form.isVisible());
}

} // namespace
