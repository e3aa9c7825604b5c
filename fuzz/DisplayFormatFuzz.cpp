// Display formats as a field's DisplayFormat gives them: the input's first line is the format,
// the rest the value as text (anything strtod reads: "nan", "inf", "1e308", hex floats). Every
// input goes through both the numeric and the date-time format.

#include "engine/text/FormatText.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t end = text.find('\n');
    const std::string format = text.substr(0, end);
    const std::string number = end == std::string::npos ? std::string() : text.substr(end + 1);
    const double value = std::strtod(number.c_str(), nullptr);
    FormatFloat(format, value);
    FormatDateTime(format, value);
    return 0;
}
