// Reading results: the layout of a row, fetching, moving, and the blob contents of rows read.
#include "engine/data/Query.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbBlob.h"
#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"
#include "engine/client/QueryCursor.h"
#include "engine/client/ServerCall.h"
#include "engine/session/DBEngineError.h"
#include "engine/session/Database.h"
#include "engine/text/AsciiText.h"

#include <cstring>

namespace {

// Integer division drops the remainder, so adding to - 1 first rounds up: AlignUp(12, 8) is 19 / 8
// * 8 = 16, while 16 stays 16 and 0 stays 0.
std::size_t AlignUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// Expects the type with its nullable bit already cleared; with the bit set, no case would match
// and the result would be ftUnknown. A negative scale marks an integer that holds decimals: 1234
// with scale -2 stands for 12.34, hence ftBCD instead of an integer type.
TFieldType DataTypeOf(short sqlType, short subType, short scale)
{
    switch (sqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ftString;
    case SQL_SHORT:
        return scale < 0 ? ftBCD : ftSmallint;
    case SQL_LONG:
        return scale < 0 ? ftBCD : ftInteger;
    case SQL_INT64:
        return scale < 0 ? ftBCD : ftLargeint;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ftFloat;
    case SQL_TYPE_DATE:
        return ftDate;
    case SQL_TYPE_TIME:
        return ftTime;
    case SQL_TIMESTAMP:
        return ftDateTime;
    case SQL_BLOB:
        return subType == 1 ? ftMemo : ftBlob;
    case SQL_BOOLEAN:
        return ftBoolean;
    default:
        return ftUnknown;
    }
}

} // namespace

// Works in two passes because the buffer's size is known only once every column has its offset,
// and the second pass stores pointers into that buffer. For a VARCHAR of sqllen 10 followed by an
// INTEGER, the text takes bytes 0 to 11 and its indicator 12 to 13; the integer starts at 16, its
// indicator at 20, and the row size is 22 rounded up to 24.
void TQuery::BuildColumns()
{
    const int count = m_cursor->Output.Count();
    std::vector<TColumn> columns(static_cast<std::size_t>(count));
    std::size_t offset = 0;
    for (int i = 0; i < count; ++i) {
        const XSQLVAR& var = m_cursor->Output.Var(i);
        TColumn& column = columns[static_cast<std::size_t>(i)];
        column.Name = NameFromConnection(var.aliasname, var.aliasname_length);
        column.TableName = NameFromConnection(var.relname, var.relname_length);
        if (!column.TableName.empty())
            column.ColumnName = NameFromConnection(var.sqlname, var.sqlname_length);
        // The low bit of sqltype only says whether the column may be NULL; without it the value
        // compares equal to the SQL_ constants.
        column.SqlType = static_cast<short>(var.sqltype & ~1);
        column.SubType = var.sqlsubtype;
        column.Scale = var.sqlscale;
        column.Length = var.sqllen;
        column.DataType = DataTypeOf(column.SqlType, column.SubType, column.Scale);
        // sqllen of a VARYING column leaves out the two-byte length that precedes its text.
        const std::size_t size =
            static_cast<std::size_t>(var.sqllen) + (column.SqlType == SQL_VARYING ? 2 : 0);
        column.Offset = offset = AlignUp(offset, 8);
        offset += size;
        column.NullOffset = offset = AlignUp(offset, 2);
        offset += sizeof(ISC_SHORT);
    }
    const std::size_t rowSize = AlignUp(offset, 8);
    // A row is never zero bytes long, even for a result without columns.
    m_stage.assign(rowSize ? rowSize : 8, 0);
    m_rows.Reset(m_stage.size());
    m_fields.clear();
    m_blobFields.clear();
    for (int i = 0; i < count; ++i) {
        XSQLVAR& var = m_cursor->Output.Var(i);
        const TColumn& column = columns[static_cast<std::size_t>(i)];
        // Every column gets an indicator, so NULL reads the same way for all of them.
        var.sqltype = static_cast<ISC_SHORT>(column.SqlType | 1);
        // The client writes each fetched row through these pointers, so m_stage must not be
        // resized or reassigned while the cursor is open.
        var.sqldata = m_stage.data() + column.Offset;
        var.sqlind = reinterpret_cast<ISC_SHORT*>(m_stage.data() + column.NullOffset);
        if (column.SqlType == SQL_BLOB)
            m_blobFields.push_back(i);
        m_fields.push_back(std::make_unique<TField>(*this, i, column));
    }
}

// Reads one row into m_stage, over the one before it, and copies it to m_rows unless the result is
// forward-only. False means the end was reached; an error raises. It does not touch m_current or
// m_eof, which are left to the callers.
bool TQuery::FetchRow()
{
    if (m_allFetched)
        return false;
    ISC_STATUS_ARRAY status;
    const auto fetch = [&] {
        return FbClient().isc_dsql_fetch(status, m_cursor->Statement.Handle(), SqlDialect,
                                         m_cursor->Output.Get());
    };
    // The first row may take the query's whole work (a sort), and over a network any row may
    // wait; the next rows of an embedded query are read at once, a row each, where handing each
    // to the worker would cost more than the read.
    const bool mayWait = m_database != nullptr && (m_fetched == 0 || m_database->Remote());
    const ISC_STATUS rc = mayWait ? CallOnServer(m_database->Attachment().Handle(), fetch) : fetch();
    // isc_dsql_fetch returns 100 when the cursor has no more rows, which is no error.
    if (rc == 100) {
        FinishFetching();
        return false;
    }
    if (rc) {
        const auto raise = [&] {
            try {
                RaiseDBEngineError(status);
            } catch (const EDBEngineError& e) {
                // Nothing more comes from a lost connection; closing it must not fetch again.
                if (e.ConnectionLost())
                    m_allFetched = true;
                throw;
            }
        };
        // The database closes a lost connection and gives the server's text in UTF-8.
        if (m_database != nullptr)
            m_database->Using(raise);
        raise();
    }
    ++m_fetched;
    if (!m_forwardOnly)
        m_rows.Append(m_stage.data());
    return true;
}

// Runs once the last row is read. m_allFetched keeps later FetchRow calls away from the released
// statement.
void TQuery::FinishFetching()
{
    m_allFetched = true;
    m_cursor->Statement.Release();
    // Blob ids need their transaction to be read; without blob columns nothing more is read.
    if (m_blobFields.empty() && m_cursor->OwnTransaction.Active()) {
        m_cursor->OwnTransaction.Release();
        // Cleared along with the release so that StoredBlob and UsesTransaction do not work with a
        // transaction that has ended.
        m_cursor->Transaction = nullptr;
    }
}

void TQuery::RequireActive() const
{
    if (!m_active)
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TQuery::First()
{
    RequireActive();
    CheckBrowseMode();
    if (m_forwardOnly) {
        if (m_current > 0)
            throw EDatabaseError("Operation not allowed on a unidirectional dataset");
        return;
    }
    m_current = 0;
    // Counted after CheckBrowseMode, since posting a record there can add a row.
    m_eof = RowCount() == 0;
}

// At the end m_current stays on the last row and only m_eof changes: with three rows and m_current
// at 2, 3 < 3 fails, FetchRow returns false, and the third row remains current.
void TQuery::Next()
{
    RequireActive();
    CheckBrowseMode();
    if (m_forwardOnly) {
        if (!m_eof && FetchRow())
            ++m_current;
        else
            m_eof = true;
        return;
    }
    // The server is asked only when no row already held follows the current one. Once a row has
    // been inserted, all stored rows are fetched, so FetchRow just returns false here.
    if (m_current + 1 < RowCount() || FetchRow())
        ++m_current;
    else
        m_eof = true;
}

int TQuery::RecordCount()
{
    RequireActive();
    while (FetchRow()) {
    }
    return static_cast<int>(m_forwardOnly ? m_fetched : RowCount());
}

// Returns nullptr when there is no row. The order of the tests matters: a record being edited
// hides the row at m_current, and the overlay is consulted only once it holds something. The
// pointer leads into the query's own buffers; for a forward-only result the next fetch overwrites
// what it points to.
const char* TQuery::CurrentRowData() const
{
    if (m_forwardOnly)
        return m_fetched > 0 ? m_stage.data() : nullptr;
    if (Editing())
        return m_editRow.Data.data();
    if (m_overlay.Empty())
        return m_current < m_rows.Count() ? m_rows.At(m_current) : nullptr;
    return ShownRowData(m_current);
}

const char* TQuery::ShownRowData(std::size_t position) const
{
    if (position >= RowCount())
        return nullptr;
    if (const TRowOverlay::TRow* row = m_overlay.Find(position))
        return row->Data.data();
    // Find has already covered inserted rows, so StoredIndex cannot give NoRow here.
    return m_rows.At(m_overlay.StoredIndex(position));
}

// Looks for the contents first among the blobs assigned to the edited or posted record, then in
// the stored row that record was copied from.
std::string TQuery::BlobContents(int fieldIndex) const
{
    if (!m_fields[static_cast<std::size_t>(fieldIndex)]->Data())
        return std::string();
    if (m_forwardOnly)
        return StoredBlob(m_stage.data(), m_current, fieldIndex);
    const TRowOverlay::TRow* row = Editing() ? &m_editRow : m_overlay.Find(m_current);
    std::size_t stored = m_overlay.StoredIndex(m_current);
    if (row) {
        const auto assigned = row->Blobs.find(fieldIndex);
        if (assigned != row->Blobs.end())
            return assigned->second;
        // The record's own origin replaces the index derived from the position, which for a record
        // being inserted may belong to another row.
        stored = row->Origin;
    }
    // Inserted records hold every blob they have among their assigned ones.
    return stored == TRowOverlay::NoRow ? std::string() : StoredBlob(m_rows.At(stored), stored, fieldIndex);
}

std::string TQuery::StoredBlob(const char* row, std::size_t stored, int fieldIndex) const
{
    const TField& field = *m_fields[static_cast<std::size_t>(fieldIndex)];
    // Copied out with memcpy because the row is plain bytes; a negative indicator means NULL.
    ISC_SHORT null;
    std::memcpy(&null, row + field.m_column.NullOffset, sizeof null);
    if (null < 0)
        return std::string();
    // Unique per row and field because fieldIndex is below the field count: with 5 fields, row 3
    // and field 2 give 17.
    const std::size_t key = stored * m_fields.size() + static_cast<std::size_t>(fieldIndex);
    const auto found = m_blobs.find(key);
    if (found != m_blobs.end())
        return found->second;
    // Tested after the cache lookup, so contents read earlier stay available once the transaction
    // is gone.
    if (!m_cursor->Transaction || !m_database)
        throw EDatabaseError("The contents of blob field '" + field.FieldName() +
                             "' are no longer available");
    ISC_QUAD id;
    std::memcpy(&id, row + field.m_column.Offset, sizeof id);
    // The right side is evaluated before m_blobs[key] creates its entry, so a read that throws
    // leaves no empty contents in the cache.
    return m_blobs[key] =
               TFbBlob::Read(m_database->Attachment().Handle(), m_cursor->Transaction->Handle(), id);
}

bool TQuery::UsesTransaction(const TFbTransaction* transaction) const
{
    return m_cursor->Transaction == transaction;
}

// With raiseErrors, a failure leaves before the releases below and the cursor stays attached.
// Without it, the rows or blobs not yet read are given up and the cursor is released all the same.
void TQuery::DetachCursor(bool raiseErrors)
{
    try {
        if (m_forwardOnly) {
            // Only the current row can be kept.
            if (!m_eof) {
                // Called only to fill m_blobs; the returned text is not needed.
                for (int field : m_blobFields)
                    StoredBlob(m_stage.data(), m_current, field);
            }
        } else {
            // Reaching the end here keeps the transaction when there are blob columns, so the loop
            // below can still read their contents.
            while (FetchRow()) {
            }
            for (std::size_t row = 0; row < m_rows.Count(); ++row) {
                for (int field : m_blobFields)
                    StoredBlob(m_rows.At(row), row, field);
            }
        }
    } catch (...) {
        if (raiseErrors)
            throw;
    }
    m_cursor->Statement.Release();
    m_cursor->OwnTransaction.Release();
    m_cursor->Transaction = nullptr;
    // Also needed when fetching stopped early: otherwise the next FetchRow would use the released
    // statement.
    m_allFetched = true;
}

// --- fields -----------------------------------------------------------------------------------

TField& TQuery::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("Field index " + std::to_string(index) + " out of range");
    return *m_fields[static_cast<std::size_t>(index)];
}

// When several columns share a name, the first one is found; the others can be reached only by
// index through Fields.
TField* TQuery::FindField(const std::string& name)
{
    for (auto& field : m_fields) {
        if (SameTextAscii(field->FieldName(), name))
            return field.get();
    }
    return nullptr;
}

// For callers that need the field to exist; FindField reports a missing name with nullptr instead
// of raising.
TField& TQuery::FieldByName(const std::string& name)
{
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError("Field '" + name + "' not found");
    return *field;
}
