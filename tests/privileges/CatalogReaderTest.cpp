#include "privileges/CatalogReader.h"

#include "engine/data/Query.h"
#include "engine/session/DatabaseError.h"
#include "engine/session/Session.h"
#include "privileges/ChangeWriter.h"
#include "privileges/RecordText.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

// Relations named in several letter cases and in Cyrillic, a view, two
// procedures of which one matches a relation's name without case, a sequence, and grants by
// SYSDBA and ALICE, one of them column-level, one USAGE on the sequence, one on a system
// relation, and to users whose names hold quotes.
const char* const CatalogScriptTemplate = R"SQL(
CREATE TABLE beta_items (ID INTEGER);
CREATE TABLE ALPHA (ID INTEGER, NOTE VARCHAR(10));
CREATE TABLE "Calc" (ID INTEGER);
CREATE TABLE "{GOODS}" (ID INTEGER);
CREATE TABLE "{store}" (ID INTEGER);
CREATE VIEW GAMMA_VIEW AS SELECT ID FROM ALPHA;
CREATE SEQUENCE SEQ_ID;
SET TERM ^ ;
CREATE PROCEDURE ZED_PROC AS BEGIN END^
CREATE PROCEDURE CALC AS BEGIN END^
SET TERM ; ^
COMMIT;
GRANT SELECT ON ALPHA TO ALICE WITH GRANT OPTION;
GRANT SELECT, INSERT ON BETA_ITEMS TO JOHN WITH GRANT OPTION;
GRANT UPDATE (NOTE) ON ALPHA TO JOHN;
GRANT EXECUTE ON PROCEDURE ZED_PROC TO JOHN;
GRANT USAGE ON SEQUENCE SEQ_ID TO JOHN;
GRANT SELECT ON RDB$DATABASE TO JOHN;
GRANT SELECT ON "{GOODS}" TO "{IVAN}";
GRANT SELECT ON ALPHA TO "O'Brien";
GRANT INSERT ON ALPHA TO "Say""Hi";
GRANT DELETE ON ALPHA TO "SAY""HI";
COMMIT;
)SQL";

// Shared by the script and the expectations, so both hold the same bytes. One object name is in
// capitals and the other in small letters, which lets the sorting test tell caseless order from
// byte order.
const char* const Goods = "ТОВАРЫ";
const char* const Store = "склад";
const char* const Ivan = "ИВАН";

// Puts the Cyrillic names into the template. Each search restarts from the beginning after a
// replacement, which ends only because no name contains its own token.
std::string CatalogScript()
{
    std::string script = CatalogScriptTemplate;
    for (const auto& [token, text] : {std::pair{"{GOODS}", Goods}, {"{store}", Store}, {"{IVAN}", Ivan}}) {
        for (auto at = script.find(token); at != std::string::npos; at = script.find(token))
            script.replace(at, std::string(token).size(), text);
    }
    return script;
}

class CatalogReaderTest : public TDatabaseTest
{
protected:
    // Nine objects, the role RDB$ADMIN and the metadata classes.
    static constexpr int AllRows = 9 + 1 + ObjTypeLastClass - ObjTypeFirstClass + 1;

    void SetUp() override
    {
        Db = &MakeDatabase("CAT", CatalogScript());
        Db->RunScript(Db->ConnectAs("ALICE") + "GRANT SELECT ON ALPHA TO JOHN;\n");
    }

    TTestDatabase* Db = nullptr;
    TCatalogReader Reader{"CAT"};
    TAccList List;

    // Names of the rows on the objects page, in list order; roles and metadata classes drop out.
    // The kind is dereferenced unchecked, so every row's type must be a known one.
    Names ObjectNames() const
    {
        Names names;
        for (int i = 0; i < List.Count(); ++i) {
            if (FindObjectKind(List.Items(i).ObjType)->Page == ObjectsPage)
                names.push_back(List.Items(i).ObjName);
        }
        return names;
    }
};

TEST_F(CatalogReaderTest, OffersOnlyAliasesOfTheInterBaseDriver)
{
    // The driver name matches in any letter case but only as a whole, so INTRBASE2 is left out.
    // The result is sorted without case: byte order would put CAT before alpha.
    Aliases.Write("[zeta]\nDRIVER=intrbase\n[Paradox]\nDRIVER=STANDARD\n[alpha]\nDRIVER=IntrBase\n"
                  "[Other]\nDRIVER=INTRBASE2\n[CAT]\nDRIVER=INTRBASE\n");
    Names items{"stale"};
    TCatalogReader::LoadAliases(items);
    EXPECT_EQ(items, (Names{"alpha", "CAT", "zeta"}));

    // The vector still holds the three names from the first call, so it must be emptied even when
    // no alias qualifies.
    Aliases.Write("[Paradox]\nDRIVER=STANDARD\n");
    TCatalogReader::LoadAliases(items);
    EXPECT_TRUE(items.empty());
}

TEST_F(CatalogReaderTest, ConnectedUserAndGranteesComeWithoutPadding)
{
    EXPECT_EQ(Reader.GetLoginUser(), "SYSDBA");
    std::vector<TGrantee> grantees{{"stale", GranteeUser}};
    Reader.LoadUsers(grantees);
    // RDB$USER also names the owner (SYSDBA); every grantee is offered once per kind, by name.
    EXPECT_EQ(grantees.front(), (TGrantee{"ALICE", GranteeUser}));
    // Two of these names differ only in letter case and must both be present.
    for (const char* expected : {"JOHN", "O'Brien", "SAY\"HI", "Say\"Hi", Ivan, "SYSDBA"}) {
        EXPECT_NE(std::find(grantees.begin(), grantees.end(), TGrantee{expected, GranteeUser}),
                  grantees.end())
            << expected;
    }
    // Plain byte order, unlike the object list: SAY"HI comes before Say"Hi because A is less than
    // a.
    EXPECT_TRUE(std::is_sorted(grantees.begin(), grantees.end(),
                               [](const TGrantee& a, const TGrantee& b) { return a.Name < b.Name; }));
}

TEST_F(CatalogReaderTest, ObjectsAreGroupedAndSortedByName)
{
    // Must be gone after loading. Relations come next, sorted without case, then procedures, then
    // sequences; in byte order the Cyrillic name in capitals would precede the one in small
    // letters.
    AddObject(List, "LEFTOVER", ObjTypeRelation);
    Reader.LoadObjects(List);
    // The relation "Calc" and the procedure CALC are two objects.
    EXPECT_EQ(ObjectNames(), (Names{"ALPHA", "BETA_ITEMS", "Calc", "GAMMA_VIEW", Store, Goods, "CALC",
                                    "ZED_PROC", "SEQ_ID"}));
    // A view has the same type as a table, so the first six entries are alike.
    const std::int32_t types[] = {0, 0, 0, 0, 0, 0, ObjTypeProcedure, ObjTypeProcedure, ObjTypeSequence};
    // The objects come first, then the roles (RDB$ADMIN always), then one row per metadata class.
    ASSERT_EQ(List.Count(), 9 + 1 + ObjTypeLastClass - ObjTypeFirstClass + 1);
    for (int i = 0; i < List.Count(); ++i) {
        const TAccRec& rec = List.Items(i);
        // Index 9 is the role; from 10 on the classes follow by code without gaps, so index 10 is
        // the first class and index 12 would be the first class plus 2.
        const std::int32_t expected = i < 9 ? types[i] : i == 9 ? ObjTypeRole : ObjTypeFirstClass + i - 10;
        EXPECT_EQ(rec.ObjType, expected) << rec.ObjName;
        EXPECT_FALSE(rec.Sel || rec.Ins || rec.Upd || rec.Del || rec.Ref || rec.Exe || rec.GrantOpt);
    }
    EXPECT_EQ(List.Items(9).ObjName, "RDB$ADMIN");
    EXPECT_EQ(List.Items(10).ObjName, "SQL$DATABASE");
    EXPECT_EQ(List.Items(List.Count() - 1).ObjName, "SQL$FILTERS");
}

TEST_F(CatalogReaderTest, PrivilegesMergeWithTheirGrantors)
{
    // The select on the system relation RDB$DATABASE is no grid row.
    EXPECT_EQ(Reader.LoadPrivileges({"JOHN", GranteeUser}, "SYSDBA", List), AllRows);

    // Grantors are kept per letter: select comes from ALICE's grant in SetUp, the update on NOTE
    // from SYSDBA's script.
    const TAccRec& alpha = *FindAcc(List, "ALPHA", ObjTypeRelation);
    EXPECT_TRUE(alpha.Sel);
    EXPECT_EQ(alpha.SelGrantor, "ALICE");
    EXPECT_TRUE(alpha.Upd) << "a column-level grant";
    EXPECT_EQ(alpha.UpdGrantor, "SYSDBA");
    EXPECT_EQ(alpha.ColumnsOnly('U', "SYSDBA"), Names{"NOTE"});
    EXPECT_FALSE(alpha.Ins);

    const TAccRec& beta = *FindAcc(List, "BETA_ITEMS", ObjTypeRelation);
    EXPECT_TRUE(beta.Sel && beta.Ins && beta.GrantOpt);
    EXPECT_EQ(beta.InsGrantor, "SYSDBA");

    const TAccRec& proc = *FindAcc(List, "ZED_PROC", ObjTypeProcedure);
    EXPECT_TRUE(proc.Exe);

    // USAGE is stored as G on object type 14 and has a column of its own.
    const TAccRec& sequence = *FindAcc(List, "SEQ_ID", ObjTypeSequence);
    EXPECT_TRUE(sequence.Usg && !sequence.Exe);
    EXPECT_FALSE(sequence.GrantOpt);
}

TEST_F(CatalogReaderTest, UserNamesWithQuotesFindExactlyTheirRows)
{
    struct Case
    {
        std::string user;
        const char* object;
        char letter;
    };
    const Case cases[] = {
        {"O'Brien", "ALPHA", 'S'},
        {"Say\"Hi", "ALPHA", 'I'},
        {"SAY\"HI", "ALPHA", 'D'},
        {Ivan, Goods, 'S'},
    };
    for (const Case& c : cases) {
        // The same list serves every user, so marks left from the previous one would raise the
        // count below above 1.
        Reader.LoadPrivileges({c.user, GranteeUser}, "SYSDBA", List);
        int set = 0;
        // Counts over the whole list, not just the expected object, so a row picked up from a
        // similarly spelled user shows.
        for (int i = 0; i < List.Count(); ++i) {
            for (char letter : {'S', 'I', 'U', 'D', 'R', 'X'})
                set += GetAcc(List, i, letter) ? 1 : 0;
        }
        EXPECT_EQ(set, 1) << c.user;
        const TAccRec* rec = FindAcc(List, c.object, ObjTypeRelation);
        ASSERT_NE(rec, nullptr) << c.user;
        EXPECT_TRUE(*rec->Flag(c.letter)) << c.user;
        EXPECT_EQ(*rec->Grantor(c.letter), "SYSDBA") << c.user;
    }
}

TEST_F(CatalogReaderTest, UserWithoutRowsGetsBareObjects)
{
    // A user unknown to the catalog is no error: the row count is the same as for JOHN, with no
    // grantors.
    EXPECT_EQ(Reader.LoadPrivileges({"NOBODY", GranteeUser}, "SYSDBA", List), AllRows);
    for (int i = 0; i < List.Count(); ++i)
        EXPECT_TRUE(List.Items(i).SelGrantor.empty());
}

// A UTF8 connection reads the names as the catalog's bytes, a WIN1251 one converts them: the same
// catalog loads alike through both.
TEST_F(CatalogReaderTest, CyrillicGrantsLoadAlikeInUtf8AndWin1251)
{
    Aliases.Add("CAT1251", Db->ConnectionString(), "SYSDBA", "INTRBASE", "WIN1251");
    Login.Accept();
    for (const TGrantee& grantee :
         {TGrantee{Ivan, GranteeUser}, TGrantee{"JOHN", GranteeUser}, TGrantee{"Say\"Hi", GranteeUser}}) {
        TAccList win1251;
        Reader.LoadPrivileges(grantee, "SYSDBA", List);
        TCatalogReader("CAT1251").LoadPrivileges(grantee, "SYSDBA", win1251);
        EXPECT_EQ(RecordTexts(List), RecordTexts(win1251)) << grantee.Name;
    }
    EXPECT_TRUE(FindAcc(List, Goods, ObjTypeRelation) != nullptr);
    Reader.LoadPrivileges({Ivan, GranteeUser}, "SYSDBA", List);
    EXPECT_TRUE(FindAcc(List, Goods, ObjTypeRelation)->Sel);
}

class EmptyCatalogTest : public TDatabaseTest
{
};

// Names the eye's collation holds equal keep the order of their bytes, as the server sorts CHAR
// names (a control character before the blank that pads "A"), then their kind; each is found by its privilege
// rows whatever its characters.
TEST_F(EmptyCatalogTest, NamesEqualForTheEyeKeepTheOrderOfTheirBytes)
{
    const std::string tab = "A\x01";
    const std::string composed = "caf\xC3\xA9";         // café, é one character
    const std::string decomposed = "cafe\xCC\x81";      // café, e and a combining accent
    const std::string han = "\xE6\xBC\xA2\xE5\xAD\x97"; // 漢字
    std::string script;
    for (const std::string& name : {std::string("orders"), std::string("ORDERS"), std::string("Orders"), han,
                                    composed, std::string("A!"), tab, std::string("A"), decomposed})
        script += "CREATE TABLE \"" + name + "\" (ID INTEGER);\n";
    script += "SET TERM ^ ;\nCREATE FUNCTION SAME RETURNS INTEGER AS BEGIN RETURN 1; END^\n"
              "CREATE PROCEDURE SAME AS BEGIN END^\nSET TERM ; ^\n"
              "CREATE SEQUENCE SAME;\nCREATE EXCEPTION SAME 'same';\nCOMMIT;\n"
              "GRANT EXECUTE ON FUNCTION SAME TO JOHN;\nGRANT EXECUTE ON PROCEDURE SAME TO JOHN;\n";
    for (const std::string& name : {tab, decomposed, han, std::string("Orders")})
        script += "GRANT SELECT ON \"" + name + "\" TO JOHN;\n";
    MakeDatabase("ORDER", script);

    TAccList list;
    TCatalogReader("ORDER").LoadPrivileges({"JOHN", GranteeUser}, "SYSDBA", list);
    Names names;
    std::vector<bool> held;
    for (int i = 0; i < list.Count() && FindObjectKind(list.Items(i).ObjType)->Page == ObjectsPage; ++i) {
        const TAccRec& rec = list.Items(i);
        names.push_back(rec.ObjName + "/" + FindObjectKind(rec.ObjType)->Name);
        held.push_back(rec.Sel || rec.Exe);
    }
    EXPECT_EQ(names, (Names{tab + "/table", "A/table", "A!/table", decomposed + "/table", composed + "/table",
                            "ORDERS/table", "Orders/table", "orders/table", han + "/table", "SAME/procedure",
                            "SAME/function", "SAME/exception", "SAME/sequence"}));
    EXPECT_EQ(held, (std::vector<bool>{true, false, false, true, false, false, true, false, true, true, true,
                                       false, false}));
}

TEST_F(EmptyCatalogTest, EmptyDatabaseGivesOnlyTheBuiltInRoleAndTheMetadataClasses)
{
    MakeDatabase("EMPTY", "");
    TAccList list;
    AddObject(list, "OLD", ObjTypeRelation);
    // With no objects the role moves up to index 0, and the count is that one role plus the
    // classes.
    EXPECT_EQ(TCatalogReader("EMPTY").LoadPrivileges({"NOBODY", GranteeUser}, "SYSDBA", list),
              1 + ObjTypeLastClass - ObjTypeFirstClass + 1);
    EXPECT_EQ(list.Items(0).ObjName, "RDB$ADMIN");
}

TEST_F(EmptyCatalogTest, CancelledLoginReachesTheCaller)
{
    Login.Cancel(); // answers the first prompt, before the accept MakeDatabase queues
    MakeDatabase("EMPTY", "");
    std::vector<TGrantee> users{{"stale", GranteeUser}};
    // Caught by hand to compare the message as well; FAIL covers the case where nothing is thrown.
    try {
        TCatalogReader("EMPTY").LoadUsers(users);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Cannot connect to database 'EMPTY'");
    }
    EXPECT_TRUE(users.empty()) << "cleared before the query";
}

class AliasListingTest : public TDatabaseTest
{
};

// Two aliases alike in their first 32 characters: the reader's scripts, the session's table list
// and the writer's transaction of each reach that alias's own database, never the other's.
TEST_F(AliasListingTest, LongAliasesEachReachTheirOwnDatabase)
{
    // Exactly 32 characters long and a full prefix of the second alias, so cutting names at 32
    // would make the two equal.
    const std::string first = "ACCOUNTING_PRODUCTION_DATABASE_1";
    const std::string second = first + "_SCRATCH_COPY";
    for (const std::string& alias : {first, second}) {
        const std::string suffix = alias == first ? "FIRST" : "SECOND";
        MakeDatabase(alias, "CREATE TABLE T_" + suffix + " (ID INTEGER);\nSET TERM ^ ;\nCREATE PROCEDURE P_" +
                                suffix + " AS BEGIN END^\nSET TERM ; ^\n");
    }
    Names items;
    EXPECT_EQ(TCatalogReader::LoadAliases(items), "");
    EXPECT_EQ(items, (Names{first, second}));

    // Goes in the reverse of creation order. Both databases give the same row count, so only the
    // names T_ and P_ with their suffix show which one was reached.
    for (const std::string& alias : {second, first}) {
        const std::string suffix = alias == first ? "FIRST" : "SECOND";
        const TCatalogReader reader(alias);
        TAccList list;
        ASSERT_EQ(reader.LoadPrivileges({"JOHN", GranteeUser}, "SYSDBA", list),
                  2 + 1 + ObjTypeLastClass - ObjTypeFirstClass + 1)
            << alias;
        EXPECT_EQ(list.Items(0).ObjName, "T_" + suffix);
        EXPECT_EQ(list.Items(1).ObjName, "P_" + suffix);
        EXPECT_EQ(reader.GetLoginUser(), "SYSDBA");

        // Index 0 is the table, as the check above established; the mark becomes a grant when the
        // writer applies the list.
        SetAcc(list, 0, 'S', true, "SYSDBA");
        TChangeWriter(alias).Apply(list, {"JOHN", GranteeUser}, "SYSDBA");
    }
    // Reads the system table directly, without the reader. Exactly one row per database is
    // expected: had both grants gone to one database, the other would have none.
    for (const std::string& alias : {first, second}) {
        TQuery query;
        query.SetDatabaseName(alias);
        query.SQL() = {"select rdb$relation_name from rdb$user_privileges where rdb$user = 'JOHN'"};
        query.Open();
        Names granted;
        for (; !query.Eof(); query.Next())
            granted.push_back(query.Fields(0).AsString());
        EXPECT_EQ(granted, Names{alias == first ? "T_FIRST" : "T_SECOND"}) << alias;
    }
}

// The file's problems come back for the user, naming the file; the sound aliases are listed.
TEST_F(AliasListingTest, AliasFileProblemsComeBackWithTheAliasesThatAreSound)
{
    Aliases.Write("[B]\nDRIVER=INTRBASE\n[[NESTED]]\nDRIVER=INTRBASE\n[A]\nDRIVER=INTRBASE\n");
    Names items;
    const std::string report = TCatalogReader::LoadAliases(items);
    EXPECT_EQ(items, (Names{"A", "B"}));
    EXPECT_EQ(report, "Alias file " + Dir.File("aliases.conf") +
                          ":\nline 3: the section name [NESTED] holds a bracket");
}

} // namespace
