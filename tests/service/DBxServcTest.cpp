/*
 * Checks how a script of text lines becomes a query, and how queries and transactions meet at an
 * alias. The plain tests give CreateQuery scripts and compare the alias, SQL, flags and table name
 * it reads from them, without a database. The fixture tests run scripts against a small database
 * through OpenQuery and ExecQuery, some of them inside a transaction. DefaultAlias is global and
 * both groups set it, so it is cleared again before the next test.
 */
#include "service/DBxServc.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// One script and what CreateQuery must read from it; sql holds the lines left once the directives
// are taken out.
struct DirectiveCase
{
    Lines script;
    std::string alias;
    Lines sql;
    bool live;
    TSelIDType genId;
};

// #LIVE and #GENID count only as a whole line in capitals: "#live", " #LIVE" and "#LIVE " stay in
// the SQL as text. Of two #ALIAS= lines the last wins, and blanks after the name belong to it.
TEST(ScriptDirectives, SetAliasLiveAndGenIdAndNeverReachTheSql)
{
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789wxyz";
    const DirectiveCase cases[] = {
        {{}, "", {}, false, siNone},
        {{"#ALIAS="}, "", {}, false, siNone},
        {{"#ALIAS=" + forty}, forty, {}, false, siNone},
        {{"#ALIAS=EMP  "}, "EMP  ", {}, false, siNone},
        {{"#ALIAS=A", "select 1", "#ALIAS=B"}, "B", {"select 1"}, false, siNone},
        {{"#ALIAS=EMP", "select *", "", "from T"}, "EMP", {"select *", "", "from T"}, false, siNone},
        {{"select *", "#LIVE", "from T", "#GENID", "#ALIAS=EMP"},
         "EMP",
         {"select *", "from T"},
         true,
         siGenID},
        {{"#live", "#genid", "#alias=X", " #LIVE", "#LIVE "},
         "",
         {"#live", "#genid", "#alias=X", " #LIVE", "#LIVE "},
         false,
         siNone},
    };
    for (const auto& c : cases) {
        TxQueryPtr query = CreateQuery(c.script);
        // The first case has no lines, and front() on an empty vector is undefined.
        const std::string where = c.script.empty() ? "(empty)" : c.script.front();
        EXPECT_EQ(query->DatabaseName(), c.alias) << where;
        EXPECT_EQ(query->SQL(), c.sql) << where;
        EXPECT_EQ(query->RequestLive(), c.live) << where;
        EXPECT_EQ(query->AutoGenID(), c.genId) << where;
        EXPECT_FALSE(query->Active()) << where;
    }
}

// A name the directive cannot carry is refused by name, never read as some other alias.
TEST(ScriptDirectives, AliasHoldingALineBreakOrNulIsAnError)
{
    // The NUL case passes its length, because a string built from the bare literal would end at
    // the NUL and hold just A.
    const std::pair<std::string, std::string> cases[] = {
        {"A\nB", "A\\nB"},
        {"ACCOUNTING\r", "ACCOUNTING\\r"},
        {std::string("A\0B", 3), "A\\0B"},
    };
    for (const auto& [alias, shown] : cases) {
        try {
            CreateQuery({"select 1 from rdb$database", "#ALIAS=" + alias});
            ADD_FAILURE() << shown << ": no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(std::string(e.what()), "The alias name " + shown +
                                                 " holds a line break or NUL byte, which an #ALIAS= line "
                                                 "cannot carry");
        }
    }
}

TEST(ScriptDirectives, DefaultAliasStartsEveryQuery)
{
    DefaultAlias = "MAIN";
    EXPECT_EQ(CreateQuery({"select 1"})->DatabaseName(), "MAIN");
    EXPECT_EQ(CreateQuery({"select 1", "#ALIAS=OTHER"})->DatabaseName(), "OTHER");
    // Left set, this would replace the empty alias the first test expects for scripts that name
    // none.
    DefaultAlias.clear();
}

// The name is the word after the first "from" of a line, in any case and even inside another word:
// in "select datefrom from T" the match is the end of datefrom, so the name is "from". A blank or
// comma ends the word, while a tab or semicolon belongs to it. A "from" that ends its line gives
// no name.
TEST(ScriptDirectives, TableNameIsSniffedFromTheFirstSqlLineWithAWordAfterFrom)
{
    const std::pair<Lines, std::string> cases[] = {
        {{"select a, b from EMPLOYEE where x = 1"}, "EMPLOYEE"},
        {{"select * from  rdb$procedures"}, "rdb$procedures"},
        {{"SELECT * FrOm Mixed"}, "Mixed"},
        {{"select * from T1,T2"}, "T1"},
        {{"select * from T;"}, "T;"},
        {{"select datefrom from T"}, "from"},
        {{"select *", "from T"}, "T"},
        {{"select * from", "T"}, ""},
        {{"select * from\tT"}, "\tT"},
        {{"#ALIAS=FROM X", "select 1 from A", "join B from C"}, "A"},
        {{"delete from T where a = 1"}, "T"},
        {{"update T set a = 1"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateQuery(c.first)->TableName(), c.second) << c.first.back();
}

TEST(TxQueryClass, StartsWithTheDocumentedDefaults)
{
    TxQuery query;
    EXPECT_EQ(query.AutoGenID(), siNone);
    EXPECT_TRUE(query.AutoTimeStamp());
    EXPECT_FALSE(query.AutoSQL());
    EXPECT_FALSE(query.AutoRetrieve());
    EXPECT_EQ(query.TableName(), "");
    EXPECT_TRUE(query.FmtList().empty());
    EXPECT_EQ(static_cast<int>(siTrigID), 3);
    EXPECT_EQ(static_cast<int>(siMax), 2);
    FreeQuery(nullptr);
}

class QueryServiceTest : public TDatabaseTest
{
protected:
    // The fixture is built anew for each test, so every test starts with rows 1 and 2.
    QueryServiceTest()
    {
        MakeDatabase("DB", "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME CHAR(31));\n"
                           "INSERT INTO T VALUES (1, 'one');\nINSERT INTO T VALUES (2, 'two');\n");
    }
    ~QueryServiceTest() override { DefaultAlias.clear(); }

    int Count()
    {
        TxQueryPtr query = OpenQuery({"select count(*) from T", "#ALIAS=DB"});
        return query->Fields(0).AsInteger();
    }

    // Uncommitted work is lost when the connection closes, so this counts what was really
    // committed. A login must be accepted again before Count can reconnect.
    int CountAfterReconnect()
    {
        Session().FindDatabase("DB")->Close();
        Login.Accept();
        return Count();
    }
};

TEST_F(QueryServiceTest, OpenQueryIsOnTheFirstRowAndAfterOpenReachesTheUser)
{
    TxQueryPtr query = OpenQuery({"select ID, NAME", "from T", "order by ID", "#ALIAS=DB"});
    EXPECT_TRUE(query->Active());
    EXPECT_FALSE(query->Eof());
    EXPECT_EQ(query->Fields(1).AsString(), "one");
    EXPECT_EQ(query->TableName(), "T");

    TxQueryPtr empty = OpenQuery({"select ID from T where ID < 0", "#ALIAS=DB"});
    EXPECT_TRUE(empty->Eof());

    TxQueryPtr created = CreateQuery({"select ID from T", "#ALIAS=DB"});
    TQuery* seen = nullptr;
    created->AfterOpen = [&](TQuery& dataSet) { seen = &dataSet; };
    created->Open();
    EXPECT_EQ(seen, created.get());
}

TEST_F(QueryServiceTest, FailuresComeFromTheEngine)
{
    EXPECT_THROW(OpenQuery({"#ALIAS=DB"}), EDBEngineError) << "an empty script has no statement";
    EXPECT_THROW(OpenQuery({"select * from NOWHERE", "#ALIAS=DB"}), EDBEngineError);
    EXPECT_THROW(ExecQuery({"insert into T (ID) values (1)", "#ALIAS=DB"}), EDBEngineError);
    EXPECT_EQ(ErrorOf([] {
                  OpenQuery({"select 1 from rdb$database", "#ALIAS=NOALIAS"});
              }),
              "Invalid alias name NOALIAS");
}

// Each pass inserts one row and deletes one, so the count is 2 + 1 - 1 = 2 either way and only the
// keys tell the outcomes apart. The first pass must really roll back, or the second insert of key
// 3 would fail; the commit then leaves 2 and 3.
TEST_F(QueryServiceTest, ATransactionSpansTheScriptsOfItsAlias)
{
    // Counting also creates the database object, without which StartTrans would do nothing.
    EXPECT_EQ(Count(), 2);
    for (const bool commit : {false, true}) {
        StartTrans("db");
        ExecQuery({"insert into T (ID, NAME)", "values (3, 'three')", "#ALIAS=DB"});
        ExecQuery({"delete from T where ID = 1", "#ALIAS=DB"});
        EXPECT_EQ(Count(), 2);
        if (commit)
            CommitTrans("DB");
        else
            RollbackTrans("DB");
        EXPECT_FALSE(Session().FindDatabase("DB")->InTransaction());
    }
    TxQueryPtr ids = OpenQuery({"select ID from T order by ID", "#ALIAS=DB"});
    EXPECT_EQ(ids->Fields(0).AsInteger(), 2);
    ids->Next();
    EXPECT_EQ(ids->Fields(0).AsInteger(), 3);
    ids.reset();
    EXPECT_EQ(CountAfterReconnect(), 2);
}

TEST_F(QueryServiceTest, TransactionsOfAnAliasWithoutDatabaseObjectDoNothing)
{
    StartTrans("DB");
    StartTrans("");
    EXPECT_EQ(Session().FindDatabase("DB"), nullptr);
    ExecQuery({"delete from T", "#ALIAS=DB"});
    EXPECT_FALSE(Session().FindDatabase("DB")->InTransaction());
    EXPECT_EQ(CountAfterReconnect(), 0) << "the delete committed by itself";
}

TEST_F(QueryServiceTest, EmptyAliasMeansDefaultAliasAndAClosedDatabaseRaises)
{
    // This creates the database object but does not connect it, and that is the state StartTrans
    // refuses. Count connects it below.
    Session().OpenDatabase("DB");
    DefaultAlias = "DB";
    EXPECT_EQ(ErrorOf([] { StartTrans(""); }), "Cannot perform this operation on a closed database");
    EXPECT_EQ(Count(), 2);
    StartTrans("");
    ExecQuery({"delete from T"});
    RollbackTrans("");
    EXPECT_EQ(Count(), 2);
}

} // namespace
