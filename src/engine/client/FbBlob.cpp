/*
 * Reads a whole blob into a string or writes a string as a new blob, one segment at a time. Both
 * static functions keep the handle in a local object, so an error raised midway cancels the blob
 * in the destructor, while a successful Close zeroes the handle and leaves the destructor nothing
 * to do.
 */
#include "engine/client/FbBlob.h"

#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"

TFbBlob::~TFbBlob()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    FbClient().isc_cancel_blob(status, &m_handle);
}

void TFbBlob::Close()
{
    ISC_STATUS_ARRAY status;
    if (FbClient().isc_close_blob(status, &m_handle))
        RaiseDBEngineError(status);
    m_handle = 0;
}

std::string TFbBlob::Read(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id)
{
    TFbBlob blob;
    ISC_STATUS_ARRAY status;
    if (FbClient().isc_open_blob2(status, database, transaction, &blob.m_handle, &id, 0, nullptr))
        RaiseDBEngineError(status);
    std::string data;
    char buffer[32768];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = FbClient().isc_get_segment(status, &blob.m_handle, &got, sizeof buffer, buffer);
        if (rc == isc_segstr_eof)
            break;
        // isc_segment means the buffer was full before the segment ended; its bytes are kept and
        // the next call goes on with the rest.
        if (rc != 0 && rc != isc_segment)
            RaiseDBEngineError(status);
        data.append(buffer, got);
    }
    blob.Close();
    return data;
}

ISC_QUAD TFbBlob::Write(isc_db_handle* database, isc_tr_handle* transaction, const std::string& data)
{
    TFbBlob blob;
    ISC_QUAD id{};
    ISC_STATUS_ARRAY status;
    if (FbClient().isc_create_blob2(status, database, transaction, &blob.m_handle, &id, 0, nullptr))
        RaiseDBEngineError(status);
    const std::size_t segment = 32768;
    for (std::size_t at = 0; at < data.size(); at += segment) {
        // 70000 bytes go out as 32768, 32768 and 4464; empty data skips the loop and makes an
        // empty blob.
        const std::size_t n = data.size() - at < segment ? data.size() - at : segment;
        if (FbClient().isc_put_segment(status, &blob.m_handle, static_cast<unsigned short>(n),
                                       data.data() + at))
            RaiseDBEngineError(status);
    }
    blob.Close();
    return id;
}
