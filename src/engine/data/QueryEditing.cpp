// Editing a live result: Insert, Append, Edit, Post and Cancel, and writing the record to its
// table. Only the query service's automation posts records; reading a result needs none of this.
#include "engine/data/Query.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbTransaction.h"
#include "engine/client/RecordWriter.h"
#include "engine/session/Database.h"
#include "engine/session/DatabaseError.h"
#include "engine/text/LiveSelect.h"

#include <cstring>

// Names the one table that every table-backed column comes from, or gives an empty string when the
// statement is not a single-table select or two columns name different tables. Columns without a
// table, such as computed ones, are passed over and do not spoil the result; if all are such, the
// string stays empty too.
std::string TQuery::LiveTable() const
{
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

// Settles a pending edit before the dataset moves on: one with an assigned field is posted, an
// untouched one is dropped. If Post fails while writing, its exception stops the caller, so First,
// Next and BeginInsert leave the record in edit with its values.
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
    // Insert takes the place of the current row, which moves down; Append, or an empty result,
    // takes the place after the last. With 5 rows and row 2 current, Insert gives 2 and Append
    // gives 5.
    m_insertAt = atEnd || count == 0 ? count : m_current;
    m_editRow = TRowOverlay::TRow();
    m_editRow.Data.assign(m_stage.size(), 0);
    // A new record starts with all its indicators at -1, so a field nobody assigns reads as NULL
    // and not as the zero bytes under it.
    for (const auto& field : m_fields) {
        const ISC_SHORT null = -1;
        std::memcpy(m_editRow.Data.data() + field->m_column.NullOffset, &null, sizeof null);
    }
    m_assigned.assign(m_fields.size(), false);
    m_state = dsInsert;
}

void TQuery::Edit()
{
    RequireActive();
    if (Editing())
        return;
    RequireModifiable();
    // There is no row to edit in an empty result, so the call becomes an insert.
    if (RowCount() == 0) {
        Insert();
        return;
    }
    // A row posted before is copied from the overlay, which keeps its earlier edits, blobs and
    // Origin. Any other row is copied from the store, and Origin records where from, so that
    // BlobContents can still find the blobs this edit leaves alone.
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
    // The BeforePost handler may have closed the dataset or ended the edit itself; then there is
    // nothing left to write.
    if (!m_active || !Editing())
        return;
    // The table comes first. If the write throws, the overlay, the edit buffer and the state are
    // all untouched, and the user can correct the record or cancel it.
    WriteRecord();
    if (m_state == dsInsert) {
        // BeginInsert has fetched every row, so the store's count is the final one that the
        // overlay needs.
        m_overlay.Insert(m_insertAt, std::move(m_editRow), m_rows.Count());
        m_current = m_insertAt;
    } else {
        m_overlay.Replace(m_current, std::move(m_editRow));
    }
    m_editRow = TRowOverlay::TRow();
    m_assigned.clear();
    m_state = dsBrowse;
    // The posted row is now the current one, so the dataset cannot be at its end, even if it was
    // empty before.
    m_eof = false;
    if (AfterPost)
        AfterPost(*this);
}

// Hands out the edit buffer for writing one field. A column that is computed or belongs to another
// table than the live one is refused, because WriteRecord would have no column to write it to.
char* TQuery::EditRow(const TField& field)
{
    if (!m_active || !Editing())
        throw EDatabaseError("Dataset not in edit or insert mode");
    if (field.m_column.ColumnName.empty() || field.m_column.TableName != m_liveTable)
        throw EDatabaseError("Field '" + field.FieldName() + "' cannot be modified");
    return m_editRow.Data.data();
}

// Keeps blob text beside the row buffer, which has room only for a blob id. A null pointer removes
// the text kept for the field, and WriteRecord then passes none.
void TQuery::SetEditBlob(int fieldIndex, const std::string* text)
{
    if (text)
        m_editRow.Blobs[fieldIndex] = *text;
    else
        m_editRow.Blobs.erase(fieldIndex);
}

const std::vector<std::string>& TQuery::KeyColumns()
{
    // A flag and not an empty list marks the keys as unread, so a table without a primary key is
    // looked up only once.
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
        // Only assigned fields go to the writer, so an update leaves the other columns as they are
        // in the table.
        if (!m_assigned[i])
            continue;
        anyAssigned = true;
        const auto blob = m_editRow.Blobs.find(static_cast<int>(i));
        writer.AddValue(m_fields[i]->m_column, m_editRow.Data.data(),
                        blob == m_editRow.Blobs.end() ? nullptr : &blob->second);
    }
    if (m_state == dsEdit) {
        // An edit that assigned nothing needs no statement. An insert goes on regardless, as the
        // new record must exist even with no field set.
        if (!anyAssigned)
            return;
        // The row is found by the key it has in the table now: the one shown before this edit.
        const char* shown = ShownRowData(m_current);
        if (KeyColumns().empty())
            throw EDatabaseError("Cannot locate the record to update: table " + m_liveTable +
                                 " has no primary key");
        // Key columns are matched by their name in the table, not by the alias the result shows.
        // All of them must be present: with part of a key the update could hit several rows.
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
    database.Using([&] {
        TFbTransaction own;
        TFbTransaction& transaction = database.StatementTransaction(own, TFbTransaction::ReadWrite);
        // An update that touches no row means the key is gone from the table. The exception leaves
        // before the commit, and Post then keeps the record in edit.
        if (m_state == dsInsert)
            writer.Insert(database.Attachment().Handle(), transaction.Handle());
        else if (writer.Update(database.Attachment().Handle(), transaction.Handle()) == 0)
            throw EDatabaseError("Record not found or changed by another user");
        // Commits only the transaction begun here for this record; one that was already running is
        // left for its owner to end.
        if (own.Active())
            own.Commit();
    });
}
