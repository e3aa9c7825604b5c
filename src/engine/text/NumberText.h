#pragma once

#include <cstdint>
#include <string>

// Number <-> text conversions shared by fields and parameters; parse errors are EDatabaseError.
std::string FloatText(double value);
std::string FloatText(float value);
// value / 10^-scale written exactly, e.g. (1250, -2) -> "12.50".
std::string ScaledText(std::int64_t value, int scale);
// Decimal integer with optional sign and surrounding blanks: "'x' is not a valid integer value".
std::int64_t ParseInteger(const std::string& text);
double ParseFloat(const std::string& text);
// Exact decimal text (optional sign, digits, optional point and digits, surrounding blanks) as
// value * 10^-scale for scale <= 0, rounded half away from zero on the first dropped digit:
// ("12.345", -2) -> 1235. Out of the 64-bit range: "'x' is not a valid ... value" too.
std::int64_t ParseScaled(const std::string& text, int scale);
