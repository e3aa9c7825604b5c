/*
 * Runs SQL text on a database connection and gives its rows as a dataset that can be walked,
 * edited and posted back. Open turns the text into a statement with positional parameters,
 * executes it, lays out a row buffer and fetches the first row; Next fetches further rows as they
 * are asked for. Edits gather in m_editRow until Post sends them to the server through WriteRecord
 * and then puts them in m_overlay, which is shown over the stored rows. ReleaseCursor resets the
 * cursor, rows, fields and edit state together, both on Close and when Open fails.
 */
#include "engine/Query.h"

#include "engine/AsciiText.h"
#include "engine/DBEngineError.h"
#include "engine/Database.h"
#include "engine/FbAttachment.h"
#include "engine/FbBlob.h"
#include "engine/FbClient.h"
#include "engine/FbError.h"
#include "engine/LiveSelect.h"
#include "engine/QueryCursor.h"
#include "engine/RecordWriter.h"
#include "engine/Session.h"
#include "engine/SqlParams.h"

#include <cstring>

namespace {

// Integer division drops the remainder, so a value already on a multiple stays put: AlignUp(13, 8)
// is 20 / 8 * 8 = 16, and AlignUp(16, 8) is 16. The divisor must not be zero.
std::size_t AlignUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// Expects the type with its nullable bit cleared; an odd value would end in ftUnknown. A negative
// scale marks a decimal kept as a scaled integer, so SQL_LONG with scale -2 becomes ftBCD rather
// than ftInteger.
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
        // Blob subtype 1 is text in Firebird; other subtypes are treated as binary.
        return subType == 1 ? ftMemo : ftBlob;
    case SQL_BOOLEAN:
        return ftBoolean;
    default:
        return ftUnknown;
    }
}

} // namespace

TQuery::TQuery() : m_cursor(std::make_unique<TCursor>()) {}

// Close unregisters the query, so the database is not left with a pointer to a destroyed object.
TQuery::~TQuery()
{
    Close();
}

// --- parameters -------------------------------------------------------------------------------

void TQuery::PrepareParams()
{
    // SQL() hands out the vector itself, so a change to it gives no signal. The lines are
    // therefore joined and compared on every call, and parsing is repeated when the joined text
    // differs.
    std::string text;
    for (std::size_t i = 0; i < m_sql.size(); ++i) {
        if (i)
            text += '\n';
        text += m_sql[i];
    }
    // Parsing the empty text gives the empty state a new query starts in.
    if (text == m_parsedSql)
        return;

    std::vector<std::string> names;
    m_statementText = ConvertNamedParams(text, names);
    m_parsedSql = std::move(text);

    // The list is built anew. Parameters whose names are gone from the text are destroyed when
    // m_params is replaced, which ends any reference to them.
    std::vector<std::unique_ptr<TParam>> params;
    m_paramSlots.clear();
    for (const std::string& name : names) {
        // Repeated names share one slot: the markers of ":a, :b, :a" give the parameters a, b and
        // the slots 0, 1, 0.
        int slot = -1;
        // A plain "?" has an empty name and skips this search, so it becomes a parameter of its
        // own even when there are several.
        for (std::size_t i = 0; !name.empty() && i < params.size(); ++i) {
            if (SameTextAscii(params[i]->Name(), name))
                slot = static_cast<int>(i);
        }
        if (slot < 0) {
            std::unique_ptr<TParam> param;
            // Taking over the old object keeps its value. The move leaves a null pointer in
            // m_params, which later passes have to step over.
            for (auto& old : m_params) {
                if (old && !name.empty() && SameTextAscii(old->Name(), name))
                    param = std::move(old);
            }
            params.push_back(param ? std::move(param) : std::make_unique<TParam>(name));
            slot = static_cast<int>(params.size() - 1);
        }
        m_paramSlots.push_back(slot);
    }
    m_params = std::move(params);
}

int TQuery::ParamCount()
{
    PrepareParams();
    return static_cast<int>(m_params.size());
}

// The index counts distinct parameters, not markers in the text, so a name used twice takes one
// position.
TParam& TQuery::Params(int index)
{
    PrepareParams();
    if (index < 0 || index >= static_cast<int>(m_params.size()))
        throw EDatabaseError("Parameter index " + std::to_string(index) + " out of range");
    return *m_params[static_cast<std::size_t>(index)];
}

TParam& TQuery::ParamByName(const std::string& name)
{
    PrepareParams();
    for (auto& param : m_params) {
        if (SameTextAscii(param->Name(), name))
            return *param;
    }
    throw EDatabaseError("Parameter '" + name + "' not found");
}

// --- statements -------------------------------------------------------------------------------

std::string TQuery::TextFromConnection(std::string text, bool octets) const
{
    // Octets are raw bytes and pass through unconverted, as does all text while no codec is set.
    return octets || !m_codec ? text : m_codec->FromConnection(text);
}

std::string TQuery::TextToConnection(const std::string& text, bool octets) const
{
    return octets || !m_codec ? text : m_codec->ToConnection(text);
}

bool TQuery::TextIsUtf8() const
{
    return !m_codec || m_codec->Identity();
}

// The length comes from the descriptor, whose name arrays need not end in a zero byte. A name that
// cannot be converted is returned raw, so it does not make the whole Open fail.
std::string TQuery::NameFromConnection(const char* name, short length) const
{
    const std::string bytes(name, static_cast<std::size_t>(length));
    try {
        return TextFromConnection(bytes, false);
    } catch (const EDatabaseError&) {
        // The description holds 31 bytes of a name; a longer one may end inside a character.
        return bytes;
    }
}

TDatabase& TQuery::ConnectedDatabase()
{
    TDatabase* database = Session().OpenDatabase(m_databaseName);
    if (!database->Connected())
        database->Open();
    return *database;
}

void TQuery::PrepareStatement(TDatabase& database, TFbStatement& statement, TFbTransaction& transaction,
                              TSqlda* output)
{
    // Taken first because TextToConnection below depends on it. Parameters, column names and the
    // record writer use the same codec afterwards.
    m_codec = database.Codec();
    const std::string text = TextToConnection(m_statementText, false);
    statement.Allocate(database.Attachment().Handle());
    // A length of 0 makes the client measure the text, which lifts the 64 KB limit of the field.
    const auto length = text.size() <= 0xFFFF ? static_cast<unsigned short>(text.size()) : 0;
    ISC_STATUS_ARRAY status;
    if (FbClient().isc_dsql_prepare(status, transaction.Handle(), statement.Handle(), length, text.c_str(),
                                    SqlDialect, output ? output->Get() : nullptr))
        RaiseDBEngineError(status);
    // sqln is the room in the descriptor. With room for 16 and a statement of 20 columns, the
    // prepare call reports the count but cannot describe them all, so the descriptor is enlarged
    // and the columns are described again.
    if (output && output->Count() > (*output)->sqln) {
        output->Reserve(output->Count());
        if (FbClient().isc_dsql_describe(status, statement.Handle(), SqlDialect, output->Get()))
            RaiseDBEngineError(status);
    }
}

// Needs a prepared statement and the parameter slots of the same text. The transaction must be the
// one the statement is to run in, as blob parameters are created in it too.
void TQuery::Execute(TDatabase& database, TFbStatement& statement, TFbTransaction& transaction)
{
    ISC_STATUS_ARRAY status;
    TSqlda input(static_cast<int>(m_paramSlots.size()));
    if (FbClient().isc_dsql_describe_bind(status, statement.Handle(), SqlDialect, input.Get()))
        RaiseDBEngineError(status);
    // The loop below fills one descriptor entry per slot, so the server's count has to match
    // before any entry is touched.
    if (input->sqld != static_cast<int>(m_paramSlots.size()))
        throw EDatabaseError("The statement takes " + std::to_string(input->sqld) + " parameters but " +
                             std::to_string(m_paramSlots.size()) + " are given");

    // Each value is sent in the form it was set in; the server converts it to the described type.
    const std::size_t n = m_paramSlots.size();
    // The descriptor keeps raw pointers into these vectors until the execute call returns. They
    // get their full size here and must not grow later. One element per marker also gives a
    // repeated parameter separate buffers.
    std::vector<std::string> texts(n);
    std::vector<ISC_INT64> numbers(n);
    std::vector<double> floats(n);
    std::vector<ISC_QUAD> blobs(n);
    std::vector<ISC_SHORT> nulls(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        XSQLVAR& var = input.Var(static_cast<int>(i));
        const TParam& param = *m_params[static_cast<std::size_t>(m_paramSlots[i])];
        // The lowest bit of sqltype only says that NULL is allowed; it is cleared so the type can
        // be compared.
        const short described = var.sqltype & ~1;
        var.sqlind = &nulls[i];
        // Values go out unscaled. If a described scale of -2 stayed in place, the integer 5 would
        // be read as 0.05.
        var.sqlscale = 0;
        switch (param.Kind()) {
        case TParam::vkNull:
            // The indicator -1 makes the value NULL whatever the type, so an empty text serves for
            // every target. sqldata still gets a valid address.
            nulls[i] = -1;
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = 0;
            var.sqldata = reinterpret_cast<ISC_SCHAR*>(&numbers[i]);
            break;
        case TParam::vkString:
            texts[i] = TextToConnection(param.AsString(), IsOctets(described, var.sqlsubtype));
            // Text for a blob column is first stored as a new blob, and its id is bound in place
            // of the text. The blob is created in the executing transaction because a new id is
            // usable only there.
            if (described == SQL_BLOB) {
                blobs[i] = TFbBlob::Write(database.Attachment().Handle(), transaction.Handle(), texts[i]);
                var.sqltype = SQL_BLOB | 1;
                var.sqllen = sizeof(ISC_QUAD);
                var.sqldata = reinterpret_cast<ISC_SCHAR*>(&blobs[i]);
                break;
            }
            // sqllen is a signed 16-bit field, so 32767 bytes is the limit; 32768 would turn
            // negative in the cast below.
            if (texts[i].size() > 0x7FFF)
                throw EDatabaseError("Value of parameter '" + param.Name() + "' is too long");
            // For text the subtype names the character set, while for a number it tells NUMERIC
            // from DECIMAL. It is cleared when the target is not text, so that it is not taken for
            // a character set.
            if (described != SQL_TEXT && described != SQL_VARYING)
                var.sqlsubtype = 0;
            var.sqltype = SQL_TEXT | 1;
            var.sqllen = static_cast<ISC_SHORT>(texts[i].size());
            var.sqldata = texts[i].data();
            break;
        case TParam::vkInteger:
            numbers[i] = param.AsInteger();
            var.sqltype = SQL_INT64 | 1;
            var.sqllen = sizeof(ISC_INT64);
            var.sqldata = reinterpret_cast<ISC_SCHAR*>(&numbers[i]);
            break;
        case TParam::vkFloat:
            floats[i] = param.AsFloat();
            var.sqltype = SQL_DOUBLE | 1;
            var.sqllen = sizeof(double);
            var.sqldata = reinterpret_cast<ISC_SCHAR*>(&floats[i]);
            break;
        }
    }
    if (FbClient().isc_dsql_execute(status, transaction.Handle(), statement.Handle(), SqlDialect,
                                    n ? input.Get() : nullptr))
        RaiseDBEngineError(status);
}

void TQuery::Open()
{
    // Opening an open query keeps its rows and position; Close has to come first to run the
    // statement again.
    if (m_active)
        return;
    TDatabase& database = ConnectedDatabase();
    PrepareParams();
    // Any failure up to the first fetch resets the query to closed. AfterOpen is called outside
    // this block, so an exception from the handler leaves the query open.
    try {
        database.Using([&] { OpenCursor(database); });
    } catch (...) {
        ReleaseCursor();
        throw;
    }
    if (AfterOpen)
        AfterOpen(*this);
}

void TQuery::OpenCursor(TDatabase& database)
{
    // Refers either to the database's explicit transaction or to OwnTransaction, which is active
    // only in the second case. Later code tests Active() to know whether the transaction is the
    // query's to end.
    m_cursor->Transaction =
        &database.StatementTransaction(m_cursor->OwnTransaction, TFbTransaction::ReadOnly);
    m_cursor->Output.Reserve(16);
    PrepareStatement(database, m_cursor->Statement, *m_cursor->Transaction, &m_cursor->Output);
    const int type = m_cursor->Statement.Type();
    // Tested before Execute, so a statement without rows is refused before it can change anything.
    if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd)
        throw EDatabaseError("The statement returns no result set");
    Execute(database, m_cursor->Statement, *m_cursor->Transaction);
    BuildColumns();
    m_forwardOnly = m_uniDirectional;
    m_fetched = 0;
    // Has to follow BuildColumns, since LiveTable reads the table names of the fields.
    m_liveTable = m_requestLive && !m_forwardOnly ? LiveTable() : std::string();
    m_state = dsBrowse;
    // Set before the first fetch: FetchRow closes this database when the connection is lost, and
    // ReleaseCursor unregisters through it.
    m_database = &database;
    database.RegisterQuery(this);
    m_active = true;
    // The flag is true while no cursor is open, and FetchRow returns at once if it is still set.
    m_allFetched = false;
    m_eof = !FetchRow();
}

void TQuery::ExecSQL()
{
    Close();
    TDatabase& database = ConnectedDatabase();
    PrepareParams();
    database.Using([&] {
        // Stays inactive when the database has an explicit transaction; the commit below is then
        // skipped and the changes wait for that transaction's end.
        TFbTransaction own;
        TFbTransaction& transaction = database.StatementTransaction(own, TFbTransaction::ReadWrite);
        TFbStatement statement;
        PrepareStatement(database, statement, transaction, nullptr);
        Execute(database, statement, transaction);
        statement.Release();
        if (own.Active())
            own.Commit();
    });
}

// Works in two passes: the first computes the offsets, the second points the descriptor into
// m_stage once its size is known. A 4-byte integer followed by a VARYING of length 10 puts the
// integer at 0 with its indicator at 4, the text at 8 with its indicator at 20, and makes a row of
// 24 bytes.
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
        // A computed column has no table and keeps an empty ColumnName, by which EditRow refuses
        // to change it.
        if (!column.TableName.empty())
            column.ColumnName = NameFromConnection(var.sqlname, var.sqlname_length);
        column.SqlType = static_cast<short>(var.sqltype & ~1);
        column.SubType = var.sqlsubtype;
        column.Scale = var.sqlscale;
        column.Length = var.sqllen;
        column.DataType = DataTypeOf(column.SqlType, column.SubType, column.Scale);
        // A VARYING value starts with a 2-byte length that sqllen leaves out.
        const std::size_t size =
            static_cast<std::size_t>(var.sqllen) + (column.SqlType == SQL_VARYING ? 2 : 0);
        column.Offset = offset = AlignUp(offset, 8);
        offset += size;
        column.NullOffset = offset = AlignUp(offset, 2);
        offset += sizeof(ISC_SHORT);
    }
    // A size of zero becomes 8, so the stage has memory and a row its own extent even without
    // columns.
    const std::size_t rowSize = AlignUp(offset, 8);
    m_stage.assign(rowSize ? rowSize : 8, 0);
    m_rows.Reset(m_stage.size());
    m_fields.clear();
    m_blobFields.clear();
    for (int i = 0; i < count; ++i) {
        XSQLVAR& var = m_cursor->Output.Var(i);
        const TColumn& column = columns[static_cast<std::size_t>(i)];
        // Every column gets an indicator, so NULL reads the same way for all of them.
        var.sqltype = static_cast<ISC_SHORT>(column.SqlType | 1);
        // The client library writes fetched values through these pointers, so m_stage must not be
        // resized while the cursor is in use.
        var.sqldata = m_stage.data() + column.Offset;
        var.sqlind = reinterpret_cast<ISC_SHORT*>(m_stage.data() + column.NullOffset);
        if (column.SqlType == SQL_BLOB)
            m_blobFields.push_back(i);
        m_fields.push_back(std::make_unique<TField>(*this, i, column));
    }
}

// --- rows -------------------------------------------------------------------------------------

bool TQuery::FetchRow()
{
    // Keeps the fetch call away from a statement that FinishFetching or DetachCursor has released.
    if (m_allFetched)
        return false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc =
        FbClient().isc_dsql_fetch(status, m_cursor->Statement.Handle(), SqlDialect, m_cursor->Output.Get());
    // The client returns 100 at the end of the result; other nonzero codes are errors.
    if (rc == 100) {
        FinishFetching();
        return false;
    }
    if (rc) {
        try {
            RaiseDBEngineError(status);
        } catch (const EDBEngineError& e) {
            // Nothing more comes from a lost connection; closing it must not fetch again.
            if (e.ConnectionLost()) {
                m_allFetched = true;
                if (m_database != nullptr)
                    m_database->Close();
            }
            throw;
        }
    }
    ++m_fetched;
    // A unidirectional query keeps just the stage, which the next fetch overwrites; otherwise the
    // row is stored before that happens.
    if (!m_forwardOnly)
        m_rows.Append(m_stage.data());
    return true;
}

void TQuery::FinishFetching()
{
    m_allFetched = true;
    m_cursor->Statement.Release();
    // Blob ids need their transaction to be read; without blob columns nothing more is read.
    if (m_blobFields.empty() && m_cursor->OwnTransaction.Active()) {
        // With an explicit transaction this branch is skipped and the pointer stays, so
        // UsesTransaction can still match it.
        m_cursor->OwnTransaction.Release();
        m_cursor->Transaction = nullptr;
    }
}

void TQuery::RequireActive() const
{
    if (!m_active)
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

// Pending edits are posted or cancelled before the move. A unidirectional query accepts the call
// while it is still on its first row, where there is nothing to do.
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
    m_eof = RowCount() == 0;
}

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
    // Stored rows are used up before the server is asked: with 3 rows and m_current at 2, 2 + 1 <
    // 3 fails and a row is fetched. At the end m_current stays on the last row and only m_eof
    // changes.
    if (m_current + 1 < RowCount() || FetchRow())
        ++m_current;
    else
        m_eof = true;
}

// The count is known only once the result is exhausted, so a large result is read in full. Stored
// rows leave the current position as it was.
int TQuery::RecordCount()
{
    RequireActive();
    while (FetchRow()) {
    }
    return static_cast<int>(m_forwardOnly ? m_fetched : RowCount());
}

// Gives the fields their bytes, or null when there is no row. During an edit they come from
// m_editRow, so unposted values are visible at once.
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

// Posted rows come from the overlay and hide the stored ones. Others are looked up through
// StoredIndex, because inserted rows make a shown position differ from the stored one.
const char* TQuery::ShownRowData(std::size_t position) const
{
    if (position >= RowCount())
        return nullptr;
    if (const TRowOverlay::TRow* row = m_overlay.Find(position))
        return row->Data.data();
    return m_rows.At(m_overlay.StoredIndex(position));
}

std::string TQuery::BlobContents(int fieldIndex) const
{
    if (!m_fields[static_cast<std::size_t>(fieldIndex)]->Data())
        return std::string();
    if (m_forwardOnly)
        return StoredBlob(m_stage.data(), m_current, fieldIndex);
    // Text assigned in this edit or an earlier post wins. A blob not assigned falls back to the
    // server's contents for the stored row the edited one came from, named by Origin.
    const TRowOverlay::TRow* row = Editing() ? &m_editRow : m_overlay.Find(m_current);
    std::size_t stored = m_overlay.StoredIndex(m_current);
    if (row) {
        const auto assigned = row->Blobs.find(fieldIndex);
        if (assigned != row->Blobs.end())
            return assigned->second;
        stored = row->Origin;
    }
    // Inserted records hold every blob they have among their assigned ones.
    return stored == TRowOverlay::NoRow ? std::string() : StoredBlob(m_rows.At(stored), stored, fieldIndex);
}

std::string TQuery::StoredBlob(const char* row, std::size_t stored, int fieldIndex) const
{
    const TField& field = *m_fields[static_cast<std::size_t>(fieldIndex)];
    ISC_SHORT null;
    std::memcpy(&null, row + field.m_column.NullOffset, sizeof null);
    if (null < 0)
        return std::string();
    // The field index is below the field count, so the keys cannot collide: row 2, field 3 of 4
    // fields gives 2 * 4 + 3 = 11.
    const std::size_t key = stored * m_fields.size() + static_cast<std::size_t>(fieldIndex);
    const auto found = m_blobs.find(key);
    if (found != m_blobs.end())
        return found->second;
    // Checked after the cache, so contents read earlier remain available once the transaction is
    // gone.
    if (!m_cursor->Transaction || !m_database)
        throw EDatabaseError("The contents of blob field '" + field.FieldName() +
                             "' are no longer available");
    ISC_QUAD id;
    std::memcpy(&id, row + field.m_column.Offset, sizeof id);
    // The right side of the assignment is evaluated first, so a failed read leaves no empty entry
    // behind.
    return m_blobs[key] =
               TFbBlob::Read(m_database->Attachment().Handle(), m_cursor->Transaction->Handle(), id);
}

bool TQuery::UsesTransaction(const TFbTransaction* transaction) const
{
    return m_cursor->Transaction == transaction;
}

// Makes the rows independent of the transaction. With raiseErrors an exception leaves the cursor
// as it is; without it, whatever could not be read is given up and the cursor is released anyway.
void TQuery::DetachCursor(bool raiseErrors)
{
    try {
        if (m_forwardOnly) {
            // Only the current row can be kept.
            if (!m_eof) {
                // Called for its effect of filling m_blobs; the returned text is dropped. The key
                // uses m_current, as BlobContents does later.
                for (int field : m_blobFields)
                    StoredBlob(m_stage.data(), m_current, field);
            }
        } else {
            // The remaining rows have to be stored first, so that the blob loop below covers them
            // too.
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
    m_allFetched = true;
}

// Must cope with a query that is closed or only half opened, as the destructor and the failure
// path of Open both come here. Field references handed out earlier end with m_fields.
void TQuery::ReleaseCursor() noexcept
{
    if (m_database)
        m_database->UnregisterQuery(this);
    m_database = nullptr;
    m_cursor->Statement.Release();
    m_cursor->OwnTransaction.Release();
    m_cursor->Transaction = nullptr;
    m_fields.clear();
    m_blobFields.clear();
    m_blobs.clear();
    m_rows.Reset(0);
    m_current = 0;
    m_forwardOnly = false;
    m_fetched = 0;
    m_active = false;
    m_eof = true;
    m_allFetched = true;
    m_liveTable.clear();
    m_state = dsBrowse;
    m_overlay.Clear();
    m_editRow = TRowOverlay::TRow();
    m_assigned.clear();
    m_keysLoaded = false;
    m_keyColumns.clear();
}

void TQuery::Close()
{
    ReleaseCursor();
}

// --- fields -----------------------------------------------------------------------------------

TField& TQuery::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("Field index " + std::to_string(index) + " out of range");
    return *m_fields[static_cast<std::size_t>(index)];
}

// With duplicate column names the first one wins. A missing name gives null here, while
// FieldByName throws.
TField* TQuery::FindField(const std::string& name)
{
    for (auto& field : m_fields) {
        if (SameTextAscii(field->FieldName(), name))
            return field.get();
    }
    return nullptr;
}

TField& TQuery::FieldByName(const std::string& name)
{
    TField* field = FindField(name);
    if (!field)
        throw EDatabaseError("Field '" + name + "' not found");
    return *field;
}

// Calls nest with DisableControls, and a surplus call leaves the counter at zero.
void TQuery::EnableControls()
{
    if (m_controlsDisabled > 0)
        --m_controlsDisabled;
}

// --- live editing -----------------------------------------------------------------------------

std::string TQuery::LiveTable() const
{
    // The text is tested as well as the fields, since a second table may take part without giving
    // a column. Computed fields are passed over; columns from two tables, or from none, give an
    // empty name.
    if (!IsSingleTableSelect(m_statementText))
        return std::string();
    std::string table;
    for (const auto& field : m_fields) {
        const std::string& from = field->m_column.TableName;
        if (from.empty())
            continue;
        if (!table.empty() && from != table)
            return std::string();
        table = from;
    }
    return table;
}

void TQuery::RequireModifiable() const
{
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
}

// Called before the position changes. An edit with at least one assigned field is posted, an
// untouched one is dropped, so an Insert nobody filled in leaves no row. An exception from Post
// stops the caller's move.
void TQuery::CheckBrowseMode()
{
    if (!Editing())
        return;
    for (const bool assigned : m_assigned) {
        if (assigned) {
            Post();
            return;
        }
    }
    Cancel();
}

void TQuery::Insert()
{
    BeginInsert(false);
}

void TQuery::Append()
{
    BeginInsert(true);
}

void TQuery::BeginInsert(bool atEnd)
{
    RequireActive();
    CheckBrowseMode();
    RequireModifiable();
    // Inserted rows take places among all the rows, so the rest are fetched first.
    while (FetchRow()) {
    }
    const std::size_t count = RowCount();
    // The new row goes before the current one, or to the end for Append and for an empty result.
    // m_current is left alone until Post, so Cancel returns to the same row.
    m_insertAt = atEnd || count == 0 ? count : m_current;
    m_editRow = TRowOverlay::TRow();
    m_editRow.Data.assign(m_stage.size(), 0);
    // The new record starts with NULL in every field.
    for (const auto& field : m_fields) {
        const ISC_SHORT null = -1;
        std::memcpy(m_editRow.Data.data() + field->m_column.NullOffset, &null, sizeof null);
    }
    // WriteRecord sends only the fields marked here, so an untouched column is left out of the
    // statement.
    m_assigned.assign(m_fields.size(), false);
    m_state = dsInsert;
}

void TQuery::Edit()
{
    RequireActive();
    if (Editing())
        return;
    RequireModifiable();
    // There is no row to edit in an empty result, so the edit becomes an insert.
    if (RowCount() == 0) {
        Insert();
        return;
    }
    // A row posted before is copied from the overlay with its blobs and Origin; a stored one is
    // copied from m_rows and records where it came from.
    if (const TRowOverlay::TRow* shown = m_overlay.Find(m_current)) {
        m_editRow = *shown;
    } else {
        m_editRow = TRowOverlay::TRow();
        m_editRow.Origin = m_overlay.StoredIndex(m_current);
        const char* row = m_rows.At(m_editRow.Origin);
        m_editRow.Data.assign(row, row + m_stage.size());
    }
    m_assigned.assign(m_fields.size(), false);
    m_state = dsEdit;
}

void TQuery::Cancel()
{
    if (!Editing())
        return;
    m_state = dsBrowse;
    m_editRow = TRowOverlay::TRow();
    m_assigned.clear();
}

void TQuery::Post()
{
    if (!m_active || !Editing())
        return;
    if (BeforePost)
        BeforePost(*this);
    // Tested again because the handler may have closed the query or ended the edit itself.
    if (!m_active || !Editing())
        return;
    // If this throws, the state and m_editRow are untouched, so the values can be corrected and
    // posted again.
    WriteRecord();
    if (m_state == dsInsert) {
        m_overlay.Insert(m_insertAt, std::move(m_editRow), m_rows.Count());
        m_current = m_insertAt;
    } else {
        m_overlay.Replace(m_current, std::move(m_editRow));
    }
    m_editRow = TRowOverlay::TRow();
    m_assigned.clear();
    m_state = dsBrowse;
    // The posted row is now the current one, even if the dataset was empty or at its end before.
    m_eof = false;
    if (AfterPost)
        AfterPost(*this);
}

// Gives write access to the edit buffer. Computed columns and columns outside the live table are
// refused, as WriteRecord could not store them.
char* TQuery::EditRow(const TField& field)
{
    if (!m_active || !Editing())
        throw EDatabaseError("Dataset not in edit or insert mode");
    if (field.m_column.ColumnName.empty() || field.m_column.TableName != m_liveTable)
        throw EDatabaseError("Field '" + field.FieldName() + "' cannot be modified");
    return m_editRow.Data.data();
}

// A null pointer removes text assigned earlier; the field's null indicator is not changed here.
void TQuery::SetEditBlob(int fieldIndex, const std::string* text)
{
    if (text)
        m_editRow.Blobs[fieldIndex] = *text;
    else
        m_editRow.Blobs.erase(fieldIndex);
}

// Looks the key up in the system tables with a query of its own, once per Open, in key order. A
// table without a primary key is remembered too, as an empty list.
const std::vector<std::string>& TQuery::KeyColumns()
{
    if (!m_keysLoaded) {
        TQuery keys;
        keys.SetDatabaseName(m_databaseName);
        keys.SQL() = {"select s.rdb$field_name from rdb$relation_constraints c",
                      "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name",
                      "where c.rdb$relation_name = :relation and c.rdb$constraint_type = :kind",
                      "order by s.rdb$field_position"};
        keys.ParamByName("relation").SetAsString(m_liveTable);
        keys.ParamByName("kind").SetAsString("PRIMARY KEY");
        keys.Open();
        for (; !keys.Eof(); keys.Next())
            m_keyColumns.push_back(keys.Fields(0).AsString());
        m_keysLoaded = true;
    }
    return m_keyColumns;
}

void TQuery::WriteRecord()
{
    TRecordWriter writer(m_liveTable, m_codec.get());
    bool anyAssigned = false;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_assigned[i])
            continue;
        anyAssigned = true;
        const auto blob = m_editRow.Blobs.find(static_cast<int>(i));
        writer.AddValue(m_fields[i]->m_column, m_editRow.Data.data(),
                        blob == m_editRow.Blobs.end() ? nullptr : &blob->second);
    }
    // An edit without assigned fields has nothing to send, so Post succeeds without touching the
    // server.
    if (m_state == dsEdit) {
        if (!anyAssigned)
            return;
        // The row is found by the key it has in the table now: the one shown before this edit.
        const char* shown = ShownRowData(m_current);
        if (KeyColumns().empty())
            throw EDatabaseError("Cannot locate the record to update: table " + m_liveTable +
                                 " has no primary key");
        // Each key column has to be in the result; with part of a compound key the update could
        // hit several rows.
        for (const std::string& key : KeyColumns()) {
            const TField* found = nullptr;
            for (const auto& field : m_fields) {
                if (field->m_column.TableName == m_liveTable && field->m_column.ColumnName == key)
                    found = field.get();
            }
            if (!found)
                throw EDatabaseError("Cannot locate the record to update: key column " + key + " of table " +
                                     m_liveTable + " is not in the result");
            writer.AddKey(found->m_column, shown);
        }
    }

    TDatabase& database = ConnectedDatabase();
    TFbTransaction own;
    TFbTransaction& transaction = database.StatementTransaction(own, TFbTransaction::ReadWrite);
    // No updated row means the key is no longer in the table. The exception comes before the
    // commit and keeps Post from changing the overlay.
    if (m_state == dsInsert)
        writer.Insert(database.Attachment().Handle(), transaction.Handle());
    else if (writer.Update(database.Attachment().Handle(), transaction.Handle()) == 0)
        throw EDatabaseError("Record not found or changed by another user");
    if (own.Active())
        own.Commit();
}
