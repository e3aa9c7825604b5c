// The grid against a catalog with the traps of real Firebird databases: names that differ only in
// case (ASCII and Cyrillic), procedures and triggers holding grants, a user named like one of
// them, a role and PUBLIC, USAGE of a sequence and an exception, two grantors of one letter, mixed
// grant options and column grants. Each case shows what the grid holds after loading, then what
// the catalog holds after an apply of a typical edit, read back with a query of its own.

#include "engine/data/Query.h"
#include "privileges/CatalogReader.h"
#include "privileges/ChangeWriter.h"
#include "privileges/RecordText.h"
#include "privileges/TypedName.h"
#include "support/Command.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace {

const char* const GoodsUpper = "ТОВАР";
const char* const GoodsLower = "товар";

const char* const TrapsScript = R"SQL(
CREATE TABLE ITEMS (ID INTEGER, NOTE VARCHAR(10), N2 INTEGER);
CREATE TABLE "items" (ID INTEGER);
CREATE TABLE "{GOODS}" (ID INTEGER);
CREATE TABLE "{goods}" (ID INTEGER);
CREATE SEQUENCE SEQ_ID;
CREATE EXCEPTION E_FAIL 'failed';
CREATE ROLE MANAGER;
SET TERM ^ ;
CREATE PROCEDURE P_HOLDER AS BEGIN END^
CREATE TRIGGER TRG_HOLDER FOR ITEMS BEFORE INSERT AS BEGIN END^
SET TERM ; ^
COMMIT;
GRANT SELECT ON ITEMS TO ALICE WITH GRANT OPTION;
GRANT SELECT ON ITEMS TO JOHN;
GRANT INSERT ON ITEMS TO JOHN WITH GRANT OPTION;
GRANT UPDATE (NOTE) ON ITEMS TO JOHN;
GRANT SELECT ON "items" TO JOHN;
GRANT SELECT ON "{goods}" TO JOHN;
GRANT USAGE ON SEQUENCE SEQ_ID TO JOHN;
GRANT SELECT ON ITEMS TO PROCEDURE P_HOLDER;
GRANT DELETE ON ITEMS TO USER P_HOLDER;
GRANT INSERT ON "items" TO TRIGGER TRG_HOLDER;
GRANT SELECT ON ITEMS TO ROLE MANAGER;
GRANT EXECUTE ON PROCEDURE P_HOLDER TO ROLE MANAGER;
GRANT SELECT ON "items" TO PUBLIC;
GRANT UPDATE (NOTE, N2) ON ITEMS TO MARY;
)SQL";

std::string Substituted(std::string script)
{
    for (const auto& [token, text] : {std::pair{"{GOODS}", GoodsUpper}, {"{goods}", GoodsLower}}) {
        for (auto at = script.find(token); at != std::string::npos; at = script.find(token))
            script.replace(at, std::string(token).size(), text);
    }
    return script;
}

using Rows = std::set<std::string>;
using Shown = std::map<std::string, std::string>;

// A record as the grid shows it: each set letter, "@grantor" when it is not the connected
// user's, "(columns)" when held on columns only, and G for the grant option.
std::string Describe(const TAccRec& rec, const std::string& connected)
{
    std::string text;
    for (const char letter : {'S', 'I', 'U', 'D', 'R', 'X', 'A'}) {
        if (!*rec.Flag(letter))
            continue;
        text += (text.empty() ? "" : " ") + std::string(1, letter);
        const std::string& grantor = *rec.Grantor(letter);
        if (grantor != connected)
            text += "@" + grantor;
        std::vector<std::string> columns = rec.ColumnsOnly(letter, grantor);
        std::sort(columns.begin(), columns.end());
        for (std::size_t i = 0; i < columns.size(); ++i)
            text += (i == 0 ? "(" : ",") + columns[i] + (i + 1 == columns.size() ? ")" : "");
    }
    if (rec.GrantOpt)
        text += text.empty() ? "G" : " G";
    return text;
}

std::string Key(const TAccRec& rec)
{
    return rec.ObjName + "/" + FindObjectKind(rec.ObjType)->Name;
}

struct TEdit
{
    std::string Object;
    std::int32_t ObjType;
    char Letter;
    bool Value;
};

struct TrapCase
{
    const char* name;
    TGrantee grantee;
    // Records as loaded (the rest of the list is checked by the case-pair cases).
    Shown loaded;
    std::vector<TEdit> edits;
    Rows added;
    Rows removed;
    // Records after the apply's reload, where they tell more than the rows.
    Shown reloaded = {};
};

void PrintTo(const TrapCase& c, std::ostream* os)
{
    *os << c.name;
}

// The grantees a distinct select over every row of RDB$USER_PRIVILEGES gives, by name, then kind.
std::vector<TGrantee> DistinctGrantees(const std::string& alias)
{
    std::string kinds;
    for (int i = 0; i < GranteeKindCount; ++i)
        kinds += (i == 0 ? "" : ", ") + std::to_string(GranteeKinds[i].Code);
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() = {"select distinct rdb$user, rdb$user_type from rdb$user_privileges",
                   "where rdb$user_type in (" + kinds + ") order by 1, 2"};
    query.Open();
    std::vector<TGrantee> grantees;
    for (; !query.Eof(); query.Next())
        grantees.push_back(TGrantee{query.Fields(0).AsString(), query.Fields(1).AsInteger()});
    return grantees;
}

class CatalogTruthTest : public TDatabaseTest
{
protected:
    void SetUp() override
    {
        TTestDatabase& db = MakeDatabase("T", Substituted(TrapsScript));
        db.RunScript(db.ConnectAs("ALICE") + "GRANT SELECT ON ITEMS TO JOHN;\n");
    }

    Shown Load(const TGrantee& grantee)
    {
        TCatalogReader("T").LoadPrivileges(grantee, "SYSDBA", List);
        Shown shown;
        for (int i = 0; i < List.Count(); ++i)
            shown[Key(List.Items(i))] = Describe(List.Items(i), "SYSDBA");
        return shown;
    }

    // Every row naming the grantee's name, of any kind of grantee, as
    // "USER_TYPE OBJECT/OBJECT_TYPE LETTER GRANTOR OPTION FIELD".
    Rows RowsNamed(const std::string& name)
    {
        return PrivilegeRows("T", name,
                             "rdb$user_type rdb$relation_name/rdb$object_type rdb$privilege rdb$grantor "
                             "rdb$grant_option rdb$field_name");
    }

    TAccList List;
};

class TrapTest : public CatalogTruthTest, public ::testing::WithParamInterface<TrapCase>
{
};

TEST_P(TrapTest, LoadShowsAndApplyWritesTheTruth)
{
    const TrapCase& c = GetParam();
    const Shown loaded = Load(c.grantee);
    for (const auto& [object, marks] : c.loaded) {
        ASSERT_EQ(loaded.count(object), 1u) << object;
        EXPECT_EQ(loaded.at(object), marks) << object;
    }

    const Rows before = RowsNamed(c.grantee.Name);
    for (const TEdit& edit : c.edits) {
        const TAccRec* rec = FindAcc(List, edit.Object, edit.ObjType);
        ASSERT_NE(rec, nullptr) << edit.Object;
        for (int i = 0; i < List.Count(); ++i) {
            if (&List.Items(i) == rec)
                SetAcc(List, i, edit.Letter, edit.Value, "SYSDBA");
        }
    }
    const std::vector<TRecordRows> written = TChangeWriter("T").Apply(List, c.grantee, "SYSDBA").Written;

    // The window settles the list with the rows read back instead of loading it again: the same.
    SettleAcc(List, written, "SYSDBA");
    TAccList fresh;
    TCatalogReader("T").LoadPrivileges(c.grantee, "SYSDBA", fresh);
    EXPECT_EQ(RecordTexts(List), RecordTexts(fresh));
    EXPECT_TRUE(List.Touched().empty());

    Rows expected = before;
    for (const std::string& row : c.removed)
        EXPECT_EQ(expected.erase(row), 1u) << "not there before: " << row;
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(RowsNamed(c.grantee.Name), expected);

    const Shown reloaded = Load(c.grantee);
    EXPECT_EQ(reloaded.size(), loaded.size()) << "no object appears or vanishes";
    for (const auto& [object, marks] : c.reloaded)
        EXPECT_EQ(reloaded.at(object), marks) << object;
}

const std::string Relation = "/table";
const std::string Upper = std::string(GoodsUpper) + Relation;
const std::string Lower = std::string(GoodsLower) + Relation;

const TrapCase TrapCases[] = {
    {"CasePairOfAsciiNames",
     {"JOHN", GranteeUser},
     {{"ITEMS" + Relation, "S I U(NOTE) G"}, {"items" + Relation, "S"}},
     {{"items", ObjTypeRelation, 'S', false}},
     {},
     {"8 items/0 S SYSDBA 0 "},
     {{"items" + Relation, ""}, {"ITEMS" + Relation, "S I U(NOTE) G"}}},
    {"CasePairOfCyrillicNames",
     {"JOHN", GranteeUser},
     {{Upper, ""}, {Lower, "S"}},
     {{GoodsUpper, ObjTypeRelation, 'S', true}},
     {"8 " + std::string(GoodsUpper) + "/0 S SYSDBA 0 "},
     {},
     {{Upper, "S"}, {Lower, "S"}}},
    {"ProcedureHoldingGrants",
     {"P_HOLDER", GranteeProcedure},
     {{"ITEMS" + Relation, "S"}, {"P_HOLDER/procedure", ""}},
     {{"ITEMS", ObjTypeRelation, 'S', false}},
     {},
     {"5 ITEMS/0 S SYSDBA 0 "}},
    {"UserNamedLikeTheProcedure",
     {"P_HOLDER", GranteeUser},
     {{"ITEMS" + Relation, "D"}},
     {{"ITEMS", ObjTypeRelation, 'I', true}},
     {"8 ITEMS/0 I SYSDBA 0 "},
     {}},
    {"TriggerHoldingGrants",
     {"TRG_HOLDER", GranteeTrigger},
     {{"items" + Relation, "I"}, {"ITEMS" + Relation, ""}},
     {{"ITEMS", ObjTypeRelation, 'S', true}},
     {"2 ITEMS/0 S SYSDBA 0 "},
     {}},
    {"Role",
     {"MANAGER", GranteeRole},
     {{"ITEMS" + Relation, "S"}, {"P_HOLDER/procedure", "X"}},
     {{"P_HOLDER", ObjTypeProcedure, 'X', false}},
     {},
     {"13 P_HOLDER/5 X SYSDBA 0 "}},
    {"Public",
     {"PUBLIC", GranteeUser},
     {{"items" + Relation, "S"}, {"ITEMS" + Relation, ""}},
     {{"ITEMS", ObjTypeRelation, 'I', true}},
     {"8 ITEMS/0 I SYSDBA 0 "},
     {}},
    {"UsageOfASequenceAndAnException",
     {"JOHN", GranteeUser},
     {{"SEQ_ID/sequence", "A"}, {"E_FAIL/exception", ""}},
     {{"SEQ_ID", ObjTypeSequence, 'A', false}, {"E_FAIL", ObjTypeException, 'A', true}},
     {"8 E_FAIL/7 G SYSDBA 0 "},
     {"8 SEQ_ID/14 G SYSDBA 0 "}},
    {"TwoGrantorsOfOneLetter",
     {"JOHN", GranteeUser},
     {{"ITEMS" + Relation, "S I U(NOTE) G"}},
     {{"ITEMS", ObjTypeRelation, 'S', false}},
     {},
     {"8 ITEMS/0 S SYSDBA 0 "},
     {{"ITEMS" + Relation, "S@ALICE I U(NOTE) G"}}},
    {"MixedGrantOptionsSwitchedOff",
     {"JOHN", GranteeUser},
     {{"ITEMS" + Relation, "S I U(NOTE) G"}},
     {{"ITEMS", ObjTypeRelation, 'G', false}},
     {"8 ITEMS/0 I SYSDBA 0 "},
     {"8 ITEMS/0 I SYSDBA 1 "},
     {{"ITEMS" + Relation, "S I U(NOTE)"}}},
    {"GrantOptionOnKeepsTheColumns",
     {"MARY", GranteeUser},
     {{"ITEMS" + Relation, "U(N2,NOTE)"}},
     {{"ITEMS", ObjTypeRelation, 'G', true}},
     {"8 ITEMS/0 U SYSDBA 1 NOTE", "8 ITEMS/0 U SYSDBA 1 N2"},
     {"8 ITEMS/0 U SYSDBA 0 NOTE", "8 ITEMS/0 U SYSDBA 0 N2"},
     {{"ITEMS" + Relation, "U(N2,NOTE) G"}}},
    {"ColumnGrantSwitchedOff",
     {"JOHN", GranteeUser},
     {{"ITEMS" + Relation, "S I U(NOTE) G"}},
     {{"ITEMS", ObjTypeRelation, 'U', false}},
     {},
     {"8 ITEMS/0 U SYSDBA 0 NOTE"}},
};

INSTANTIATE_TEST_SUITE_P(Traps, TrapTest, ::testing::ValuesIn(TrapCases),
                         [](const ::testing::TestParamInfo<TrapCase>& info) { return info.param.name; });

// Both names of a case pair are listed, next to each other, and neither disappears.
TEST_F(CatalogTruthTest, CasePairsAreListedTogether)
{
    Load({"NOBODY", GranteeUser});
    std::vector<std::string> names;
    for (int i = 0; i < List.Count(); ++i) {
        if (FindObjectKind(List.Items(i).ObjType)->Page == ObjectsPage)
            names.push_back(Key(List.Items(i)));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"ITEMS" + Relation, "items" + Relation, Upper, Lower,
                                               "P_HOLDER/procedure", "E_FAIL/exception", "SEQ_ID/sequence"}));
}

// The grantee list holds each grantee once per kind; writing addresses each by its kind.
TEST_F(CatalogTruthTest, GranteesOfEveryKindAreListedOncePerKind)
{
    std::vector<TGrantee> grantees;
    TCatalogReader("T").LoadUsers(grantees);
    for (const TGrantee& expected :
         {TGrantee{"P_HOLDER", GranteeProcedure}, TGrantee{"P_HOLDER", GranteeUser},
          TGrantee{"TRG_HOLDER", GranteeTrigger}, TGrantee{"MANAGER", GranteeRole},
          TGrantee{"PUBLIC", GranteeUser}})
        EXPECT_EQ(std::count(grantees.begin(), grantees.end(), expected), 1) << expected.DisplayName();
    // Typed bare, a name is the role where there is one.
    const TCatalogReader reader("T");
    EXPECT_EQ(reader.CheckTypedGrantee(ParseTypedGrantee("manager")).Grantee,
              (TGrantee{"MANAGER", GranteeRole}));
    EXPECT_EQ(reader.CheckTypedGrantee(ParseTypedGrantee("NEWBIE")).Grantee,
              (TGrantee{"NEWBIE", GranteeUser}));
}

// The user list walks RDB$USER's index from name to name instead of reading every row: it still
// gives what a distinct select gives, also past a thousand names, which take it more than one
// statement, and for names with more than one kind.
TEST_F(CatalogTruthTest, GranteeListIsTheCatalogsDistinctGrantees)
{
    TTestDatabase manyUsers(Dir,
                            "CREATE TABLE T (ID INTEGER);\nCOMMIT;\n"
                            "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1050) DO "
                            "BEGIN EXECUTE STATEMENT 'GRANT SELECT ON T TO U' || LPAD(I, 4, '0'); "
                            "I = I + 1; END END^\nSET TERM ; ^\n",
                            TTestDatabase::Embedded, "many.fdb");
    Aliases.Add("MANY", manyUsers.Path());
    Login.Accept();
    for (const auto& [alias, count] : {std::pair{"T", 9u}, {"MANY", 1052u}}) {
        std::vector<TGrantee> listed;
        TCatalogReader(alias).LoadUsers(listed);
        EXPECT_EQ(listed, DistinctGrantees(alias)) << alias;
        EXPECT_EQ(listed.size(), count) << alias;
    }
}

class DemoCatalogTest : public TDatabaseTest
{
};

// The owner holds USAGE of every domain the server made for a column, and DDL privileges; none of
// them is a grid row. The demo database is the one the demo script makes.
TEST_F(DemoCatalogTest, OwnersGridListsOnlyTheGridsObjects)
{
    const char* source = std::getenv("GRANTGRID_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string output;
    ASSERT_EQ(RunCommand({"bash", std::string(source) + "/scripts/demo/make-demo-db.sh", Dir.File("demo")},
                         {}, output),
              0)
        << output;
    Aliases.Add("DEMO", Dir.File("demo") + "/demo.fdb");
    Login.Accept();

    std::vector<TGrantee> grantees;
    TCatalogReader("DEMO").LoadUsers(grantees);
    EXPECT_EQ(grantees, DistinctGrantees("DEMO"));

    TAccList objects;
    TCatalogReader("DEMO").LoadObjects(objects);
    TAccList owner;
    EXPECT_EQ(TCatalogReader("DEMO").LoadPrivileges({"SYSDBA", GranteeUser}, "SYSDBA", owner),
              objects.Count());
    std::set<std::int32_t> kinds;
    for (int i = 0; i < owner.Count(); ++i) {
        const TAccRec& rec = owner.Items(i);
        EXPECT_EQ(rec.ObjName, objects.Items(i).ObjName);
        if (FindObjectKind(rec.ObjType)->Page != ObjectsPage)
            continue;
        kinds.insert(rec.ObjType);
        // The owner holds every privilege of each object, with grant option.
        EXPECT_TRUE(rec.GrantOpt) << rec.ObjName;
    }
    EXPECT_EQ(kinds, (std::set<std::int32_t>{ObjTypeRelation, ObjTypeProcedure, ObjTypeFunction,
                                             ObjTypePackage, ObjTypeSequence, ObjTypeException}));
}

} // namespace
