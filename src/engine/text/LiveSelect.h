#pragma once

#include <string>

// Whether a SELECT reads plain rows of one table, so that its rows can be written back: outside
// parentheses, literals, quoted names and comments it has no JOIN, DISTINCT, GROUP BY, HAVING or
// UNION, and its FROM names one table, optionally with an alias. Which columns come from that
// table is for the server's description of the result to say.
bool IsSingleTableSelect(const std::string& sql);
