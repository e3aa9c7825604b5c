/*
 * Converts numbers to text and back without using a locale, through to_chars, from_chars and plain
 * integer arithmetic. Scaled values never pass through a floating-point type, so their digits stay
 * exact. The parsers accept a text only as a whole and throw EDatabaseError otherwise.
 */
#include "engine/text/NumberText.h"

#include "engine/session/DatabaseError.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

// Gives the fewest digits that read back as the same value of type T. The type matters: 0.1f gives
// "0.1" as a float, but a longer text once widened to double.
template <typename T> std::string ShortestText(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Sets two pointers into text, valid only as long as it is; a blank text gives first == last.
void TrimBlanks(const std::string& text, const char*& first, const char*& last)
{
    first = text.data();
    last = text.data() + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
}

// The whole text, blanks around it and a leading '+' allowed, as a number of type T.
template <typename T> T ParseNumber(const std::string& text, const char* what)
{
    const char* first;
    const char* last;
    TrimBlanks(text, first, last);
    // from_chars does not take a leading '+'.
    if (first < last && *first == '+')
        ++first;
    T value = 0;
    const auto result = std::from_chars(first, last, value);
    // Comparing ptr with last refuses trailing characters, as in "12a"; ec reports a number out of
    // range.
    if (first == last || result.ec != std::errc() || result.ptr != last)
        throw EDatabaseError("'" + text + "' is not a valid " + what + " value");
    return value;
}

} // namespace

std::string FloatText(double value)
{
    return ShortestText(value);
}

std::string FloatText(float value)
{
    return ShortestText(value);
}

std::string ScaledText(std::int64_t value, int scale)
{
    if (scale >= 0) {
        std::string text = std::to_string(value);
        // Zero stays "0" instead of growing to "000".
        if (value != 0)
            text.append(static_cast<std::size_t>(scale), '0');
        return text;
    }
    const bool negative = value < 0;
    // Work on the magnitude as unsigned so INT64_MIN survives.
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    const auto places = static_cast<std::size_t>(-scale);
    // Leaves at least one digit before the point: (5, -2) pads to "005" and gives "0.05".
    if (digits.size() <= places)
        digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, 1, '.');
    return negative ? "-" + digits : digits;
}

std::int64_t ParseInteger(const std::string& text)
{
    return ParseNumber<std::int64_t>(text, "integer");
}

double ParseFloat(const std::string& text)
{
    return ParseNumber<double>(text, "floating point");
}

// Gathers the digits in an unsigned magnitude and applies the sign last. "12.345" with scale -2
// collects 1234, the dropped 5 sets roundUp, and the result is 1235.
std::int64_t ParseScaled(const std::string& text, int scale)
{
    const char* first;
    const char* last;
    TrimBlanks(text, first, last);
    const auto invalid = [&text] { return EDatabaseError("'" + text + "' is not a valid decimal value"); };
    bool negative = false;
    if (first < last && (*first == '+' || *first == '-'))
        negative = *first++ == '-';
    const int places = -scale;
    std::uint64_t magnitude = 0;
    int fraction = -1; // digits taken after the point; -1 before it
    bool digits = false;
    bool roundUp = false;
    for (const char* p = first; p < last; ++p) {
        if (*p == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        if (*p < '0' || *p > '9')
            throw invalid();
        digits = true;
        // Before the point fraction is -1, so integer digits never get here. Counting on past
        // places lets only the first dropped digit decide the rounding, while later ones are still
        // checked to be digits.
        if (fraction >= places) {
            if (fraction == places)
                roundUp = *p >= '5';
            ++fraction;
            continue;
        }
        // Leaves room for the multiplication and the largest digit, so the next line cannot wrap.
        if (magnitude > (UINT64_MAX - 9) / 10)
            throw invalid();
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
        if (fraction >= 0)
            ++fraction;
    }
    // Refuses an empty text, a lone sign and a lone point.
    if (!digits)
        throw invalid();
    // Supplies the places not written: "7" with scale -2 becomes 700.
    for (int taken = fraction < 0 ? 0 : std::min(fraction, places); taken < places; ++taken) {
        if (magnitude > UINT64_MAX / 10)
            throw invalid();
        magnitude *= 10;
    }
    if (roundUp)
        ++magnitude;
    // The negative side reaches one further, so INT64_MIN can be read.
    const std::uint64_t limit = negative ? std::uint64_t(INT64_MAX) + 1 : std::uint64_t(INT64_MAX);
    if (magnitude > limit)
        throw invalid();
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}
