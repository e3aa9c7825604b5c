/*
 * Checks that a TTransactionScope keeps work only after Commit and otherwise rolls it back, either
 * by Rollback or when the scope ends. Each test works on one table under alias A, and the row
 * count or the state of the database object shows what the scope did.
 */
#include "service/TransactionScope.h"

#include "engine/session/Session.h"
#include "service/DBxServc.h"
#include "support/DatabaseTest.h"

#include <gtest/gtest.h>

namespace {

class TransactionScopeTest : public TDatabaseTest
{
protected:
    void SetUp() override { Db = &MakeDatabase("A", "CREATE TABLE T (ID INTEGER);"); }

    int Rows()
    {
        TxQueryPtr query = OpenQuery({"select count(*) from T", "#ALIAS=A"});
        return query->Fields(0).AsInteger();
    }

    // Not owned: the fixture's base class keeps the database alive for the whole test.
    TTestDatabase* Db = nullptr;
};

TEST_F(TransactionScopeTest, CommitsOnlyWhenToldAndRollsBackOtherwise)
{
    {
        TTransactionScope scope("A");
        ExecQuery({"insert into T values (1)", "#ALIAS=A"});
        scope.Commit();
        EXPECT_EQ(scope.Rollback(), "") << "nothing left to roll back";
    }
    {
        // No Commit here, so the end of the block rolls row 2 back and one row remains.
        TTransactionScope scope("A");
        ExecQuery({"insert into T values (2)", "#ALIAS=A"});
    }
    EXPECT_FALSE(Session().FindDatabase("A")->InTransaction());
    EXPECT_EQ(Rows(), 1);
}

TEST_F(TransactionScopeTest, AStartThatFailsBeginsNothing)
{
    // The count creates the database object first, since StartTrans does nothing for an alias
    // without one.
    EXPECT_EQ(Rows(), 0);
    StartTrans("A");
    try {
        // The constructor throws, so no destructor runs for this scope and the transaction started
        // by hand stays active.
        TTransactionScope scope("A");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "A transaction is already active on database 'A'");
    }
    EXPECT_TRUE(Session().FindDatabase("A")->InTransaction()) << "the other transaction is untouched";
    RollbackTrans("A");
}

// A connection that is gone cannot roll back: the scope hands that error back instead of
// throwing, so that the caller can report it beside the error that made it roll back.
TEST_F(TransactionScopeTest, RollbackThatFailsHandsBackItsError)
{
    // A second alias for the same file gives a second connection, from which the connection of A
    // can be dropped while its scope is still open.
    Aliases.Add("KILLER", Db->Path());
    Login.Accept();
    TTransactionScope scope("A");
    ExecQuery({"insert into T values (3)", "#ALIAS=A"});
    DropOtherAttachments("KILLER");
    const std::string error = scope.Rollback();
    EXPECT_NE(error.find("shutdown"), std::string::npos) << error;
    EXPECT_EQ(scope.Rollback(), "") << "tried once";
}

} // namespace
