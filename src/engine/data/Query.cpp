/*
 * Runs a query's SQL text, either to open a cursor over its rows or to execute it once. Both ways
 * bring the parameter list up to date with the text, prepare the statement, bind the values by
 * position and execute within the database's Using. Open keeps the statement, transaction and
 * columns in members until ReleaseCursor, which Close, the destructor and a failed Open share;
 * ExecSQL closes first and works with locals, so it leaves no cursor behind. Preparing sets
 * m_codec, and the text conversions after it rely on that.
 */
#include "engine/data/Query.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"
#include "engine/client/QueryCursor.h"
#include "engine/client/ServerCall.h"
#include "engine/session/Database.h"
#include "engine/session/Session.h"
#include "engine/text/AsciiText.h"
#include "engine/text/SqlParams.h"

TQuery::TQuery() : m_cursor(std::make_unique<TCursor>()) {}

TQuery::~TQuery()
{
    Close();
}

// --- parameters -------------------------------------------------------------------------------

void TQuery::PrepareParams()
{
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
    // The parsed text is recorded only after the conversion has succeeded, so one that throws is
    // tried again at the next call.
    m_parsedSql = std::move(text);

    std::vector<std::unique_ptr<TParam>> params;
    m_paramSlots.clear();
    for (const std::string& name : names) {
        // Names that differ only in ASCII case share one parameter, while an empty name gets a new
        // one each time: the names x, X, y give the slots 0, 0, 1 and two parameters.
        int slot = -1;
        for (std::size_t i = 0; !name.empty() && i < params.size(); ++i) {
            if (SameTextAscii(params[i]->Name(), name))
                slot = static_cast<int>(i);
        }
        if (slot < 0) {
            std::unique_ptr<TParam> param;
            // A parameter the new text still names moves over with its value and type; the move
            // leaves a null in m_params, hence the test of old.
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
    m_codec = database.Codec();
    const std::string text = TextToConnection(m_statementText, false);
    statement.Allocate(database.Attachment().Handle());
    // A length of 0 makes the client measure the text, which lifts the 64 KB limit of the field.
    const auto length = text.size() <= 0xFFFF ? static_cast<unsigned short>(text.size()) : 0;
    ISC_STATUS_ARRAY status;
    if (CallOnServer(database.Attachment().Handle(), [&] {
            return FbClient().isc_dsql_prepare(status, transaction.Handle(), statement.Handle(), length,
                                               text.c_str(), SqlDialect, output ? output->Get() : nullptr);
        }))
        RaiseDBEngineError(status);
    // The client fills at most sqln variables but reports the full count in sqld: for 20 columns
    // and room for 16, the descriptor grows to 20 and is described again.
    if (output && output->Count() > (*output)->sqln) {
        output->Reserve(output->Count());
        if (FbClient().isc_dsql_describe(status, statement.Handle(), SqlDialect, output->Get()))
            RaiseDBEngineError(status);
    }
}

void TQuery::Execute(TDatabase& database, TFbStatement& statement, TFbTransaction& transaction)
{
    ISC_STATUS_ARRAY status;
    const std::size_t n = m_paramSlots.size();
    TSqlda input(static_cast<int>(n));
    if (FbClient().isc_dsql_describe_bind(status, statement.Handle(), SqlDialect, input.Get()))
        RaiseDBEngineError(status);
    // The count is checked before the binding, which pairs mark i with m_paramSlots[i]: the slots
    // 0, 0, 1 send the first parameter twice.
    if (input->sqld != static_cast<int>(n))
        throw EDatabaseError("The statement takes " + std::to_string(input->sqld) + " parameters but " +
                             std::to_string(n) + " are given");
    TSqldaValues values(n);
    for (std::size_t i = 0; i < n; ++i)
        values.Bind(i, input.Var(static_cast<int>(i)), *m_params[static_cast<std::size_t>(m_paramSlots[i])],
                    m_codec.get(), database.Attachment().Handle(), transaction.Handle());
    if (CallOnServer(database.Attachment().Handle(), [&] {
            return FbClient().isc_dsql_execute(status, transaction.Handle(), statement.Handle(), SqlDialect,
                                               n ? input.Get() : nullptr);
        }))
        RaiseDBEngineError(status);
}

void TQuery::Open()
{
    if (m_active)
        return;
    TDatabase& database = ConnectedDatabase();
    PrepareParams();
    try {
        database.Using([&] { OpenCursor(database); });
    } catch (...) {
        // OpenCursor can fail at a late step, even after registering with the database, so what it
        // set is undone before the error goes on.
        ReleaseCursor();
        throw;
    }
    // Called outside the try: when the handler throws, the query stays open.
    if (AfterOpen)
        AfterOpen(*this);
}

void TQuery::OpenCursor(TDatabase& database)
{
    m_cursor->Transaction =
        &database.StatementTransaction(m_cursor->OwnTransaction, TFbTransaction::ReadOnly);
    m_cursor->Output.Reserve(16);
    PrepareStatement(database, m_cursor->Statement, *m_cursor->Transaction, &m_cursor->Output);
    const int type = m_cursor->Statement.Type();
    // Tested before executing, so a statement of another kind is refused without having run.
    if (type != isc_info_sql_stmt_select && type != isc_info_sql_stmt_select_for_upd)
        throw EDatabaseError("The statement returns no result set");
    Execute(database, m_cursor->Statement, *m_cursor->Transaction);
    BuildColumns();
    // The open result gets its own copy, which ReleaseCursor clears while the setting itself stays
    // for the next open.
    m_forwardOnly = m_uniDirectional;
    m_fetched = 0;
    m_liveTable = m_requestLive && !m_forwardOnly ? LiveTable() : std::string();
    m_state = dsBrowse;
    // Set before the first fetch, so that after a failing FetchRow ReleaseCursor can still
    // unregister the query.
    m_database = &database;
    database.RegisterQuery(this);
    m_active = true;
    m_allFetched = false;
    // The first row is fetched at once, so an empty result is at its end right after the open.
    m_eof = !FetchRow();
}

void TQuery::ExecSQL()
{
    Close();
    TDatabase& database = ConnectedDatabase();
    PrepareParams();
    database.Using([&] {
        TFbTransaction own;
        TFbTransaction& transaction = database.StatementTransaction(own, TFbTransaction::ReadWrite);
        TFbStatement statement;
        PrepareStatement(database, statement, transaction, nullptr);
        Execute(database, statement, transaction);
        statement.Release();
        // own is active only when this call started a transaction in it; an explicit one of the
        // database is left for its owner to end. When a step above throws, the destructor of own
        // rolls back instead.
        if (own.Active())
            own.Commit();
    });
}

void TQuery::ReleaseCursor() noexcept
{
    // Null when the open failed before registering, or when the query is already closed.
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

void TQuery::EnableControls() noexcept
{
    // The count stops at zero, so a surplus call does nothing; from 2 it takes two calls to get
    // there.
    if (m_controlsDisabled > 0)
        --m_controlsDisabled;
}
