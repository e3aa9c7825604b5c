#pragma once

#include <string>
#include <vector>

// Rewrites every named parameter ":name" of a statement as a positional "?", leaving string
// literals, quoted identifiers and comments alone. names receives one entry per "?" of the
// result, in order: the parameter's name, or empty for a "?" that was positional already.
std::string ConvertNamedParams(const std::string& sql, std::vector<std::string>& names);
