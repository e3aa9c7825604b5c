#include "engine/text/FormatText.h"
#include "engine/text/DateTimeNumber.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase
{
    const char* format;
    double value;
    const char* text;
};

// 2024-03-05 (a Tuesday) 14:07:09.045 as a date-time number.
const double Tuesday = 45356 + (14 * 3600 + 7 * 60 + 9.045) / 86400;

TEST(FormatDateTime, ClassicCodes)
{
    const FormatCase cases[] = {
        {"dd/mm/yyyy hh:nn:ss", Tuesday, "05/03/2024 14:07:09"},
        {"d/m/yy h:n:s", Tuesday, "5/3/24 14:7:9"},
        {"yyyy-mm-dd hh:nn:ss.zzz", Tuesday, "2024-03-05 14:07:09.045"},
        {"z", Tuesday, "45"},
        {"ddd dddd mmm mmmm", Tuesday, "Tue Tuesday Mar March"},
        {"hh:mm", Tuesday, "14:07"},             // m right after h means minutes
        {"hh:mm dd.mm", Tuesday, "14:07 05.03"}, // ... and after d the month again
        {"h:nn am/pm", Tuesday, "2:07 pm"},
        {"h:nn AM/PM", 45356.0, "12:00 AM"},
        {"h a/p", 45356.5, "12 p"},
        {"hh", Tuesday, "14"},
        {"\"day\" d 'of' mmmm", Tuesday, "day 5 of March"},
        {"\"am/pm\" hh", Tuesday, "am/pm 14"}, // quoted text turns on no 12-hour clock
        {"dd/mm/yyyy hh:nn", -1.25, "29/12/1899 06:00"},
        {"dd/mm/yyyy hh:nn:ss", 0.999999999, "31/12/1899 00:00:00"}, // rounds up into the next day
        {"yyyy-mm-dd", -693593, "0001-01-01"},
        {"", Tuesday, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(FormatFloat, ClassicNumericFormat)
{
    const FormatCase cases[] = {
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 0, "0.00"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"#,##0.00", -0.001, "0.00"}, // rounds to zero: no sign
        {"0.00", 2.675, "2.68"},      // half away from zero on the decimal digits
        {"0", -2.5, "-3"},
        {"#.##", 0.5, ".5"},
        {"#.##", 5, "5"},
        {"#", 0, ""},
        {"000", 7, "007"},
        {"0.0#", 1.25, "1.25"},
        {"0.0#", 1.2, "1.2"},
        {"0.0#", 1, "1.0"},
        {"00", 12345, "12345"},
        {"000-00", 12345, "123-45"},
        {"#,##0", 1000000, "1,000,000"},
        {".00", 12.5, "12.50"},
        {"0.00;(0.00)", -5, "(5.00)"},
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        {"0.00;;\"zero\"", -5, "-5.00"}, // empty negative section: the first with a minus
        {"0.00;(0.00);", 0, "0.00"},     // empty zero section: the first
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.0e-0", 12345, "1.2e4"},
        {"0.0E+0", 0, "0.0E+0"},
        {"\"$\"#,##0.00", -5, "-$5.00"},
        {"0.00 'kg;g'", 1.5, "1.50 kg;g"},
        {"0.00", 1e20, "100000000000000000000.00"},
        // After the exponent nothing is a placeholder, however many digits the value has.
        {"0E+0 #0,.0", 12345, "1E+4 #0,.0"},
        {"#0,##0E+9#0,##0", 0, "0,000E+09#0,##0"},
        {"0E+0E+0", 5, "5E+0E+0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(DateTimeNumber, CalendarRoundTrip)
{
    for (const long long days : {-719162LL, -25569LL, -1LL, 0LL, 19782LL, 2932896LL}) {
        int y, m, d;
        CivilFromDays(days, y, m, d);
        EXPECT_EQ(DaysFromCivil(y, m, d), days) << y << "-" << m << "-" << d;
    }
    TDateTimeParts parts;
    EXPECT_FALSE(DecodeDateTime(LastDateNumber + 1, parts));
    EXPECT_FALSE(DecodeDateTime(FirstDateNumber - 1, parts));
    ASSERT_TRUE(DecodeDateTime(0, parts));
    EXPECT_EQ(parts.DayOfWeek, 6) << "1899-12-30 was a Saturday";
}

} // namespace
