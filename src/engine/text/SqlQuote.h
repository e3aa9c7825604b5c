#pragma once

#include <string>

// The one place where text becomes SQL. A literal is single-quoted with every ' doubled, valid in
// every dialect; an identifier is double-quoted with every " doubled (dialect 3), so its letter
// case and any character in it are kept exactly.
std::string QuoteSqlLiteral(const std::string& text);
std::string QuoteSqlIdentifier(const std::string& name);
