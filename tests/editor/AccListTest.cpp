/*
 * Checks how grant rows merge into one record per object name and how later edits to a record
 * depend on who granted the letter. The list tests start from an empty list, fill it through
 * AddAcc in catalog-row fashion, then change it through SetAcc and read it back through Items,
 * GetAcc and FindAcc. Row order matters, because a later row overwrites the grantor and the grant
 * option left by an earlier one.
 */
#include "editor/AccList.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(AccList, BareObjectsEnterWithNoFlags)
{
    TAccList list;
    AddAcc(list, "EMPLOYEE", "", ObjTypeRelation, 0, NoPriv);
    AddAcc(list, "ADD_EMP", "", ObjTypeProcedure, 0, NoPriv);
    ASSERT_EQ(list.Count(), 2);
    const TAccRec& proc = list.Items(1);
    EXPECT_EQ(proc.ObjName, "ADD_EMP");
    EXPECT_EQ(proc.ObjType, ObjTypeProcedure);
    for (char letter : {'S', 'I', 'U', 'D', 'R', 'X', 'G'})
        EXPECT_FALSE(GetAcc(list, 1, letter)) << letter;
    EXPECT_TRUE(proc.SelGrantor.empty());
}

TEST(AccList, NamesMatchWithAsciiCaseFoldedOnly)
{
    TAccList list;
    AddAcc(list, "EMPLOYEE", "", ObjTypeRelation, 0, NoPriv);
    // The second spelling finds the first record, so the count stays 1, and the record takes over
    // the newer spelling.
    AddAcc(list, "employee", "ALICE", ObjTypeRelation, 0, 'S');
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).ObjName, "employee");
    // Comparing addresses shows that the lookup yields the stored record itself, not a copy.
    EXPECT_EQ(FindAcc(list, "EmPlOyEe"), &list.Items(0));

    // Cyrillic small and capital letters are different names.
    AddAcc(list, "\xD2\xC0\xC1", "", ObjTypeRelation, 0, NoPriv);
    // These bytes differ from the ones above by 0x20 each, the same distance as between ASCII
    // cases, so folding that also shifted high bytes would merge the two names.
    AddAcc(list, "\xF2\xE0\xE1", "", ObjTypeRelation, 0, NoPriv);
    EXPECT_EQ(list.Count(), 3);

    // A procedure named like a relation merges into it and takes its type.
    AddAcc(list, "Employee", "", ObjTypeProcedure, 0, NoPriv);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).ObjType, ObjTypeProcedure);
    EXPECT_EQ(FindAcc(list, "nothing"), nullptr);
}

TEST(AccList, LaterRowsReplaceGrantorAndDecideGrantOption)
{
    TAccList list;
    AddAcc(list, "T", "A", 0, 0, 'S');
    AddAcc(list, "T", "B", 0, 0, 'S');
    EXPECT_TRUE(list.Items(0).Sel);
    EXPECT_EQ(list.Items(0).SelGrantor, "B");

    // The option is not accumulated over rows: 1 then 0 ends false, and the same pair in reverse
    // order ends true.
    AddAcc(list, "T", "A", 0, 1, 'S');
    AddAcc(list, "T", "A", 0, 0, 'I');
    EXPECT_FALSE(list.Items(0).GrantOpt);
    AddAcc(list, "T", "A", 0, 0, 'I');
    AddAcc(list, "T", "A", 0, 1, 'S');
    EXPECT_TRUE(list.Items(0).GrantOpt);
    // A row with letter G is the exception: its option 0 does not clear the flag set before.
    AddAcc(list, "T", "A", 0, 0, 'G');
    EXPECT_TRUE(list.Items(0).GrantOpt);
    // Admin option (2) is not grant option.
    AddAcc(list, "T", "A", 0, 2, 'U');
    EXPECT_FALSE(list.Items(0).GrantOpt);
}

TEST(AccList, UnknownLetterUpdatesOnlyNameTypeAndGrantOption)
{
    TAccList list;
    AddAcc(list, "GEN_ID", "A", 14, 1, 'M');
    ASSERT_EQ(list.Count(), 1);
    const TAccRec& rec = list.Items(0);
    EXPECT_EQ(rec.ObjType, 14);
    EXPECT_TRUE(rec.GrantOpt);
    for (char letter : {'S', 'I', 'U', 'D', 'R', 'X'})
        EXPECT_FALSE(GetAcc(list, 0, letter)) << letter;
    // Reading an unknown letter gives false rather than an error.
    EXPECT_FALSE(GetAcc(list, 0, 'M'));
}

TEST(AccList, SetAccFollowsTheGrantorRule)
{
    TAccList list;
    AddAcc(list, "T", "", ObjTypeRelation, 0, NoPriv);
    AddAcc(list, "P", "", ObjTypeProcedure, 0, NoPriv);
    AddAcc(list, "T", "OTHER", ObjTypeRelation, 0, 'U');
    AddAcc(list, "T", "ME", ObjTypeRelation, 0, 'D');
    AddAcc(list, "T", "me", ObjTypeRelation, 0, 'R');
    // Taken after the last AddAcc; SetAcc adds no records, so both references stay usable to the
    // end of the test.
    TAccRec& table = list.Items(0);
    TAccRec& proc = list.Items(1);

    // Select on a procedure: the flag stays, the empty grantor becomes the editing user.
    SetAcc(list, 1, 'S', true, "ME");
    EXPECT_FALSE(proc.Sel);
    EXPECT_EQ(proc.SelGrantor, "ME");
    SetAcc(list, 0, 'X', true, "ME");
    EXPECT_FALSE(table.Exe);
    EXPECT_EQ(table.ExeGrantor, "ME");
    SetAcc(list, 1, 'X', true, "ME");
    EXPECT_TRUE(proc.Exe);

    // Another grantor's letter never changes.
    SetAcc(list, 0, 'U', false, "ME");
    EXPECT_TRUE(table.Upd);
    EXPECT_EQ(table.UpdGrantor, "OTHER");

    // Switching off keeps the grantor.
    SetAcc(list, 0, 'D', false, "ME");
    EXPECT_FALSE(table.Del);
    EXPECT_EQ(table.DelGrantor, "ME");

    // Grantors compare with case.
    SetAcc(list, 0, 'R', false, "ME");
    // The row was granted by "me", so "ME" counts as another grantor here, although object names
    // fold case.
    EXPECT_TRUE(table.Ref);

    // Grant option changes on any record.
    SetAcc(list, 0, 'G', true, "NOBODY");
    EXPECT_TRUE(table.GrantOpt);
    SetAcc(list, 1, 'G', true, "");
    EXPECT_TRUE(proc.GrantOpt);

    // Other characters change nothing.
    SetAcc(list, 0, 'M', true, "ME");
    SetAcc(list, 0, NoPriv, true, "ME");
    // No earlier call touched select on this record, so a stray write by the two calls above would
    // show here.
    EXPECT_FALSE(table.Sel);
    EXPECT_TRUE(table.SelGrantor.empty());
}

TEST(AccList, IndexOutsideListIsAnError)
{
    TAccList list;
    AddAcc(list, "T", "", 0, 0, NoPriv);
    // Index 1 equals the count, the first position past the end.
    EXPECT_THROW(SetAcc(list, 1, 'S', true, "ME"), std::out_of_range);
    EXPECT_THROW(SetAcc(list, -1, 'S', true, "ME"), std::out_of_range);
    EXPECT_THROW(GetAcc(list, 1, 'S'), std::out_of_range);
    // The failed calls must leave the one existing record as it was.
    EXPECT_FALSE(list.Items(0).Sel);
    EXPECT_TRUE(list.Items(0).SelGrantor.empty());
}

TEST(AccList, ColToPrivMapsGridColumns)
{
    // The position in the array is the grid column: 2 gives S, 8 gives G, and 0, 1 and 9 carry no
    // privilege.
    const char expected[] = {' ', ' ', 'S', 'I', 'U', 'D', 'R', 'X', 'G', ' '};
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(ColToPriv(col), expected[col]) << col;
    EXPECT_EQ(ColToPriv(-1), ' ');
}

TEST(AccList, ClearEmptiesListAndIndex)
{
    TAccList list;
    AddAcc(list, "T", "", 0, 0, NoPriv);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(FindAcc(list, "T"), nullptr);
    // Adding the same name again must create a record, not resolve to an index entry from before
    // the clear.
    AddAcc(list, "T", "", 0, 0, NoPriv);
    EXPECT_EQ(list.Count(), 1);
}

} // namespace
