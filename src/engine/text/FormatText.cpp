/*
 * Turns a double into display text under the control of a format string. FormatDateTime scans its
 * format twice, first for a 12-hour marker and then to write the codes from left to right.
 * FormatFloat splits its format with Sections, lets Analyze count the placeholders, Layout round
 * the decimal digits to fit them, and Render walk the same section again to put those digits among
 * the literal text. Analyze and Render must therefore agree on what is a placeholder, a quoted
 * text or an exponent. No state survives a call.
 */
#include "engine/text/FormatText.h"

#include "engine/text/AsciiText.h"
#include "engine/text/DateTimeNumber.h"
#include "engine/text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const LongMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

// Index past the closing quote of the quoted text that starts at format[i] (an unclosed quote
// runs to the end).
std::size_t SkipQuoted(const std::string& format, std::size_t i)
{
    const std::size_t end = format.find(format[i], i + 1);
    return end == std::string::npos ? format.size() : end + 1;
}

// Appends the text inside the quotes that start at format[i]; returns the index past them.
std::size_t AppendQuoted(const std::string& format, std::size_t i, std::string& out)
{
    // An unclosed quote has no closing character to leave out, so the text then runs to next
    // itself. For "ab" in quotes at 0, next is 4, stop is 3 and two characters are copied. A lone
    // quote as the last character gives stop == i, which the length test turns into an empty
    // append.
    const std::size_t next = SkipQuoted(format, i);
    const std::size_t stop = next == format.size() && format.back() != format[i] ? next : next - 1;
    out.append(format, i + 1, stop > i + 1 ? stop - i - 1 : 0);
    return next;
}

// Only the text is upper-cased, so word has to be passed in capitals.
bool StartsWithAscii(const std::string& text, std::size_t at, const char* word)
{
    for (std::size_t k = 0; word[k]; ++k) {
        if (at + k >= text.size() || UpperAscii(text[at + k]) != word[k])
            return false;
    }
    return true;
}

// Pads with zeros up to digits but does not cut a longer number: (5, 2) gives "05", (12, 1) gives
// "12".
void AppendNumber(std::string& out, int value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    out += buffer;
}

// --- numbers ----------------------------------------------------------------------------------

// A magnitude as significant decimal digits: value = 0.Digits * 10^Exponent; zero has no digits.
struct TDecimal
{
    std::string Digits;
    // Where the decimal point stands relative to the first digit: 1234.5 has 4, 0.5 has 0, 0.05
    // has -1.
    int Exponent = 0;
};

// Takes the digits from printf's scientific form, which has one digit before the point and 14
// after it. 1234.5 prints as 1.23450000000000e+03 and becomes Digits "12345", Exponent 4; the sign
// is dropped. The extra 1 on the exponent comes from moving the point in front of the first digit.
TDecimal ToDecimal(double value)
{
    TDecimal d;
    if (value == 0)
        return d;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value)); // d.dddddddddddddde+XX
    d.Digits = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    d.Exponent = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void RoundDigits(TDecimal& d, int keep)
{
    // A negative keep means the first digit lies at least one place beyond the last one shown, so
    // not even rounding up could reach it: 0.05 to whole numbers has keep -1 and becomes zero. A
    // keep of 0 still goes on, because 0.5 has to round up to 1.
    if (keep < 0 || d.Digits.empty()) {
        d = TDecimal();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.Digits.size())
        return;
    const bool up = d.Digits[static_cast<std::size_t>(keep)] >= '5';
    d.Digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // The carry drops each trailing 9, since the zero it would become is supplied by DigitAt
        // anyway: "1296" kept to 3 turns "129" into "13". When nothing but nines is left, or keep
        // is 0, the number becomes a single 1 one power higher: "996" kept to 2 gives "1" with
        // Exponent + 1.
        int i = keep - 1;
        for (; i >= 0 && d.Digits[static_cast<std::size_t>(i)] == '9'; --i)
            d.Digits.pop_back();
        if (i < 0) {
            d.Digits = "1";
            ++d.Exponent;
        } else {
            ++d.Digits[static_cast<std::size_t>(i)];
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0')
        d.Digits.pop_back();
    if (d.Digits.empty())
        d = TDecimal();
}

// Positions outside the stored digits read as '0'. This covers stripped trailing zeros as well as
// the zeros after the point of a small value, where the index is negative: 0.05 reads index -1 and
// then 0, giving "05".
char DigitAt(const TDecimal& d, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < d.Digits.size()
               ? d.Digits[static_cast<std::size_t>(index)]
               : '0';
}

// What one section of a numeric format asks for.
struct TNumberLayout
{
    int IntPlaceholders = 0; // '0' and '#' before the decimal point
    int IntZeros = 0;        // integer digits always shown: from the leftmost '0' on
    int FracPlaceholders = 0;
    int FracZeros = 0; // fraction digits always shown: up to the rightmost '0'
    bool HasPoint = false;
    // Set by a ',' anywhere before the exponent; its position does not matter.
    bool Grouping = false;
    bool Scientific = false;
    int ExpDigits = 0;
};

// Index past an exponent specifier E+ E- e+ e- at i, or i when there is none.
std::size_t ExponentEnd(const std::string& s, std::size_t i)
{
    if ((s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-'))
        return i + 2;
    return i;
}

// Counts what the section asks for without producing text. "#,##0.0#" gives IntPlaceholders 4,
// IntZeros 1 (the first '0' is placeholder 3), FracPlaceholders 2, FracZeros 1 and Grouping.
TNumberLayout Analyze(const std::string& section)
{
    TNumberLayout layout;
    int firstZero = -1;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (IsQuote(c)) {
            // One less than the next index, because the loop adds one.
            i = SkipQuoted(section, i) - 1;
        } else if (c == '0' || c == '#') {
            if (layout.HasPoint) {
                ++layout.FracPlaceholders;
                if (c == '0')
                    layout.FracZeros = layout.FracPlaceholders;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = layout.IntPlaceholders;
                ++layout.IntPlaceholders;
            }
        } else if (c == '.') {
            layout.HasPoint = true;
        } else if (c == ',') {
            layout.Grouping = true;
        } else if (ExponentEnd(section, i) != i) {
            layout.Scientific = true;
            for (i += 2; i < section.size() && section[i] == '0'; ++i)
                ++layout.ExpDigits;
            break;
        }
    }
    layout.IntZeros = firstZero < 0 ? 0 : layout.IntPlaceholders - firstZero;
    return layout;
}

// The digits one section shows for a magnitude.
struct TNumberParts
{
    std::string Int;
    std::string Frac;
    // The power of ten to print; stays 0 outside scientific form.
    int Exponent = 0;
    // Judged after rounding, so 0.004 at two places counts as zero.
    bool IsZero = true;
};

// Rounds the magnitude once to the digits the layout can show, then cuts it into integer and
// fraction text. Expects a finite value without sign; the caller deals with the minus.
TNumberParts Layout(const TNumberLayout& layout, double magnitude)
{
    TNumberParts parts;
    TDecimal d = ToDecimal(magnitude);
    int intDigits;
    if (layout.Scientific) {
        intDigits = layout.IntPlaceholders > 0 ? layout.IntPlaceholders : 1;
        RoundDigits(d, intDigits + layout.FracPlaceholders);
        // Taken after rounding, which may have raised d.Exponent. 1234.5 in "0.00E+00" keeps "123"
        // of 0.12345 * 10^4, so the exponent is 4 - 1 = 3 and the text "1.23E+03".
        parts.Exponent = d.Digits.empty() ? 0 : d.Exponent - intDigits;
        for (int i = 0; i < intDigits; ++i)
            parts.Int += DigitAt(d, i);
        for (int j = 0; j < layout.FracPlaceholders; ++j)
            parts.Frac += DigitAt(d, intDigits + j);
    } else {
        // The digits to keep are those before the point plus the fraction places. 99.96 with one
        // place keeps 3 of "9996", which carries to "1" with Exponent 3; the loops below then read
        // "100" and "0", so they must use the exponent as it is after rounding.
        RoundDigits(d, d.Exponent + layout.FracPlaceholders);
        for (int i = 0; i < d.Exponent; ++i)
            parts.Int += DigitAt(d, i);
        for (int j = 0; j < layout.FracPlaceholders; ++j)
            parts.Frac += DigitAt(d, d.Exponent + j);
    }
    parts.IsZero = d.Digits.empty();
    // Leading zeros arise here only for a zero value in scientific form. They are removed first so
    // that IntZeros alone decides how many are shown.
    std::size_t lead = 0;
    while (lead < parts.Int.size() && parts.Int[lead] == '0')
        ++lead;
    parts.Int.erase(0, lead);
    if (parts.Int.size() < static_cast<std::size_t>(layout.IntZeros))
        parts.Int.insert(0, static_cast<std::size_t>(layout.IntZeros) - parts.Int.size(), '0');
    // Zeros at the end go only as far as the '#' places reach: 1.5 in "0.0##" shrinks from "500"
    // to "5".
    while (parts.Frac.size() > static_cast<std::size_t>(layout.FracZeros) && parts.Frac.back() == '0')
        parts.Frac.pop_back();
    return parts;
}

// Copies the section while replacing its placeholders. layout and parts must have been made from
// this same section, or the alignment of the digits is wrong.
std::string Render(const std::string& section, const TNumberLayout& layout, const TNumberParts& parts)
{
    std::string out;
    const std::string& digits = parts.Int;
    const auto count = static_cast<long>(digits.size());
    // Digits align to the placeholders from the right; the leftmost placeholder takes the overflow.
    const long offset = count - layout.IntPlaceholders;
    // A comma follows a digit when a multiple of three digits remains after it, counted from the
    // right, so 1234567 gets commas after indexes 0 and 3.
    auto appendDigit = [&](long index) {
        out += digits[static_cast<std::size_t>(index)];
        if (layout.Grouping && index < count - 1 && (count - 1 - index) % 3 == 0)
            out += ',';
    };
    int intSeen = 0;
    int fracSeen = 0;
    bool pointSeen = false;
    bool exponentSeen = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (IsQuote(c)) {
            i = AppendQuoted(section, i, out) - 1;
        } else if (exponentSeen) {
            // Analyze reads no further than the exponent: what follows it places no digits.
            out += c;
        } else if ((c == '0' || c == '#') && !pointSeen) {
            const long index = offset + intSeen;
            // The first placeholder writes all digits up to its own. 1234567 in "#,##0" has offset
            // 3, so it writes "1,234," and the other three write "567". With fewer digits than
            // placeholders the index starts negative and those placeholders write nothing.
            for (long k = intSeen == 0 ? 0 : index; k <= index; ++k) {
                if (k >= 0)
                    appendDigit(k);
            }
            ++intSeen;
        } else if (c == '0' || c == '#') {
            // Layout may have trimmed Frac, so the last '#' places can be left without a digit.
            if (static_cast<std::size_t>(fracSeen) < parts.Frac.size())
                out += parts.Frac[static_cast<std::size_t>(fracSeen)];
            ++fracSeen;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            // With no placeholder before the point, the integer digits go here: 12.5 in ".00"
            // gives "12.50".
            if (layout.IntPlaceholders == 0) {
                for (long k = 0; k < count; ++k)
                    appendDigit(k);
            }
            // The point disappears along with the fraction: 5 in "0.##" is "5", not "5.".
            if (!parts.Frac.empty())
                out += '.';
        } else if (c == ',') {
        } else if (ExponentEnd(section, i) != i) {
            exponentSeen = true;
            out += c;
            // A minus is written for either specifier, a plus only when the format has E+ or e+.
            if (parts.Exponent < 0)
                out += '-';
            else if (section[i + 1] == '+')
                out += '+';
            for (i += 2; i < section.size() && section[i] == '0'; ++i) {
            }
            // Steps back onto the last character used, as the loop moves on by one.
            --i;
            AppendNumber(out, std::abs(parts.Exponent), layout.ExpDigits);
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at unquoted ';' and returns one to three entries, so the first can be used without a
// check. After two splits a further ';' stays in the third section as literal text. Quotes are
// kept, because Analyze and Render have to recognise the quoted text again.
std::vector<std::string> Sections(const std::string& format)
{
    std::vector<std::string> sections(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == ';' && sections.size() < 3) {
            sections.emplace_back();
            continue;
        }
        if (IsQuote(c)) {
            const std::size_t next = SkipQuoted(format, i);
            sections.back().append(format, i, next - i);
            i = next - 1;
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

} // namespace

std::string FormatDateTime(const std::string& format, double value)
{
    TDateTimeParts t;
    if (!DecodeDateTime(value, t))
        return FloatText(value);

    bool twelveHour = false;
    // The marker may stand after the hour, so the whole format is searched before anything is
    // written.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (IsQuote(format[i]))
            i = SkipQuoted(format, i) - 1;
        else if (StartsWithAscii(format, i, "AM/PM") || StartsWithAscii(format, i, "A/P"))
            twelveHour = true;
    }
    int hour = t.Hour;
    if (twelveHour) {
        // 0 and 12 both show as 12, 13 as 1.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }

    std::string out;
    // The last letter seen outside quotes. Separators and quoted text leave it alone, so the m in
    // "hh:mm" still follows an H, while any other letter in between makes it a month.
    char lastToken = ' ';
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (IsQuote(c)) {
            i = AppendQuoted(format, i, out);
            continue;
        }
        if (StartsWithAscii(format, i, "AM/PM")) {
            // Copies half of the marker from the format itself, which preserves its letter case.
            out.append(format, t.Hour >= 12 ? i + 3 : i, 2);
            i += 5;
            lastToken = 'A';
            continue;
        }
        if (StartsWithAscii(format, i, "A/P")) {
            out += format[t.Hour >= 12 ? i + 2 : i];
            i += 3;
            lastToken = 'A';
            continue;
        }
        char token = UpperAscii(c);
        std::size_t count = 1;
        // Only code letters form runs; any other character is taken singly and copied by the
        // default case.
        if (std::string("DMYHNSZ").find(token) != std::string::npos) {
            while (i + count < format.size() && UpperAscii(format[i + count]) == token)
                ++count;
        }
        // Comes after the run was counted, since the format still holds M there. Storing N in
        // lastToken makes a second m run a month again: the last part of "h:m m" is the month.
        if (token == 'M' && lastToken == 'H')
            token = 'N';
        if (token >= 'A' && token <= 'Z')
            lastToken = token;
        switch (token) {
        case 'D':
            if (count >= 4)
                out += LongDayNames[t.DayOfWeek];
            else if (count == 3)
                out += ShortDayNames[t.DayOfWeek];
            else
                AppendNumber(out, t.Day, static_cast<int>(count));
            break;
        case 'M':
            if (count >= 4)
                out += LongMonthNames[t.Month - 1];
            else if (count == 3)
                out += ShortMonthNames[t.Month - 1];
            else
                AppendNumber(out, t.Month, static_cast<int>(count));
            break;
        case 'Y':
            if (count <= 2)
                AppendNumber(out, t.Year % 100, 2);
            else
                AppendNumber(out, t.Year, 4);
            break;
        case 'H':
            AppendNumber(out, hour, count == 1 ? 1 : 2);
            break;
        case 'N':
            AppendNumber(out, t.Minute, count == 1 ? 1 : 2);
            break;
        case 'S':
            AppendNumber(out, t.Second, count == 1 ? 1 : 2);
            break;
        case 'Z':
            AppendNumber(out, t.Millisecond, count <= 2 ? 1 : 3);
            break;
        default:
            out.append(format, i, count);
            break;
        }
        i += count;
    }
    return out;
}

// Picks a section by sign and formats the magnitude with it, then changes its choice if the
// rounded result is zero.
std::string FormatFloat(const std::string& format, double value)
{
    if (!std::isfinite(value))
        return FloatText(value);
    const std::vector<std::string> sections = Sections(format);
    const bool negative = value < 0;
    bool minus = negative;
    std::size_t chosen = 0;
    // A negative section of its own has to show the sign in its text, for example "(0.00)", so no
    // minus is added.
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        chosen = 1;
        minus = false;
    }
    TNumberLayout layout = Analyze(sections[chosen]);
    TNumberParts parts = Layout(layout, std::fabs(value));
    if (parts.IsZero) {
        // A value that rounds to zero is zero: no sign, and the zero section when there is one.
        minus = false;
        // -0.004 in "0.00;(0.00)" first picks the second section, rounds to zero there and ends as
        // "0.00" from the first. The new layout is filled with 0 rather than the value, as a
        // section with more places would otherwise bring the dropped digits back.
        chosen = sections.size() >= 3 && !sections[2].empty() ? 2 : 0;
        layout = Analyze(sections[chosen]);
        parts = Layout(layout, 0);
    }
    return (minus ? "-" : "") + Render(sections[chosen], layout, parts);
}
