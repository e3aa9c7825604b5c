#pragma once

// The main window driven headless: real embedded databases, the dialog service answering every
// prompt (the login among them), clicks and keys through the window, pixels of its grab.

#include "components/Button3D.h"
#include "components/Text3DPanel.h"
#include "editor/Form1.h"
#include "editor/LoginPrompt.h"
#include "editor/PrivilegeGrid.h"
#include "privileges/AccModel.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"
#include "support/ScriptedDialogs.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/core/Application.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

// JOHN holds select with grant option on ACCOUNTS and execute on PROC1 from SYSDBA, and select
// with grant option on ITEMS from ALICE, who holds it from SYSDBA.
inline const char* const WindowScript = R"SQL(
CREATE TABLE ACCOUNTS (ID INTEGER);
CREATE TABLE ITEMS (ID INTEGER);
CREATE TABLE ZZZ_GONE (ID INTEGER);
SET TERM ^ ;
CREATE PROCEDURE PROC1 AS BEGIN END^
SET TERM ; ^
COMMIT;
GRANT SELECT ON ITEMS TO ALICE WITH GRANT OPTION;
GRANT SELECT ON ACCOUNTS TO JOHN WITH GRANT OPTION;
GRANT EXECUTE ON PROCEDURE PROC1 TO JOHN;
)SQL";

// Grid rows of the window database: relations by name, then the procedure.
enum
{
    RowAccounts,
    RowItems,
    RowGone,
    RowProc1,
    ObjectCount
};
// Grid columns of some privileges.
enum
{
    ColIcon = 0,
    ColName = 1,
    ColSelect = 2,
    ColInsert = 3,
    ColUpdate = 4,
    ColDelete = 5,
    ColExecute = 7,
    ColUsage = 8,
    ColGrant = 9
};

using Rows = std::set<std::string>;
using Pixels = std::set<std::pair<int, int>>;

inline const Rows JohnAtStart = {"ACCOUNTS S SYSDBA 1", "ITEMS S ALICE 1", "PROC1 X SYSDBA 0"};

inline Pixels PixelsOf(const QImage& image, TColor color)
{
    Pixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColorToColor(image.pixelColor(x, y)) == color)
                pixels.insert({x, y});
    return pixels;
}

inline int CountIn(const QImage& image, const QRect& rect, TColor color)
{
    return static_cast<int>(PixelsOf(image.copy(rect), color).size());
}

// The flag as the record's rows were loaded, before any edit.
inline bool LoadedFlag(const TAccRec& rec, char letter)
{
    if (letter == 'G')
        return rec.LoadedGrantOption();
    return std::any_of(rec.Grants.begin(), rec.Grants.end(),
                       [letter](const TGrantRow& row) { return row.Letter == letter; });
}

// A glyph drawn with its shadow 2 pixels right and down: the cell holds the glyph, the part of
// the shadow the glyph leaves uncovered, and the background, nothing else.
inline void ExpectShadowedGlyph(const QImage& cell, TColor glyphColor, TColor shadowColor, TColor background)
{
    const Pixels glyph = PixelsOf(cell, glyphColor);
    ASSERT_FALSE(glyph.empty());
    Pixels shadow;
    for (const auto& [x, y] : glyph) {
        const std::pair<int, int> moved{x + 2, y + 2};
        if (moved.first < cell.width() && moved.second < cell.height() && glyph.count(moved) == 0)
            shadow.insert(moved);
    }
    EXPECT_EQ(PixelsOf(cell, shadowColor), shadow);
    EXPECT_EQ(glyph.size() + shadow.size() + PixelsOf(cell, background).size(),
              static_cast<std::size_t>(cell.width() * cell.height()));
}

inline std::vector<std::string> Items(const QComboBox* combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}

// The grantee list's entries as "NAME/kind", the kind read from its own column.
inline std::vector<std::string> GranteeEntries(const QComboBox* combo)
{
    std::vector<std::string> entries;
    const QAbstractItemModel* model = combo->model();
    for (int i = 0; i < model->rowCount(); ++i)
        entries.push_back((model->index(i, 0).data().toString() + "/" + model->index(i, 1).data().toString())
                              .toStdString());
    return entries;
}

inline std::string Text(const TText3DPanel* panel)
{
    return panel->Caption().toStdString();
}

class Form1Test : public TDatabaseTest
{
protected:
    static void SetUpTestSuite() { Application().Initialize(); }

    Form1Test()
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        Prompts = dialogs.get();
        SetDialogs(std::move(dialogs));
        // Logins go the program's way: the engine asks the dialog service.
        InstallLoginPrompt();
    }

    ~Form1Test() override
    {
        Form.reset();
        SetDialogs(nullptr);
    }

    TTestDatabase& MakeWindowDatabase(const std::string& alias)
    {
        TTestDatabase& db = MakeDatabase(alias, WindowScript);
        db.RunScript(db.ConnectAs("ALICE") + "GRANT SELECT ON ITEMS TO JOHN WITH GRANT OPTION;\n");
        return db;
    }

    TForm1& Open()
    {
        Form = std::make_unique<TForm1>();
        Form->show();
        QApplication::processEvents();
        return *Form;
    }

    // The administrator's choice in an opened list.
    static void Choose(QComboBox* combo, const std::string& text)
    {
        const int index = combo->findText(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_GE(index, 0) << text;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // The administrator's choice of a grantee by its name and its kind.
    void ChooseGrantee(const std::string& name, const std::string& kind)
    {
        const std::vector<std::string> entries = GranteeEntries(Form->cb_user);
        const auto found = std::find(entries.begin(), entries.end(), name + "/" + kind);
        ASSERT_NE(found, entries.end()) << name << "/" << kind;
        const int index = static_cast<int>(found - entries.begin());
        Form->cb_user->setCurrentIndex(index);
        emit Form->cb_user->activated(index);
    }

    void Connect(const std::string& alias, const std::string& user)
    {
        Prompts->QueueLogin(user, std::string());
        Choose(Form->cb_alias, alias);
    }

    // Connected as SYSDBA to A, managing JOHN.
    void ManageJohn()
    {
        Connect("A", "SYSDBA");
        Choose(Form->cb_user, "JOHN");
        ASSERT_EQ(Form->AccModel->RecordCount(), ObjectCount);
    }

    QWindow* Window() { return Form->windowHandle(); }
    QWidget* Control(const char* name)
    {
        auto* control = Form->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QPoint InWindow(QWidget* control, int x, int y) { return control->mapTo(Form.get(), QPoint(x, y)); }
    QRect PlaceOf(const char* name)
    {
        QWidget* control = Control(name);
        return QRect(InWindow(control, 0, 0), control->size());
    }
    void Click(const char* name)
    {
        QWidget* control = Control(name);
        QTest::mouseClick(Window(), Qt::LeftButton, {},
                          InWindow(control, control->width() - 8, control->height() / 2));
    }
    QPoint CellCentre(int col, int row)
    {
        const QPoint centre = Form->SG->CellRect(col, row).center();
        return InWindow(Form->SG->viewport(), centre.x(), centre.y());
    }
    void DoubleClick(int col, int row)
    {
        QTest::mouseDClick(Window(), Qt::LeftButton, {}, CellCentre(col, row));
    }
    // A cell as painted, without its grid lines.
    QImage Cell(int col, int row)
    {
        const QImage grid = Form->SG->viewport()->grab().toImage();
        return grid.copy(Form->SG->CellRect(col, row).adjusted(0, 0, -1, -1));
    }
    // What the model says of a cell.
    bool Means(int col, int row, int role) { return Form->AccModel->index(row, col).data(role).toBool(); }

    // The user's rows as "OBJECT LETTER GRANTOR OPTION".
    Rows RowsOf(const std::string& user, const std::string& alias = "A")
    {
        return PrivilegeRows(alias, user, "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
    }

    std::vector<TScriptedDialogs::TPrompt> Messages() const { return PromptsOf(TScriptedDialogs::pkMessage); }
    // The questions of named choices asked.
    std::vector<TScriptedDialogs::TPrompt> Choices() const { return PromptsOf(TScriptedDialogs::pkChoice); }
    std::vector<TScriptedDialogs::TPrompt> PromptsOf(TScriptedDialogs::TPromptKind kind) const
    {
        std::vector<TScriptedDialogs::TPrompt> prompts;
        for (const auto& p : Prompts->Prompts())
            if (p.Kind == kind)
                prompts.push_back(p);
        return prompts;
    }

    TScriptedDialogs* Prompts = nullptr;
    std::unique_ptr<TForm1> Form;
};

// Another connection to the window's database, as SYSDBA, that ends every other attachment:
// what a server restart or a dropped network does to the window's connection.
inline void DropOtherConnections(TScriptedDialogs& prompts)
{
    prompts.QueueLogin("SYSDBA", "");
    DropOtherAttachments("OTHER");
}
