#pragma once

#include "engine/Column.h"
#include "engine/FieldType.h"

#include <cstdint>
#include <string>

class TQuery;

// One output column of an open query. It holds no value of its own: every read decodes the
// column straight from the query's current row, so fields cost nothing until they are read.
class TField
{
public:
    TField(TQuery& query, int index, TColumn column);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return m_column.Name; }
    TFieldType DataType() const { return m_column.DataType; }
    int Index() const { return m_index; }

    bool IsNull() const;
    // Every type as text; NULL is "". CHAR loses its trailing blanks, VARCHAR stays as stored.
    std::string AsString() const;
    // Integers, NUMERIC truncated toward zero, booleans 0/1, text parsed; NULL is 0.
    int AsInteger() const;
    std::int64_t AsLargeInt() const;
    // Date and time values as days since 1899-12-30, the time of day as the fraction.
    double AsFloat() const;

    // Stored for the window code; shown text does not use it yet.
    const std::string& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const std::string& format) { m_displayFormat = format; }

private:
    friend class TQuery;

    // The column's bytes in the current row, or nullptr when it is NULL or there is no row.
    const char* Data() const;
    [[noreturn]] void RaiseConversion(const char* typeName) const;

    TQuery& m_query;
    int m_index;
    TColumn m_column;
    std::string m_displayFormat;
};
