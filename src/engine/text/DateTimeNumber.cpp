/*
 * Converts between day numbers and calendar dates, and splits a fractional day number into date
 * and time of day. DecodeDateTime checks the range, splits the value, then shifts the days to
 * count from 1970-01-01 for CivilFromDays.
 */
#include "engine/text/DateTimeNumber.h"

#include <cmath>

void CivilFromDays(long long days, int& year, int& month, int& day)
{
    // Howard Hinnant's algorithm: eras of 400 years starting on 0000-03-01.
    days += 719468;
    // Rounds down for negative days too: -1 gives era -1, not 0.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, which puts the leap day last. Day 0 has doy 306, so mp is 10:
    // January 1, and the year goes up from 1969 to 1970.
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

long long DaysFromCivil(int year, int month, int day)
{
    const long long y = year - (month <= 2 ? 1 : 0);
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsDateTimeInRange(double value)
{
    return std::isfinite(value) && value >= FirstDateNumber && value < LastDateNumber + 1;
}

// The fraction counts forward from midnight even for negative values: -1.25 is day -1 at 06:00. A
// fraction that rounds up to a full day becomes midnight of the next.
void SplitDateTime(double value, long long unitsPerDay, long long& days, long long& units)
{
    days = static_cast<long long>(std::trunc(value));
    units = std::llround(std::fabs(value - static_cast<double>(days)) * static_cast<double>(unitsPerDay));
    if (units >= unitsPerDay) {
        units -= unitsPerDay;
        ++days;
    }
}

bool DecodeDateTime(double value, TDateTimeParts& parts)
{
    if (!IsDateTimeInRange(value))
        return false;
    long long days, ms;
    SplitDateTime(value, 86400000, days, ms);
    const long long unixDays = days - DaysFrom18991230To19700101;
    CivilFromDays(unixDays, parts.Year, parts.Month, parts.Day);
    // The second modulo keeps days before 1970 in 0 (Sunday) to 6: day -5 gives 6, a Saturday.
    parts.DayOfWeek = static_cast<int>(((unixDays + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
    parts.Hour = static_cast<int>(ms / 3600000);
    parts.Minute = static_cast<int>(ms / 60000 % 60);
    parts.Second = static_cast<int>(ms / 1000 % 60);
    parts.Millisecond = static_cast<int>(ms % 1000);
    return true;
}
