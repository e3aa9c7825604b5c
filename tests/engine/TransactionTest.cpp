/*
 * Checks what transactions do to the statements and open queries of one alias. Queries find their
 * connection by database name, so statements from separate TQuery objects share the transaction
 * started on the TDatabase. Committed work is told from pending work by reconnecting and counting
 * again, and other tests end the transaction or connection under an open query and then read its
 * rows and blobs.
 */
#include "engine/data/Query.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Session.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

namespace {

class TransactionTest : public TDatabaseTest
{
protected:
    TransactionTest()
    {
        std::string script = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOTE BLOB SUB_TYPE TEXT);\n";
        // More rows than one network buffer holds, each with a blob, to catch rows left unfetched.
        script += "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
                  "INSERT INTO T VALUES (:I, 'note ' || :I); I = I + 1; END END^\nSET TERM ; ^\n";
        MakeDatabase("DB", script);
    }

    // Uses a new query for each statement, so what ties several calls together is the alias's
    // transaction, not the query object.
    void Exec(const std::string& sql)
    {
        TQuery query;
        query.SetDatabaseName("DB");
        query.SQL() = {sql};
        query.ExecSQL();
    }

    int Count()
    {
        TQuery query;
        query.SetDatabaseName("DB");
        query.SQL() = {"select count(*) from T"};
        query.Open();
        return query.Fields(0).AsInteger();
    }

    // Closes the connection and opens it again, so only committed work is seen.
    int CountAfterReconnect()
    {
        // FindDatabase needs the object to exist, so the alias must have been used before. The
        // login answer has to be queued before Count, whose query opens the connection again.
        Session().FindDatabase("DB")->Close();
        Login.Accept();
        return Count();
    }
};

TEST_F(TransactionTest, WithoutTransactionEveryStatementCommitsByItself)
{
    Exec("insert into T (ID) values (5000)");
    EXPECT_EQ(CountAfterReconnect(), 2001);
}

TEST_F(TransactionTest, RollbackDiscardsAndCommitKeepsEveryStatementOfTheAlias)
{
    // This first count also connects: without it FindDatabase would have no object to give, and
    // StartTransaction fails on a closed database.
    EXPECT_EQ(Count(), 2000);
    TDatabase* db = Session().FindDatabase("DB");
    db->StartTransaction();
    EXPECT_TRUE(db->InTransaction());
    Exec("insert into T (ID) values (5001)");
    Exec("delete from T where ID <= 10");
    // 2000 rows, one added and ten deleted, give 1991.
    EXPECT_EQ(Count(), 1991) << "later statements see the transaction's work";
    db->Rollback();
    EXPECT_FALSE(db->InTransaction());
    EXPECT_EQ(Count(), 2000);

    db->StartTransaction();
    Exec("insert into T (ID) values (5002)");
    Exec("delete from T where ID <= 10");
    db->Commit();
    EXPECT_EQ(CountAfterReconnect(), 1991);
}

TEST_F(TransactionTest, CloseRollsBackAnOpenTransaction)
{
    EXPECT_EQ(Count(), 2000);
    Session().FindDatabase("DB")->StartTransaction();
    Exec("delete from T");
    EXPECT_EQ(CountAfterReconnect(), 2000);
}

TEST_F(TransactionTest, RowsOfAnEndedTransactionStayReadable)
{
    EXPECT_EQ(Count(), 2000);
    TDatabase* db = Session().FindDatabase("DB");
    // Both ways of ending the transaction are tried, each while only the first row has been read,
    // so the other rows and their blobs must survive the end.
    for (const bool commit : {true, false}) {
        db->StartTransaction();
        TQuery query;
        query.SetDatabaseName("DB");
        query.SQL() = {"select ID, NOTE from T order by ID"};
        query.Open();
        EXPECT_EQ(query.Fields(1).AsString(), "note 1");
        if (commit)
            db->Commit();
        else
            db->Rollback();
        EXPECT_EQ(query.RecordCount(), 2000);
        query.First();
        int rows = 0;
        // Adds 1 for each row whose blob matches its ID, so 2000 is reached only if no row is lost
        // and no blob is mixed up.
        for (; !query.Eof(); query.Next())
            rows += query.Fields(1).AsString() == "note " + query.Fields(0).AsString();
        EXPECT_EQ(rows, 2000) << (commit ? "commit" : "rollback");
    }
}

// A unidirectional query keeps only its current row, blob and all; the rows it had not fetched
// end with its transaction.
TEST_F(TransactionTest, UniDirectionalQueryKeepsItsCurrentRowWhenItsTransactionEnds)
{
    EXPECT_EQ(Count(), 2000);
    TDatabase* db = Session().FindDatabase("DB");
    db->StartTransaction();
    TQuery query;
    query.SetDatabaseName("DB");
    query.SetUniDirectional(true);
    query.SQL() = {"select ID, NOTE from T order by ID"};
    query.Open();
    // Moves to row 2. After the commit that row is still readable, but the next step reaches the
    // end although 1998 rows were never read.
    query.Next();
    db->Commit();
    EXPECT_EQ(query.Fields(0).AsInteger(), 2);
    EXPECT_EQ(query.Fields(1).AsString(), "note 2");
    query.Next();
    EXPECT_TRUE(query.Eof());
}

TEST_F(TransactionTest, RowsAndBlobsOfAClosedConnectionStayReadable)
{
    TQuery query;
    query.SetDatabaseName("DB");
    query.SQL() = {"select ID, NOTE from T order by ID"};
    query.Open();
    Session().Close();
    EXPECT_EQ(query.RecordCount(), 2000);
    query.First();
    EXPECT_EQ(query.Fields(1).AsString(), "note 1");
    // Closing the query after its connection has gone must not throw either.
    query.Close();
}

TEST_F(TransactionTest, BlobsOfAFullyFetchedQueryWithoutTransactionStayReadable)
{
    TQuery query;
    query.SetDatabaseName("DB");
    query.SQL() = {"select ID, NOTE from T where ID <= 3 order by ID"};
    query.Open();
    EXPECT_EQ(query.RecordCount(), 3);
    query.First();
    query.Next();
    EXPECT_EQ(query.Fields(1).AsString(), "note 2");
}

TEST_F(TransactionTest, TransactionCallsCheckTheState)
{
    // OpenDatabase makes the object without connecting, which gives the closed state the first
    // three checks need.
    TDatabase* db = Session().OpenDatabase("DB");
    ASSERT_FALSE(db->Connected());
    const std::string closed = "Cannot perform this operation on a closed database";
    EXPECT_EQ(ErrorOf([&] { db->StartTransaction(); }), closed);
    EXPECT_EQ(ErrorOf([&] { db->Commit(); }), closed);
    EXPECT_EQ(ErrorOf([&] { db->Rollback(); }), closed);

    db->Open();
    EXPECT_EQ(ErrorOf([&] { db->Commit(); }), "No transaction is active on database 'DB'");
    EXPECT_EQ(ErrorOf([&] { db->Rollback(); }), "No transaction is active on database 'DB'");
    db->StartTransaction();
    // The refused second start must leave the first transaction active, so that the Rollback below
    // still has one to end.
    EXPECT_EQ(ErrorOf([&] { db->StartTransaction(); }), "A transaction is already active on database 'DB'");
    EXPECT_TRUE(db->InTransaction());
    db->Rollback();
}

TEST_F(TransactionTest, AFailedStatementLeavesTheTransactionToTheCaller)
{
    TDatabase* db = Session().OpenDatabase("DB");
    db->Open();
    db->StartTransaction();
    Exec("delete from T where ID = 1");
    // ID 2 already exists, so the primary key refuses the row. Only this statement is undone: the
    // earlier delete still counts, giving 1999, where a rollback of the whole transaction would
    // show 2000.
    EXPECT_THROW(Exec("insert into T (ID) values (2)"), EDBEngineError);
    EXPECT_TRUE(db->InTransaction());
    EXPECT_EQ(Count(), 1999);
    db->Rollback();
    EXPECT_EQ(Count(), 2000);
}

} // namespace
