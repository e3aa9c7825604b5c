/*
 * Reads and writes one column of a query's row, converting between the raw bytes of the client's
 * types and strings, integers, floats and date-time numbers. Readers get the bytes from Data and
 * switch on the column's SQL type. Setters first get a writable row from EditRow, then store the
 * value and its null indicator, and end with FieldAssigned; a failed conversion throws before that
 * last call. Blob contents are kept by the query and not in the row, so they pass through
 * BlobContents and SetEditBlob.
 */
#include "engine/data/Field.h"

#include "engine/client/Sqlda.h"
#include "engine/data/Query.h"
#include "engine/session/DatabaseError.h"
#include "engine/text/AsciiText.h"
#include "engine/text/DateTimeNumber.h"
#include "engine/text/FormatText.h"
#include "engine/text/NumberText.h"

#include <ibase.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Characters of UTF-8 text: every byte but the continuation bytes starts one.
std::size_t Utf8Length(const std::string& text)
{
    std::size_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The most bytes one character of a text column's character set takes (the subtype's low byte is
// Firebird's character set id).
std::size_t CharsetWidth(short subType)
{
    switch (subType & 0xFF) {
    case 3: // UNICODE_FSS
        return 3;
    case 4:  // UTF8
    case 69: // GB18030
        return 4;
    case 5:  // SJIS_0208
    case 6:  // EUCJ_0208
    case 44: // KSC_5601
    case 56: // BIG_5
    case 57: // GB_2312
    case 67: // GBK
    case 68: // CP943C
        return 2;
    default:
        return 1;
    }
}

template <typename T> T Load(const char* p)
{
    T value;
    // Copying the bytes works at any offset in the row, whereas reading through a cast pointer
    // would need one aligned for T.
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <typename T> void Save(char* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}

// ISC_DATE counts days from 1858-11-17; the date-time number counts them from 1899-12-30.
constexpr int IscDateOf18991230 = 15018;
// Also counted from 1858-11-17. The civil date functions start at 1970-01-01, so this shifts
// between the two counts: ISC date 40588 is day 1, 1970-01-02.
constexpr int IscDateOf19700101 = 40587;
// ISC_TIME counts ten-thousandths of a second, so a day has 864000000 units.
constexpr double TimeUnitsPerDay = 86400.0 * ISC_TIME_SECONDS_PRECISION;

// Writes the parts a DATE, TIME or TIMESTAMP column holds.
void SaveDateTime(char* p, short sqlType, ISC_DATE date, ISC_TIME time)
{
    if (sqlType == SQL_TYPE_DATE)
        Save<ISC_DATE>(p, date);
    else if (sqlType == SQL_TYPE_TIME)
        Save<ISC_TIME>(p, time);
    else
        Save<ISC_TIMESTAMP>(p, ISC_TIMESTAMP{date, time});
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
    const unsigned fraction = time % ISC_TIME_SECONDS_PRECISION;
    const unsigned seconds = time / ISC_TIME_SECONDS_PRECISION;
    char buffer[32];
    // 450015000 units are 45001 seconds and 5000 over, giving 12:30:01.5000; whole seconds are
    // written without a fraction.
    if (fraction)
        std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u.%04u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60, fraction);
    else
        std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    return buffer;
}

std::int64_t Pow10(int n)
{
    std::int64_t p = 1;
    // Callers pass the negated scale: scale -2 gives 100, and scale 0 gives 1, which leaves the
    // value as it is. The result fits 64 bits up to n = 18.
    while (n-- > 0)
        p *= 10;
    return p;
}

// Reads the number of `digits` digits at text[pos], advancing pos; false when they are not there.
bool ReadDigits(const std::string& text, std::size_t& pos, std::size_t digits, int& value)
{
    value = 0;
    for (std::size_t end = pos + digits; pos < end; ++pos) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9')
            return false;
        value = value * 10 + (text[pos] - '0');
    }
    return true;
}

// "YYYY-MM-DD", "HH:MM[:SS[.ffff]]" or both separated by a blank (as AsString writes them), into
// the client's date and time; the parts found are reported.
bool ParseDateTimeText(const std::string& text, bool& hasDate, ISC_DATE& date, bool& hasTime, ISC_TIME& time)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    // Ten characters with a dash as the fifth mark a date. "12:30:00.5000" is long enough but has
    // a 0 there, so it is left to the time part.
    hasDate = text.size() >= pos + 10 && text[pos + 4] == '-';
    hasTime = false;
    date = 0;
    time = 0;
    if (hasDate) {
        int year, month, day;
        // The ten characters checked above cover each index read here, the dashes included.
        if (!ReadDigits(text, pos, 4, year) || text[pos++] != '-' || !ReadDigits(text, pos, 2, month) ||
            text[pos++] != '-' || !ReadDigits(text, pos, 2, day))
            return false;
        const long long days = DaysFromCivil(year, month, day);
        int y, m, d;
        // A day the calendar lacks, such as 2023-02-30, does not survive the way to a day number
        // and back, so the parts differ and the text is refused.
        CivilFromDays(days, y, m, d);
        if (year < 1 || y != year || m != month || d != day)
            return false;
        date = static_cast<ISC_DATE>(days + IscDateOf19700101);
        if (pos < text.size() && text[pos] == ' ')
            ++pos;
    }
    // Just one blank is taken after the date. A second one skips this branch, and the end check
    // then refuses "2024-01-05  10:00", while trailing blanks alone pass.
    if (pos < text.size() && text[pos] != ' ') {
        int hour, minute, second = 0, fraction = 0;
        if (!ReadDigits(text, pos, 2, hour) || pos >= text.size() || text[pos++] != ':' ||
            !ReadDigits(text, pos, 2, minute))
            return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadDigits(text, pos, 2, second))
                return false;
            if (pos < text.size() && text[pos] == '.') {
                std::size_t digits = 0;
                for (++pos; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++digits) {
                    // Digits past the fourth are dropped, so .12345 gives 1234; the loop further
                    // down pads short fractions, so .5 gives 5000.
                    if (digits < 4)
                        fraction = fraction * 10 + (text[pos] - '0');
                }
                if (digits == 0)
                    return false;
                for (; digits < 4; ++digits)
                    fraction *= 10;
            }
        }
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        hasTime = true;
        // 01:00:00.5 gives 36005000, and the largest time, 863999999, still fits an int.
        time = static_cast<ISC_TIME>(((hour * 60 + minute) * 60 + second) * ISC_TIME_SECONDS_PRECISION +
                                     fraction);
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos == text.size() && (hasDate || hasTime);
}

} // namespace

TField::TField(TQuery& query, int index, TColumn column)
    : m_query(query), m_index(index), m_column(std::move(column))
{
}

const char* TField::Data() const
{
    const char* row = m_query.CurrentRowData();
    // No current row and a negative indicator both give nullptr, so readers treat a query without
    // a row like a NULL value. Otherwise the pointer goes straight into the row's bytes and is
    // good only as long as they are.
    if (!row || Load<ISC_SHORT>(row + m_column.NullOffset) < 0)
        return nullptr;
    return row + m_column.Offset;
}

bool TField::IsNull() const
{
    return Data() == nullptr;
}

void TField::RaiseConversion(const char* typeName) const
{
    throw EDatabaseError("Cannot access field '" + m_column.Name + "' as type " + typeName);
}

void TField::RaiseRange(const std::string& value) const
{
    throw EDatabaseError("Value " + value + " is out of range for field '" + m_column.Name + "'");
}

bool TField::Octets() const
{
    return IsOctets(m_column.SqlType, m_column.SubType);
}

// The view has no storage of its own: it points into the row or into m_decoded, which the next
// converted read of this field overwrites. Types other than CHAR and VARCHAR throw, but a NULL
// gives an empty view before the type is looked at.
std::string_view TField::TextView() const
{
    const char* p = Data();
    if (!p)
        return std::string_view();
    std::string_view raw;
    switch (m_column.SqlType) {
    case SQL_TEXT: {
        std::size_t n = static_cast<std::size_t>(m_column.Length);
        // A CHAR is filled with blanks to its full length; blanks that ended the value itself are
        // dropped with them.
        while (n > 0 && p[n - 1] == ' ')
            --n;
        raw = std::string_view(p, n);
        break;
    }
    case SQL_VARYING:
        // A VARCHAR begins with a two-byte length, and the bytes after its text are not part of
        // the value.
        raw = std::string_view(p + 2, static_cast<std::size_t>(Load<ISC_USHORT>(p)));
        break;
    default:
        RaiseConversion("String");
    }
    if (Octets() || m_query.TextIsUtf8())
        return raw;
    // Another character set: the text is converted, and the view is of the converted copy.
    m_decoded = m_query.TextFromConnection(std::string(raw), false);
    return m_decoded;
}

std::string TField::AsString() const
{
    const char* p = Data();
    if (!p)
        return std::string();
    switch (m_column.SqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
        return std::string(TextView());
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
        // The row has only the blob's id, so the contents come from the query by column index.
        return m_query.TextFromConnection(m_query.BlobContents(m_index), Octets());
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
        // Integer division cuts the decimals toward zero: at scale -2, 1299 gives 12 and -1299
        // gives -12.
        return Load<ISC_SHORT>(p) / Pow10(-m_column.Scale);
    case SQL_LONG:
        return Load<ISC_LONG>(p) / Pow10(-m_column.Scale);
    case SQL_INT64:
        return Load<ISC_INT64>(p) / Pow10(-m_column.Scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double value = std::trunc(AsFloat());
        // The upper bound is 2^63 and excluded, as the largest 64-bit integer has no exact double.
        // NaN fails both comparisons, so the negated test refuses it too; SetAsFloat tests the
        // same way.
        if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
            RaiseConversion("Integer");
        return static_cast<std::int64_t>(value);
    }
    case SQL_BOOLEAN:
        return Load<unsigned char>(p) ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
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
    // Used by the three integer cases: 1234 at scale -2 is 1234 / 100 = 12.34.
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
        // 06:00 on 1899-12-28 has days -2 and fraction 0.25 and gives -2.25; adding would give
        // -1.75, which reads as a time on the 29th.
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

// --- assignment -------------------------------------------------------------------------------

void TField::StoreNull(char* row, bool null) const
{
    // Data takes a negative indicator as NULL. The data bytes are left alone, so a cleared field
    // still has its old ones.
    Save<ISC_SHORT>(row + m_column.NullOffset, null ? -1 : 0);
}

// Checks the length in characters, then in bytes after conversion, and only then touches the row,
// so text that is too long leaves the old value in place.
void TField::StoreText(char* row, const std::string& text) const
{
    // The column holds its length in characters; its data area has room for the widest of them.
    const std::size_t characters = Octets() ? text.size() : Utf8Length(text);
    // A VARCHAR(10) in UTF8 has a Length of 40, so its capacity is 40 / 4 = 10 characters.
    const std::size_t capacity = static_cast<std::size_t>(m_column.Length) / CharsetWidth(m_column.SubType);
    if (characters > capacity)
        throw EDatabaseError("Value of field '" + m_column.Name + "' is too long: " +
                             std::to_string(characters) + " characters, at most " + std::to_string(capacity));
    const std::string value = m_query.TextToConnection(text, Octets());
    const auto length = static_cast<std::size_t>(m_column.Length);
    // A column without a character set counts bytes, not characters.
    if (value.size() > length)
        throw EDatabaseError("Value of field '" + m_column.Name + "' is too long: " +
                             std::to_string(value.size()) + " bytes, at most " + std::to_string(length));
    char* p = row + m_column.Offset;
    if (m_column.SqlType == SQL_VARYING) {
        Save<ISC_USHORT>(p, static_cast<ISC_USHORT>(value.size()));
        std::memcpy(p + 2, value.data(), value.size());
    } else {
        std::memcpy(p, value.data(), value.size());
        // The rest of a CHAR must be blanked, or "ab" stored over "wxyz" would read back as
        // "abyz".
        std::memset(p + value.size(), ' ', length - value.size());
    }
    StoreNull(row, false);
}

// Takes the value already multiplied by the column's power of ten, 1234 for 12.34 at scale -2, and
// checks it against the width of the column's integer type.
void TField::StoreScaled(char* row, std::int64_t value) const
{
    char* p = row + m_column.Offset;
    switch (m_column.SqlType) {
    case SQL_SHORT:
        if (value < std::numeric_limits<ISC_SHORT>::min() || value > std::numeric_limits<ISC_SHORT>::max())
            RaiseRange(ScaledText(value, m_column.Scale));
        Save<ISC_SHORT>(p, static_cast<ISC_SHORT>(value));
        break;
    case SQL_LONG:
        if (value < std::numeric_limits<ISC_LONG>::min() || value > std::numeric_limits<ISC_LONG>::max())
            RaiseRange(ScaledText(value, m_column.Scale));
        Save<ISC_LONG>(p, static_cast<ISC_LONG>(value));
        break;
    default:
        Save<ISC_INT64>(p, value);
        break;
    }
    StoreNull(row, false);
}

void TField::StoreFloat(char* row, double value) const
{
    if (m_column.SqlType == SQL_FLOAT) {
        // A finite number beyond the range of float has no usable value after the cast, so it is
        // refused; infinities and NaN are stored as they are.
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
            RaiseRange(FloatText(value));
        Save<float>(row + m_column.Offset, static_cast<float>(value));
    } else {
        Save<double>(row + m_column.Offset, value);
    }
    StoreNull(row, false);
}

void TField::StoreDateTime(char* row, double value) const
{
    if (!IsDateTimeInRange(value))
        RaiseRange(FloatText(value));
    // The inverse of AsFloat: the whole part is the day, the distance from it the time of day.
    long long days, units;
    SplitDateTime(value, static_cast<long long>(TimeUnitsPerDay), days, units);
    // -2.25 splits into day -2 and 216000000 units, a quarter of a day, and is stored as ISC date
    // 15016 at 06:00.
    SaveDateTime(row + m_column.Offset, m_column.SqlType, static_cast<ISC_DATE>(days + IscDateOf18991230),
                 static_cast<ISC_TIME>(units));
    StoreNull(row, false);
}

void TField::StoreDateTimeText(char* row, const std::string& value) const
{
    bool hasDate, hasTime;
    ISC_DATE date;
    ISC_TIME time;
    const bool valid = ParseDateTimeText(value, hasDate, date, hasTime, time);
    const short type = m_column.SqlType;
    // A part the column has no room for is ignored, and a TIMESTAMP given only a date gets
    // midnight, as the parser starts the time at 0.
    if (!valid || (type == SQL_TIMESTAMP && !hasDate) || (type == SQL_TYPE_DATE && !hasDate) ||
        (type == SQL_TYPE_TIME && !hasTime))
        throw EDatabaseError("'" + value + "' is not a valid date and time");
    SaveDateTime(row + m_column.Offset, type, date, time);
    StoreNull(row, false);
}

void TField::StoreBoolean(char* row, bool value) const
{
    Save<unsigned char>(row + m_column.Offset, value ? 1 : 0);
    StoreNull(row, false);
}

void TField::SetAsString(const std::string& value)
{
    char* row = m_query.EditRow(*this);
    const short type = m_column.SqlType;
    // Empty text is no number, date or boolean, so it makes such a field NULL, while text and blob
    // fields keep it as an empty value. Clear reports the assignment itself, hence the return.
    if (value.empty() && type != SQL_TEXT && type != SQL_VARYING && type != SQL_BLOB) {
        Clear();
        return;
    }
    switch (type) {
    case SQL_TEXT:
    case SQL_VARYING:
        StoreText(row, value);
        break;
    case SQL_BLOB: {
        const std::string stored = m_query.TextToConnection(value, Octets());
        m_query.SetEditBlob(m_index, &stored);
        // Only the indicator changes in the row; the id bytes in its data area stay as they were.
        StoreNull(row, false);
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        StoreScaled(row, m_column.Scale < 0 ? ParseScaled(value, m_column.Scale) : ParseInteger(value));
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        StoreFloat(row, ParseFloat(value));
        break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
        StoreDateTimeText(row, value);
        break;
    case SQL_BOOLEAN:
        // Text that is neither True nor False is read as an integer, and anything but 0 counts as
        // true, so "2" stores 1.
        StoreBoolean(row,
                     SameTextAscii(value, "True") || (!SameTextAscii(value, "False") && ParseInteger(value)));
        break;
    default:
        RaiseConversion("String");
    }
    m_query.FieldAssigned(m_index);
}

// Common part of SetAsInteger and SetAsFloat. The scaled integer comes as a callable so that its
// range check runs just for integer columns: 1e300 suits a DOUBLE column, though it would fail
// that check. Text and blob columns take the prepared text instead.
template <class Scale>
void TField::SetNumber(double value, const std::string& text, const char* typeName, Scale scale)
{
    char* row = m_query.EditRow(*this);
    switch (m_column.SqlType) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB:
        // SetAsString ends with FieldAssigned, so returning here keeps the assignment from being
        // reported twice.
        SetAsString(text);
        return;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        StoreScaled(row, scale());
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        StoreFloat(row, value);
        break;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TIMESTAMP:
        StoreDateTime(row, value);
        break;
    case SQL_BOOLEAN:
        StoreBoolean(row, value != 0);
        break;
    default:
        RaiseConversion(typeName);
    }
    m_query.FieldAssigned(m_index);
}

void TField::SetAsInteger(int value)
{
    const std::string text = std::to_string(value);
    SetNumber(value, text, "Integer", [&] {
        std::int64_t scaled;
        // The builtin reports overflow instead of wrapping: 2147483647 at scale -10 would need
        // more than 64 bits and raises the range error.
        if (__builtin_mul_overflow(static_cast<std::int64_t>(value), Pow10(-m_column.Scale), &scaled))
            RaiseRange(text);
        return scaled;
    });
}

void TField::SetAsFloat(double value)
{
    const std::string text = FloatText(value);
    SetNumber(value, text, "Float", [&] {
        // Rounding is needed because 19.99 * 100 comes out just under 1999 as a double, and a
        // plain cast would store 19.98.
        const double scaled = std::round(value * static_cast<double>(Pow10(-m_column.Scale)));
        if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
            RaiseRange(text);
        return static_cast<std::int64_t>(scaled);
    });
}

void TField::Clear()
{
    char* row = m_query.EditRow(*this);
    // Blob contents are kept outside the row, so the query has to be told as well as the indicator
    // set.
    if (m_column.SqlType == SQL_BLOB)
        m_query.SetEditBlob(m_index, nullptr);
    StoreNull(row, true);
    m_query.FieldAssigned(m_index);
}

// --- display ----------------------------------------------------------------------------------

std::string TField::DisplayText() const
{
    // Without this test a NULL would be formatted as the 0 that AsFloat returns for it.
    if (IsNull())
        return std::string();
    if (!m_displayFormat.empty()) {
        // The format applies to date, time and float kinds; a field of another kind leaves the
        // switch and shows AsString, even with a format set.
        switch (m_column.DataType) {
        case ftDate:
        case ftTime:
        case ftDateTime:
            return FormatDateTime(m_displayFormat, AsFloat());
        case ftFloat:
        case ftCurrency:
            return FormatFloat(m_displayFormat, AsFloat());
        default:
            break;
        }
    }
    return AsString();
}
