#include "editor/ChangeWriter.h"

#include "editor/CatalogReader.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "service/DBxServc.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using Rows = std::set<std::string>;

// JOHN holds, from SYSDBA: select and a column-level update on ACCOUNTS, insert with grant
// option on ORDERS, usage of a sequence; from ALICE: select on ITEMS.
const char* const WriterScript = R"SQL(
CREATE TABLE ACCOUNTS (ID INTEGER, NOTE VARCHAR(10));
CREATE TABLE ITEMS (ID INTEGER);
CREATE TABLE ORDERS (ID INTEGER);
CREATE TABLE "We""ird" (ID INTEGER);
CREATE TABLE ZZZ_GONE (ID INTEGER);
CREATE SEQUENCE SEQ;
SET TERM ^ ;
CREATE PROCEDURE PROC1 AS BEGIN END^
SET TERM ; ^
COMMIT;
GRANT SELECT ON ITEMS TO ALICE WITH GRANT OPTION;
GRANT SELECT ON ACCOUNTS TO JOHN;
GRANT UPDATE (NOTE) ON ACCOUNTS TO JOHN;
GRANT INSERT ON ORDERS TO JOHN WITH GRANT OPTION;
GRANT USAGE ON SEQUENCE SEQ TO JOHN;
)SQL";

const Rows JohnAtStart = {
    "ACCOUNTS S SYSDBA 0 ", "ACCOUNTS U SYSDBA 0 NOTE", "ITEMS S ALICE 0 ",
    "ORDERS I SYSDBA 1 ",   "SEQ G SYSDBA 0 ",
};

class ChangeWriterTest : public TDatabaseTest
{
protected:
    void SetUp() override
    {
        Db = &MakeDatabase("W", WriterScript);
        Db->RunScript(Db->ConnectAs("ALICE") + "GRANT SELECT ON ITEMS TO JOHN;\n");
    }

    void Load(const std::string& user, const std::string& connected = "SYSDBA",
              const std::string& alias = "W")
    {
        TCatalogReader(alias).LoadPrivileges({user, GranteeUser}, connected, List);
    }

public:
    // Edits as the grid does, on behalf of the connected user.
    void Set(const std::string& object, char letter, bool value, const std::string& user = "SYSDBA")
    {
        for (int i = 0; i < List.Count(); ++i) {
            if (List.Items(i).ObjName == object) {
                SetAcc(List, i, letter, value, user);
                return;
            }
        }
        FAIL() << "no record " << object;
    }

protected:
    // The user's rows as "OBJECT LETTER GRANTOR OPTION FIELD".
    Rows RowsOf(const std::string& user)
    {
        return PrivilegeRows("W", user,
                             "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option rdb$field_name");
    }

    // A second connection to the database, as ALICE, who may grant insert on ACCOUNTS.
    TChangeWriter ConnectAlice()
    {
        Db->RunScript("GRANT INSERT ON ACCOUNTS TO ALICE WITH GRANT OPTION;\n");
        // W takes the login queued for it before ALICE's is queued.
        EXPECT_EQ(CurrentUser("W"), "SYSDBA");
        Aliases.Add("WA", Db->Path(), "ALICE");
        Login.Accept("ALICE");
        return TChangeWriter("WA");
    }

    TTestDatabase* Db = nullptr;
    TChangeWriter Writer{"W"};
    TAccList List;
};

struct WriterCase
{
    const char* name;
    std::function<void(ChangeWriterTest&)> edit;
    Rows added;
    Rows removed;
};

void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangeWriterCaseTest : public ChangeWriterTest, public ::testing::WithParamInterface<WriterCase>
{
};

TEST_P(ChangeWriterCaseTest, WritesOnlyWhatChanged)
{
    const WriterCase& c = GetParam();
    Load("JOHN");
    c.edit(*this);
    Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA");
    Rows expected = JohnAtStart;
    for (const std::string& row : c.removed)
        EXPECT_EQ(expected.erase(row), 1u) << row;
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(RowsOf("JOHN"), expected);
}

const WriterCase WriterCases[] = {
    {"NoEdit", [](ChangeWriterTest&) {}, {}, {}},
    {"EditedAndEditedBack",
     [](ChangeWriterTest& t) {
         t.Set("ACCOUNTS", 'S', false);
         t.Set("ACCOUNTS", 'S', true);
         t.Set("ORDERS", 'G', false);
         t.Set("ORDERS", 'G', true);
     },
     {},
     {}},
    {"SwitchedOn", [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'I', true); }, {"ACCOUNTS I SYSDBA 0 "}, {}},
    {"SwitchedOffKeepsTheColumnLevelUpdate",
     [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'S', false); },
     {},
     {"ACCOUNTS S SYSDBA 0 "}},
    {"UpdateSwitchedOffRemovesItsColumnLevelRow",
     [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'U', false); },
     {},
     {"ACCOUNTS U SYSDBA 0 NOTE"}},
    {"GrantOptionOnKeepsEachGrantsShape",
     [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'G', true); },
     {"ACCOUNTS S SYSDBA 1 ", "ACCOUNTS U SYSDBA 1 NOTE"},
     {"ACCOUNTS S SYSDBA 0 ", "ACCOUNTS U SYSDBA 0 NOTE"}},
    {"GrantOptionOff",
     [](ChangeWriterTest& t) { t.Set("ORDERS", 'G', false); },
     {"ORDERS I SYSDBA 0 "},
     {"ORDERS I SYSDBA 1 "}},
    {"AnotherGrantorsRowStays",
     [](ChangeWriterTest& t) {
         t.Set("ITEMS", 'S', false); // refused by the model: ALICE granted it
         t.Set("ITEMS", 'I', true);
     },
     {"ITEMS I SYSDBA 0 "},
     {}},
    {"UsageSwitchedOff", [](ChangeWriterTest& t) { t.Set("SEQ", 'X', false); }, {}, {"SEQ G SYSDBA 0 "}},
    {"GrantOptionOfUsage",
     [](ChangeWriterTest& t) { t.Set("SEQ", 'G', true); },
     {"SEQ G SYSDBA 1 "},
     {"SEQ G SYSDBA 0 "}},
    {"ExecuteOnAProcedure",
     [](ChangeWriterTest& t) { t.Set("PROC1", 'X', true); },
     {"PROC1 X SYSDBA 0 "},
     {}},
    {"NewLetterTakesTheObjectsGrantOption",
     [](ChangeWriterTest& t) { t.Set("ORDERS", 'D', true); },
     {"ORDERS D SYSDBA 1 "},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Edits, ChangeWriterCaseTest, ::testing::ValuesIn(WriterCases),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

TEST_F(ChangeWriterTest, StartsFromTheLoadedState)
{
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    Load("JOHN");
    EXPECT_TRUE(Writer.Statements(List, {"JOHN", GranteeUser}, "SYSDBA").empty());
}

// The statements address the grantee by its kind and, for an administrator, name the grantor:
// from Firebird 4 an administrator's REVOKE without GRANTED BY removes every grantor's grant.
TEST_F(ChangeWriterTest, StatementsNameTheGranteesKindAndTheGrantor)
{
    Load("JOHN");
    Set("ACCOUNTS", 'I', true);
    Set("ACCOUNTS", 'U', false);
    Set("SEQ", 'X', false);
    Set("ORDERS", 'G', false);
    EXPECT_EQ(Writer.Statements(List, {"JOHN", GranteeUser}, "SYSDBA"),
              (std::vector<std::string>{
                  "GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\" GRANTED BY \"SYSDBA\"",
                  "REVOKE UPDATE ON \"ACCOUNTS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"",
                  "REVOKE GRANT OPTION FOR INSERT ON \"ORDERS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"",
                  "REVOKE USAGE ON SEQUENCE \"SEQ\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"",
              }));
}

// A user who is neither SYSDBA nor the owner may not name a grantor; their statements concern
// their own grants anyway.
TEST_F(ChangeWriterTest, AnOrdinaryGrantorNamesNone)
{
    const TChangeWriter writer = ConnectAlice();
    EXPECT_FALSE(writer.MayNameGrantor());
    EXPECT_TRUE(Writer.MayNameGrantor());
    Load("JOHN", "ALICE", "WA");
    Set("ACCOUNTS", 'I', true, "ALICE");
    EXPECT_EQ(writer.Statements(List, {"JOHN", GranteeUser}, "ALICE"),
              std::vector<std::string>{"GRANT INSERT ON \"ACCOUNTS\" TO USER \"JOHN\""});
    writer.Apply(List, {"JOHN", GranteeUser}, "ALICE");
    Rows expected = JohnAtStart;
    expected.insert("ACCOUNTS I ALICE 0 ");
    EXPECT_EQ(RowsOf("JOHN"), expected);
}

// What the server did is read back before the commit: rows that are not what the marks say roll
// everything back. Here the caller claims a connected user the server does not run as, so the
// grant lands under another grantor.
TEST_F(ChangeWriterTest, ResultsThatDifferFromTheMarksRollBack)
{
    const TChangeWriter writer = ConnectAlice();
    Load("JOHN", "GHOST", "WA");
    Set("ACCOUNTS", 'I', true, "GHOST");
    try {
        writer.Apply(List, {"JOHN", GranteeUser}, "GHOST");
        FAIL() << "no error";
    } catch (const EApplyFailed& e) {
        EXPECT_EQ(std::string(e.what()), "The server did not make these changes, so none was written:\n"
                                         "ACCOUNTS: insert, other grantors' privileges");
    }
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_FALSE(Session().FindDatabase("WA")->InTransaction());
}

// Rows another session changed since the load: that object's edits are not written, so that its
// work is not undone unseen; the other objects' edits are.
TEST_F(ChangeWriterTest, ObjectsChangedMeanwhileAreLeftAlone)
{
    Load("JOHN");
    Set("ACCOUNTS", 'G', true);
    Set("ORDERS", 'D', true);
    Aliases.Add("W2", Db->Path());
    Login.Accept();
    ExecQuery({"revoke select on ACCOUNTS from JOHN", "#ALIAS=W2"});

    const TApplyResult result = Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA");
    ASSERT_EQ(result.Stale.size(), 1u);
    EXPECT_EQ(result.Stale[0]->ObjName, "ACCOUNTS");
    ASSERT_EQ(result.Written.size(), 1u);
    EXPECT_EQ(List.Items(result.Written[0].Index).ObjName, "ORDERS");
    Rows expected = JohnAtStart;
    expected.erase("ACCOUNTS S SYSDBA 0 ");
    expected.insert("ORDERS D SYSDBA 1 ");
    EXPECT_EQ(RowsOf("JOHN"), expected);
    EXPECT_TRUE(Writer.Statements(List, {"JOHN", GranteeUser}, "SYSDBA").empty()) << "nothing left to write";
}

// A connection lost right before the commit: nothing can tell whether the commit got through.
TEST_F(ChangeWriterTest, ConnectionLostWhileCommittingIsAnUnknownOutcome)
{
    Load("JOHN");
    Set("ACCOUNTS", 'I', true);
    Aliases.Add("W2", Db->Path());
    Login.Accept();
    TChangeWriter writer("W");
    writer.BeforeCommit = [] { DropOtherAttachments("W2"); };
    try {
        writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA");
        FAIL() << "no error";
    } catch (const EApplyFailed& e) {
        EXPECT_TRUE(e.ConnectionLost());
        EXPECT_TRUE(e.OutcomeUnknown());
    }
    EXPECT_FALSE(Session().FindDatabase("W")->Connected()) << "closed, to connect anew";
    Login.Accept();
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
}

TEST_F(ChangeWriterTest, QuotesNamesAsIdentifiers)
{
    for (const std::string user : {"O'Brien", "Say\"Hi"}) {
        Load(user);
        Set("We\"ird", 'S', true);
        Writer.Apply(List, {user, GranteeUser}, "SYSDBA");
        EXPECT_EQ(RowsOf(user), Rows{"We\"ird S SYSDBA 0 "}) << user;
    }
}

TEST_F(ChangeWriterTest, RefusedStatementRollsBackEverything)
{
    Load("JOHN");
    Set("ACCOUNTS", 'I', true);
    Set("ZZZ_GONE", 'S', true);
    ExecQuery({"drop table ZZZ_GONE", "#ALIAS=W"});
    try {
        Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA");
        FAIL() << "no error";
    } catch (const EApplyFailed& e) {
        EXPECT_NE(std::string(e.what()).find("ZZZ_GONE"), std::string::npos) << e.what();
    }
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    EXPECT_FALSE(Session().FindDatabase("W")->InTransaction());
}

// Before a revoke the window asks whether the managed user granted anything on the objects it
// takes privileges from; one indexed row answers.
TEST_F(ChangeWriterTest, TellsWhetherAUserHasGrantedOnTheObjects)
{
    Load("JOHN");
    struct Case
    {
        const char* user;
        std::vector<const char*> objects;
        bool granted;
    };
    const Case cases[] = {
        {"ALICE", {"ITEMS"}, true},
        {"ALICE", {"ACCOUNTS", "ORDERS"}, false},
        {"ALICE", {"ACCOUNTS", "ITEMS"}, true},
        {"SYSDBA", {"ACCOUNTS"}, true},
        {"JOHN", {"ACCOUNTS", "ITEMS", "ORDERS"}, false},
        {"ALICE' or 'a'='a", {"ITEMS"}, false},
        {"ALICE", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<const TAccRec*> objects;
        for (const char* name : c.objects)
            objects.push_back(FindAcc(List, name, ObjTypeRelation));
        EXPECT_EQ(Writer.HasGranted(c.user, objects), c.granted) << c.user << " " << c.objects.size();
    }
}

// What counts as a revoke: switching off a grant of one's own or its grant option; a grant, an edit
// undone or another grantor's mark does not.
TEST_F(ChangeWriterTest, RevokesAreTheChangesThatTakeAway)
{
    struct Case
    {
        const char* name;
        std::function<void(ChangeWriterTest&)> edit;
        std::vector<std::string> revoked;
    };
    const Case cases[] = {
        {"Grant", [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'I', true); }, {}},
        {"EditedBack",
         [](ChangeWriterTest& t) {
             t.Set("ACCOUNTS", 'S', false);
             t.Set("ACCOUNTS", 'S', true);
         },
         {}},
        {"AnotherGrantors", [](ChangeWriterTest& t) { t.Set("ITEMS", 'S', false); }, {}},
        {"SwitchedOff", [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'S', false); }, {"ACCOUNTS"}},
        {"GrantOptionOff", [](ChangeWriterTest& t) { t.Set("ORDERS", 'G', false); }, {"ORDERS"}},
        {"GrantOptionOn", [](ChangeWriterTest& t) { t.Set("ACCOUNTS", 'G', true); }, {}},
        {"UsageOff",
         [](ChangeWriterTest& t) {
             t.Set("SEQ", 'X', false);
             t.Set("ORDERS", 'D', true);
         },
         {"SEQ"}},
    };
    for (const Case& c : cases) {
        Load("JOHN");
        c.edit(*this);
        std::vector<std::string> revoked;
        for (const TAccRec* rec : TChangeWriter::Revoked(List, "SYSDBA"))
            revoked.push_back(rec->ObjName);
        EXPECT_EQ(revoked, c.revoked) << c.name;
    }
}

} // namespace
