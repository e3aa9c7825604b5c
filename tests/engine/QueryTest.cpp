/*
 * Checks TQuery as a reader and runner of statements against a real database: how column types
 * convert, how the cursor moves over kept or unidirectional rows, how parameters are bound, and
 * how errors surface. A test names the database, sets the SQL lines, fills parameters if there are
 * any, and then calls Open for rows or ExecSQL for a change. The connection is made through the
 * session, which the later tests use to drop it and connect again. Text passes through as UTF-8
 * under two connection character sets.
 */
#include "engine/data/Query.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "engine/text/SqlQuote.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>
// The client's error codes, which EDBEngineError::GdsCode gives.
#include <ibase.h>

#include <functional>

namespace {

// Row 1 of T_TYPES holds edge values: the smallest SMALLINT, the largest INTEGER and BIGINT,
// negative fractions below one, texts with outer blanks, and a blob that begins with a zero byte.
// Row 2 has just its key, so each other column is NULL. T is the small table for cursor, parameter
// and error tests.
const char* const TypesScript = R"(
CREATE TABLE T_TYPES (
  ID INTEGER NOT NULL PRIMARY KEY,
  C_SMALL SMALLINT, C_INT INTEGER, C_BIG BIGINT,
  C_NUM NUMERIC(9,2), C_DEC DECIMAL(18,4), C_NUM_S NUMERIC(4,1),
  C_FLOAT FLOAT, C_DOUBLE DOUBLE PRECISION,
  C_DATE DATE, C_TIME TIME, C_TS TIMESTAMP, C_TS_FRAC TIMESTAMP,
  C_CHAR CHAR(10), C_VARCHAR VARCHAR(20), C_DIGITS VARCHAR(20),
  C_MEMO BLOB SUB_TYPE TEXT, C_BLOB BLOB SUB_TYPE BINARY, C_BOOL BOOLEAN);
INSERT INTO T_TYPES VALUES (1, -32768, 2147483647, 9223372036854775807, 12.5, -0.0005, -0.5,
  1.5, 0.1, '2024-02-29', '13:45:07', '1899-12-30 06:00:00', '2024-01-02 03:04:05.123',
  'ab', ' x  ', ' -42 ', 'memo text', x'00FF', TRUE);
INSERT INTO T_TYPES (ID) VALUES (2);
CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), NOTE BLOB SUB_TYPE TEXT);
INSERT INTO T VALUES (1, 'one', 'first');
INSERT INTO T VALUES (2, 'two', NULL);
INSERT INTO T VALUES (3, 'three', 'third');
)";

class QueryTest : public TDatabaseTest
{
protected:
    // Gives each test its own copy of the rows, so the tests may delete and insert freely.
    QueryTest() { MakeDatabase("DB", TypesScript); }

    // An open query on the test database.
    void OpenSql(TQuery& query, const std::string& sql)
    {
        query.SetDatabaseName("DB");
        query.SQL() = {sql};
        query.Open();
    }
};

// What one column of the first row should give through each way of reading it.
struct TypeCase
{
    const char* field;
    TFieldType type;
    std::string text;
    // Expected from AsFloat. Zero means that the float value is not compared, as for texts that
    // hold no number.
    double number;
};

TEST_F(QueryTest, EveryTypeReadsAsTextNumberAndNull)
{
    // Fixed-point columns show their full scale, so 12.5 in NUMERIC(9,2) reads "12.50". Dates are
    // days since 1899-12-30 and times are fractions: 13:45:07 is 13 * 3600 + 45 * 60 + 7 = 49507
    // seconds out of 86400. The blob text is given with its length, since a C string would end at
    // its leading zero byte.
    const TypeCase cases[] = {
        {"C_SMALL", ftSmallint, "-32768", -32768},
        {"C_INT", ftInteger, "2147483647", 2147483647.0},
        {"C_BIG", ftLargeint, "9223372036854775807", 9223372036854775807.0},
        {"C_NUM", ftBCD, "12.50", 12.5},
        {"C_DEC", ftBCD, "-0.0005", -0.0005},
        {"C_NUM_S", ftBCD, "-0.5", -0.5},
        {"C_FLOAT", ftFloat, "1.5", 1.5},
        {"C_DOUBLE", ftFloat, "0.1", 0.1},
        {"C_DATE", ftDate, "2024-02-29", 45351},
        {"C_TIME", ftTime, "13:45:07", 49507.0 / 86400},
        {"C_TS", ftDateTime, "1899-12-30 06:00:00", 0.25},
        {"C_TS_FRAC", ftDateTime, "2024-01-02 03:04:05.1230", 45293 + (3 * 3600 + 4 * 60 + 5.123) / 86400},
        {"C_CHAR", ftString, "ab", 0},
        {"C_VARCHAR", ftString, " x  ", 0},
        {"C_DIGITS", ftString, " -42 ", -42},
        {"C_MEMO", ftMemo, "memo text", 0},
        {"C_BLOB", ftBlob, std::string("\0\xFF", 2), 0},
        {"C_BOOL", ftBoolean, "True", 1},
    };
    TQuery query;
    OpenSql(query, "select * from T_TYPES order by ID");
    for (const auto& c : cases) {
        TField& field = query.FieldByName(c.field);
        EXPECT_EQ(field.DataType(), c.type) << c.field;
        EXPECT_FALSE(field.IsNull()) << c.field;
        EXPECT_EQ(field.AsString(), c.text) << c.field;
        if (c.number != 0) {
            // The tolerance grows with the value, because a double cannot hold the largest BIGINT
            // exactly; near zero it stays at about 1e-9.
            EXPECT_NEAR(field.AsFloat(), c.number, 1e-9 * (1 + std::abs(c.number))) << c.field;
        }
    }
    // Reading a fraction as an integer does not round it away from zero: 12.5 gives 12 and -0.5
    // gives 0.
    EXPECT_EQ(query.FieldByName("C_NUM").AsInteger(), 12);
    EXPECT_EQ(query.FieldByName("C_NUM_S").AsInteger(), 0);
    // Blanks around the digits are accepted, as in ' -42 ', but a text without a number raises, as
    // checked below.
    EXPECT_EQ(query.FieldByName("C_DIGITS").AsInteger(), -42);
    EXPECT_EQ(query.FieldByName("C_BOOL").AsInteger(), 1);
    EXPECT_EQ(query.FieldByName("C_BIG").AsLargeInt(), 9223372036854775807LL);
    // A value that needs 64 bits raises when read as a 32-bit integer, instead of being cut to its
    // low bits.
    EXPECT_THROW(query.FieldByName("C_BIG").AsInteger(), EDatabaseError);
    EXPECT_EQ(ErrorOf([&] { query.FieldByName("C_VARCHAR").AsInteger(); }),
              "' x  ' is not a valid integer value");

    // On the second row the same fields must give empty text and zero for NULL, without an error,
    // whatever their type; IsNull is what tells NULL from a real zero.
    query.Next();
    ASSERT_FALSE(query.Eof());
    for (const auto& c : cases) {
        TField& field = query.FieldByName(c.field);
        EXPECT_TRUE(field.IsNull()) << c.field;
        EXPECT_EQ(field.AsString(), "") << c.field;
        EXPECT_EQ(field.AsFloat(), 0) << c.field;
    }
    EXPECT_EQ(query.FieldByName("C_INT").AsInteger(), 0);
}

// Walks the rows to the end, deletes one behind the dataset's back, and walks back to the first.
// The kept rows still number three until the query is reopened.
TEST_F(QueryTest, RowsAreFetchedOnceAndWalkedAgainFromFirst)
{
    TQuery query;
    OpenSql(query, "select ID, NAME from T order by ID");
    std::string seen;
    for (; !query.Eof(); query.Next())
        seen += query.Fields(1).AsString() + ";";
    EXPECT_EQ(seen, "one;two;three;");
    EXPECT_EQ(query.Fields(0).AsInteger(), 3) << "Eof stays on the last row";

    // The rows are kept: a change made meanwhile is not seen until the query runs again.
    TQuery remove;
    remove.SetDatabaseName("DB");
    remove.SQL() = {"delete from T where ID = 1"};
    remove.ExecSQL();
    query.First();
    EXPECT_FALSE(query.Eof());
    EXPECT_EQ(query.Fields(0).AsInteger(), 1);
    EXPECT_EQ(query.RecordCount(), 3);

    // Running the statement again is what brings the deletion into view, leaving two rows.
    query.Close();
    query.Open();
    EXPECT_EQ(query.RecordCount(), 2);
}

// A unidirectional result is read once, front to back: the same values, blobs and NULLs, and
// nothing to go back to or to edit.
TEST_F(QueryTest, UniDirectionalRowsAreReadOnceFrontToBack)
{
    TQuery query;
    query.SetUniDirectional(true);
    // Asked for together, unidirectional wins over live: the dataset opens, but as read-only.
    query.SetRequestLive(true);
    OpenSql(query, "select ID, NAME, NOTE from T order by ID");
    // First is allowed while the cursor has not left the first row, since nothing has to be read
    // again. After the walk the same call raises.
    query.First();
    EXPECT_FALSE(query.CanModify());
    EXPECT_EQ(ErrorOf([&] { query.Edit(); }), "Cannot modify a read-only dataset");
    std::string seen;
    for (; !query.Eof(); query.Next())
        seen += query.Fields(1).AsString() + "/" + query.Fields(2).AsString() + ";";
    // The NULL note in row two reads as empty text, and the blob of the row before it must not
    // show through.
    EXPECT_EQ(seen, "one/first;two/;three/third;");
    EXPECT_EQ(query.Fields(0).AsInteger(), 3) << "Eof stays on the last row";
    EXPECT_EQ(query.RecordCount(), 3);
    EXPECT_EQ(ErrorOf([&] { query.First(); }), "Operation not allowed on a unidirectional dataset");

    query.Close();
    // The setting outlives Close, so this checks an empty result in unidirectional mode too.
    OpenSql(query, "select ID from T where ID < 0");
    EXPECT_TRUE(query.Eof());
    EXPECT_TRUE(query.Fields(0).IsNull());
    EXPECT_EQ(query.RecordCount(), 0);
}

// Text fields read in place give what AsString gives; other types have no text in place.
TEST_F(QueryTest, TextViewIsTheTextWhereItLies)
{
    TQuery query;
    OpenSql(query, "select C_CHAR, C_VARCHAR, C_INT from T_TYPES order by ID");
    // The CHAR(10) column comes without its padding, whereas the blanks stored in the VARCHAR
    // belong to the value and stay.
    EXPECT_EQ(query.Fields(0).TextView(), "ab");
    EXPECT_EQ(query.Fields(1).TextView(), " x  ");
    EXPECT_EQ(ErrorOf([&] { query.Fields(2).TextView(); }), "Cannot access field 'C_INT' as type String");
    query.Next();
    // For NULL the view is empty, so a caller that must tell NULL from empty text has to ask
    // IsNull.
    EXPECT_TRUE(query.Fields(0).TextView().empty());
    EXPECT_TRUE(query.Fields(1).TextView().empty());
}

// Without rows the dataset is still active and its fields can be reached; they read as NULL, and
// First has nowhere to go and leaves Eof set.
TEST_F(QueryTest, EmptyResultIsEofAtOnce)
{
    TQuery query;
    OpenSql(query, "select ID from T where ID < 0");
    EXPECT_TRUE(query.Active());
    EXPECT_TRUE(query.Eof());
    EXPECT_TRUE(query.Fields(0).IsNull());
    EXPECT_EQ(query.RecordCount(), 0);
    query.First();
    EXPECT_TRUE(query.Eof());
}

// Lookup ignores case but gives back the same field object, whose name keeps the spelling of the
// result. FindField answers a missing name with a null pointer, FieldByName with an error.
TEST_F(QueryTest, FieldsAreFoundByNameWithoutAsciiCase)
{
    TQuery query;
    OpenSql(query, "select ID, NAME as \"Mixed\" from T");
    EXPECT_EQ(query.FieldCount(), 2);
    EXPECT_EQ(&query.FieldByName("id"), &query.Fields(0));
    EXPECT_EQ(query.FieldByName("MIXED").FieldName(), "Mixed");
    EXPECT_EQ(query.FindField("missing"), nullptr);
    EXPECT_EQ(ErrorOf([&] { query.FieldByName("missing"); }), "Field 'missing' not found");
}

TEST_F(QueryTest, NamedParametersBindByNameAndRepeat)
{
    TQuery query;
    query.SetDatabaseName("DB");
    // A colon inside quotes or a comment starts no parameter, and a repeated name counts once,
    // which leaves lo and HI. The comment ends with its line, so the lines have to stay separated
    // when joined; run together, it would swallow the where clause.
    query.SQL() = {"select ID, ':lo' as TEXT from T -- :comment", "where ID between :lo and :HI or ID = :lo",
                   "order by ID"};
    ASSERT_EQ(query.ParamCount(), 2);
    EXPECT_EQ(query.Params(0).Name(), "lo");
    EXPECT_EQ(query.Params(1).Name(), "HI");
    EXPECT_EQ(&query.ParamByName("LO"), &query.Params(0));
    // Setting the type alone gives no value yet; that follows with SetAsInteger.
    query.Params(0).SetDataType(ftInteger);
    EXPECT_EQ(query.Params(0).DataType(), ftInteger);
    query.ParamByName("lo").SetAsInteger(2);
    query.ParamByName("hi").SetAsString("3"); // the server converts the text
    query.Open();
    // With lo = 2 and hi = 3 the condition matches the rows 2 and 3.
    EXPECT_EQ(query.RecordCount(), 2);
    query.First();
    EXPECT_EQ(query.Fields(0).AsInteger(), 2);
    EXPECT_EQ(query.Fields(1).AsString(), ":lo");

    EXPECT_THROW(query.ParamByName("comment"), EDatabaseError);
    EXPECT_THROW(query.Params(2), EDatabaseError);
}

// Runs one insert twice with different values, then reads both rows back through a parameter of
// another query.
TEST_F(QueryTest, ParametersCarryTextFloatNullAndBlob)
{
    TQuery insert;
    insert.SetDatabaseName("DB");
    insert.SQL() = {"insert into T (ID, NAME, NOTE) values (:id, :name, :note)"};
    // A whole number given as a float must fit the INTEGER column, here as 10.
    insert.ParamByName("id").SetAsFloat(10.0);
    insert.ParamByName("name").SetAsString("it's \"quoted\"");
    insert.ParamByName("note").SetAsString(std::string(70000, 'n'));
    insert.ExecSQL();
    // The same statement runs again, so values of the first run must not linger: name and note are
    // cleared and have to arrive as NULL.
    insert.ParamByName("id").SetAsInteger(11);
    insert.ParamByName("name").Clear();
    insert.ParamByName("note").Clear();
    insert.ExecSQL();

    TQuery query;
    query.SetDatabaseName("DB");
    query.SQL() = {"select NAME, NOTE from T where ID = :id"};
    query.ParamByName("id").SetAsInteger(10);
    query.Open();
    EXPECT_EQ(query.Fields(0).AsString(), "it's \"quoted\"");
    EXPECT_EQ(query.Fields(1).AsString(), std::string(70000, 'n'));
    query.Close();
    // A parameter may change between Close and Open, and the new value decides which row is read.
    query.ParamByName("id").SetAsInteger(11);
    query.Open();
    EXPECT_TRUE(query.Fields(0).IsNull());
    EXPECT_TRUE(query.Fields(1).IsNull());
}

// Names and values are the program's UTF-8 whatever the connection's character set: an alias
// naming WIN1251 converts at the engine's edge, and a character WIN1251 lacks is an error that
// names it; the UTF8 default carries every script the server stores.
TEST_F(QueryTest, NamesAndValuesTravelAsUnicode)
{
    const std::string table = "ТОВАР", column = "НАЗВАНИЕ", value = "Ёлка";
    const std::string qtable = QuoteSqlIdentifier(table);
    const std::string qcolumn = QuoteSqlIdentifier(column);
    // The letters are stored in a CHAR(8), which pads the four-letter value. Padding measured in
    // bytes instead of characters would leave blanks or cut letters.
    TTestDatabase& db = MakeDatabase(
        "U8", "CREATE TABLE " + qtable + " (" + qcolumn + " VARCHAR(10), C CHAR(8));\n" + "INSERT INTO " +
                  qtable + " VALUES (" + QuoteSqlLiteral(value) + ", " + QuoteSqlLiteral(value) + ");\n" +
                  "CREATE TABLE \"ユーザー表\" (\"Café\" VARCHAR(10));\n" +
                  "CREATE TABLE \"СКЛАД\" (ID INTEGER, \"МЕСТО\" VARCHAR(10) NOT NULL);\n");
    // A second alias for the same file, so both connections read the same rows and differ in
    // character set.
    Aliases.Add("W1251", db.Path(), "SYSDBA", "INTRBASE", "WIN1251");
    Login.Accept();

    for (const char* alias : {"U8", "W1251"}) {
        TQuery query;
        query.SetDatabaseName(alias);
        query.SQL() = {"select * from " + qtable + " where " + qcolumn + " = :v"};
        query.Params(0).SetAsString(value);
        query.Open();
        ASSERT_FALSE(query.Eof()) << alias;
        EXPECT_EQ(query.Fields(0).FieldName(), column) << alias;
        EXPECT_EQ(query.FieldByName(column).AsString(), value) << alias;
        EXPECT_EQ(query.FieldByName("C").AsString(), value) << "CHAR padding removed after the letters";
    }

    std::vector<std::string> tables;
    // The names come back sorted and not in the order of creation, in which СКЛАД was last.
    Session().GetTableNames("U8", "*.*", false, false, tables);
    EXPECT_EQ(tables, (std::vector<std::string>{"СКЛАД", "ТОВАР", "ユーザー表"}));

    TQuery cjk;
    cjk.SetDatabaseName("W1251");
    // Here the character is in the statement text; the next case has it in a parameter value. Both
    // must raise, and name the first character that does not fit.
    cjk.SQL() = {"insert into \"ユーザー表\" values ('x')"};
    EXPECT_EQ(ErrorOf([&] { cjk.ExecSQL(); }),
              "The character 'ユ' (U+30E6) cannot be carried in the connection's character set WIN1251");
    cjk.SQL() = {"insert into " + qtable + " (" + qcolumn + ") values (:v)"};
    cjk.Params(0).SetAsString("日本");
    EXPECT_EQ(ErrorOf([&] { cjk.ExecSQL(); }),
              "The character '日' (U+65E5) cannot be carried in the connection's character set WIN1251");

    // The server names objects and values in its messages in the connection's character set too,
    // also when a later row fails.
    TQuery more;
    more.SetDatabaseName("U8");
    // Adds a value that sorts before Ёлка. Ordered this way, the cast succeeds on the first row
    // and fails on the second, so the error comes from fetching in Next and not from Open.
    more.SQL() = {"insert into " + qtable + " (" + qcolumn + ") values ('12')"};
    more.ExecSQL();
    for (const char* alias : {"U8", "W1251"}) {
        TQuery numbers;
        numbers.SetDatabaseName(alias);
        numbers.SQL() = {"select cast(" + qcolumn + " as integer) from " + qtable + " order by " + qcolumn};
        numbers.Open();
        ASSERT_FALSE(numbers.Eof()) << alias;
        EXPECT_EQ(numbers.Fields(0).AsInteger(), 12) << alias;
        const std::string error = ErrorOf([&] { numbers.Next(); });
        EXPECT_NE(error.find(value), std::string::npos) << alias << ": " << error;
    }
    for (const char* alias : {"U8", "W1251"}) {
        TQuery missing;
        missing.SetDatabaseName(alias);
        missing.SQL() = {"select * from \"НЕТ_ТАКОЙ\""};
        const std::string error = ErrorOf([&] { missing.Open(); });
        EXPECT_NE(error.find("НЕТ_ТАКОЙ"), std::string::npos) << alias << ": " << error;

        // A record posted through a live dataset, refused by the server.
        TQuery live;
        live.SetDatabaseName(alias);
        live.SetRequestLive(true);
        // МЕСТО is NOT NULL and is left unassigned, so the server refuses the insert and names the
        // column. The table has no primary key, which an insert does not need.
        live.SQL() = {"select ID, \"МЕСТО\" from \"СКЛАД\""};
        live.Open();
        live.Insert();
        live.Fields(0).SetAsInteger(1);
        const std::string refused = ErrorOf([&] { live.Post(); });
        EXPECT_NE(refused.find("МЕСТО"), std::string::npos) << alias << ": " << refused;
    }
}

// A connection that is gone (server restarted, network dropped, attachment shut down) closes its
// database object, so that the next statement connects anew instead of failing for ever.
TEST_F(QueryTest, ALostConnectionIsClosedAndTheNextStatementConnectsAnew)
{
    // Opens the connection that is about to be lost; without one there would be nothing to drop.
    EXPECT_EQ(CurrentUser("DB"), "SYSDBA");
    Aliases.Add("OTHER", Dir.File("DB.fdb"));
    Login.Accept();
    // The attachment is cut through the other alias, so the session's object for DB still believes
    // it is connected.
    DropOtherAttachments("OTHER");

    // Opening and executing are tried in turn, because each has to notice the lost connection by
    // itself.
    for (const auto& statement : std::vector<std::function<void(TQuery&)>>{[](TQuery& q) { q.Open(); },
                                                                           [](TQuery& q) { q.ExecSQL(); }}) {
        TQuery query;
        query.SetDatabaseName("DB");
        query.SQL() = {"select count(*) from rdb$database"};
        try {
            statement(query);
            FAIL() << "the lost connection answered";
        } catch (const EDBEngineError& e) {
            EXPECT_TRUE(e.ConnectionLost()) << e.what();
        }
        EXPECT_FALSE(Session().FindDatabase("DB")->Connected());
        // The closed database connects again at the next statement, which needs the login to be
        // accepted once more.
        Login.Accept();
        EXPECT_EQ(CurrentUser("DB"), "SYSDBA") << "connected anew";
        // Cuts the new connection too, so that the next pass also starts with a lost one.
        DropOtherAttachments("OTHER");
    }
}

TEST_F(QueryTest, ServerErrorsCarryTheServersWholeText)
{
    TQuery query;
    query.SetDatabaseName("DB");
    query.SQL() = {"select * from NO_SUCH_TABLE"};
    try {
        query.Open();
        FAIL() << "an unknown table was opened";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.SqlCode(), -204);
        EXPECT_EQ(e.GdsCode(), isc_dsql_error);
        // The message lines are joined with line breaks in the server's order. Column 15 is where
        // the table name begins, after the 14 characters of "select * from ".
        EXPECT_EQ(
            std::string(e.what()),
            "Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNO_SUCH_TABLE\nAt line 1, column 15");
    }
    // A failed Open leaves the query closed, so it can take a new statement at once.
    EXPECT_FALSE(query.Active());

    query.SQL() = {"insert into T (ID) values (1)"};
    try {
        query.ExecSQL();
        FAIL() << "a duplicate key was inserted";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.SqlCode(), -803);
        // Just a part of the text is compared, since the key was declared without a name and the
        // server makes one up for its message.
        EXPECT_NE(std::string(e.what()).find("violation of PRIMARY or UNIQUE KEY constraint"),
                  std::string::npos)
            << e.what();
    }

    query.SQL().clear();
    EXPECT_THROW(query.Open(), EDBEngineError) << "an empty statement is the server's to reject";
}

TEST_F(QueryTest, OpenNeedsAStatementThatReturnsRows)
{
    TQuery query;
    query.SetDatabaseName("DB");
    query.SQL() = {"insert into T (ID) values (99)"};
    // Open must find out that no rows will come before it runs the statement. The count below
    // would be 1 if the insert had been executed first.
    EXPECT_EQ(ErrorOf([&] { query.Open(); }), "The statement returns no result set");
    EXPECT_FALSE(query.Active());
    query.SQL() = {"select count(*) from T where ID = 99"};
    query.Open();
    EXPECT_EQ(query.Fields(0).AsInteger(), 0) << "nothing was executed";
}

TEST_F(QueryTest, NotificationsAndControlCounter)
{
    TQuery query;
    int opened = 0;
    // The handler gets the query that was opened, and may read the first row already.
    query.AfterOpen = [&](TQuery& q) {
        ++opened;
        EXPECT_EQ(&q, &query);
        EXPECT_FALSE(q.Eof()) << "raised once the first row is there";
    };
    OpenSql(query, "select ID from T");
    EXPECT_EQ(opened, 1);

    // Calls to DisableControls nest: after two of them one EnableControls is not enough, and the
    // controls come back with the second. An unpaired call would leave them disabled.
    query.DisableControls();
    query.DisableControls();
    query.EnableControls();
    EXPECT_TRUE(query.ControlsDisabled());
    query.EnableControls();
    EXPECT_FALSE(query.ControlsDisabled());
}

} // namespace
