/*
 * Allocates and drops the Firebird handle behind TFbStatement.
 */
#include "engine/FbStatement.h"

#include "engine/DBEngineError.h"
#include "engine/FbClient.h"

TFbStatement::~TFbStatement()
{
    Release();
}

void TFbStatement::Allocate(isc_db_handle* database)
{
    // Dropping the old statement first lets one object be allocated repeatedly without leaking; if
    // the new allocation fails, the object is left empty.
    Release();
    ISC_STATUS_ARRAY status;
    isc_stmt_handle handle = 0;
    if (FbClient().isc_dsql_allocate_statement(status, database, &handle))
        EDBEngineError::Raise(status);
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
