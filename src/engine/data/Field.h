#pragma once

#include "engine/data/Column.h"
#include "engine/data/FieldType.h"

#include <cstdint>
#include <string>
#include <string_view>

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

    bool IsNull() const;
    // Every type as text; NULL is "". CHAR loses its trailing blanks, VARCHAR stays as stored.
    std::string AsString() const;
    // A CHAR or VARCHAR value as AsString gives it, but where it lies in the current row: no copy
    // on a UTF-8 connection (else a converted copy), valid until the query moves or closes or the
    // field is read again. Other types raise.
    std::string_view TextView() const;
    // Integers, NUMERIC truncated toward zero, booleans 0/1, text parsed; NULL is 0.
    int AsInteger() const;
    std::int64_t AsLargeInt() const;
    // Date and time values as days since 1899-12-30, the time of day as the fraction.
    double AsFloat() const;

    // Assignment, only while the query inserts or edits a record ("Dataset not in edit or insert
    // mode") and only to a column of the table the query writes to ("Field 'X' cannot be
    // modified"). A value the column cannot hold raises an error and leaves the field as it was.
    // The empty text makes any field but a text field NULL.
    void SetAsString(const std::string& value);
    void SetAsInteger(int value);
    // Date and time fields take a date-time number: days since 1899-12-30, the time of day as the
    // fraction. Integer and NUMERIC fields round half away from zero.
    void SetAsFloat(double value);
    void Clear();

    // Used by DisplayText for date-time fields (FormatDateTime) and float and currency fields
    // (FormatFloat); other fields ignore it.
    const std::string& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const std::string& format) { m_displayFormat = format; }
    // The value as shown: "" for NULL, the display format applied when there is one, else AsString.
    std::string DisplayText() const;

private:
    friend class TQuery;

    // The column's bytes in the current row, or nullptr when it is NULL or there is no row.
    const char* Data() const;
    bool Octets() const;
    [[noreturn]] void RaiseConversion(const char* typeName) const;
    [[noreturn]] void RaiseRange(const std::string& value) const;

    // The number setters' common part: the text kinds take the text, the integer kinds what scale()
    // gives (the value at the column's scale, range checked), the other kinds the value.
    template <class Scale>
    void SetNumber(double value, const std::string& text, const char* typeName, Scale scale);

    // Writing into the record being edited; each sets the column not NULL.
    void StoreText(char* row, const std::string& value) const;
    void StoreScaled(char* row, std::int64_t value) const;
    void StoreFloat(char* row, double value) const;
    void StoreDateTime(char* row, double value) const;
    void StoreDateTimeText(char* row, const std::string& value) const;
    void StoreBoolean(char* row, bool value) const;
    void StoreNull(char* row, bool null) const;

    TQuery& m_query;
    int m_index;
    TColumn m_column;
    std::string m_displayFormat;
    // TextView's conversion, on a connection in another character set than UTF-8.
    mutable std::string m_decoded;
};
