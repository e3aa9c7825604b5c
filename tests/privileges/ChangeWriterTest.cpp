#include "privileges/ChangeWriter.h"
#include "privileges/RecordText.h"

#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "privileges/CatalogReader.h"
#include "service/DBxServc.h"
#include "support/Command.h"
#include "support/DatabaseTest.h"
#include "support/PrivilegeRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

struct TEdit
{
    const char* Object;
    char Letter;
    bool Value;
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

// Apply runs what PlanChanges plans from the rows it reads, and the server makes exactly the rows
// planned: the catalog read back, and the rows apply hands on, are the plan's expected rows.
// Quoted grantee names go through the read as literals and through the statements as identifiers.
TEST_F(ChangeWriterTest, AppliesWhatWasPlanned)
{
    EXPECT_EQ(RowsOf("JOHN"), JohnAtStart);
    struct Round
    {
        const char* user;
        std::vector<TEdit> edits;
    };
    const Round rounds[] = {
        {"JOHN",
         {{"ACCOUNTS", 'G', true},
          {"ACCOUNTS", 'I', true},
          {"ORDERS", 'G', false},
          {"ORDERS", 'D', true},
          {"ITEMS", 'I', true},
          {"SEQ", 'G', true},
          {"PROC1", 'X', true}}},
        // From what the first round wrote.
        {"JOHN", {{"ACCOUNTS", 'S', false}, {"ACCOUNTS", 'U', false}, {"SEQ", 'X', false}}},
        {"O'Brien", {{"We\"ird", 'S', true}}},
        {"Say\"Hi", {{"We\"ird", 'S', true}}},
    };
    for (const Round& r : rounds) {
        const TGrantee grantee{r.user, GranteeUser};
        Load(r.user);
        for (const TEdit& edit : r.edits)
            Set(edit.Object, edit.Letter, edit.Value);
        const std::vector<const TAccRec*> changed = ChangedRecords(List, "SYSDBA");
        TRowsByObject loaded;
        for (const TAccRec* rec : changed)
            loaded[{rec->ObjType, rec->ObjName}] = rec->Grants;
        const TChangePlan plan = PlanChanges(changed, loaded, grantee, "SYSDBA", true);
        ASSERT_EQ(plan.Objects.size(), changed.size()) << r.user;
        EXPECT_EQ(Writer.Statements(List, grantee, "SYSDBA"), plan.Statements()) << r.user;

        const TApplyResult result = Writer.Apply(List, grantee, "SYSDBA");
        Rows planned, expected, written;
        for (int i = 0; i < List.Count(); ++i) {
            const TAccRec& rec = List.Items(i);
            const std::vector<TGrantRow>* rows = &rec.Grants;
            for (const TObjectPlan& object : plan.Objects) {
                if (object.Rec == &rec) {
                    rows = &object.Expected;
                    for (const TGrantRow& row : object.Expected)
                        planned.insert(RowText(rec, row));
                }
            }
            for (const TGrantRow& row : *rows)
                expected.insert(RowText(rec, row));
        }
        for (const TRecordRows& rows : result.Written) {
            for (const TGrantRow& row : rows.Rows)
                written.insert(RowText(List.Items(rows.Index), row));
        }
        EXPECT_EQ(result.Written.size(), plan.Objects.size()) << r.user;
        EXPECT_EQ(written, planned) << r.user;
        EXPECT_EQ(RowsOf(r.user), expected) << r.user;
    }
}

// A database restored by gbak stores a grant without the option with a NULL option, and Firebird 3
// ignores GRANT ... WITH GRANT OPTION on such a row: adding the option still gives the rows planned,
// whole-object and column grants alike.
TEST_F(ChangeWriterTest, AddingTheOptionWorksOnARestoredDatabase)
{
    Session().Close(); // gbak replaces the file: nothing of this process may hold it
    const std::string backup = Dir.File("w.fbk");
    std::string output;
    ASSERT_EQ(RunCommand({"gbak", "-b", Db->Path(), backup}, {}, output), 0) << output;
    ASSERT_EQ(RunCommand({"gbak", "-rep", backup, Db->Path()}, {}, output), 0) << output;
    const Rows restored = PrivilegeRows("W", "JOHN", "rdb$relation_name rdb$privilege rdb$grant_option");
    EXPECT_EQ(restored.count("ACCOUNTS S "), 1u) << "the restore stores NULL";

    Load("JOHN");
    Set("ACCOUNTS", 'G', true);
    const std::vector<std::string> statements = Writer.Statements(List, {"JOHN", GranteeUser}, "SYSDBA");
    EXPECT_EQ(statements.front(), "REVOKE SELECT ON \"ACCOUNTS\" FROM USER \"JOHN\" GRANTED BY \"SYSDBA\"");
    Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA");
    Rows expected = JohnAtStart;
    expected.erase("ACCOUNTS S SYSDBA 0 ");
    expected.erase("ACCOUNTS U SYSDBA 0 NOTE");
    expected.insert({"ACCOUNTS S SYSDBA 1 ", "ACCOUNTS U SYSDBA 1 NOTE"});
    for (const char* restored : {"ITEMS S ALICE 0 ", "SEQ G SYSDBA 0 "}) {
        expected.erase(restored);
        expected.insert(std::string(restored).replace(std::string(restored).find(" 0 "), 3, "  "));
    }
    EXPECT_EQ(RowsOf("JOHN"), expected);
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

// Rows another session changed since the load: all or nothing, nothing is written and the
// object is named; only where the caller agreed to leave exactly that object out are the other
// objects' edits written, so that its work is not undone unseen.
TEST_F(ChangeWriterTest, ObjectsChangedMeanwhileWithholdTheApplyUnlessLeftOut)
{
    Load("JOHN");
    Set("ACCOUNTS", 'G', true);
    Set("ORDERS", 'D', true);
    Aliases.Add("W2", Db->Path());
    Login.Accept();
    ExecQuery({"revoke select on ACCOUNTS from JOHN", "#ALIAS=W2"});

    const TApplyResult withheld = Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA");
    EXPECT_TRUE(withheld.Withheld);
    EXPECT_EQ(withheld.Statements, 0u);
    EXPECT_TRUE(withheld.Written.empty());
    ASSERT_EQ(withheld.Stale.size(), 1u);
    EXPECT_EQ(withheld.Stale[0]->ObjName, "ACCOUNTS");
    Rows unchanged = JohnAtStart;
    unchanged.erase("ACCOUNTS S SYSDBA 0 ");
    EXPECT_EQ(RowsOf("JOHN"), unchanged);
    EXPECT_FALSE(Session().FindDatabase("W")->InTransaction());
    // Agreeing to leave out another object than the changed one still writes nothing.
    const TAccRec* orders = nullptr;
    for (int i = 0; i < List.Count(); ++i)
        if (List.Items(i).ObjName == "ORDERS")
            orders = &List.Items(i);
    ASSERT_NE(orders, nullptr);
    EXPECT_TRUE(Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA", nullptr, {orders}).Withheld);
    EXPECT_EQ(RowsOf("JOHN"), unchanged);

    const TApplyResult result = Writer.Apply(List, {"JOHN", GranteeUser}, "SYSDBA", nullptr, withheld.Stale);
    EXPECT_FALSE(result.Withheld);
    ASSERT_EQ(result.Stale.size(), 1u);
    EXPECT_EQ(result.Stale[0]->ObjName, "ACCOUNTS");
    ASSERT_EQ(result.Written.size(), 1u);
    EXPECT_EQ(List.Items(result.Written[0].Index).ObjName, "ORDERS");
    Rows expected = JohnAtStart;
    expected.erase("ACCOUNTS S SYSDBA 0 ");
    expected.insert("ORDERS D SYSDBA 0 ");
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

// US_ANNA holds select, insert and delete on ORDERS with the grant option and passed them on:
// select and delete to US_BORIS with the option, insert to JOHN; US_BORIS passed select on to
// MARTA with the option and delete without; MARTA passed select on to KARL. Select on CUSTOMERS
// went from US_ANNA to JOHN as well.
const char* const CascadeScript = R"SQL(
CREATE TABLE ORDERS (ID INTEGER);
CREATE TABLE CUSTOMERS (ID INTEGER);
COMMIT;
GRANT SELECT, INSERT, DELETE ON ORDERS TO US_ANNA WITH GRANT OPTION;
GRANT SELECT ON CUSTOMERS TO US_ANNA WITH GRANT OPTION;
)SQL";

const char* const Passers[] = {"US_BORIS", "JOHN", "MARTA", "KARL"};

class CascadeTest : public ChangeWriterTest
{
protected:
    void SetUp() override
    {
        Db = &MakeDatabase("C", CascadeScript);
        Db->RunScript(Db->ConnectAs("US_ANNA") +
                      "GRANT SELECT, DELETE ON ORDERS TO US_BORIS WITH GRANT OPTION;\n"
                      "GRANT INSERT ON ORDERS TO JOHN;\nGRANT SELECT ON CUSTOMERS TO JOHN;\nCOMMIT;\n" +
                      Db->ConnectAs("US_BORIS") +
                      "GRANT SELECT ON ORDERS TO MARTA WITH GRANT OPTION;\nGRANT DELETE ON ORDERS TO MARTA;\n"
                      "COMMIT;\n" +
                      Db->ConnectAs("MARTA") + "GRANT SELECT ON ORDERS TO KARL;\n");
        Load("US_ANNA", "SYSDBA", "C");
    }

    // Every row of the users US_ANNA passed something on to, and theirs, as
    // "GRANTEE OBJECT LETTER GRANTOR OPTION".
    Rows PassedOn()
    {
        Rows rows;
        for (const char* user : Passers) {
            const Rows its = PrivilegeRows(
                "C", user, "rdb$user rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
            rows.insert(its.begin(), its.end());
        }
        return rows;
    }

    Rows AnnasRows()
    {
        return PrivilegeRows("C", "US_ANNA", "rdb$relation_name rdb$privilege rdb$grantor rdb$grant_option");
    }

    static Rows AsRows(const std::vector<TCascadeRow>& cascades)
    {
        Rows rows;
        for (const TCascadeRow& row : cascades)
            rows.insert(row.Grantee.Name + " " + row.Object + " " + row.Letter + " " + row.Grantor + " " +
                        (row.GrantOption ? "1" : "0"));
        return rows;
    }

    void TakeAnnasOptionOnOrders()
    {
        const int orders = FindAcc(List, "ORDERS", ObjTypeRelation) - &List.Items(0);
        ASSERT_EQ(List.Items(orders).ObjName, "ORDERS");
        SetAcc(List, orders, 'G', false, "SYSDBA");
    }

    const TGrantee Anna{"US_ANNA", GranteeUser};
    TChangeWriter CascadeWriter{"C"};
};

// Taking the grant option away from US_ANNA takes with it everything that rests on it, at every
// level: the preview lists it without changing anything, and the apply removes exactly that.
TEST_F(CascadeTest, RevokesListEverythingTheyTakeWithThem)
{
    TakeAnnasOptionOnOrders();
    const Rows before = PassedOn();
    const TPreview preview = CascadeWriter.Preview(List, Anna, "SYSDBA");
    EXPECT_EQ(preview.Plan.Statements().size(), 3u);
    const Rows listed = AsRows(preview.Cascades);
    EXPECT_EQ(listed,
              (Rows{"US_BORIS ORDERS S US_ANNA 1", "US_BORIS ORDERS D US_ANNA 1", "JOHN ORDERS I US_ANNA 0",
                    "MARTA ORDERS S US_BORIS 1", "MARTA ORDERS D US_BORIS 0", "KARL ORDERS S MARTA 0"}));
    EXPECT_EQ(PassedOn(), before) << "a preview writes nothing";
    std::vector<std::string> described;
    for (const TCascadeRow& row : preview.Cascades)
        described.push_back(DescribeCascade(row));
    EXPECT_NE(std::find(described.begin(), described.end(),
                        "select on ORDERS to the user MARTA with grant option, granted by US_BORIS"),
              described.end());

    const TApplyResult result = CascadeWriter.Apply(List, Anna, "SYSDBA", &preview.Cascades);
    EXPECT_EQ(AsRows(result.Cascaded), listed);
    Rows gone;
    const Rows after = PassedOn();
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::inserter(gone, gone.end()));
    EXPECT_EQ(gone, listed) << "the catalog read back after the commit";
    EXPECT_EQ(after.count("JOHN CUSTOMERS S US_ANNA 0"), 1u);
    EXPECT_EQ(AnnasRows().count("ORDERS S SYSDBA 0"), 1u);
}

// A revoke with nothing passed on lists nothing; a grant takes nothing.
TEST_F(CascadeTest, NothingPassedOnListsNothing)
{
    const int customers = FindAcc(List, "CUSTOMERS", ObjTypeRelation) - &List.Items(0);
    SetAcc(List, customers, 'I', true, "SYSDBA");
    EXPECT_TRUE(CascadeWriter.Preview(List, Anna, "SYSDBA").Cascades.empty());
    Load("KARL", "SYSDBA", "C");
    SetAcc(List, 0, 'S', false, "SYSDBA"); // MARTA's: not the connected user's to revoke
    const int orders = FindAcc(List, "ORDERS", ObjTypeRelation) - &List.Items(0);
    RevokeAs(List, orders, 'S', "MARTA", true, "SYSDBA");
    const TPreview preview = CascadeWriter.Preview(List, {"KARL", GranteeUser}, "SYSDBA");
    EXPECT_EQ(
        preview.Plan.Statements(),
        std::vector<std::string>{"REVOKE SELECT ON \"ORDERS\" FROM USER \"KARL\" GRANTED BY \"MARTA\""});
    EXPECT_TRUE(preview.Cascades.empty());
}

// What the revokes take away is checked before the commit: where another session passed something
// on since the list was shown, nothing is written, and the message says what differs.
TEST_F(CascadeTest, AnUnlistedCascadeRollsBack)
{
    TakeAnnasOptionOnOrders();
    const TPreview preview = CascadeWriter.Preview(List, Anna, "SYSDBA");
    // MARTA, in a session of her own.
    Aliases.Add("CM", Db->Path(), "MARTA");
    Login.Accept("MARTA");
    ExecQuery({"GRANT SELECT ON ORDERS TO JOHN", "#ALIAS=CM"});
    const Rows before = PassedOn();
    try {
        CascadeWriter.Apply(List, Anna, "SYSDBA", &preview.Cascades);
        FAIL() << "no error";
    } catch (const EApplyFailed& e) {
        EXPECT_EQ(std::string(e.what()),
                  "What Firebird takes away with the revokes changed since it was listed, so "
                  "nothing was written.\nAlso taken away: select on ORDERS to the user JOHN, "
                  "granted by MARTA");
        // The list apart from its head, for a window to bound.
        EXPECT_EQ(e.Items(), std::vector<std::string>{"Also taken away: select on ORDERS to the user JOHN, "
                                                      "granted by MARTA"});
    }
    EXPECT_EQ(PassedOn(), before);
    EXPECT_EQ(AnnasRows().count("ORDERS S SYSDBA 1"), 1u);
    EXPECT_FALSE(Session().FindDatabase("C")->InTransaction());
}

} // namespace
