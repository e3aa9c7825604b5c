/*
 * Owns a DSQL statement handle and asks the client library about the statement. Allocate drops an
 * earlier handle before getting a new one. Type and AffectedRows both go through Info and decode
 * its buffer, where an item byte is followed by a two-byte length and then the value.
 */
#include "engine/client/FbStatement.h"

#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"

TFbStatement::~TFbStatement()
{
    Release();
}

void TFbStatement::Allocate(isc_db_handle* database)
{
    Release();
    ISC_STATUS_ARRAY status;
    isc_stmt_handle handle = 0;
    if (FbClient().isc_dsql_allocate_statement(status, database, &handle))
        RaiseDBEngineError(status);
    m_handle = handle;
}

void TFbStatement::Release() noexcept
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    FbClient().isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    m_handle = 0;
}

bool TFbStatement::Info(char item, char* buffer, short size)
{
    ISC_STATUS_ARRAY status;
    if (FbClient().isc_dsql_sql_info(status, &m_handle, 1, &item, size, buffer))
        RaiseDBEngineError(status);
    return buffer[0] == item;
}

int TFbStatement::Type()
{
    char buffer[16];
    if (!Info(isc_info_sql_stmt_type, buffer, sizeof buffer))
        return 0;
    const auto length = static_cast<short>(FbClient().isc_vax_integer(buffer + 1, 2));
    return static_cast<int>(FbClient().isc_vax_integer(buffer + 3, length));
}

int TFbStatement::AffectedRows()
{
    char buffer[64];
    if (!Info(isc_info_sql_records, buffer, sizeof buffer))
        return 0;
    int count = 0;
    // The answer is nested: the first three bytes are the outer item and its length, and the
    // counters follow as entries of their own.
    const char* p = buffer + 3;
    const char* end = buffer + sizeof buffer;
    while (p + 3 <= end && *p != isc_info_end) {
        const char kind = *p;
        const auto length = static_cast<short>(FbClient().isc_vax_integer(p + 1, 2));
        if (p + 3 + length > end)
            break;
        const auto value = static_cast<int>(FbClient().isc_vax_integer(p + 3, length));
        // The answer can also count selected rows, which are left out: 5 selected, 2 updated and 1
        // deleted give 3.
        if (kind == isc_info_req_insert_count || kind == isc_info_req_update_count ||
            kind == isc_info_req_delete_count)
            count += value;
        // An entry with a 4-byte value moves p by 7, to the next kind byte.
        p += 3 + length;
    }
    return count;
}
