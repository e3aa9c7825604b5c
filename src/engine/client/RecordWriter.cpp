/*
 * Builds an INSERT or UPDATE from the collected values and keys and runs it with their row bytes
 * as parameters. AddValue and AddKey only collect pointers; Insert and Update make the text with
 * one mark per item, and Run prepares it, points each input variable at its item's bytes and
 * executes. Items and marks match by position alone, so both must keep the same order.
 */
#include "engine/client/RecordWriter.h"

#include "engine/client/FbBlob.h"
#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"
#include "engine/client/FbStatement.h"
#include "engine/client/ServerCall.h"
#include "engine/client/Sqlda.h"
#include "engine/text/SqlQuote.h"

void TRecordWriter::AddValue(const TColumn& column, const char* row, const std::string* blob)
{
    // Only the addresses are kept: the column, row and blob must stay in place until Insert or
    // Update has run.
    m_values.push_back({&column, row, blob});
}

void TRecordWriter::AddKey(const TColumn& column, const char* row)
{
    m_keys.push_back({&column, row, nullptr});
}

void TRecordWriter::Insert(isc_db_handle* database, isc_tr_handle* transaction)
{
    std::string sql = "insert into " + QuoteSqlIdentifier(m_table);
    if (m_values.empty()) {
        // An INSERT that names no columns needs this form, as empty parentheses are no valid SQL.
        sql += " default values";
    } else {
        std::string names;
        std::string marks;
        for (const TItem& item : m_values) {
            names += (names.empty() ? "" : ", ") + QuoteSqlIdentifier(item.Column->ColumnName);
            marks += marks.empty() ? "?" : ", ?";
        }
        sql += " (" + names + ") values (" + marks + ")";
    }
    Run(database, transaction, sql, m_values);
}

int TRecordWriter::Update(isc_db_handle* database, isc_tr_handle* transaction)
{
    if (m_values.empty())
        return 0;
    std::string sql = "update " + QuoteSqlIdentifier(m_table) + " set ";
    for (std::size_t i = 0; i < m_values.size(); ++i)
        sql += (i ? ", " : "") + QuoteSqlIdentifier(m_values[i].Column->ColumnName) + " = ?";
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        sql += (i ? " and " : " where ") + QuoteSqlIdentifier(m_keys[i].Column->ColumnName) + " = ?";
    // The SET marks come before the WHERE marks in the text, so the keys' items follow the
    // values': two values and one key bind as marks 1, 2 and 3.
    std::vector<TItem> items = m_values;
    items.insert(items.end(), m_keys.begin(), m_keys.end());
    return Run(database, transaction, sql, items);
}

int TRecordWriter::Run(isc_db_handle* database, isc_tr_handle* transaction, const std::string& sql,
                       const std::vector<TItem>& items)
{
    TFbStatement statement;
    statement.Allocate(database);
    ISC_STATUS_ARRAY status;
    const std::string text = m_codec != nullptr ? m_codec->ToConnection(sql) : sql;
    if (FbClient().isc_dsql_prepare(status, transaction, statement.Handle(), 0, text.c_str(), SqlDialect,
                                    nullptr))
        RaiseDBEngineError(status);
    const int count = static_cast<int>(items.size());
    TSqlda input(count);
    if (FbClient().isc_dsql_describe_bind(status, statement.Handle(), SqlDialect, input.Get()))
        RaiseDBEngineError(status);
    input->sqld = static_cast<ISC_SHORT>(count);

    // Sized once before the loop, because the variables keep addresses of its elements until the
    // statement has executed.
    std::vector<ISC_QUAD> blobs(items.size());
    ISC_SHORT present = 0;
    for (int i = 0; i < count; ++i) {
        const TItem& item = items[static_cast<std::size_t>(i)];
        const TColumn& column = *item.Column;
        XSQLVAR& var = input.Var(i);
        // The client only reads input data; XSQLVAR has no const pointers.
        char* row = const_cast<char*>(item.Row);
        // The low bit marks the variable as nullable, which makes the client look at sqlind:
        // SQL_TEXT, 452, is sent as 453.
        var.sqltype = static_cast<ISC_SHORT>(column.SqlType | 1);
        var.sqlsubtype = column.SubType;
        var.sqlscale = column.Scale;
        var.sqllen = column.Length;
        var.sqldata = row + column.Offset;
        // A CHAR of a multi-byte character set is padded to its bytes, more characters than it
        // holds; sent without the padding, the server pads it again.
        if (column.SqlType == SQL_TEXT && !IsOctets(column.SqlType, column.SubType)) {
            // Only the length sent shrinks, the row stays as it is: "abc" in 12 bytes goes as 3,
            // and a value of blanks alone as 0.
            while (var.sqllen > 0 && var.sqldata[var.sqllen - 1] == ' ')
                --var.sqllen;
        }
        var.sqlind = reinterpret_cast<ISC_SHORT*>(row + column.NullOffset);
        if (item.Blob) {
            blobs[static_cast<std::size_t>(i)] = TFbBlob::Write(database, transaction, *item.Blob);
            var.sqldata = reinterpret_cast<ISC_SCHAR*>(&blobs[static_cast<std::size_t>(i)]);
            var.sqllen = sizeof(ISC_QUAD);
            // The indicator 0 says not NULL, whatever the row's own indicator holds.
            var.sqlind = &present;
        }
    }
    if (CallOnServer(database, [&] {
            return FbClient().isc_dsql_execute(status, transaction, statement.Handle(), SqlDialect,
                                               count ? input.Get() : nullptr);
        }))
        RaiseDBEngineError(status);
    return statement.AffectedRows();
}
