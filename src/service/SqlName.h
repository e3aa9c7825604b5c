#pragma once

#include <string>

// A table name as a caller writes it in SQL, quoted so that it can mean nothing but that name:
// text in double quotes ("My ""T""") stands for exactly what is inside; a regular identifier
// (a letter, then letters, digits, _ and $) for its upper-case form, as the server reads it
// unquoted; anything else is quoted as it stands, so the server reports an unknown table
// instead of reading the rest as SQL.
std::string QuoteWrittenName(const std::string& name);
