/*
 * Runs TxQuery against a real database to check what it adds around opening and posting: display
 * formats, time stamps, user numbers, generated keys, reading the rows again and a written key
 * lookup. Keys are handed out in blocks of a million per user number, and that number is the tag
 * of the alias's database object. Tests therefore set the tag first, then post through a live
 * query and read the table back. The key field cache and DefaultAlias outlive a single test and
 * are reset.
 */
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "service/DBxServc.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Lines = std::vector<std::string>;

// T holds keys in the blocks of user numbers 3 and 4, so a maximum taken over the whole table
// would show up as wrong. EMPTY_T has a key that is not called ID, and FMT has two columns that
// differ only in case. TRIG numbers its own rows from 3000001, inside the block of user 3. SET
// TERM lets the trigger body contain semicolons.
const char* const AutomationScript = R"(
CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), FILLED VARCHAR(10) DEFAULT 'server');
INSERT INTO T (ID, NAME) VALUES (3000005, 'a');
INSERT INTO T (ID, NAME) VALUES (3000017, 'b');
INSERT INTO T (ID, NAME) VALUES (4000001, 'c');
CREATE TABLE EMPTY_T (KEY_NO INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10));
CREATE TABLE STAMPS (ID INTEGER NOT NULL PRIMARY KEY, TIME_STAMP TIMESTAMP, "timestamp" TIMESTAMP,
  "Time Stamp" TIMESTAMP, USERID INTEGER);
CREATE TABLE FMT (ID INTEGER, PRICE DOUBLE PRECISION, "Price" INTEGER, COST FLOAT, AMOUNT NUMERIC(9,2),
  MADE DATE, AT_TIME TIME, STAMP TIMESTAMP, NAME VARCHAR(10));
INSERT INTO FMT VALUES (1, 1234.5, 7, 2.5, 3.25, '2024-03-05', '14:07:09', '2024-03-05 14:07:09', 'n');
CREATE TABLE "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234" ("Key" INTEGER);
CREATE TABLE TRIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10));
SET TERM ^ ;
CREATE TRIGGER TRIG_ID FOR TRIG BEFORE INSERT AS BEGIN
  IF (NEW.ID IS NULL) THEN
    NEW.ID = (SELECT COALESCE(MAX(ID), 3000000) + 1 FROM TRIG WHERE ID > 3000000 AND ID < 4000000);
END^
SET TERM ; ^
)";

class TxQueryTest : public TDatabaseTest
{
protected:
    TxQueryTest()
    {
        MakeDatabase("DB", AutomationScript);
        // The cache is shared by all tests, and each one builds a new database under the same
        // alias DB, so old entries would spoil the counts checked below.
        KeyFieldCache.Clear();
    }

    // Connects the alias and gives its connection the user number.
    void SetUserNumber(int number)
    {
        Session().OpenDatabase("DB")->SetTag(number);
        // OpenDatabase only gives the object. Until a query has connected it, GetDBLogin still
        // answers 0 although the tag is set.
        OpenQuery({"select 1 from rdb$database", "#ALIAS=DB"});
    }

    // Returns the result as text: commas between fields, a semicolon after each record and nothing
    // for a NULL, as in "1;2;".
    std::string Rows(const std::string& sql)
    {
        TxQueryPtr query = OpenQuery({sql, "#ALIAS=DB"});
        std::string text;
        for (; !query->Eof(); query->Next()) {
            for (int i = 0; i < query->FieldCount(); ++i)
                text += (i ? "," : "") + query->Fields(i).AsString();
            text += ";";
        }
        return text;
    }

    // Appends a record to the table through a live query, assigning NAME when given, and posts it.
    TxQueryPtr PostNew(const std::string& table, TSelIDType genId, const std::string& name = "")
    {
        TxQueryPtr query = OpenQuery({"select * from " + table + " order by 1", "#LIVE", "#ALIAS=DB"});
        // A missing key is filled in by Post, so the mode can still be set on the open query.
        query->SetAutoGenID(genId);
        query->Append();
        if (!name.empty())
            query->FieldByName("NAME").SetAsString(name);
        query->Post();
        return query;
    }
};

TEST_F(TxQueryTest, FormatLinesSetTheDisplayFormatOfDateTimeAndFloatFieldsOnEveryOpening)
{
    const std::vector<std::string> fields = {"ID",   "PRICE",   "Price", "COST", "AMOUNT",
                                             "MADE", "AT_TIME", "STAMP", "NAME"};
    // The map names the fields that must get a format; every other field must have none. "Price"
    // in a format line reaches PRICE and not the quoted integer column. AMOUNT, NAME and ID get
    // nothing because they are neither float nor date or time fields. Blanks around a format are
    // cut, those inside it stay, and 300 characters are cut to 255.
    const std::pair<Lines, std::map<std::string, std::string>> cases[] = {
        {{"  Price   #,##0.00  "}, {{"PRICE", "#,##0.00"}}},
        {{"PRICE 0.0", "price"}, {}}, // a name alone sets the empty format
        {{"", "   "}, {}},
        {{"made dd/mm/yyyy", "AT_TIME hh:nn", "STAMP yyyy", "COST 0.0", "AMOUNT 0.00", "NAME x", "ID 0"},
         {{"MADE", "dd/mm/yyyy"}, {"AT_TIME", "hh:nn"}, {"STAMP", "yyyy"}, {"COST", "0.0"}}},
        {{"STAMP   d  m  "}, {{"STAMP", "d  m"}}},
        {{"STAMP " + std::string(300, 'y')}, {{"STAMP", std::string(255, 'y')}}},
    };
    for (const auto& c : cases) {
        TxQueryPtr query = CreateQuery({"select * from FMT", "#ALIAS=DB"});
        query->FmtList() = c.first;
        // The second pass shows that the formats are set again after the query was closed.
        for (int opening = 0; opening < 2; ++opening) {
            query->Close();
            query->Open();
            for (const std::string& name : fields) {
                const auto expected = c.second.find(name);
                TField* field = nullptr;
                // The search compares the exact spelling, since PRICE and Price are different
                // columns here.
                for (int i = 0; i < query->FieldCount(); ++i) {
                    if (query->Fields(i).FieldName() == name)
                        field = &query->Fields(i);
                }
                ASSERT_NE(field, nullptr) << name;
                EXPECT_EQ(field->DisplayFormat(), expected == c.second.end() ? "" : expected->second)
                    << c.first.front() << " / " << name;
            }
        }
    }

    TxQueryPtr query = CreateQuery({"select * from FMT", "#ALIAS=DB"});
    query->FmtList() = {"PRICE #,##0.00", "STAMP dd mmm yyyy hh:nn"};
    std::string seen;
    // The text is taken inside the event, so it shows whether the formats were already in place
    // when the event ran.
    query->AfterOpen = [&](TQuery& q) { seen = q.FieldByName("PRICE").DisplayText(); };
    query->Open();
    EXPECT_EQ(seen, "1,234.50") << "the user's AfterOpen runs after the formats are set";
    EXPECT_EQ(query->FieldByName("STAMP").DisplayText(), "05 Mar 2024 14:07");
}

TEST_F(TxQueryTest, PostStampsTimeStampFieldsAndFillsUserId)
{
    SetUserNumber(3);
    // The first pass posts row 1 with stamping on, the second row 2 with it off. USERID becomes 3
    // in both, so it does not depend on the stamp flag.
    for (const bool stamp : {true, false}) {
        TxQueryPtr query = OpenQuery({"select * from STAMPS", "#LIVE", "#ALIAS=DB"});
        query->SetAutoTimeStamp(stamp);
        query->Append();
        query->FieldByName("ID").SetAsInteger(stamp ? 1 : 2);
        query->Post();
    }
    // Whether each stamp lies within the last minute, by the server's clock.
    auto recent = [](const std::string& column) {
        // The text ends with a comma so that the pieces join into one select list. For a column
        // that was not stamped the comparison is NULL and reads as empty.
        return "datediff(second, " + column + ", localtimestamp) between 0 and 60, ";
    };
    EXPECT_EQ(Rows("select ID, " + recent("TIME_STAMP") + recent("\"timestamp\"") +
                   "\"Time Stamp\", USERID from STAMPS order by ID"),
              "1,True,True,,3;2,,,,3;");
}

TEST_F(TxQueryTest, MissingKeysComeFromTheKeyBlockOrTheTableMaximum)
{
    SetUserNumber(3);
    // The greatest key of block 3 is 3000017, so 3000018 follows; 4000001 lies in another block
    // and does not count. siMax ignores the blocks and starts an empty table at 1.
    EXPECT_EQ(PostNew("T", siGenID)->GetID(), 3000018);
    EXPECT_EQ(PostNew("EMPTY_T", siMax)->GetID(), 1);
    EXPECT_EQ(PostNew("EMPTY_T", siMax)->GetID(), 2);
    EXPECT_EQ(Rows("select ID from T where ID between 3000000 and 3999999 order by ID"),
              "3000005;3000017;3000018;");

    // A first field that holds a value keeps it, whatever AutoGenID says.
    for (const TSelIDType genId : {siGenID, siMax}) {
        TxQueryPtr query = OpenQuery({"select * from EMPTY_T", "#LIVE", "#ALIAS=DB"});
        query->SetAutoGenID(genId);
        query->Append();
        query->Fields(0).SetAsInteger(genId == siGenID ? 42 : 43);
        query->Post();
    }
    EXPECT_EQ(Rows("select KEY_NO from EMPTY_T order by KEY_NO"), "1;2;42;43;");

    // siNone leaves the key to the table, which rejects the NULL.
    EXPECT_THROW(PostNew("EMPTY_T", siNone), EDBEngineError);
}

TEST_F(TxQueryTest, UserNumberAndKeyBlock)
{
    EXPECT_EQ(GetDBLogin("DB"), 0) << "no database object yet";
    Session().OpenDatabase("DB")->SetTag(3);
    EXPECT_EQ(GetDBLogin("DB"), 0) << "a database object without parameter lines";
    SetUserNumber(3);
    EXPECT_EQ(GetDBLogin("db"), 3);

    // A changed tag counts at once, without a new connection. Number 0 starts its block at 1.
    Session().FindDatabase("DB")->SetTag(0);
    EXPECT_EQ(NextGenID("EMPTY_T", "DB"), 1);
    Session().FindDatabase("DB")->SetTag(4);
    EXPECT_EQ(NextGenID("T", "DB"), 4000002);
    EXPECT_EQ(LastGenID("T", "DB"), 4000001);
    // The block starts at -2147 * 1000000 = -2147000000, and its first key is one more.
    Session().FindDatabase("DB")->SetTag(-2147);
    EXPECT_EQ(NextGenID("T", "DB"), -2146999999);

    // A full block raises instead of handing out a key of the next block.
    Session().FindDatabase("DB")->SetTag(3);
    // This uses up block 3: the next number would be 4000000, which belongs to user number 4.
    ExecQuery({"insert into T (ID) values (3999999)", "#ALIAS=DB"});
    EXPECT_EQ(ErrorOf([] { NextGenID("T", "DB"); }),
              "The key block of user number 3 is full in table T: its last key 3999999 is used");
    EXPECT_EQ(LastGenID("T", "DB"), 3999999);
    TxQueryPtr query = OpenQuery({"select * from T", "#LIVE", "#GENID", "#ALIAS=DB"});
    query->Append();
    EXPECT_THROW(query->Post(), EDatabaseError);
    // The refused record is still being inserted, so what was typed is not lost.
    EXPECT_EQ(query->State(), dsInsert);

    // The first numbers past each end. Block 2146 ends at 2146999999, below the 32-bit limit of
    // 2147483647, but block 2147 would run past it. Block -2148 would start at -2148000000, below
    // -2147483648.
    for (const int number : {2147, -2148}) {
        Session().FindDatabase("DB")->SetTag(number);
        EXPECT_EQ(
            ErrorOf([] { NextGenID("T", "DB"); }),
            "User number " + std::to_string(number) +
                " of alias DB is outside -2147 to 2146: its key block would leave the range of 32-bit keys");
    }
}

TEST_F(TxQueryTest, FindIdMovesToTheKeyOrBackToTheFirstRecord)
{
    TxQueryPtr query = OpenQuery({"select * from T order by ID", "#ALIAS=DB"});
    // Moves off the first record, so that staying put and going back to the first give different
    // keys.
    query->Next();
    EXPECT_FALSE(query->FindID(NoKeyID));
    EXPECT_EQ(query->GetID(), 3000017) << "the no-key value does not move";
    EXPECT_TRUE(query->FindID(4000001));
    EXPECT_EQ(query->GetID(), 4000001);
    // An unknown key returns false and leaves the query on the first record, not at the end of the
    // search.
    EXPECT_FALSE(query->FindID(12345));
    EXPECT_EQ(query->GetID(), 3000005);
    EXPECT_FALSE(query->Eof());
    EXPECT_FALSE(query->ControlsDisabled());
    EXPECT_FALSE(query->RetrieveID(NoKeyID));
}

TEST_F(TxQueryTest, AutoRetrieveReadsTheRowsAgainAndFindsThePostedRecord)
{
    // User number 3 matches the block in which the trigger of TRIG numbers its rows, which the
    // second half relies on.
    SetUserNumber(3);
    // The key is generated here and known to the dataset.
    TxQueryPtr query = OpenQuery({"select * from T order by ID", "#LIVE", "#GENID", "#ALIAS=DB"});
    query->SetAutoRetrieve(true);
    int opened = 0;
    // Set after the first opening, so the count holds only openings caused by Post.
    query->AfterOpen = [&](TQuery&) { ++opened; };
    query->Append();
    query->FieldByName("NAME").SetAsString("new");
    query->Post();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(query->GetID(), 3000018);
    EXPECT_EQ(query->FieldByName("FILLED").AsString(), "server") << "the record as the table holds it";

    // The key comes from a trigger: the record is found as the greatest of the block.
    TxQueryPtr trig = PostNew("TRIG", siNone, "one");
    trig->SetAutoGenID(siTrigID);
    trig->SetAutoRetrieve(true);
    trig->Append();
    trig->FieldByName("NAME").SetAsString("two");
    trig->Post();
    EXPECT_EQ(trig->GetID(), 3000002);
    EXPECT_EQ(trig->FieldByName("NAME").AsString(), "two");
    EXPECT_EQ(trig->GetLastID(), 3000002);
}

TEST_F(TxQueryTest, KeyFieldCacheAnswersKnownTablesWithoutAQuery)
{
    const std::string longName = "\"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234\""; // 33 characters as written
    EXPECT_EQ(GetKeyField("EMPTY_T", "DB"), "KEY_NO");
    EXPECT_EQ(GetKeyField(longName, "DB"), "Key");
    EXPECT_EQ(KeyFieldCache.Count(), 2);

    // Without a connection, and with no login to give, any query would fail.
    Session().Close();
    // The small letters find the entry made for EMPTY_T, so the count stays at 2.
    EXPECT_EQ(GetKeyField("empty_t", "DB"), "KEY_NO");
    EXPECT_EQ(GetKeyField(longName, "DB"), "Key");
    EXPECT_EQ(KeyFieldCache.Count(), 2);
    EXPECT_EQ(ErrorOf([] { GetKeyField("T", "DB"); }), "Cannot connect to database 'DB'");
    EXPECT_EQ(KeyFieldCache.Count(), 2) << "a failed lookup adds nothing";

    // An empty alias looks up under DefaultAlias.
    Login.Accept();
    DefaultAlias = "DB";
    EXPECT_EQ(GetKeyField("T", ""), "ID");
    // Cleared because DefaultAlias is global and would carry over into later tests.
    DefaultAlias.clear();
}

TEST_F(TxQueryTest, AutoSqlWritesTheKeyLookupOnlyIntoAnEmptyText)
{
    TxQueryPtr query = CreateQuery({"#ALIAS=DB"});
    query->SetTableName("t");
    query->SetAutoSQL(true);
    // The table name is written as given, while ID is the key field looked up in the database. The
    // parameter already has its type here, before the query is opened.
    EXPECT_EQ(query->SQL(), (Lines{"select * from t", "where ID=:id"}));
    EXPECT_EQ(query->Params(0).DataType(), ftInteger);
    query->Params(0).SetAsInteger(3000017);
    query->Open();
    EXPECT_EQ(query->FieldByName("NAME").AsString(), "b");

    query->SetAutoSQL(false);
    EXPECT_EQ(query->SQL().size(), 2u) << "clearing the flag removes nothing";

    // The flag is set even though the existing text is left alone.
    TxQueryPtr written = CreateQuery({"select NAME from T", "#ALIAS=DB"});
    written->SetAutoSQL(true);
    EXPECT_TRUE(written->AutoSQL());
    EXPECT_EQ(written->SQL(), Lines{"select NAME from T"});

    // Without a table name the key lookup fails and no line is written.
    TxQueryPtr unnamed = CreateQuery({"#ALIAS=DB"});
    EXPECT_THROW(unnamed->SetAutoSQL(true), EDBEngineError);
    EXPECT_TRUE(unnamed->SQL().empty());
}

} // namespace
