#pragma once

#include <ibase.h>

#include <string>

// Owns one blob handle for reading a whole blob or writing a new one; cancels an unfinished blob
// when destroyed.
class TFbBlob
{
public:
    TFbBlob() = default;
    ~TFbBlob();
    TFbBlob(const TFbBlob&) = delete;
    TFbBlob& operator=(const TFbBlob&) = delete;

    static std::string Read(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id);
    static ISC_QUAD Write(isc_db_handle* database, isc_tr_handle* transaction, const std::string& data);

private:
    void Close();

    isc_blob_handle m_handle = 0;
};
