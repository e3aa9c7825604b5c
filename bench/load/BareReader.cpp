#include "BareReader.h"

#include "FbExec.h"

#include "engine/DBEngineError.h"
#include "engine/FbStatement.h"
#include "engine/FbTransaction.h"
#include "engine/SqlQuote.h"
#include "engine/Sqlda.h"

#include <cstring>

namespace {

// The statements of the catalog reader, line breaks and all.
const char* const TablesSql = "select rdb$relation_name from rdb$relations\n"
                              "where coalesce(rdb$system_flag, 0) = 0\n"
                              "order by rdb$relation_name";
const char* const ProceduresSql = "select * from rdb$procedures\norder by rdb$procedure_name";

// Positions of the RDB$USER_PRIVILEGES columns the reader takes.
constexpr int ColGrantor = 1;
constexpr int ColPrivilege = 2;
constexpr int ColGrantOption = 3;
constexpr int ColRelationName = 4;
constexpr int ColObjectType = 7;

bool IsNull(const XSQLVAR& var)
{
    return *var.sqlind < 0;
}

// CHAR loses its trailing blanks, as the engine delivers catalog names.
std::string Text(const XSQLVAR& var)
{
    if (IsNull(var))
        return std::string();
    switch (var.sqltype & ~1) {
    case SQL_TEXT: {
        std::size_t n = static_cast<std::size_t>(var.sqllen);
        while (n > 0 && var.sqldata[n - 1] == ' ')
            --n;
        return std::string(var.sqldata, n);
    }
    case SQL_VARYING: {
        ISC_USHORT n;
        std::memcpy(&n, var.sqldata, sizeof n);
        return std::string(var.sqldata + 2, n);
    }
    default:
        throw EDatabaseError("Column is no text");
    }
}

int Integer(const XSQLVAR& var)
{
    if (IsNull(var))
        return 0;
    switch (var.sqltype & ~1) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, var.sqldata, sizeof v);
        return v;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, var.sqldata, sizeof v);
        return v;
    }
    default:
        throw EDatabaseError("Column is no small integer");
    }
}

std::uint64_t Mix(std::uint64_t sum, const std::string& text)
{
    return sum * 31 + text.size() + (text.empty() ? 0 : static_cast<unsigned char>(text[0]));
}

std::uint64_t Mix(std::uint64_t sum, int value)
{
    return sum * 31 + static_cast<std::uint64_t>(value);
}

} // namespace

TBareReader::TBareReader(const std::string& path)
{
    m_database.Attach(path, EmbeddedSysdbaDpb());
}

template <typename OnRow>
int TBareReader::Fetch(isc_tr_handle* transaction, const std::string& sql, OnRow onRow)
{
    ISC_STATUS_ARRAY status;
    TFbStatement statement;
    statement.Allocate(m_database.Handle());
    TSqlda output(16);
    if (isc_dsql_prepare(status, transaction, statement.Handle(), 0, sql.c_str(), SqlDialect, output.Get()))
        EDBEngineError::Raise(status);
    if (output.Count() > output->sqln) {
        output.Reserve(output.Count());
        if (isc_dsql_describe(status, statement.Handle(), SqlDialect, output.Get()))
            EDBEngineError::Raise(status);
    }

    // One buffer for the row: each column's data, then its indicator, suitably aligned.
    std::size_t size = 0;
    for (int i = 0; i < output.Count(); ++i) {
        const XSQLVAR& var = output.Var(i);
        size = (size + 7) / 8 * 8 + static_cast<std::size_t>(var.sqllen) + 2;
        size = (size + 1) / 2 * 2 + sizeof(ISC_SHORT);
    }
    m_buffer.assign(size + 8, 0);
    std::size_t offset = 0;
    for (int i = 0; i < output.Count(); ++i) {
        XSQLVAR& var = output.Var(i);
        offset = (offset + 7) / 8 * 8;
        var.sqldata = m_buffer.data() + offset;
        offset += static_cast<std::size_t>(var.sqllen) + 2;
        offset = (offset + 1) / 2 * 2;
        var.sqlind = reinterpret_cast<ISC_SHORT*>(m_buffer.data() + offset);
        offset += sizeof(ISC_SHORT);
        var.sqltype |= 1;
    }

    if (isc_dsql_execute(status, transaction, statement.Handle(), SqlDialect, nullptr))
        EDBEngineError::Raise(status);
    int rows = 0;
    for (;;) {
        const ISC_STATUS rc = isc_dsql_fetch(status, statement.Handle(), SqlDialect, output.Get());
        if (rc == 100)
            break;
        if (rc)
            EDBEngineError::Raise(status);
        onRow(output);
        ++rows;
    }
    return rows;
}

TBareLoad TBareReader::Load(const std::string& user)
{
    TBareLoad load;
    TFbTransaction transaction;
    transaction.Start(m_database.Handle(), TFbTransaction::ReadOnly);

    m_tables.clear();
    load.Tables =
        Fetch(transaction.Handle(), TablesSql, [&](TSqlda& row) { m_tables.push_back(Text(row.Var(0))); });
    for (const std::string& name : m_tables)
        load.Checksum = Mix(load.Checksum, name);

    load.Procedures = Fetch(transaction.Handle(), ProceduresSql,
                            [&](TSqlda& row) { load.Checksum = Mix(load.Checksum, Text(row.Var(0))); });

    const std::string privileges =
        "select * from RDB$USER_PRIVILEGES\nwhere RDB$USER = " + QuoteSqlLiteral(user);
    load.Privileges = Fetch(transaction.Handle(), privileges, [&](TSqlda& row) {
        const std::string letters = Text(row.Var(ColPrivilege));
        std::uint64_t sum = Mix(load.Checksum, Text(row.Var(ColRelationName)));
        sum = Mix(sum, Text(row.Var(ColGrantor)));
        sum = Mix(sum, Integer(row.Var(ColObjectType)));
        sum = Mix(sum, Integer(row.Var(ColGrantOption)));
        load.Checksum = Mix(sum, letters.empty() ? ' ' : letters[0]);
    });

    transaction.Commit();
    return load;
}
