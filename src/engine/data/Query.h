#pragma once

#include "engine/data/DataSetState.h"
#include "engine/data/Field.h"
#include "engine/data/Param.h"
#include "engine/data/RowOverlay.h"
#include "engine/data/RowStore.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TDatabase;
class TFbStatement;
class TFbTransaction;
class TQuery;
class TSqlda;
class TTextCodec;

using TDataSetNotifyEvent = std::function<void(TQuery&)>;

// An SQL statement on the connection of the session's database object named DatabaseName. The
// first use of a closed database connects it (with the login prompt). Rows are fetched on
// demand and kept, so First() does not run the statement again. Without an explicit transaction
// of its database, Open reads in a read-only read-committed transaction of its own, held until
// the rows are all fetched (with blob columns: until Close), and ExecSQL commits by itself.
//
// Live results: with RequestLive, a select of the columns of one table (see LiveSelect.h) opens
// updatable. Insert (before the current record) or Append (at the end), or Edit the current
// record, assign its fields, and Post writes it to the table: an INSERT of the assigned fields, or
// an UPDATE of the assigned fields at the row of the record's primary key (a table without one
// takes inserts only). The write runs in the database's explicit transaction when one is active,
// else in one of its own that commits at once. The posted record then shows among the rows, as
// assigned, and stays current; Close and Open read the rows again. Moving to another record while
// editing posts the record when a field was assigned and drops it otherwise; Close discards it.
// Any other result is read-only: Insert, Append and Edit raise "Cannot modify a read-only dataset".
//
// UniDirectional results are read once, front to back: the query keeps only the current row, so
// a large result costs no more memory than one row. They are read-only; First() after moving
// raises; when their transaction ends or the connection closes, the current row stays readable
// and the rows not yet fetched are gone.
class TQuery
{
public:
    TQuery();
    virtual ~TQuery();
    TQuery(const TQuery&) = delete;
    TQuery& operator=(const TQuery&) = delete;

    const std::string& DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const std::string& name) { m_databaseName = name; }
    // The statement's lines, joined with "\n". Named parameters ":name" may appear in it.
    std::vector<std::string>& SQL() { return m_sql; }
    const std::vector<std::string>& SQL() const { return m_sql; }
    bool RequestLive() const { return m_requestLive; }
    void SetRequestLive(bool live) { m_requestLive = live; }
    // Takes effect at the next Open.
    bool UniDirectional() const { return m_uniDirectional; }
    void SetUniDirectional(bool value) { m_uniDirectional = value; }

    // Parameters follow the SQL text; a name used twice is one parameter. Values of parameters
    // whose names survive a change of the text are kept.
    int ParamCount();
    TParam& Params(int index);
    TParam& ParamByName(const std::string& name);

    void Open();
    void ExecSQL();
    void Close();
    bool Active() const { return m_active; }

    bool CanModify() const { return m_active && !m_liveTable.empty(); }
    // The table that posts write to; empty when the result is read-only.
    const std::string& UpdateTableName() const { return m_liveTable; }
    TDataSetState State() const { return m_active ? m_state : dsInactive; }
    void Insert();
    void Append();
    // On an empty result, Insert.
    void Edit();
    // Raises BeforePost, writes the record, raises AfterPost; does nothing unless inserting or
    // editing. When writing fails the record stays in insert or edit state.
    void Post();
    void Cancel();

    bool Eof() const { return m_eof; }
    void First();
    void Next();
    // Fetches every remaining row.
    int RecordCount();

    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TField& Fields(int index);
    TField& FieldByName(const std::string& name);
    TField* FindField(const std::string& name);

    void DisableControls() { ++m_controlsDisabled; }
    void EnableControls() noexcept;
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterOpen; // raised at the end of Open

private:
    friend class TField;
    friend class TDatabase;

    // --- Statements (Query.cpp) ---
    TDatabase& ConnectedDatabase();
    void PrepareParams();
    void OpenCursor(TDatabase& database);
    // Text of a column or parameter between the program's UTF-8 and the connection's character
    // set; OCTETS columns and binary blobs stay bytes.
    std::string TextFromConnection(std::string text, bool octets) const;
    std::string TextToConnection(const std::string& text, bool octets) const;
    // Whether the connection's text is the program's own (UTF-8): nothing to convert.
    bool TextIsUtf8() const;
    std::string NameFromConnection(const char* name, short length) const;
    // Prepares the statement text; output, when given, receives the description of the columns.
    void PrepareStatement(TDatabase& database, TFbStatement& statement, TFbTransaction& transaction,
                          TSqlda* output);
    void Execute(TDatabase& database, TFbStatement& statement, TFbTransaction& transaction);
    void ReleaseCursor() noexcept;

    // --- Reading results (QueryRows.cpp) ---
    void BuildColumns();
    bool FetchRow();
    void FinishFetching();
    void RequireActive() const;
    std::size_t RowCount() const { return m_overlay.Count(m_rows.Count()); }
    const char* ShownRowData(std::size_t position) const;
    // Field access: the record being edited, else the row shown at the current position.
    const char* CurrentRowData() const;
    std::string BlobContents(int fieldIndex) const;
    // The contents of a blob field of a fetched row, read once and kept under the row's number.
    std::string StoredBlob(const char* row, std::size_t stored, int fieldIndex) const;
    // Called by the database before the transaction the rows come from ends or the connection
    // closes: fetch what is left (blob contents too) so the rows stay readable.
    bool UsesTransaction(const TFbTransaction* transaction) const;
    void DetachCursor(bool raiseErrors);

    // --- Editing live results (QueryEditing.cpp) ---
    bool Editing() const { return m_state == dsInsert || m_state == dsEdit; }
    std::string LiveTable() const;
    void RequireModifiable() const;
    // Posts or drops the record being edited before the query moves.
    void CheckBrowseMode();
    void BeginInsert(bool atEnd);
    // The record being edited, for assigning the field; raises when that is not allowed.
    char* EditRow(const TField& field);
    void FieldAssigned(int fieldIndex) { m_assigned[static_cast<std::size_t>(fieldIndex)] = true; }
    // Contents for a blob field of the record being edited; nullptr drops them.
    void SetEditBlob(int fieldIndex, const std::string* text);
    void WriteRecord();
    const std::vector<std::string>& KeyColumns();

    // Definition.
    std::string m_databaseName;
    std::vector<std::string> m_sql;
    bool m_requestLive = false;
    bool m_uniDirectional = false;
    int m_controlsDisabled = 0;

    // Parameters: the text they were taken from, the text sent to the server, one entry per "?"
    // naming its parameter.
    std::string m_parsedSql;
    std::string m_statementText;
    std::vector<std::unique_ptr<TParam>> m_params;
    std::vector<int> m_paramSlots;

    // Open cursor.
    bool m_active = false;
    bool m_eof = true;
    bool m_allFetched = true;
    // Of a unidirectional result: the current row is in m_stage, m_current counts the rows before.
    bool m_forwardOnly = false;
    std::size_t m_fetched = 0;
    TDatabase* m_database = nullptr;
    // The text conversion of the connection the rows come from; they stay readable after Close.
    std::shared_ptr<const TTextCodec> m_codec;
    // The client's statement and transactions of the open result (QueryCursor.h).
    struct TCursor;
    std::unique_ptr<TCursor> m_cursor;
    std::vector<char> m_stage;
    TRowStore m_rows;
    std::size_t m_current = 0;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<int> m_blobFields;
    mutable std::unordered_map<std::size_t, std::string> m_blobs; // by stored row * FieldCount + field

    // Live editing.
    std::string m_liveTable;
    TDataSetState m_state = dsBrowse;
    TRowOverlay m_overlay;
    TRowOverlay::TRow m_editRow;
    std::vector<bool> m_assigned; // per field of the record being edited
    std::size_t m_insertAt = 0;
    bool m_keysLoaded = false;
    std::vector<std::string> m_keyColumns; // primary key of m_liveTable
};

// The query's display updates suspended for the life of a scope, resumed however the scope ends.
class TControlsDisabled
{
public:
    explicit TControlsDisabled(TQuery& query) : m_query(query) { m_query.DisableControls(); }
    ~TControlsDisabled() { m_query.EnableControls(); }
    TControlsDisabled(const TControlsDisabled&) = delete;
    TControlsDisabled& operator=(const TControlsDisabled&) = delete;

private:
    TQuery& m_query;
};
