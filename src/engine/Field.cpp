/*
 * Decodes a column's raw bytes in the query's current row into text, integers or floating point
 * numbers. Each reader asks Data for the bytes, returns an empty or zero value when there are
 * none, and otherwise switches on the SQL type. Text and blob columns become numbers by way of
 * AsString and the parsers, and AsInteger narrows what AsLargeInt returns. A type that a reader
 * does not handle ends in RaiseConversion.
 */
#include "engine/Field.h"

#include "engine/DatabaseError.h"
#include "engine/NumberText.h"
#include "engine/Query.h"

#include <ibase.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Copying the bytes works at any address, whereas reading through a cast pointer would need the
// row data to be aligned for T.
template <typename T> T Load(const char* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// ISC_DATE counts days from 1858-11-17; the date-time number counts them from 1899-12-30.
constexpr int IscDateOf18991230 = 15018;
// Subtracting this turns an ISC_DATE into the days since 1970-01-01 that CivilFromDays takes.
constexpr int IscDateOf19700101 = 40587;
constexpr double TimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

void CivilFromDays(long long days, int& year, int& month, int& day)
{
    // Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
    days += 719468;
    // Years are counted from 1 March here, so the leap day comes last; January and February then
    // belong to the next civil year, hence the 1 added at the end. Day 0 is shifted to 719468,
    // which is era 4, year 369, day 306 and month index 10, and comes out as 1970-01-01.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string DateText(ISC_DATE date)
{
    int year, month, day;
    CivilFromDays(static_cast<long long>(date) - IscDateOf19700101, year, month, day);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::string TimeText(ISC_TIME time)
{
    // ISC_TIME counts ten-thousandths of a second since midnight: 452967890 gives 12:34:56.7890,
    // and 452960000 gives 12:34:56 without a fraction.
    const unsigned fraction = time % ISC_TIME_SECONDS_PRECISION;
    const unsigned seconds = time / ISC_TIME_SECONDS_PRECISION;
    char buffer[32];
    if (fraction)
        std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u.%04u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60, fraction);
    else
        std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    return buffer;
}

// Gives 1 for zero or a negative n. n must not exceed 18, since 10 to the 19th no longer fits the
// result.
std::int64_t Pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

TField::TField(TQuery& query, int index, TColumn column)
    : m_query(query), m_index(index), m_column(std::move(column))
{
}

const char* TField::Data() const
{
    // The null indicator is a short at its own offset in the row, and a negative one means NULL.
    const char* row = m_query.CurrentRowData();
    if (!row || Load<ISC_SHORT>(row + m_column.NullOffset) < 0)
        return nullptr;
    return row + m_column.Offset;
}

bool TField::IsNull() const
{
    return Data() == nullptr;
}

// It does not return, so the readers can end their switch with it and need no value after it.
void TField::RaiseConversion(const char* typeName) const
{
    throw EDatabaseError("Cannot access field '" + m_column.Name + "' as type " + typeName);
}

std::string TField::AsString() const
{
    const char* p = Data();
    if (!p)
        return std::string();
    switch (m_column.SqlType) {
    case SQL_TEXT: {
        std::size_t n = static_cast<std::size_t>(m_column.Length);
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return std::string(p, n);
    }
    case SQL_VARYING:
        // A VARCHAR starts with a two-byte length, and its characters follow.
        return std::string(p + 2, static_cast<std::size_t>(Load<ISC_USHORT>(p)));
    case SQL_SHORT:
        return ScaledText(Load<ISC_SHORT>(p), m_column.Scale);
    case SQL_LONG:
        return ScaledText(Load<ISC_LONG>(p), m_column.Scale);
    case SQL_INT64:
        return ScaledText(Load<ISC_INT64>(p), m_column.Scale);
    case SQL_FLOAT:
        return FloatText(Load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FloatText(Load<double>(p));
    case SQL_TYPE_DATE:
        return DateText(Load<ISC_DATE>(p));
    case SQL_TYPE_TIME:
        return TimeText(Load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const auto ts = Load<ISC_TIMESTAMP>(p);
        const std::string time = TimeText(ts.timestamp_time);
        return DateText(ts.timestamp_date) + ' ' + time;
    }
    case SQL_BOOLEAN:
        return Load<unsigned char>(p) ? "True" : "False";
    case SQL_BLOB:
        // The row holds only the blob's id, so the contents have to come from the query.
        return m_query.BlobContents(m_index);
    default:
        RaiseConversion("String");
    }
}

std::int64_t TField::AsLargeInt() const
{
    const char* p = Data();
    if (!p)
        return 0;
    switch (m_column.SqlType) {
    case SQL_SHORT:
        // A scale of -2 makes the divisor 100, and integer division drops the decimals: 12345
        // gives 123 and -12345 gives -123.
        return Load<ISC_SHORT>(p) / Pow10(-m_column.Scale);
    case SQL_LONG:
        return Load<ISC_LONG>(p) / Pow10(-m_column.Scale);
    case SQL_INT64:
        return Load<ISC_INT64>(p) / Pow10(-m_column.Scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double value = std::trunc(AsFloat());
        // The upper bound is 2 to the 63rd, which a double holds exactly while the largest int64
        // is not representable, so it is excluded. NaN fails both comparisons, and the negation
        // sends it to the error too.
        if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
            RaiseConversion("Integer");
        return static_cast<std::int64_t>(value);
    }
    case SQL_BOOLEAN:
        return Load<unsigned char>(p) ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        // Text must be a whole number: "12.5" raises here, although a NUMERIC 12.5 is cut to 12.
        return ParseInteger(AsString());
    default:
        RaiseConversion("Integer");
    }
}

int TField::AsInteger() const
{
    const std::int64_t value = AsLargeInt();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EDatabaseError("Value " + std::to_string(value) + " of field '" + m_column.Name +
                             "' is out of the range of Integer");
    return static_cast<int>(value);
}

double TField::AsFloat() const
{
    const char* p = Data();
    if (!p)
        return 0;
    const auto divisor = static_cast<double>(Pow10(-m_column.Scale));
    switch (m_column.SqlType) {
    case SQL_SHORT:
        return Load<ISC_SHORT>(p) / divisor;
    case SQL_LONG:
        return Load<ISC_LONG>(p) / divisor;
    case SQL_INT64:
        return static_cast<double>(Load<ISC_INT64>(p)) / divisor;
    case SQL_FLOAT:
        return Load<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Load<double>(p);
    case SQL_TYPE_DATE:
        return Load<ISC_DATE>(p) - IscDateOf18991230;
    case SQL_TYPE_TIME:
        return Load<ISC_TIME>(p) / TimeUnitsPerDay;
    case SQL_TIMESTAMP: {
        const auto ts = Load<ISC_TIMESTAMP>(p);
        // Before 1899-12-30 the whole part is negative while the fraction still counts forward.
        const double days = ts.timestamp_date - IscDateOf18991230;
        const double fraction = ts.timestamp_time / TimeUnitsPerDay;
        // Six in the morning of 1899-12-29 is day -1 with fraction 0.25 and gives -1.25, not
        // -0.75.
        return days >= 0 ? days + fraction : days - fraction;
    }
    case SQL_BOOLEAN:
        return Load<unsigned char>(p) ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        return ParseFloat(AsString());
    default:
        RaiseConversion("Float");
    }
}
