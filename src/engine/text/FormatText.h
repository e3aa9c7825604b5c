#pragma once

#include <string>

// The classic display formats of date-time and floating-point fields. No locale is consulted:
// the date separator is '/', the time separator ':', the decimal point '.', the thousands
// separator ',', and month and day names are English.

// Date-time codes: d dd ddd dddd (day, name), m mm mmm mmmm (month, name; minutes right after an
// h or hh), yy yyyy, h hh, n nn, s ss, z zzz, am/pm and a/p (12-hour clock, shown in the case
// written); text in "double" or 'single' quotes is literal, '/' and ':' are the separators, any
// other character stands as it is. value is a date-time number (see DateTimeNumber.h).
std::string FormatDateTime(const std::string& format, double value);

// Numeric format: up to three sections separated by ';' (positive; negative; zero). An empty or
// missing negative section writes a '-' before the first section's text; an empty or missing
// zero section uses the first section. In a section: '0' a digit always shown, '#' a digit shown
// when significant, the first '.' the decimal point, ',' turns on thousands grouping, E+ E- e+ e-
// followed by '0's a scientific exponent with that many digits at least, and what follows it is
// literal; quoted text is literal.
// Values are rounded half away from zero on their 15 significant decimal digits.
std::string FormatFloat(const std::string& format, double value);
