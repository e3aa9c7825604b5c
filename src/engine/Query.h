#pragma once

#include "engine/FbStatement.h"
#include "engine/FbTransaction.h"
#include "engine/Field.h"
#include "engine/Param.h"
#include "engine/RowStore.h"
#include "engine/Sqlda.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TDatabase;
class TQuery;

using TDataSetNotifyEvent = std::function<void(TQuery&)>;

// An SQL statement on the connection of the session's database object named DatabaseName. The
// first use of a closed database connects it (with the login prompt). Rows are fetched on
// demand and kept, so First() does not run the statement again. Without an explicit transaction
// of its database, Open reads in a read-only read-committed transaction of its own, held until
// the rows are all fetched (with blob columns: until Close), and ExecSQL commits by itself.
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

    // Parameters follow the SQL text; a name used twice is one parameter. Values of parameters
    // whose names survive a change of the text are kept.
    int ParamCount();
    TParam& Params(int index);
    TParam& ParamByName(const std::string& name);

    void Open();
    void ExecSQL();
    void Close();
    bool Active() const { return m_active; }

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
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterOpen; // raised at the end of Open

private:
    friend class TField;
    friend class TDatabase;

    // Field access.
    const char* CurrentRowData() const { return m_rows.Count() ? m_rows.At(m_current) : nullptr; }
    std::string BlobContents(int fieldIndex) const;

    // Called by the database before the transaction the rows come from ends or the connection
    // closes: fetch what is left (blob contents too) so the rows stay readable.
    bool UsesTransaction(const isc_tr_handle* transaction) const { return m_transaction == transaction; }
    void DetachCursor(bool raiseErrors);

    TDatabase& ConnectedDatabase();
    void PrepareParams();
    // Prepares the statement text; output, when given, receives the description of the columns.
    void PrepareStatement(TDatabase& database, TFbStatement& statement, isc_tr_handle* transaction,
                          TSqlda* output);
    void Execute(TDatabase& database, TFbStatement& statement, isc_tr_handle* transaction);
    void BuildColumns();
    bool FetchRow();
    void FinishFetching();
    void ReleaseCursor() noexcept;
    void RequireActive() const;

    // Definition.
    std::string m_databaseName;
    std::vector<std::string> m_sql;
    bool m_requestLive = false;
    int m_controlsDisabled = 0;

    // Parameters: the text they were taken from, the text sent to the server, one entry per "?"
    // naming its parameter.
    bool m_paramsParsed = false;
    std::string m_parsedSql;
    std::string m_statementText;
    std::vector<std::unique_ptr<TParam>> m_params;
    std::vector<int> m_paramSlots;

    // Open cursor.
    bool m_active = false;
    bool m_eof = true;
    bool m_allFetched = true;
    TDatabase* m_database = nullptr;
    TFbTransaction m_ownTransaction;
    isc_tr_handle* m_transaction = nullptr; // the one the rows and blobs come from; null once ended
    TFbStatement m_statement;
    TSqlda m_output;
    std::vector<char> m_stage;
    TRowStore m_rows;
    std::size_t m_current = 0;
    std::vector<std::unique_ptr<TField>> m_fields;
    std::vector<int> m_blobFields;
    mutable std::unordered_map<std::size_t, std::string> m_blobs; // by row * FieldCount + field
};
