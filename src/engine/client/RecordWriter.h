#pragma once

#include "engine/data/Column.h"
#include "engine/text/TextCodec.h"

#include <ibase.h>

#include <string>
#include <vector>

// Writes one record of a live result to its table with a statement it builds: an INSERT of the
// given columns, or an UPDATE of them at the row whose key columns hold the given values. Names
// are quoted identifiers. Every value is a parameter bound straight from the row bytes, in the
// form the result described the column, so nothing is converted or spliced into the text.
class TRecordWriter
{
public:
    // codec: the connection's text conversion for the statement's names; null when there is none.
    TRecordWriter(std::string table, const TTextCodec* codec) : m_table(std::move(table)), m_codec(codec) {}

    // row: a row in the result's layout. blob: the contents to write to a blob column that is
    // not NULL (a new blob is made for them); nullptr otherwise.
    void AddValue(const TColumn& column, const char* row, const std::string* blob);
    void AddKey(const TColumn& column, const char* row);

    void Insert(isc_db_handle* database, isc_tr_handle* transaction);
    // The number of rows updated; no values updates nothing and gives 0.
    int Update(isc_db_handle* database, isc_tr_handle* transaction);

private:
    struct TItem
    {
        const TColumn* Column;
        const char* Row;
        const std::string* Blob;
    };

    int Run(isc_db_handle* database, isc_tr_handle* transaction, const std::string& sql,
            const std::vector<TItem>& items);

    std::string m_table;
    const TTextCodec* m_codec;
    std::vector<TItem> m_values;
    std::vector<TItem> m_keys;
};
