/*
 * Keeps the variable-length XSQLDA in one zeroed block that is reused while it is big enough, and
 * tells byte data from text by type and subtype.
 */
#include "engine/Sqlda.h"

#include <cstring>

TSqlda::TSqlda(int capacity)
{
    Reserve(capacity);
}

void TSqlda::Reserve(int count)
{
    if (count < 1)
        count = 1;
    // A big enough block is kept as it is; only the count of used variables goes back to 0.
    if (m_sqlda && m_sqlda->sqln >= count) {
        m_sqlda->sqld = 0;
        return;
    }
    const std::size_t size = XSQLDA_LENGTH(count);
    m_buffer.reset(new char[size]);
    std::memset(m_buffer.get(), 0, size);
    m_sqlda = reinterpret_cast<XSQLDA*>(m_buffer.get());
    m_sqlda->version = SQLDA_VERSION1;
    m_sqlda->sqln = static_cast<ISC_SHORT>(count);
}

bool IsOctets(short sqlType, short subType)
{
    constexpr short CharsetOctets = 1;
    if (sqlType == SQL_BLOB)
        return subType != isc_blob_text;
    return (sqlType == SQL_TEXT || sqlType == SQL_VARYING) && (subType & 0xFF) == CharsetOctets;
}
