#pragma once

#include <ibase.h>

// The SQL dialect of every attachment and statement: double quotes delimit names.
constexpr unsigned short SqlDialect = 3;

// Owns one DSQL statement handle; drops it (ignoring errors) when destroyed.
class TFbStatement
{
public:
    TFbStatement() = default;
    ~TFbStatement();
    TFbStatement(const TFbStatement&) = delete;
    TFbStatement& operator=(const TFbStatement&) = delete;

    void Allocate(isc_db_handle* database);
    void Release() noexcept;

    isc_stmt_handle* Handle() { return &m_handle; }

private:
    isc_stmt_handle m_handle = 0;
};
