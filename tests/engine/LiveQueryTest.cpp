/*
 * Runs live TQuery datasets against a real database and checks what insert, edit, post and cancel
 * do to the rows. Tables come from one script, run in the fixture's constructor, so googletest
 * gives each test its own starting rows. A test opens a dataset through OpenLive, assigns fields
 * and posts, then compares two views: Shown walks the rows the dataset itself keeps, while Rows
 * asks the database with a second query. The two may differ, since a posted record is not read
 * back until the dataset is reopened.
 */
#include "engine/data/Query.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

namespace {

// The tables differ in what an update can rely on: ITEMS has a one-column key, LOOSE has no key,
// and PAIR declares its key as (K2, K1), the reverse of its column order. The rows of PAIR include
// both (1, 2) and (2, 1), so mixing up the two key columns would change a wrong row instead of
// failing. The table with quotes in its name starts empty.
const char* const LiveScript = R"(
CREATE TABLE ITEMS (
  ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(10), CODE CHAR(4), QTY SMALLINT, PRICE NUMERIC(9,2),
  WEIGHT DOUBLE PRECISION, MADE DATE, AT_TIME TIME, STAMP TIMESTAMP, NOTE BLOB SUB_TYPE TEXT,
  OK BOOLEAN, FILLED VARCHAR(10) DEFAULT 'default');
INSERT INTO ITEMS (ID, NAME, NOTE) VALUES (1, 'one', 'first note');
INSERT INTO ITEMS (ID, NAME, NOTE) VALUES (2, 'two', 'second note');
CREATE TABLE LOOSE (A INTEGER, B VARCHAR(10));
INSERT INTO LOOSE VALUES (1, 'x');
CREATE TABLE "odd ""name""" ("key col" INTEGER NOT NULL PRIMARY KEY, "Val" VARCHAR(40));
CREATE TABLE PAIR (K1 INTEGER NOT NULL, K2 INTEGER NOT NULL, V INTEGER, PRIMARY KEY (K2, K1));
INSERT INTO PAIR VALUES (1, 1, 0);
INSERT INTO PAIR VALUES (1, 2, 0);
INSERT INTO PAIR VALUES (2, 1, 0);
CREATE VIEW ITEM_NAMES AS SELECT ID, NAME FROM ITEMS;
CREATE TABLE RAW (ID INTEGER NOT NULL PRIMARY KEY, C CHAR(4) CHARACTER SET NONE, V VARCHAR(4) CHARACTER SET NONE);
INSERT INTO RAW (ID) VALUES (1);
)";

class LiveQueryTest : public TDatabaseTest
{
protected:
    // Running the script in the constructor means a test body can open queries at once, and that
    // rows changed by one test do not reach the next.
    LiveQueryTest() { MakeDatabase("DB", LiveScript); }

    // Leaves the query open on its first record in browse state, or at Eof when nothing matches.
    // The caller owns the query and may open several on the same database.
    void OpenLive(TQuery& query, const std::string& sql)
    {
        query.SetDatabaseName("DB");
        query.SetRequestLive(true);
        query.SQL() = {sql};
        query.Open();
    }

    // The rows as the database holds them, read by a query of its own: "a,b;c,d;".
    std::string Rows(const std::string& sql)
    {
        // A separate query is needed because the dataset under test keeps its own copy of the rows
        // and would show its own values back.
        TQuery query;
        query.SetDatabaseName("DB");
        query.SQL() = {sql};
        query.Open();
        std::string text;
        // NULL reads as empty text, so it cannot be told from an empty string here: the row (9,
        // NULL) gives "9,;". A result without rows gives an empty string, while one row with a
        // single NULL gives ";".
        for (; !query.Eof(); query.Next()) {
            for (int i = 0; i < query.FieldCount(); ++i)
                text += (i ? "," : "") + query.Fields(i).AsString();
            text += ";";
        }
        return text;
    }

    // What the dataset shows, walked from the first record, in the same form.
    static std::string Shown(TQuery& query, const std::vector<std::string>& fields)
    {
        // This moves the cursor: afterwards the dataset is at Eof with its last row still current.
        // Call it in browse state, because First would post a record that has pending assignments.
        std::string text;
        for (query.First(); !query.Eof(); query.Next()) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                text += (i ? "," : "") + query.FieldByName(fields[i]).AsString();
            text += ";";
        }
        return text;
    }
};

// Follows three records through Post: 5 inserted before 'two', 9 appended with just its key, and 1
// edited. The dataset keeps them where they were put, while the table is read back in key order.
TEST_F(LiveQueryTest, InsertAppendAndEditArePostedAsAssignedAndShown)
{
    TQuery query;
    OpenLive(query, "select * from ITEMS order by ID");
    EXPECT_TRUE(query.CanModify());
    EXPECT_EQ(query.UpdateTableName(), "ITEMS");
    EXPECT_EQ(query.State(), dsBrowse);

    query.Next(); // on 'two': Insert goes before it, Append after everything
    query.Insert();
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_TRUE(query.FieldByName("NAME").IsNull());
    query.FieldByName("ID").SetAsInteger(5);
    query.FieldByName("NAME").SetAsString("it's \"5\"");
    query.FieldByName("CODE").SetAsString("ab");
    query.FieldByName("QTY").SetAsString("-7");
    // One digit more than NUMERIC(9,2) holds, so the assignment rounds: 12.345 becomes 12.35, and
    // the field shows that before the post.
    query.FieldByName("PRICE").SetAsString("12.345");
    query.FieldByName("WEIGHT").SetAsFloat(0.1);
    query.FieldByName("MADE").SetAsString("2024-02-29");
    // A time is the fraction of a day, so 0.75 is 18 hours and is read back as 18:00:00.
    query.FieldByName("AT_TIME").SetAsFloat(0.75);
    query.FieldByName("STAMP").SetAsFloat(45293.5); // 2024-01-02 12:00
    // 70000 bytes exceed what a 16-bit length can count (65535), so the blob cannot be written or
    // read as one such piece.
    query.FieldByName("NOTE").SetAsString(std::string(70000, 'n'));
    query.FieldByName("OK").SetAsString("true");
    EXPECT_EQ(query.FieldByName("PRICE").AsString(), "12.35") << "the record shows what was assigned";
    query.Post();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 5) << "the posted record stays current";
    EXPECT_FALSE(query.Eof());

    query.Append();
    query.FieldByName("ID").SetAsInteger(9);
    query.Post();
    query.First();
    query.Edit();
    query.FieldByName("NAME").SetAsString("uno");
    query.Post();

    // Record 5 stands before 2 although the query orders by ID: the dataset keeps the place of the
    // insertion and does not sort again.
    EXPECT_EQ(Shown(query, {"ID", "NAME"}), "1,uno;5,it's \"5\";2,two;9,;");
    EXPECT_EQ(query.RecordCount(), 4);
    // Twelve columns a row, in table order. In the row of 9 the ten empty texts between ID and
    // FILLED are NULLs, and FILLED holds its default because the insert left that column to the
    // server.
    const std::string stored = "1,uno,,,,,,,,first note,,default;"
                               "2,two,,,,,,,,second note,,default;"
                               "5,it's \"5\",ab,-7,12.35,0.1,2024-02-29,18:00:00,2024-01-02 12:00:00," +
                               std::string(70000, 'n') + ",True,default;9,,,,,,,,,,,default;";
    EXPECT_EQ(Rows("select * from ITEMS order by ID"), stored)
        << "unassigned columns take their defaults; every value arrives intact";
    // Shown has left the cursor on the last record, 9, which was posted without a value for
    // FILLED.
    EXPECT_TRUE(query.FieldByName("FILLED").IsNull()) << "the dataset shows what was posted, not re-read";

    query.Close();
    query.Open();
    EXPECT_EQ(Shown(query, {"ID", "NAME", "FILLED"}),
              "1,uno,default;2,two,default;5,it's \"5\",default;9,,default;")
        << "reopening reads the rows again";
}

// The key used to find the row has to be the one it had before the edit, and after a post the new
// one. Otherwise changing a key column would make the row unreachable, either in the same post or
// in the next.
TEST_F(LiveQueryTest, EditChangesOnlyTheAssignedFieldsOfTheRowItsKeyLocates)
{
    TQuery pair;
    // The key columns come in another order than in the primary key (K2, K1) and after a column
    // outside it, so they have to be matched by name and not by position.
    OpenLive(pair, "select V, K1, K2 from PAIR order by K1, K2");
    pair.Next(); // (1, 2)
    pair.Edit();
    pair.FieldByName("V").SetAsInteger(7);
    // This post must look for (1, 2) while writing K1 = 3. Searching with the assigned value would
    // look for (3, 2), which does not exist yet.
    pair.FieldByName("K1").SetAsInteger(3); // the key itself changes
    pair.Post();
    pair.Edit();
    pair.FieldByName("V").SetAsInteger(8); // located by its new key
    pair.Post();
    // The untouched rows keep V = 0, which shows that both parts of the key were used: K1 = 1
    // alone would also have matched (1, 1), and K2 = 2 alone is no substitute for a full key.
    EXPECT_EQ(Rows("select K1, K2, V from PAIR order by K1, K2"), "1,1,0;2,1,0;3,2,8;");

    // A blob not assigned keeps its contents, in the table and in the dataset.
    TQuery items;
    OpenLive(items, "select ID, NAME, NOTE from ITEMS order by ID");
    items.Edit();
    items.FieldByName("NAME").SetAsString("uno");
    items.Post();
    EXPECT_EQ(items.FieldByName("NOTE").AsString(), "first note");
    items.Edit();
    items.FieldByName("NOTE").SetAsString("changed");
    items.Post();
    // The third edit clears NAME after NOTE was changed, so it checks both that NULL is written
    // and that the blob posted just before survives an update that does not assign it.
    items.Edit();
    items.FieldByName("NAME").Clear();
    items.Post();
    EXPECT_EQ(items.FieldByName("NOTE").AsString(), "changed");
    EXPECT_EQ(Rows("select ID, NAME, NOTE from ITEMS order by ID"), "1,,changed;2,two,second note;");
}

// A select is live when its rows come from one table or view, without distinct, grouping, union or
// an aggregate. The table name found in the statement decides where a post would write.
TEST_F(LiveQueryTest, OnlySingleTableSelectsAreLive)
{
    // Pairs of a statement and the table it updates, where an empty name means read-only. Unquoted
    // names are expected in upper case and quoted ones with their doubled quotes undone. A from
    // inside a subselect or a comment must not count, as the second and the last case show.
    const std::pair<std::string, std::string> cases[] = {
        {"select * from ITEMS", "ITEMS"},
        {"select i.ID, i.NAME as N, 'x' as C from ITEMS i where i.ID in (select ID from ITEMS)", "ITEMS"},
        {"select first 1 * from ITEMS as i order by ID for update", "ITEMS"},
        {"select * from \"odd \"\"name\"\"\"", "odd \"name\""},
        {"select * from ITEM_NAMES", "ITEM_NAMES"},
        {"select i.ID from ITEMS i join LOOSE l on l.A = i.ID", ""},
        {"select i.ID from ITEMS i, LOOSE l", ""},
        {"select distinct NAME from ITEMS", ""},
        {"select NAME from ITEMS group by NAME", ""},
        {"select ID from ITEMS union select A from LOOSE", ""},
        {"select max(ID) from ITEMS", ""},
        {"select * from (select * from ITEMS)", ""},
        {"select * from rdb$database -- from ITEMS", "RDB$DATABASE"},
    };
    for (const auto& c : cases) {
        TQuery query;
        OpenLive(query, c.first);
        EXPECT_EQ(query.UpdateTableName(), c.second) << c.first;
        EXPECT_EQ(query.CanModify(), !c.second.empty()) << c.first;
        // Asking for a live result is no error when the statement cannot give one: the dataset
        // opens read-only, and the refusal comes at the first attempt to modify it.
        if (c.second.empty()) {
            EXPECT_EQ(ErrorOf([&] { query.Insert(); }), "Cannot modify a read-only dataset") << c.first;
        }
    }

    TQuery notLive;
    notLive.SetDatabaseName("DB");
    notLive.SQL() = {"select * from ITEMS"};
    notLive.Open();
    EXPECT_FALSE(notLive.CanModify());
    EXPECT_EQ(ErrorOf([&] { notLive.Edit(); }), "Cannot modify a read-only dataset");
    // Assigning a field checks the state first, so its message differs from the one Edit gives on
    // the same read-only dataset.
    EXPECT_EQ(ErrorOf([&] { notLive.Fields(0).SetAsInteger(1); }), "Dataset not in edit or insert mode");
    notLive.Post(); // nothing to post: nothing happens
    EXPECT_EQ(notLive.State(), dsBrowse);
    notLive.Close();
    EXPECT_EQ(notLive.State(), dsInactive);
}

// Each wrong value is refused at the assignment, before any post, and the record stays in edit
// state so that the next case and the final post can go on with it.
TEST_F(LiveQueryTest, BadAssignmentsRaiseAndLeaveTheFieldAsItWas)
{
    TQuery query;
    OpenLive(query, "select ID, NAME, CODE, QTY, MADE, ID + 1 as NEXT_ID from ITEMS order by ID");
    query.Edit();
    // Limits follow the column: 'eleven chars' is in fact 12 characters long against VARCHAR(10),
    // 40000 is above the SMALLINT maximum of 32767, 2023 has no 29 February, and ten million days
    // lie far beyond the year 9999. NEXT_ID is an expression, so there is no column to write to.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { query.FieldByName("NAME").SetAsString("eleven chars"); },
         "Value of field 'NAME' is too long: 12 characters, at most 10"},
        {[&] { query.FieldByName("CODE").SetAsString("12345"); },
         "Value of field 'CODE' is too long: 5 characters, at most 4"},
        {[&] { query.FieldByName("QTY").SetAsInteger(40000); },
         "Value 40000 is out of range for field 'QTY'"},
        {[&] { query.FieldByName("QTY").SetAsString("1.5"); }, "'1.5' is not a valid integer value"},
        {[&] { query.FieldByName("MADE").SetAsString("2023-02-29"); },
         "'2023-02-29' is not a valid date and time"},
        {[&] { query.FieldByName("MADE").SetAsFloat(1e7); }, "Value 1e+07 is out of range for field 'MADE'"},
        {[&] { query.FieldByName("NEXT_ID").SetAsInteger(3); }, "Field 'NEXT_ID' cannot be modified"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.first), c.second);
    EXPECT_EQ(query.FieldByName("NAME").AsString(), "one");
    EXPECT_TRUE(query.FieldByName("QTY").IsNull());
    query.FieldByName("QTY").SetAsString(""); // the empty text is NULL for a number
    query.Post();
    // NAME still holds 'one' in the table, so none of the refused texts was kept back and written
    // with the post.
    EXPECT_EQ(Rows("select NAME, QTY from ITEMS where ID = 1"), "one,;");
}

// A column without a character set holds bytes: letters of two bytes fill it twice as fast.
TEST_F(LiveQueryTest, TextForAColumnWithoutCharacterSetIsBoundByItsBytes)
{
    TQuery query;
    OpenLive(query, "select ID, C, V from RAW");
    query.Edit();
    // The letter é takes two bytes in UTF-8. Three of them would pass a limit of 4 characters but
    // make 6 bytes, so the message counts bytes here and not characters.
    for (const char* field : {"C", "V"})
        EXPECT_EQ(ErrorOf([&] { query.FieldByName(field).SetAsString("\u00e9\u00e9\u00e9"); }),
                  std::string("Value of field '") + field + "' is too long: 6 bytes, at most 4")
            << field;
    // Two letters make exactly 4 bytes, the largest value that fits; the mixed text below makes 3.
    query.FieldByName("C").SetAsString("\u00e9\u00e9");
    query.FieldByName("V").SetAsString("\u00e9e");
    query.Post();
    EXPECT_EQ(Rows("select C, V from RAW"), "\u00e9\u00e9,\u00e9e;");
}

// A date column takes the whole days of the number, a time column the fraction, and a timestamp
// both. Each case is written to all three to check that they agree.
TEST_F(LiveQueryTest, DateTimeNumbersCountDaysFrom1899AndTheTimeAsFraction)
{
    TQuery query;
    OpenLive(query, "select ID, MADE, AT_TIME, STAMP from ITEMS where ID = 1");
    // Day 0 is 1899-12-30. In a negative number the fraction still counts forward from midnight:
    // -1.25 is one day back, 1899-12-29, at 06:00 and not 18:00 two days back. In the last case
    // the gap to 2.0 is under a microsecond, finer than the stored ten-thousandths of a second, so
    // day and time must be rounded together.
    const std::pair<double, std::string> cases[] = {
        {45293.25, "2024-01-02,06:00:00,2024-01-02 06:00:00"},
        {-1.25, "1899-12-29,06:00:00,1899-12-29 06:00:00"},
        {0.5 / 86400, "1899-12-30,00:00:00.5000,1899-12-30 00:00:00.5000"},
        {2.0 - 1e-11, "1900-01-01,00:00:00,1900-01-01 00:00:00"}, // rounds into the next day
    };
    for (const auto& c : cases) {
        query.Edit();
        for (const char* field : {"MADE", "AT_TIME", "STAMP"})
            query.FieldByName(field).SetAsFloat(c.first);
        query.Post();
        EXPECT_EQ(Rows("select MADE, AT_TIME, STAMP from ITEMS where ID = 1"), c.second + ";") << c.first;
        // The tolerance of 1e-9 days is about 0.09 milliseconds, a little less than the smallest
        // step a timestamp stores.
        EXPECT_NEAR(query.FieldByName("STAMP").AsFloat(), c.first, 1e-9);
    }
}

// Record 3 is posted inside a transaction that is rolled back, record 4 without one. Just 4 may
// remain.
TEST_F(LiveQueryTest, PostRunsInTheExplicitTransactionOrCommitsAtOnce)
{
    TQuery query;
    OpenLive(query, "select ID from ITEMS");
    TDatabase* db = Session().FindDatabase("DB");
    db->StartTransaction();
    query.Append();
    query.Fields(0).SetAsInteger(3);
    query.Post();
    db->Rollback();
    query.Append();
    query.Fields(0).SetAsInteger(4);
    query.Post();

    // Closing the connection makes the check honest: the rows are read over a new one, which sees
    // committed work and nothing else. The login has to be accepted again for it.
    db->Close();
    Login.Accept();
    EXPECT_EQ(Rows("select ID from ITEMS order by ID"), "1;2;4;");
}

// The handlers count the rows with a second query, which shows when they run: two rows before the
// write and three after it.
TEST_F(LiveQueryTest, NotificationsAndTheStateAroundAPost)
{
    TQuery query;
    OpenLive(query, "select ID, NAME from ITEMS order by ID");
    std::string seen;
    query.BeforePost = [&](TQuery& q) {
        seen += "before:" + Rows("select count(*) from ITEMS") + ";";
        q.FieldByName("NAME").SetAsString("by handler"); // assigned before the values are written
    };
    query.AfterPost = [&](TQuery& q) {
        seen += "after:" + Rows("select count(*) from ITEMS") + q.FieldByName("NAME").AsString() + ";";
    };
    query.Append();
    query.FieldByName("ID").SetAsInteger(3);
    query.Post();
    // The doubled semicolon comes from Rows, which ends its row with one, followed by the one the
    // handler adds.
    EXPECT_EQ(seen, "before:2;;after:3;by handler;");
    EXPECT_EQ(Rows("select NAME from ITEMS where ID = 3"), "by handler;");

    // A failed write leaves the record in insert state, ready to be corrected or cancelled.
    query.BeforePost = nullptr;
    query.AfterPost = nullptr;
    query.Insert();
    // ID 1 is taken, so the server refuses the row for its primary key.
    query.FieldByName("ID").SetAsInteger(1);
    EXPECT_THROW(query.Post(), EDBEngineError);
    EXPECT_EQ(query.State(), dsInsert);
    query.Cancel();
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(query.FieldByName("ID").AsInteger(), 3) << "back on the record that was current";

    // Moving on posts an assigned record; an untouched one is dropped; Close discards.
    query.Edit();
    query.FieldByName("NAME").SetAsString("moved");
    query.First();
    query.Append();
    query.Next();
    query.Edit();
    query.FieldByName("NAME").SetAsString("closed");
    query.Close();
    EXPECT_EQ(Rows("select ID, NAME from ITEMS order by ID"), "1,one;2,two;3,moved;");
}

// A missing key does not prevent editing; it is reported when Post has to find the row. Inserting
// has nothing to find and works without one.
TEST_F(LiveQueryTest, RowsWithoutKeyOrGoneCannotBeUpdated)
{
    TQuery loose;
    OpenLive(loose, "select * from LOOSE");
    loose.Edit();
    loose.Fields(1).SetAsString("y");
    EXPECT_EQ(ErrorOf([&] { loose.Post(); }),
              "Cannot locate the record to update: table LOOSE has no primary key");
    // The refused post leaves the record in edit state, so it is cancelled before the next record
    // is begun.
    loose.Cancel();
    loose.Append();
    loose.Fields(0).SetAsInteger(2);
    loose.Post();
    EXPECT_EQ(Rows("select A from LOOSE order by A"), "1;2;") << "inserts need no key";

    TQuery noKey;
    OpenLive(noKey, "select NAME from ITEMS");
    noKey.Edit();
    noKey.Fields(0).SetAsString("x");
    EXPECT_EQ(ErrorOf([&] { noKey.Post(); }),
              "Cannot locate the record to update: key column ID of table ITEMS is not in the result");

    TQuery items;
    OpenLive(items, "select ID, NAME from ITEMS order by ID");
    TQuery remove;
    remove.SetDatabaseName("DB");
    remove.SQL() = {"delete from ITEMS where ID = 1"};
    // The open dataset still holds row 1, so the edit starts normally. The update then matches no
    // row, and Post has to report that instead of passing it as success.
    remove.ExecSQL();
    items.Edit();
    items.FieldByName("NAME").SetAsString("x");
    EXPECT_EQ(ErrorOf([&] { items.Post(); }), "Record not found or changed by another user");
}

TEST_F(LiveQueryTest, OddNamesAreQuotedAndEmptyResultsInsert)
{
    TQuery query;
    OpenLive(query, "select * from \"odd \"\"name\"\"\"");
    EXPECT_TRUE(query.Eof());
    // There is no row to change, so Edit starts a new record, and the post must insert it.
    query.Edit(); // an empty result inserts
    EXPECT_EQ(query.State(), dsInsert);
    query.FieldByName("key col").SetAsInteger(1);
    // The quote, the semicolon and the comment marks must arrive as plain data. ITEMS still having
    // its two rows at the end shows that they were not run as part of a statement.
    query.FieldByName("Val").SetAsString("'); drop table ITEMS; --");
    query.Post();
    // Now a row exists, so this is a true update, found through a key column whose name has a
    // blank and needs quoting.
    query.Edit();
    query.FieldByName("Val").SetAsString("v");
    query.Post();
    EXPECT_EQ(Rows("select * from \"odd \"\"name\"\"\""), "1,v;");
    EXPECT_EQ(Rows("select count(*) from ITEMS"), "2;");
}

TEST_F(LiveQueryTest, DisplayTextAppliesTheFormatToDateTimeAndFloatFieldsOnly)
{
    TQuery query;
    OpenLive(query, "select ID, PRICE, WEIGHT, STAMP, MADE from ITEMS where ID = 1");
    query.Edit();
    query.FieldByName("PRICE").SetAsFloat(1234.5);
    query.FieldByName("WEIGHT").SetAsFloat(1234.5);
    query.FieldByName("STAMP").SetAsString("2024-03-05 14:07:09");
    query.Post();
    // The number format goes to all fields, also to those expected to ignore it, such as ID and
    // PRICE.
    for (int i = 0; i < query.FieldCount(); ++i)
        query.Fields(i).SetDisplayFormat("#,##0.00");
    // In this format mmm is the month and nn the minutes, so 14:07:09 shows as 14:07 and the
    // seconds are dropped.
    query.FieldByName("STAMP").SetDisplayFormat("dd mmm yyyy hh:nn");
    EXPECT_EQ(query.FieldByName("WEIGHT").DisplayText(), "1,234.50");
    EXPECT_EQ(query.FieldByName("STAMP").DisplayText(), "05 Mar 2024 14:07");
    EXPECT_EQ(query.FieldByName("PRICE").DisplayText(), "1234.50") << "NUMERIC is no float field";
    EXPECT_EQ(query.FieldByName("ID").DisplayText(), "1");
    EXPECT_EQ(query.FieldByName("MADE").DisplayText(), "") << "NULL shows nothing";
    // An empty format switches formatting off again, and the plain text of the number returns.
    query.FieldByName("WEIGHT").SetDisplayFormat("");
    EXPECT_EQ(query.FieldByName("WEIGHT").DisplayText(), "1234.5");
}

} // namespace
