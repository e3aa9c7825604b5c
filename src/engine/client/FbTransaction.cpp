/*
 * Takes one transaction from Start through Commit or Rollback, with Release as the fallback for
 * one still open. The first three go through CallOnServer, so a call that waits may be cancelled,
 * and raise on failure; Release calls the client directly and drops the error. A Commit that
 * raises skips the clearing of the handle, so Release or the destructor can still roll back.
 */
#include "engine/client/FbTransaction.h"

#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"
#include "engine/client/ServerCall.h"

const std::string TFbTransaction::ReadOnly{isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                           isc_tpb_rec_version, isc_tpb_nowait};
const std::string TFbTransaction::ReadWrite{isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_wait};

std::string TFbTransaction::ReadWriteWaiting(int lockTimeout)
{
    if (lockTimeout <= 0)
        return std::string{isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                           isc_tpb_nowait};
    std::string tpb = ReadWrite;
    tpb += static_cast<char>(isc_tpb_lock_timeout);
    tpb += static_cast<char>(4);
    // The timeout goes low byte first after its length, 4: 300 seconds (0x12C) become the bytes 2C
    // 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        tpb += static_cast<char>((static_cast<unsigned>(lockTimeout) >> shift) & 0xFF);
    return tpb;
}

TFbTransaction::~TFbTransaction()
{
    Release();
}

void TFbTransaction::Start(isc_db_handle* database, const std::string& tpb)
{
    // A transaction still open here is rolled back, not committed.
    Release();
    ISC_STATUS_ARRAY status;
    // A local handle takes the result, so a failed start leaves the object inactive.
    isc_tr_handle handle = 0;
    if (CallOnServer(database, [&] {
            return FbClient().isc_start_transaction(status, &handle, 1, database,
                                                    static_cast<unsigned short>(tpb.size()), tpb.data());
        }))
        RaiseDBEngineError(status);
    m_handle = handle;
    m_database = database;
}

void TFbTransaction::Commit()
{
    ISC_STATUS_ARRAY status;
    if (CallOnServer(m_database, [&] { return FbClient().isc_commit_transaction(status, &m_handle); }))
        RaiseDBEngineError(status);
    m_handle = 0;
}

void TFbTransaction::Rollback()
{
    ISC_STATUS_ARRAY status;
    if (CallOnServer(m_database, [&] { return FbClient().isc_rollback_transaction(status, &m_handle); }))
        RaiseDBEngineError(status);
    m_handle = 0;
}

void TFbTransaction::Release() noexcept
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    FbClient().isc_rollback_transaction(status, &m_handle);
    m_handle = 0;
}
