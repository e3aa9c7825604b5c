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
    ColGrant = 8
};

enum
{
    RowAccounts,
    RowItems,
    RowProc,
    RowSeq,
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
        // ALICE: select with grant option on ITEMS; usage of SEQ from SYSDBA.
        Add("ACCOUNTS", ObjTypeRelation, {{"SYSDBA", "", 'S', false}, {"SYSDBA", "NOTE", 'U', false}});
        Add("ITEMS", ObjTypeRelation, {{"ALICE", "", 'S', true}});
        Add("P", ObjTypeProcedure, {{"SYSDBA", "", 'X', false}});
        Add("SEQ", ObjTypeSequence, {{"SYSDBA", "", 'X', false}});
        List.Settle();
    }

    void Add(const std::string& name, std::int32_t type, const std::vector<TGrantRow>& rows)
    {
        RebuildAcc(AddObject(List, name, type), rows, Session.ConnectedUser);
    }

    QVariant Data(int row, int col, int role) const { return Model.data(Model.index(row, col), role); }

    TSessionRecord Session;
    TAccList List;
    TAccModel Model{List, Session};
};

TEST_F(AccModelTest, PassesQtsModelTester)
{
    QAbstractItemModelTester tester(&Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Model.rowCount(), RowCount);
    EXPECT_EQ(Model.columnCount(), 9);
    {
        const TAccModel::TReload reload(Model);
        List.Clear();
    }
    // An empty list still shows one blank row, as the classic grid does; it means nothing.
    EXPECT_EQ(Model.rowCount(), 1);
    EXPECT_FALSE(Model.HasRecord(0));
    for (int col = 0; col < 9; ++col)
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
    };
    const TCase cases[] = {
        {RowAccounts, ColSelect, true, true, "SYSDBA", false, true},
        {RowAccounts, ColUpdate, true, true, "SYSDBA", true, true}, // on a column only
        {RowAccounts, ColInsert, false, false, "", false, true},    // nobody's: not yet the user's
        {RowItems, ColSelect, true, false, "ALICE", false, true},   // another grantor's: read-only
        {RowItems, ColGrant, true, true, "", false, true},          // any row's option, one switch
        {RowProc, ColExecute, true, true, "SYSDBA", false, true},
        {RowProc, ColSelect, false, false, "", false, false},    // no select on a procedure
        {RowSeq, ColExecute, true, true, "SYSDBA", false, true}, // usage, in the execute column
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(Data(c.row, c.col, TAccModel::MarkRole).toBool(), c.mark);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::OwnRole).toBool(), c.own);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::GrantorRole).toString().toStdString(), c.grantor);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::ColumnsOnlyRole).toBool(), c.columnsOnly);
        EXPECT_EQ(Data(c.row, c.col, TAccModel::AppliesRole).toBool(), c.applies);
        EXPECT_FALSE(Data(c.row, c.col, TAccModel::PendingRole).toBool());
    }
    EXPECT_EQ(Data(RowProc, ColIcon, TAccModel::KindRole).toInt(), ObjTypeProcedure);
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
    for (int col = 0; col < 9; ++col) {
        const Qt::ItemFlags flags = Model.flags(Model.index(RowAccounts, col));
        EXPECT_EQ((flags & Qt::ItemIsSelectable) != 0, col >= ColSelect) << col;
        EXPECT_EQ((flags & Qt::ItemIsEnabled) != 0, col >= ColSelect) << col;
    }
}

TEST_F(AccModelTest, HintsNameEveryGrantorOptionAndColumn)
{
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
        {RowItems, ColSelect, "select:\ngranted by ALICE with grant option"},
        {RowItems, ColGrant, "grant option:\nselect, granted by ALICE"},
        {RowSeq, ColExecute, "usage:\ngranted by SYSDBA"},
        {RowSeq, ColGrant, "grant option"},
        {RowSeq, ColSelect, ""},
        {RowSeq, ColName, "SEQ (sequence)"},
        {RowProc, ColIcon, "P (procedure)"},
        {RowCount, ColSelect, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Model.Hint(c.row, c.col), c.hint) << c.row << "," << c.col;
        EXPECT_EQ(Data(c.row, c.col, Qt::ToolTipRole).toString().toStdString(), c.hint)
            << c.row << "," << c.col;
    }
    EXPECT_EQ(Data(RowItems, ColSelect, Qt::AccessibleTextRole).toString(),
              QStringLiteral("select: held, granted by ALICE, read-only"));
    EXPECT_EQ(Data(RowAccounts, ColSelect, Qt::AccessibleTextRole).toString(),
              QStringLiteral("select: held, yours"));
    EXPECT_EQ(Data(RowAccounts, ColDelete, Qt::AccessibleTextRole).toString(),
              QStringLiteral("delete: not held"));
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
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), Model.index(RowAccounts, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), Model.index(RowAccounts, 8));

    Model.Toggle(RowItems, ColSelect); // ALICE's: refused
    EXPECT_TRUE(Data(RowItems, ColSelect, TAccModel::MarkRole).toBool());
    EXPECT_FALSE(Data(RowItems, ColSelect, TAccModel::PendingRole).toBool());

    Model.Toggle(RowAccounts, ColInsert); // and back: nothing to write
    EXPECT_FALSE(Data(RowAccounts, ColInsert, TAccModel::PendingRole).toBool());

    // The grant option is written only with a letter the user keeps or gets.
    Model.Toggle(RowAccounts, ColGrant);
    EXPECT_TRUE(Data(RowAccounts, ColGrant, TAccModel::PendingRole).toBool());
    Model.Toggle(RowAccounts, ColSelect);
    Model.Toggle(RowAccounts, ColUpdate);
    EXPECT_FALSE(Data(RowAccounts, ColGrant, TAccModel::PendingRole).toBool());
    EXPECT_TRUE(Data(RowAccounts, ColSelect, TAccModel::PendingRole).toBool());

    // A rectangle, column by column; rows past the list and columns outside the privileges are
    // left out.
    changed.clear();
    Model.SetPrivileges(ColIcon, RowProc, ColGrant, RowCount + 3, true);
    EXPECT_TRUE(Data(RowProc, ColExecute, TAccModel::MarkRole).toBool());
    EXPECT_TRUE(Data(RowSeq, ColGrant, TAccModel::MarkRole).toBool());
    EXPECT_FALSE(Data(RowProc, ColSelect, TAccModel::MarkRole).toBool()) << "no select on a procedure";
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), Model.index(RowProc, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), Model.index(RowSeq, 8));
}

} // namespace
