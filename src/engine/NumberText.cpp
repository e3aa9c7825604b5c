/*
 * Converts numbers to text and back, the same way under any locale. The writers give the shortest
 * exact form of a float or place the decimal point of a scaled integer; the parsers trim blanks,
 * then demand that the rest is one number.
 */
#include "engine/NumberText.h"

#include "engine/DatabaseError.h"

#include <charconv>
#include <cstdlib>

namespace {

template <typename T> std::string ShortestText(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end it returns bounds the text.
    return std::string(buffer, result.ptr);
}

void TrimBlanks(const std::string& text, const char*& first, const char*& last)
{
    first = text.data();
    last = text.data() + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t'))
        --last;
}

} // namespace

std::string FloatText(double value)
{
    return ShortestText(value);
}

// Kept apart from the double version because 0.1f gives 0.1 here, but widened to double it would
// give 0.10000000149011612.
std::string FloatText(float value)
{
    return ShortestText(value);
}

std::string ScaledText(std::int64_t value, int scale)
{
    // A positive scale appends zeros, so 12 at scale 2 gives 1200, while zero stays a single 0.
    if (scale >= 0) {
        std::string text = std::to_string(value);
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
    // Zeros go in front until one digit stands before the point: 5 at scale -2 becomes 005, then
    // 0.05.
    if (digits.size() <= places)
        digits.insert(0, places - digits.size() + 1, '0');
    digits.insert(digits.size() - places, 1, '.');
    return negative ? "-" + digits : digits;
}

std::int64_t ParseInteger(const std::string& text)
{
    const char* first;
    const char* last;
    TrimBlanks(text, first, last);
    // from_chars takes a minus sign but no plus, so a leading plus is skipped first.
    if (first < last && *first == '+')
        ++first;
    std::int64_t value = 0;
    const auto result = std::from_chars(first, last, value);
    if (first == last || result.ec != std::errc() || result.ptr != last)
        throw EDatabaseError("'" + text + "' is not a valid integer value");
    return value;
}

double ParseFloat(const std::string& text)
{
    const char* first;
    const char* last;
    TrimBlanks(text, first, last);
    if (first < last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (first == last || result.ec != std::errc() || result.ptr != last)
        throw EDatabaseError("'" + text + "' is not a valid floating point value");
    return value;
}
