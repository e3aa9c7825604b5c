#pragma once

#include <string>

// The alias's explicit transaction for the life of a scope: started on construction (connecting
// first, with the login prompt, when the alias is not connected yet), rolled back on destruction
// unless committed. Statements run under the alias meanwhile join it.
class TTransactionScope
{
public:
    // Starts the transaction; its error reaches the caller, and nothing has begun then.
    explicit TTransactionScope(std::string alias);
    // Rolls back if still open; never throws.
    ~TTransactionScope();
    TTransactionScope(const TTransactionScope&) = delete;
    TTransactionScope& operator=(const TTransactionScope&) = delete;

    void Commit();
    // Rolls back if still open. Returns the rollback's own error text, empty when it went well, so
    // that a caller handling an earlier error can report both.
    std::string Rollback() noexcept;

private:
    std::string m_alias;
    bool m_open = false;
};
