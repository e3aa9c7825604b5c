// The grid's model: what each cell means for the connected user of the session, checked through
// Qt's model tester and the roles, on records built in memory.

#include "privileges/AccModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
    ColGrant = 9,
    ColumnCount
};

enum
{
    RowAccounts,
    RowItems,
    RowProc,
    RowSeq,
    RowView,
    RowCount
};

class AccModelTest : public ::testing::Test
{
protected:
    AccModelTest()
    {
        Session.Alias = "A";
        Session.ConnectedUser = "SYSDBA";
        Session.Managed = TGrantee{"JOHN", GranteeUser};
        // JOHN holds from SYSDBA: select and a column-level update on ACCOUNTS, execute on P; from
        // ALICE: select with grant option on ITEMS; usage of SEQ from SYSDBA. Through the role
        // MANAGER it may delete from ACCOUNTS, through PUBLIC insert into ITEMS.
        Add("ACCOUNTS", ObjTypeRelation, {{"SYSDBA", "", 'S', false}, {"SYSDBA", "NOTE", 'U', false}});
        Add("ITEMS", ObjTypeRelation, {{"ALICE", "", 'S', true}});
        Add("P", ObjTypeProcedure, {{"SYSDBA", "", 'X', false}});
        Add("SEQ", ObjTypeSequence, {{"SYSDBA", "", 'A', false}});
        Add("V", ObjTypeRelation, {});
        List.Items(RowView).IsView = true;
        List.Items(RowAccounts).Inherited = {{'D', "MANAGER", true}};
        List.Items(RowItems).Inherited = {{'I', "PUBLIC", false}};
        List.Settle();
    }

    void Add(const std::string& name, std::int32_t type, const std::vector<TGrantRow>& rows)
    {
        RebuildAcc(AddObject(List, name, type), rows, Session.ConnectedUser);
    }

    QVariant Data(int row, int col, int role) const { return Model.data(Model.index(row, col), role); }
    std::string Text(int row, int col, int role) const
    {
        return Data(row, col, role).toString().toStdString();
    }

    TSessionRecord Session;
    TAccList List;
    TAccModel Model{List, Session};
};

TEST_F(AccModelTest, PassesQtsModelTester)
{
    QAbstractItemModelTester tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Model.rowCount(), RowCount);
    EXPECT_EQ(Model.columnCount(), ColumnCount);
    EXPECT_EQ(Model.headerData(ColUsage, Qt::Horizontal).toString(), QStringLiteral("usage"));
    {
        const TAccModel::TReload reload(Model);
        List.Clear();
    }
    // An empty list still shows one blank row, as the classic grid does; it means nothing.
    EXPECT_EQ(Model.rowCount(), 1);
    EXPECT_FALSE(Model.HasRecord(0));
    for (int col = 0; col < ColumnCount; ++col)
        EXPECT_FALSE(Data(0, col, TAccModel::MarkRole).isValid()) << col;
}

TEST_F(AccModelTest, CellsSayWhatTheyMeanForTheConnectedUser)
{
    struct TCase
    {
        int row;
        int col;
        bool mark;
        bool own;
        const char* grantor;
        bool columnsOnly;
        bool applies;
        bool editable;
        bool inherited;
    };
    const TCase cases[] = {
        {RowAccounts, ColSelect, true, true, "SYSDBA", false, true, true, false},
        {RowAccounts, ColUpdate, true, true, "SYSDBA", true, true, true, false}, // on a column only
        {RowAccounts, ColInsert, false, false, "", false, true, true, false},    // nobody's: grantable
        {RowAccounts, ColDelete, false, false, "", false, true, true, true},     // through MANAGER
        {RowAccounts, ColGrant, false, true, "", false, true, true, false},      // with the own letters
        {RowItems, ColSelect, true, false, "ALICE", false, true, false, false},  // another grantor's
        {RowItems, ColGrant, true, false, "", false, true, false, false},        // only ALICE's option
        {RowItems, ColInsert, false, false, "", false, true, true, true},        // through PUBLIC
        {RowProc, ColExecute, true, true, "SYSDBA", false, true, true, false},
        {RowProc, ColSelect, false, false, "", false, false, false, false}, // no select on a procedure
        {RowProc, ColUsage, false, false, "", false, false, false, false},
        {RowSeq, ColUsage, true, true, "SYSDBA", false, true, true, false},
        {RowSeq, ColExecute, false, false, "", false, false, false, false}, // usage has its own column
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(Data(c.row, c.col, TAccModel::MarkRole).toBool(), c.mark);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::OwnRole).toBool(), c.own);
        EXPECT_EQ(Text(c.row, c.col, TAccModel::GrantorRole), c.grantor);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::ColumnsOnlyRole).toBool(), c.columnsOnly);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::AppliesRole).toBool(), c.applies);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::EditableRole).toBool(), c.editable);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::InheritedRole).toBool(), c.inherited);
        EXPECT_FALSE(Data(c.row, c.col, TAccModel::PendingRole).toBool());
    }
    EXPECT_EQ(Data(RowProc, ColIcon, TAccModel::KindRole).toInt(), ObjTypeProcedure);
    EXPECT_TRUE(Data(RowView, ColIcon, TAccModel::ViewRole).toBool());
    EXPECT_FALSE(Data(RowAccounts, ColIcon, TAccModel::ViewRole).toBool());
    EXPECT_EQ(Data(RowSeq, ColName, Qt::DisplayRole).toString(), QStringLiteral("SEQ"));
    EXPECT_FALSE(Data(RowSeq, ColSelect, Qt::DisplayRole).isValid());

    // The cells answer for whoever is connected now: the record, not a caption, says who that is.
    Session.ConnectedUser = "ALICE";
    EXPECT_FALSE(Data(RowAccounts, ColSelect, TAccModel::OwnRole).toBool());
    EXPECT_TRUE(Data(RowItems, ColSelect, TAccModel::OwnRole).toBool());
    // Names are compared exactly.
    Session.ConnectedUser = "sysdba";
    EXPECT_FALSE(Data(RowAccounts, ColSelect, TAccModel::OwnRole).toBool());
}

TEST_F(AccModelTest, KindAndNameAreShownNeverChosen)
{
    for (int col = 0; col < ColumnCount; ++col) {
        const Qt::ItemFlags flags = Model.flags(Model.index(RowAccounts, col));
        EXPECT_EQ((flags & Qt::ItemIsSelectable) != 0, col >= ColSelect) << col;
        EXPECT_EQ((flags & Qt::ItemIsEnabled) != 0, col >= ColSelect) << col;
    }
}

TEST_F(AccModelTest, HintsNameEveryGrantorOptionColumnAndWhyACellIsReadOnly)
{
    // Letters the connected user holds no grant option for, on an object they have no grant of.
    List.Items(RowView).Grantable = PrivilegeBit('S');
    struct TCase
    {
        int row;
        int col;
        const char* hint;
    };
    const TCase cases[] = {
        {RowAccounts, ColUpdate, "update:\ngranted by SYSDBA, column NOTE"},
        {RowAccounts, ColSelect, "select:\ngranted by SYSDBA"},
        {RowAccounts, ColInsert, "insert"},
        {RowAccounts, ColDelete, "delete:\nthrough the role MANAGER"},
        {RowItems, ColSelect,
         "select:\ngranted by ALICE with grant option\nread-only: another grantor's grant"},
        {RowItems, ColInsert, "insert:\nthrough PUBLIC"},
        {RowItems, ColGrant, "grant option:\nselect, granted by ALICE\nread-only: another grantor's option"},
        {RowView, ColSelect, "select"},
        {RowView, ColInsert, "insert:\nyou hold no grant option for it, so you cannot grant it"},
        {RowSeq, ColUsage, "usage:\ngranted by SYSDBA"},
        {RowSeq, ColGrant, "grant option"},
        {RowSeq, ColSelect, ""},
        {RowSeq, ColExecute, ""},
        {RowSeq, ColName, "SEQ (sequence)"},
        {RowAccounts, ColName, "ACCOUNTS (table)"},
        {RowView, ColName, "V (view)"},
        {RowProc, ColIcon, "P (procedure)"},
        {RowCount, ColSelect, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Model.Hint(c.row, c.col), c.hint) << c.row << "," << c.col;
        EXPECT_EQ(Text(c.row, c.col, Qt::ToolTipRole), c.hint) << c.row << "," << c.col;
    }
    EXPECT_EQ(Text(RowItems, ColSelect, Qt::AccessibleTextRole), "select: held, granted by ALICE, read-only");
    EXPECT_EQ(Text(RowAccounts, ColSelect, Qt::AccessibleTextRole), "select: held, yours");
    EXPECT_EQ(Text(RowAccounts, ColDelete, Qt::AccessibleTextRole), "delete: through a role or PUBLIC");
    EXPECT_EQ(Text(RowView, ColInsert, Qt::AccessibleTextRole), "insert: not held, you cannot grant it");
    EXPECT_EQ(Text(RowView, ColIcon, Qt::AccessibleTextRole), "view");

    // An administrator is told where the menu revokes another grantor's grant.
    Session.Administrator = true;
    EXPECT_EQ(
        Model.Hint(RowItems, ColSelect),
        "select:\ngranted by ALICE with grant option\nread-only; the menu revokes it in its grantor's name");
}

// Edits go through the grantor rule as the connected user, mark what apply will write, and tell
// the views which row changed.
TEST_F(AccModelTest, EditsFollowTheGrantorRuleAndMarkWhatApplyWrites)
{
    QAbstractItemModelTester tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&Model, &QAbstractItemModel::dataChanged);

    Model.Toggle(RowAccounts, ColInsert); // nobody's: becomes the connected user's
    EXPECT_TRUE(Data(RowAccounts, ColInsert, TAccModel::MarkRole).toBool());
    EXPECT_TRUE(Data(RowAccounts, ColInsert, TAccModel::OwnRole).toBool());
    EXPECT_TRUE(Data(RowAccounts, ColInsert, TAccModel::PendingRole).toBool());
    EXPECT_EQ(Model.Hint(RowAccounts, ColInsert), "insert:\nto be granted by SYSDBA");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), Model.index(RowAccounts, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), Model.index(RowAccounts, ColGrant));

    Model.Toggle(RowItems, ColSelect); // ALICE's: refused
    Model.Toggle(RowItems, ColGrant);  // ALICE's option: refused
    EXPECT_TRUE(Data(RowItems, ColSelect, TAccModel::MarkRole).toBool());
    EXPECT_TRUE(Data(RowItems, ColGrant, TAccModel::MarkRole).toBool());
    EXPECT_FALSE(Data(RowItems, ColSelect, TAccModel::PendingRole).toBool());
    EXPECT_FALSE(Data(RowItems, ColGrant, TAccModel::PendingRole).toBool());

    Model.Toggle(RowAccounts, ColInsert); // and back: nothing to write
    EXPECT_FALSE(Data(RowAccounts, ColInsert, TAccModel::PendingRole).toBool());

    // The grant option goes with the connected user's letters: it is written only with a letter
    // the user keeps or gets, and a letter switched on with it carries it.
    Model.Toggle(RowAccounts, ColGrant);
    EXPECT_TRUE(Data(RowAccounts, ColGrant, TAccModel::PendingRole).toBool());
    EXPECT_EQ(Model.Hint(RowAccounts, ColGrant), "grant option:\nto be given to your letters");
    EXPECT_EQ(Model.Hint(RowAccounts, ColSelect), "select:\ngranted by SYSDBA\ngrant option to be given");
    Model.Toggle(RowAccounts, ColInsert);
    EXPECT_EQ(Model.Hint(RowAccounts, ColInsert), "insert:\nto be granted by SYSDBA with grant option");
    Model.Toggle(RowAccounts, ColInsert);
    Model.Toggle(RowAccounts, ColSelect);
    Model.Toggle(RowAccounts, ColUpdate);
    EXPECT_FALSE(Data(RowAccounts, ColGrant, TAccModel::PendingRole).toBool());
    EXPECT_TRUE(Data(RowAccounts, ColSelect, TAccModel::PendingRole).toBool());
    EXPECT_EQ(Model.Hint(RowAccounts, ColSelect), "select:\ngranted by SYSDBA, to be revoked");

    // Another grantor's grant marked for revoking in that grantor's name: the cell shows what
    // stays (nothing here) and may take the connected user's own grant.
    Model.SetRevokeAs(RowItems, ColSelect, "ALICE", true);
    EXPECT_EQ(Model.OtherGrantors(RowItems, ColSelect),
              (std::vector<std::pair<std::string, bool>>{{"ALICE", true}}));
    EXPECT_FALSE(Data(RowItems, ColSelect, TAccModel::MarkRole).toBool());
    EXPECT_TRUE(Data(RowItems, ColSelect, TAccModel::PendingRole).toBool());
    EXPECT_FALSE(Data(RowItems, ColGrant, TAccModel::MarkRole).toBool()) << "ALICE's option goes with it";
    EXPECT_EQ(Model.Hint(RowItems, ColSelect),
              "select:\ngranted by ALICE with grant option, to be revoked as ALICE");
    Model.Toggle(RowItems, ColSelect);
    EXPECT_TRUE(Data(RowItems, ColSelect, TAccModel::OwnRole).toBool());
    Model.SetRevokeAs(RowItems, ColSelect, "SYSDBA", true); // the connected user's own: not through the menu
    EXPECT_EQ(Model.OtherGrantors(RowItems, ColSelect).size(), 1u);

    // A rectangle, column by column; rows past the list and columns outside the privileges are
    // left out.
    changed.clear();
    Model.SetPrivileges(ColIcon, RowProc, ColGrant, RowCount + 3, true);
    EXPECT_TRUE(Data(RowProc, ColExecute, TAccModel::MarkRole).toBool());
    EXPECT_TRUE(Data(RowSeq, ColGrant, TAccModel::MarkRole).toBool());
    EXPECT_TRUE(Data(RowView, ColDelete, TAccModel::MarkRole).toBool());
    EXPECT_FALSE(Data(RowProc, ColSelect, TAccModel::MarkRole).toBool()) << "no select on a procedure";
    EXPECT_FALSE(Data(RowSeq, ColExecute, TAccModel::MarkRole).toBool()) << "no execute on a sequence";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), Model.index(RowProc, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), Model.index(RowView, ColGrant));
}

} // namespace
