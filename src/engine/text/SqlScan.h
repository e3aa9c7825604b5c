#pragma once

#include <cstddef>
#include <string>

// What scanners of statement text skip over so that nothing inside is taken for syntax.

// A character of an unquoted name: ASCII letters, digits, '_' and '$'.
bool IsSqlNameChar(char c);
// The index just past the quoted text ('literal' or "name", a doubled quote staying inside) or the
// comment (-- up to the line break, /* */) that starts at sql[i]; i when none starts there. An
// unclosed one runs to the end of the text.
std::size_t SkipSqlQuotedOrComment(const std::string& sql, std::size_t i);
