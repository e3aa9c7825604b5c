#include "privileges/AccList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TCatalogRow Row(const std::string& object, std::int32_t type, const std::string& grantor, char letter,
                bool option = false, const std::string& field = std::string())
{
    return TCatalogRow{object, type, grantor, letter, option, field};
}

TEST(AccList, BareObjectsEnterWithNoFlags)
{
    TAccList list;
    AddObject(list, "EMPLOYEE", ObjTypeRelation);
    AddObject(list, "ADD_EMP", ObjTypeProcedure);
    EXPECT_EQ(&AddObject(list, "EMPLOYEE", ObjTypeRelation), &list.Items(0)) << "found, not appended";
    ASSERT_EQ(list.Count(), 2);
    const TAccRec& proc = list.Items(1);
    EXPECT_EQ(proc.ObjName, "ADD_EMP");
    EXPECT_EQ(proc.ObjType, ObjTypeProcedure);
    for (char letter : {'S', 'I', 'U', 'D', 'R', 'X', 'G'})
        EXPECT_FALSE(GetAcc(list, 1, letter)) << letter;
    EXPECT_TRUE(proc.SelGrantor.empty());
    EXPECT_TRUE(proc.Grants.empty());
}

// An object is its exact name and its kind: names differing in case, in any script, and a
// sequence named like a table are separate records, and rows reach only their own record.
TEST(AccList, ObjectsAreExactNameAndKind)
{
    TAccList list;
    const std::string cyrillicUpper = "ТАБ", cyrillicLower = "таб";
    for (const std::string& name : {std::string("LOWER"), std::string("lower"), cyrillicUpper, cyrillicLower})
        AddObject(list, name, ObjTypeRelation);
    AddObject(list, "LOWER", ObjTypeSequence);
    ASSERT_EQ(list.Count(), 5);

    AddAcc(list, Row("lower", ObjTypeRelation, "ALICE", 'S'), "ME");
    AddAcc(list, Row(cyrillicLower, ObjTypeRelation, "ALICE", 'I'), "ME");
    AddAcc(list, Row("LOWER", ObjTypeSequence, "ALICE", 'G'), "ME");
    EXPECT_EQ(list.Count(), 5);
    EXPECT_FALSE(list.Items(0).Sel);
    EXPECT_TRUE(list.Items(1).Sel);
    EXPECT_EQ(list.Items(1).ObjName, "lower");
    EXPECT_FALSE(list.Items(2).Ins);
    EXPECT_TRUE(list.Items(3).Ins);
    EXPECT_TRUE(list.Items(4).Usg) << "USAGE has a column of its own";
    EXPECT_FALSE(list.Items(4).Exe);
    EXPECT_FALSE(list.Items(4).GrantOpt) << "G of a sequence is USAGE, not the grant option";

    EXPECT_EQ(FindAcc(list, "lower", ObjTypeRelation), &list.Items(1));
    EXPECT_EQ(FindAcc(list, "Lower", ObjTypeRelation), nullptr);
    EXPECT_EQ(FindAcc(list, "lower", ObjTypeProcedure), nullptr);
}

TEST(AccList, RowsOutsideTheGridAreIgnored)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    AddObject(list, "P", ObjTypeProcedure);
    struct Case
    {
        const char* what;
        TCatalogRow row;
    };
    const Case cases[] = {
        {"USAGE of a domain", Row("RDB$1", 9, "SYSDBA", 'G', true)},
        {"role membership", Row("MANAGER", 13, "SYSDBA", 'M', true)},
        {"DDL privilege", Row("SQL$TABLES", 20, "SYSDBA", 'C')},
        {"execute on a relation", Row("T", ObjTypeRelation, "SYSDBA", 'X')},
        {"select on a procedure", Row("P", ObjTypeProcedure, "SYSDBA", 'S')},
        {"empty letter", Row("T", ObjTypeRelation, "SYSDBA", NoPriv, true)},
    };
    for (const Case& c : cases) {
        AddAcc(list, c.row, "SYSDBA");
        EXPECT_EQ(list.Count(), 2) << c.what;
        EXPECT_TRUE(list.Items(0).Grants.empty() && list.Items(1).Grants.empty()) << c.what;
        EXPECT_FALSE(list.Items(0).GrantOpt) << c.what;
    }
}

// System objects are not listed; the owner's and PUBLIC's rows on them are no grid rows.
TEST(AccList, RowsOnUnlistedObjectsAreIgnored)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    AddAcc(list, Row("RDB$DATABASE", ObjTypeRelation, "SYSDBA", 'S'), "ME");
    AddAcc(list, Row("RDB$BACKUP_HISTORY", ObjTypeSequence, "SYSDBA", 'G'), "ME");
    EXPECT_EQ(list.Count(), 1);
}

// Of several grantors of one letter the editing user's grant is shown, whatever order the rows
// come in; of the others the first by name. Every row stays in Grants.
TEST(AccList, OwnGrantIsShownFirst)
{
    const std::vector<std::vector<std::string>> orders = {
        {"ME", "ALICE", "BOB"}, {"ALICE", "ME", "BOB"}, {"BOB", "ALICE", "ME"}};
    for (const auto& order : orders) {
        TAccList list;
        AddObject(list, "T", ObjTypeRelation);
        for (const std::string& grantor : order)
            AddAcc(list, Row("T", ObjTypeRelation, grantor, 'S'), "ME");
        EXPECT_EQ(list.Items(0).SelGrantor, "ME") << order[0];
        EXPECT_EQ(list.Items(0).Grants.size(), 3u);
    }
    for (const auto& order : orders) {
        TAccList list;
        AddObject(list, "T", ObjTypeRelation);
        for (const std::string& grantor : order)
            AddAcc(list, Row("T", ObjTypeRelation, grantor, 'S'), "NOBODY");
        EXPECT_EQ(list.Items(0).SelGrantor, "ALICE") << order[0];
    }
}

// G shows whether the editing user's rows carry the grant option where the editing user holds a
// letter, else whether another grantor's do; as loaded, any row's option counts. The admin option
// of membership is not one.
TEST(AccList, GrantOptionShowsOwnRowsFirst)
{
    struct Case
    {
        const char* what;
        std::vector<TCatalogRow> rows;
        bool shown;
        bool loaded;
    };
    const Case cases[] = {
        {"none", {Row("T", 0, "A", 'S'), Row("T", 0, "A", 'I')}, false, false},
        {"first row",
         {Row("T", 0, "A", 'S', true), Row("T", 0, "A", 'I'), Row("T", 0, "A", 'U', false, "C")},
         true,
         true},
        {"last row", {Row("T", 0, "A", 'I'), Row("T", 0, "A", 'S', true)}, true, true},
        {"column grant", {Row("T", 0, "A", 'S'), Row("T", 0, "A", 'U', true, "C")}, true, true},
        {"own rows without, another's with",
         {Row("T", 0, "ME", 'S'), Row("T", 0, "B", 'S', true)},
         false,
         true},
        {"another's with, then own without",
         {Row("T", 0, "B", 'S', true), Row("T", 0, "ME", 'I')},
         false,
         true},
        {"own with, another's without", {Row("T", 0, "B", 'S'), Row("T", 0, "ME", 'I', true)}, true, true},
        {"usage", {Row("SEQ", ObjTypeSequence, "A", 'G', true)}, true, true},
    };
    for (const Case& c : cases) {
        TAccList list;
        AddObject(list, c.rows[0].Object, c.rows[0].ObjType);
        for (const TCatalogRow& row : c.rows)
            AddAcc(list, row, "ME");
        EXPECT_EQ(list.Items(0).GrantOpt, c.shown) << c.what;
        EXPECT_EQ(list.Items(0).LoadedGrantOption(), c.loaded) << c.what;
        EXPECT_EQ(MayEdit(list.Items(0), 'G', "ME"), list.Items(0).OwnWanted != 0) << c.what;
    }
}

TEST(AccList, ColumnGrantsAreKeptWithTheirColumns)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    AddAcc(list, Row("T", 0, "ME", 'U', false, "A"), "ME");
    AddAcc(list, Row("T", 0, "ME", 'U', false, "B"), "ME");
    AddAcc(list, Row("T", 0, "ALICE", 'R', false, "A"), "ME");
    AddAcc(list, Row("T", 0, "ALICE", 'R'), "ME");
    const TAccRec& rec = list.Items(0);
    EXPECT_TRUE(rec.Upd);
    EXPECT_EQ(rec.ColumnsOnly('U', "ME"), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(rec.ColumnsOnly('R', "ALICE").empty()) << "also held on the whole object";
    EXPECT_TRUE(rec.ColumnsOnly('S', "ME").empty());
    EXPECT_TRUE(rec.Holds('U', "ME"));
    EXPECT_FALSE(rec.Holds('U', "ALICE"));
}

TEST(AccList, SetAccFollowsTheGrantorRule)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    AddObject(list, "P", ObjTypeProcedure);
    AddObject(list, "SEQ", ObjTypeSequence);
    AddAcc(list, Row("T", 0, "OTHER", 'U', true), "ME");
    AddAcc(list, Row("T", 0, "ME", 'D'), "ME");
    AddAcc(list, Row("T", 0, "me", 'R'), "ME");
    TAccRec& table = list.Items(0);
    TAccRec& proc = list.Items(1);
    TAccRec& sequence = list.Items(2);

    // Letters of another kind change nothing.
    SetAcc(list, 1, 'S', true, "ME");
    EXPECT_FALSE(proc.Sel);
    EXPECT_TRUE(proc.SelGrantor.empty());
    SetAcc(list, 0, 'X', true, "ME");
    EXPECT_FALSE(table.Exe);
    SetAcc(list, 2, 'X', true, "ME");
    EXPECT_FALSE(sequence.Exe) << "USAGE is not switched in the execute column";
    SetAcc(list, 1, 'X', true, "ME");
    EXPECT_TRUE(proc.Exe);
    EXPECT_EQ(proc.ExeGrantor, "ME");
    SetAcc(list, 2, 'A', true, "ME");
    EXPECT_TRUE(sequence.Usg);

    // Another grantor's letter never changes, on or off.
    SetAcc(list, 0, 'U', false, "ME");
    EXPECT_TRUE(table.Upd);
    EXPECT_EQ(table.UpdGrantor, "OTHER");
    EXPECT_FALSE(MayEdit(table, 'U', "ME"));

    // Switching off keeps the grantor while nobody else's grant shows there.
    SetAcc(list, 0, 'D', false, "ME");
    EXPECT_FALSE(table.Del);
    EXPECT_EQ(table.DelGrantor, "ME");
    EXPECT_FALSE(table.Wants('D'));

    // Grantors compare with case.
    SetAcc(list, 0, 'R', false, "ME");
    EXPECT_TRUE(table.Ref);
    EXPECT_EQ(table.RefGrantor, "me");

    // G goes with the editing user's letters: with none it stays what the others' rows say.
    EXPECT_TRUE(table.GrantOpt) << "only OTHER's option shows";
    EXPECT_FALSE(MayEdit(table, 'G', "ME"));
    SetAcc(list, 0, 'G', false, "ME");
    EXPECT_TRUE(table.GrantOpt);
    EXPECT_EQ(table.OptionEdit, -1);
    SetAcc(list, 0, 'S', true, "ME");
    EXPECT_FALSE(table.GrantOpt) << "a new letter comes without the option";
    EXPECT_FALSE(table.WantsOption('S', "ME"));
    SetAcc(list, 0, 'G', true, "ME");
    EXPECT_TRUE(table.GrantOpt);
    EXPECT_TRUE(table.WantsOption('S', "ME"));

    // A letter the editing user may not grant stays off; one they may, or their own, switches.
    proc.Grantable = PrivilegeBit('S');
    SetAcc(list, 1, 'X', false, "ME");
    EXPECT_FALSE(proc.Exe) << "their own letter, switched off";
    SetAcc(list, 1, 'X', true, "ME");
    EXPECT_FALSE(proc.Exe) << "not theirs to grant";
    EXPECT_FALSE(MayEdit(proc, 'X', "ME"));

    // Other characters change nothing; the loaded rows never change.
    SetAcc(list, 0, 'M', true, "ME");
    SetAcc(list, 0, NoPriv, true, "ME");
    EXPECT_FALSE(table.Ins);
    EXPECT_EQ(table.Grants.size(), 3u);
    EXPECT_EQ(list.Touched(), (std::vector<int>{0, 1, 2}));
}

// Another grantor's grant marked for revoking in that grantor's name shows what stays beneath:
// the next grantor's, else nothing; the cell then takes the editing user's own grant.
TEST(AccList, RevokeAsShowsWhatStays)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    AddAcc(list, Row("T", 0, "ALICE", 'S', true), "ME");
    AddAcc(list, Row("T", 0, "BOB", 'S'), "ME");
    AddAcc(list, Row("T", 0, "ALICE", 'I'), "ME");
    TAccRec& rec = list.Items(0);

    RevokeAs(list, 0, 'S', "ALICE", true, "ME");
    EXPECT_TRUE(rec.Sel);
    EXPECT_EQ(rec.SelGrantor, "BOB");
    EXPECT_FALSE(rec.GrantOpt) << "ALICE's option goes with her grant";
    RevokeAs(list, 0, 'S', "BOB", true, "ME");
    EXPECT_FALSE(rec.Sel);
    EXPECT_TRUE(MayEdit(rec, 'S', "ME"));
    RevokeAs(list, 0, 'S', "ALICE", false, "ME");
    EXPECT_EQ(rec.SelGrantor, "ALICE");

    // Only another grantor's existing grant: the editing user's own is switched in the cell.
    RevokeAs(list, 0, 'I', "ME", true, "ME");
    RevokeAs(list, 0, 'U', "ALICE", true, "ME");
    EXPECT_EQ(rec.Grants.size(), 3u);
    EXPECT_EQ(
        std::count_if(rec.Grants.begin(), rec.Grants.end(), [](const TGrantRow& r) { return r.Revoking; }),
        1);
}

TEST(AccList, IndexOutsideListIsAnError)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    EXPECT_THROW(SetAcc(list, 1, 'S', true, "ME"), std::out_of_range);
    EXPECT_THROW(SetAcc(list, -1, 'S', true, "ME"), std::out_of_range);
    EXPECT_THROW(GetAcc(list, 1, 'S'), std::out_of_range);
    EXPECT_FALSE(list.Items(0).Sel);
    EXPECT_TRUE(list.Items(0).SelGrantor.empty());
}

// Each kind has its letters in the columns from 2 on, the grant (or admin) option in the last.
TEST(AccList, ColToPrivMapsGridColumnsByKind)
{
    struct Case
    {
        std::int32_t kind;
        const char* letters; // columns 0 to 10
    };
    const Case cases[] = {
        {ObjTypeRelation, "  SIUDR  G "}, {ObjTypeProcedure, "       X G "}, {ObjTypeSequence, "        AG "},
        {ObjTypeRole, "  MF     G "},     {21, "  CLO    G "},              {ObjTypeDatabaseClass, "   LO    G "},
    };
    for (const Case& c : cases)
        for (int col = 0; col < 11; ++col)
            EXPECT_EQ(ColToPriv(col, c.kind), c.letters[col]) << c.kind << " " << col;
    EXPECT_EQ(ColToPriv(-1, ObjTypeRelation), ' ');
}

TEST(AccList, ClearEmptiesListAndIndex)
{
    TAccList list;
    AddObject(list, "T", ObjTypeRelation);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(FindAcc(list, "T", ObjTypeRelation), nullptr);
    AddObject(list, "T", ObjTypeRelation);
    EXPECT_EQ(list.Count(), 1);
}

TEST(Grantee, ShownAndWrittenByKind)
{
    struct Case
    {
        TGrantee grantee;
        const char* shown;
        const char* sql;
    };
    const Case cases[] = {
        {{"JOHN", GranteeUser}, "JOHN", "USER \"JOHN\""},
        {{"PUBLIC", GranteeUser}, "PUBLIC", "PUBLIC"},
        {{"MANAGER", GranteeRole}, "MANAGER (role)", "ROLE \"MANAGER\""},
        {{"GET_X", GranteeProcedure}, "GET_X (procedure)", "PROCEDURE \"GET_X\""},
        {{"TRG", GranteeTrigger}, "TRG (trigger)", "TRIGGER \"TRG\""},
        {{"V", GranteeView}, "V (view)", "VIEW \"V\""},
        {{"F", GranteeFunction}, "F (function)", "FUNCTION \"F\""},
        {{"PK", GranteePackage}, "PK (package)", "PACKAGE \"PK\""},
        {{"Say\"Hi", GranteeUser}, "Say\"Hi", "USER \"Say\"\"Hi\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.grantee.DisplayName(), c.shown);
        EXPECT_EQ(c.grantee.SqlClause(), c.sql);
    }
    EXPECT_THROW(TGrantee({"X", 0}).SqlClause(), std::invalid_argument);
}

// A shared name is a number into a table that grows: names made before it grew must still read
// as themselves, and the same text must give the same name.
TEST(SharedName, NamesKeepTheirTextWhileTheTableGrows)
{
    const TSharedName first("GROW_FIRST");
    const std::string& held = first.str();
    std::vector<TSharedName> names;
    for (int i = 0; i < 5000; ++i)
        names.emplace_back("GROW_" + std::to_string(i));
    EXPECT_EQ(first.str(), "GROW_FIRST");
    EXPECT_EQ(&held, &first.str()) << "the text stays where it was";
    for (int i = 0; i < 5000; i += 999) {
        EXPECT_EQ(names[static_cast<std::size_t>(i)].str(), "GROW_" + std::to_string(i));
        EXPECT_EQ(names[static_cast<std::size_t>(i)], TSharedName("GROW_" + std::to_string(i)));
    }
    EXPECT_NE(TSharedName("lower"), TSharedName("LOWER"));
    EXPECT_EQ(TSharedName(""), TSharedName());
    EXPECT_TRUE(TSharedName("").empty());
    EXPECT_EQ(TSharedName().str(), "");
    EXPECT_LT(TSharedName("ALICE"), TSharedName("BOB"));
}

} // namespace
