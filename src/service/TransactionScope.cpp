/*
 * Ties a transaction to an object's life through m_open, which tells Rollback whether anything is
 * left to undo.
 */
#include "service/TransactionScope.h"

#include "engine/session/Session.h"
#include "service/DBxServc.h"

#include <exception>

TTransactionScope::TTransactionScope(std::string alias) : m_alias(std::move(alias))
{
    // StartTrans does nothing for an alias nobody has used yet; the scope must hold a transaction.
    TDatabase* database = Session().OpenDatabase(m_alias.empty() ? DefaultAlias : m_alias);
    if (!database->Connected())
        database->Open();
    StartTrans(m_alias);
    m_open = true;
}

TTransactionScope::~TTransactionScope()
{
    Rollback();
}

void TTransactionScope::Commit()
{
    CommitTrans(m_alias);
    // Cleared only once CommitTrans has returned, so a commit that throws is still rolled back by
    // Rollback or the destructor.
    m_open = false;
}

std::string TTransactionScope::Rollback() noexcept
{
    if (!m_open)
        return std::string();
    // Cleared before the attempt, so a rollback that fails is not tried again by the destructor.
    m_open = false;
    try {
        RollbackTrans(m_alias);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
    return std::string();
}
