#pragma once

// The date-time number of the window code: days since 1899-12-30, the time of day as the
// fraction. Before that day the whole part is negative while the fraction still counts forward
// (-1.25 is 1899-12-29 06:00).

// Calendar parts of a date-time number, to the millisecond. DayOfWeek: 0 Sunday .. 6 Saturday.
struct TDateTimeParts
{
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    int DayOfWeek = 6;
};

// Days since 1970-01-01 <-> proleptic Gregorian date.
void CivilFromDays(long long days, int& year, int& month, int& day);
long long DaysFromCivil(int year, int month, int day);

constexpr long long DaysFrom18991230To19700101 = 25569;
// The dates Firebird can hold, 0001-01-01 .. 9999-12-31, as whole days of the date-time number.
constexpr double FirstDateNumber = -693593;
constexpr double LastDateNumber = 2958465;

// False for a value outside the dates Firebird can hold (or not finite).
bool IsDateTimeInRange(double value);
// The whole days of a value and its time of day in units of 1/unitsPerDay, rounded; a time that
// rounds up to a whole day moves to the next day.
void SplitDateTime(double value, long long unitsPerDay, long long& days, long long& units);
// False for a value outside the dates Firebird can hold.
bool DecodeDateTime(double value, TDateTimeParts& parts);
