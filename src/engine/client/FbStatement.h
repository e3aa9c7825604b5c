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

    // The kind of the prepared statement: isc_info_sql_stmt_select and the like; 0 when unknown.
    int Type();
    // The rows the executed statement inserted, updated or deleted.
    int AffectedRows();

private:
    // Fills the buffer with the server's answer about one item of the statement; false when the
    // answer is not about that item.
    bool Info(char item, char* buffer, short size);

    isc_stmt_handle m_handle = 0;
};
