#pragma once

#include <ibase.h>

#include <string>

// Owns one transaction handle; rolls back (ignoring errors) when destroyed. Commit is explicit.
class TFbTransaction
{
public:
    // Read committed, record version: the two kinds the engine uses.
    static const std::string ReadOnly;
    static const std::string ReadWrite;
    // ReadWrite waiting at most the given seconds for a lock; 0 does not wait.
    static std::string ReadWriteWaiting(int lockTimeout);

    TFbTransaction() = default;
    ~TFbTransaction();
    TFbTransaction(const TFbTransaction&) = delete;
    TFbTransaction& operator=(const TFbTransaction&) = delete;

    void Start(isc_db_handle* database, const std::string& tpb);
    void Commit();
    void Rollback();
    void Release() noexcept;

    bool Active() const { return m_handle != 0; }
    isc_tr_handle* Handle() { return &m_handle; }

private:
    isc_tr_handle m_handle = 0;
    // The attachment it runs on: a commit that waits may be cancelled there.
    isc_db_handle* m_database = nullptr;
};
