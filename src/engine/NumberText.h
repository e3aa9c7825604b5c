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
