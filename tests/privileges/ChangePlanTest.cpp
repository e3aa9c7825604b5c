#include "privileges/ChangeWriter.h"
#include "privileges/RecordText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Rows = std::set<std::string>;
using Statements = std::vector<std::string>;

const TGrantee John{"JOHN", GranteeUser};

struct TObjectRows
{
    std::string Name;
    std::int32_t Type;
    std::vector<TGrantRow> Rows;
};

// JOHN's rows as the catalog holds them, objects in the order a load lists them. From SYSDBA:
// select and a column-level update on ACCOUNTS, insert with grant option on ORDERS, usage of a
// sequence; from ALICE: select on ITEMS.
std::vector<TObjectRows> JohnsObjects()
{
    return {
        {"ACCOUNTS", ObjTypeRelation, {{"SYSDBA", "", 'S', false}, {"SYSDBA", "NOTE", 'U', false}}},
        {"ITEMS", ObjTypeRelation, {{"ALICE", "", 'S', false}}},
        {"ORDERS", ObjTypeRelation, {{"SYSDBA", "", 'I', true}}},
        {"We\"ird", ObjTypeRelation, {}},
        {"PROC1", ObjTypeProcedure, {}},
        {"SEQ", ObjTypeSequence, {{"SYSDBA", "", 'A', false}}},
    };
}

// As the catalog shows JOHN's rows: "OBJECT LETTER GRANTOR OPTION FIELD", RDB$PRIVILEGE's letter.
const Rows JohnAtStart = {
    "ACCOUNTS S SYSDBA 0 ", "ACCOUNTS U SYSDBA 0 NOTE", "ITEMS S ALICE 0 ",
    "ORDERS I SYSDBA 1 ",   "SEQ G SYSDBA 0 ",
};

// One cell switched as the grid does.
struct TEdit
{
    const char* Object;
    char Letter;
    bool Value;
};

class ChangePlanTest : public ::testing::Test
{
protected:
    ChangePlanTest() { Load(); }

    // The list as loaded by the connected user, and the catalog's rows still as loaded.
    void Load(const std::string& connected = "SYSDBA")
    {
        List.Clear();
        Current.clear();
        for (const TObjectRows& object : JohnsObjects()) {
            RebuildAcc(AddObject(List, object.Name, object.Type), object.Rows, connected);
            Current[{object.Type, object.Name}] = object.Rows;
        }
    }

    void Edit(const std::vector<TEdit>& edits, const std::string& user = "SYSDBA")
    {
        for (const TEdit& edit : edits) {
            int index = 0;
            while (index < List.Count() && List.Items(index).ObjName != edit.Object)
                ++index;
            ASSERT_LT(index, List.Count()) << edit.Object;
            SetAcc(List, index, edit.Letter, edit.Value, user);
        }
    }

    const TAccRec* Record(const std::string& object) const
    {
        for (int i = 0; i < List.Count(); ++i) {
            if (List.Items(i).ObjName == object)
                return &List.Items(i);
        }
        return nullptr;
    }

    TChangePlan Plan(const TGrantee& grantee = John, const std::string& connected = "SYSDBA",
                     bool nameGrantor = true) const
    {
        return PlanChanges(ChangedRecords(List, connected), Current, grantee, connected, nameGrantor);
    }

    // The grantee's rows once the plan ran: the planned objects' expected rows, the others' current.
    Rows After(const TChangePlan& plan) const
    {
        Rows rows;
        for (int i = 0; i < List.Count(); ++i) {
            const TAccRec& rec = List.Items(i);
            const auto planned =
                std::find_if(plan.Objects.begin(), plan.Objects.end(),
                             [&rec](const TObjectPlan& object) { return object.Rec == &rec; });
            const auto current = Current.find({rec.ObjType, rec.ObjName});
            const std::vector<TGrantRow>& its = planned != plan.Objects.end() ? planned->Expected
                                                : current != Current.end()    ? current->second
                                                                              : std::vector<TGrantRow>();
            for (const TGrantRow& row : its)
                rows.insert(RowText(rec, row));
        }
        return rows;
    }

    TAccList List;
    TRowsByObject Current;
};

struct PlanCase
{
    const char* name;
    std::vector<TEdit> edits;
    Statements statements;
    Rows added;
    Rows removed;
};

void PrintTo(const PlanCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangePlanCaseTest : public ChangePlanTest, public ::testing::WithParamInterface<PlanCase>
{
};

// Only what the connected user's marks change is written, each grant keeping its shape, and the
// planned rows are what the catalog holds afterwards.
TEST_P(ChangePlanCaseTest, WritesOnlyWhatChanged)
{
    const PlanCase& c = GetParam();
    Edit(c.edits);
    const TChangePlan plan = Plan();
    EXPECT_EQ(plan.Statements(), c.statements);
    EXPECT_TRUE(plan.Stale.empty());
    Rows expected = JohnAtStart;
    for (const std::string& row : c.removed)
        EXPECT_EQ(expected.erase(row), 1u) << row;
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(After(plan), expected);
}

const PlanCase PlanCases[] = {
    {"NoEdit", {}, {}, {}, {}},
    {"EditedAndEditedBack",
     {{"ACCOUNTS", 'S', false}, {"ACCOUNTS", 'S', true}, {"ORDERS", 'G', false}, {"ORDERS", 'G', true}},
     {},
     {},
     {}},
    {"SwitchedOn",
     {{"ACCOUNTS", 'I', true}},
     {"GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"ACCOUNTS I SYSDBA 0 "},
     {}},
    {"SwitchedOffKeepsTheColumnLevelUpdate",
     {{"ACCOUNTS", 'S', false}},
     {"REVOKE SELECT ON \"ACCOUNTS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {},
     {"ACCOUNTS S SYSDBA 0 "}},
    {"UpdateSwitchedOffRemovesItsColumnLevelRow",
     {{"ACCOUNTS", 'U', false}},
     {"REVOKE UPDATE ON \"ACCOUNTS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {},
     {"ACCOUNTS U SYSDBA 0 NOTE"}},
    {"GrantOptionOnKeepsEachGrantsShape",
     {{"ACCOUNTS", 'G', true}},
     {"GRANT SELECT ON \"ACCOUNTS\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\"",
      "GRANT UPDATE (\"NOTE\") ON \"ACCOUNTS\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\""},
     {"ACCOUNTS S SYSDBA 1 ", "ACCOUNTS U SYSDBA 1 NOTE"},
     {"ACCOUNTS S SYSDBA 0 ", "ACCOUNTS U SYSDBA 0 NOTE"}},
    {"GrantOptionOff",
     {{"ORDERS", 'G', false}},
     {"REVOKE GRANT OPTION FOR INSERT ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"ORDERS I SYSDBA 0 "},
     {"ORDERS I SYSDBA 1 "}},
    // The revoke takes the option with it.
    {"SwitchedOffWithItsGrantOption",
     {{"ORDERS", 'I', false}, {"ORDERS", 'G', false}},
     {"REVOKE INSERT ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {},
     {"ORDERS I SYSDBA 1 "}},
    {"AnotherGrantorsRowStays",
     {{"ITEMS", 'S', false}, // refused by the model: ALICE granted it
      {"ITEMS", 'I', true}},
     {"GRANT INSERT ON \"ITEMS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"ITEMS I SYSDBA 0 "},
     {}},
    {"UsageSwitchedOff",
     {{"SEQ", 'A', false}},
     {"REVOKE USAGE ON SEQUENCE \"SEQ\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {},
     {"SEQ G SYSDBA 0 "}},
    {"GrantOptionOfUsage",
     {{"SEQ", 'G', true}},
     {"GRANT USAGE ON SEQUENCE \"SEQ\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\""},
     {"SEQ G SYSDBA 1 "},
     {"SEQ G SYSDBA 0 "}},
    {"ExecuteOnAProcedure",
     {{"PROC1", 'X', true}},
     {"GRANT EXECUTE ON PROCEDURE \"PROC1\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"PROC1 X SYSDBA 0 "},
     {}},
    // The option the object's other letters carry is not passed on to a new one.
    {"NewLetterComesWithoutTheOption",
     {{"ORDERS", 'D', true}},
     {"GRANT DELETE ON \"ORDERS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"ORDERS D SYSDBA 0 "},
     {}},
    {"NewLetterWithGInTheSameEdit",
     {{"ORDERS", 'D', true}, {"ORDERS", 'G', true}},
     {"GRANT DELETE ON \"ORDERS\" TO USER \"JOHN\" WITH GRANT OPTION GRANTED BY \"SYSDBA\""},
     {"ORDERS D SYSDBA 1 "},
     {}},
    {"GOffThenNewLetter",
     {{"ORDERS", 'G', false}, {"ORDERS", 'D', true}},
     {"REVOKE GRANT OPTION FOR INSERT ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"",
      "GRANT DELETE ON \"ORDERS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"ORDERS D SYSDBA 0 ", "ORDERS I SYSDBA 0 "},
     {"ORDERS I SYSDBA 1 "}},
    // Objects in list order, each object's letters in grid order: S, I, U, D, R, X, A.
    {"SeveralObjectsInListOrder",
     {{"SEQ", 'A', false}, {"ORDERS", 'G', false}, {"ACCOUNTS", 'U', false}, {"ACCOUNTS", 'I', true}},
     {"GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\"",
      "REVOKE UPDATE ON \"ACCOUNTS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"",
      "REVOKE GRANT OPTION FOR INSERT ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"",
      "REVOKE USAGE ON SEQUENCE \"SEQ\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\""},
     {"ACCOUNTS I SYSDBA 0 ", "ORDERS I SYSDBA 0 "},
     {"ACCOUNTS U SYSDBA 0 NOTE", "ORDERS I SYSDBA 1 ", "SEQ G SYSDBA 0 "}},
};

INSTANTIATE_TEST_SUITE_P(Edits, ChangePlanCaseTest, ::testing::ValuesIn(PlanCases),
                         [](const ::testing::TestParamInfo<PlanCase>& info) { return info.param.name; });

// A list as loaded asks for nothing; planned all the same, its records write nothing and expect
// their rows as they are.
TEST_F(ChangePlanTest, StartsFromTheLoadedState)
{
    EXPECT_TRUE(ChangedRecords(List, "SYSDBA").empty());
    std::vector<const TAccRec*> all;
    for (int i = 0; i < List.Count(); ++i)
        all.push_back(&List.Items(i));
    const TChangePlan plan = PlanChanges(all, Current, John, "SYSDBA", true);
    EXPECT_EQ(plan.Objects.size(), all.size());
    EXPECT_TRUE(plan.Statements().empty());
    EXPECT_TRUE(plan.Stale.empty());
    EXPECT_EQ(After(plan), JohnAtStart);
}

// The statements address the grantee by its kind, quote names as identifiers and, when asked,
// name the grantor: from Firebird 4 an administrator's REVOKE without GRANTED BY removes every
// grantor's grant. An ordinary grantor names none; their statements concern their own grants.
TEST_F(ChangePlanTest, StatementsNameTheGranteesKindAndTheGrantor)
{
    struct Case
    {
        TGrantee grantee;
        const char* connected;
        bool nameGrantor;
        TEdit edit;
        const char* statement;
    };
    const Case cases[] = {
        {John,
         "SYSDBA",
         true,
         {"We\"ird", 'S', true},
         "GRANT SELECT ON \"We\"\"ird\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""},
        {{"O'Brien", GranteeUser},
         "SYSDBA",
         true,
         {"ACCOUNTS", 'I', true},
         "GRANT INSERT ON \"ACCOUNTS\" TO USER \"O'Brien\" GRANTED BY \"SYSDBA\""},
        {{"Say\"Hi", GranteeUser},
         "SYSDBA",
         true,
         {"ACCOUNTS", 'I', true},
         "GRANT INSERT ON \"ACCOUNTS\" TO USER \"Say\"\"Hi\" GRANTED BY \"SYSDBA\""},
        {{"PUBLIC", GranteeUser},
         "SYSDBA",
         true,
         {"ACCOUNTS", 'I', true},
         "GRANT INSERT ON \"ACCOUNTS\" TO PUBLIC GRANTED BY \"SYSDBA\""},
        {{"CLERK", GranteeRole},
         "SYSDBA",
         true,
         {"SEQ", 'A', false},
         "REVOKE USAGE ON SEQUENCE \"SEQ\" FROM ROLE \"CLERK\" GRANTED BY \"SYSDBA\""},
        {{"GET_X", GranteeProcedure},
         "SYSDBA",
         false,
         {"PROC1", 'X', true},
         "GRANT EXECUTE ON PROCEDURE \"PROC1\" TO PROCEDURE \"GET_X\""},
        {John, "ALICE", false, {"ACCOUNTS", 'I', true}, "GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\""},
        {John, "ALICE", false, {"ITEMS", 'S', false}, "REVOKE SELECT ON \"ITEMS\" FROM USER \"JOHN\""},
    };
    for (const Case& c : cases) {
        Load(c.connected);
        Edit({c.edit}, c.connected);
        EXPECT_EQ(Plan(c.grantee, c.connected, c.nameGrantor).Statements(), Statements{c.statement})
            << c.grantee.Name << " " << c.connected;
    }
}

// Rows another session changed since the load: that object's edits are not planned, so that its
// work is not undone unseen; the other objects' are. The same rows in another order are no change.
TEST_F(ChangePlanTest, ObjectsChangedMeanwhileGoToStale)
{
    const TObjectKey accounts{ObjTypeRelation, "ACCOUNTS"};
    struct Case
    {
        const char* name;
        std::function<void(std::vector<TGrantRow>&)> change;
        bool stale;
    };
    const Case cases[] = {
        {"RowRevoked", [](std::vector<TGrantRow>& rows) { rows.erase(rows.begin()); }, true},
        {"AllRevoked", [](std::vector<TGrantRow>& rows) { rows.clear(); }, true},
        {"AnotherGrantorGranted",
         [](std::vector<TGrantRow>& rows) {
             rows.push_back({"ALICE", "", 'D', false});
         },
         true},
        {"GrantOptionGranted", [](std::vector<TGrantRow>& rows) { rows[0].GrantOption = true; }, true},
        {"SameRowsInAnotherOrder",
         [](std::vector<TGrantRow>& rows) { std::reverse(rows.begin(), rows.end()); }, false},
    };
    const std::string grantInsert = "GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\"";
    const std::string grantDelete = "GRANT DELETE ON \"ORDERS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\"";
    for (const Case& c : cases) {
        Load();
        Edit({{"ACCOUNTS", 'I', true}, {"ORDERS", 'D', true}});
        c.change(Current.at(accounts));
        const TChangePlan plan = Plan();
        EXPECT_EQ(plan.Stale,
                  (c.stale ? std::vector<const TAccRec*>{Record("ACCOUNTS")} : std::vector<const TAccRec*>()))
            << c.name;
        EXPECT_EQ(plan.Statements(),
                  (c.stale ? Statements{grantDelete} : Statements{grantInsert, grantDelete}))
            << c.name;
    }

    // Rows that hold no entry for an object hold no rows of it.
    Load();
    Edit({{"ACCOUNTS", 'I', true}, {"PROC1", 'X', true}});
    Current.clear();
    const TChangePlan plan = Plan();
    EXPECT_EQ(plan.Stale, std::vector<const TAccRec*>{Record("ACCOUNTS")});
    EXPECT_EQ(plan.Statements(),
              Statements{"GRANT EXECUTE ON PROCEDURE \"PROC1\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""});
}

// Read back before the commit, an object's rows tell what did not come out as planned: each of the
// connected user's letters, "(grant option)" where only that differs, and other grantors' rows.
TEST_F(ChangePlanTest, DifferencesNameWhatDidNotComeOutAsPlanned)
{
    Edit({{"ACCOUNTS", 'I', true}});
    const TChangePlan plan = Plan();
    ASSERT_EQ(plan.Objects.size(), 1u);
    const TGrantRow select{"SYSDBA", "", 'S', false};
    const TGrantRow update{"SYSDBA", "NOTE", 'U', false};
    const TGrantRow insert{"SYSDBA", "", 'I', false};
    struct Case
    {
        const char* name;
        std::vector<TGrantRow> actual;
        const char* differences;
    };
    const Case cases[] = {
        {"AsPlannedInAnotherOrder", {insert, update, select}, ""},
        {"GrantMissing", {select, update}, "insert"},
        {"GrantOptionOnly", {select, update, {"SYSDBA", "", 'I', true}}, "insert (grant option)"},
        {"UnchangedLetterGone", {update, insert}, "select"},
        {"ColumnGrantOnTheWholeObject", {select, {"SYSDBA", "", 'U', false}, insert}, "update"},
        {"SeveralInLetterOrder", {update}, "select, insert"},
        {"UnderAnotherGrantor",
         {select, update, {"ALICE", "", 'I', false}},
         "insert, other grantors' privileges"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanDifferences(plan.Objects[0], c.actual, "SYSDBA"), c.differences) << c.name;
}

// What counts as a revoke: switching off a grant of one's own or its grant option; a grant, an edit
// undone or another grantor's mark does not.
TEST_F(ChangePlanTest, RevokesAreTheChangesThatTakeAway)
{
    struct Case
    {
        const char* name;
        std::vector<TEdit> edits;
        std::vector<std::string> revoked;
    };
    const Case cases[] = {
        {"Grant", {{"ACCOUNTS", 'I', true}}, {}},
        {"EditedBack", {{"ACCOUNTS", 'S', false}, {"ACCOUNTS", 'S', true}}, {}},
        {"AnotherGrantors", {{"ITEMS", 'S', false}}, {}},
        {"SwitchedOff", {{"ACCOUNTS", 'S', false}}, {"ACCOUNTS"}},
        {"GrantOptionOff", {{"ORDERS", 'G', false}}, {"ORDERS"}},
        {"GrantOptionOn", {{"ACCOUNTS", 'G', true}}, {}},
        {"UsageOff", {{"SEQ", 'A', false}, {"ORDERS", 'D', true}}, {"SEQ"}},
    };
    for (const Case& c : cases) {
        Load();
        Edit(c.edits);
        std::vector<std::string> revoked;
        for (const TAccRec* rec : TChangeWriter::Revoked(List, "SYSDBA"))
            revoked.push_back(rec->ObjName);
        EXPECT_EQ(revoked, c.revoked) << c.name;
    }
}

// Another grantor's grant marked for revoking is revoked in that grantor's name, its row alone; the
// cell may then take the connected user's own grant in the same apply.
TEST_F(ChangePlanTest, RevokeAsNamesTheGrantor)
{
    const int items = 1;
    ASSERT_EQ(List.Items(items).ObjName, "ITEMS");
    RevokeAs(List, items, 'S', "ALICE", true, "SYSDBA");
    EXPECT_FALSE(List.Items(items).Sel);
    TChangePlan plan = Plan();
    EXPECT_EQ(plan.Statements(),
              Statements{"REVOKE SELECT ON \"ITEMS\" FROM USER \"JOHN\" GRANTED BY \"ALICE\""});
    Rows expected = JohnAtStart;
    expected.erase("ITEMS S ALICE 0 ");
    EXPECT_EQ(After(plan), expected);
    EXPECT_EQ(TChangeWriter::Revoked(List, "SYSDBA").size(), 1u);

    Edit({{"ITEMS", 'S', true}});
    plan = Plan();
    EXPECT_EQ(plan.Statements(),
              (Statements{"REVOKE SELECT ON \"ITEMS\" FROM USER \"JOHN\" GRANTED BY \"ALICE\"",
                          "GRANT SELECT ON \"ITEMS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\""}));
    expected.insert("ITEMS S SYSDBA 0 ");
    EXPECT_EQ(After(plan), expected);

    // Marked back, nothing is planned.
    Edit({{"ITEMS", 'S', false}});
    RevokeAs(List, items, 'S', "ALICE", false, "SYSDBA");
    EXPECT_TRUE(Plan().Statements().empty());
}

} // namespace
