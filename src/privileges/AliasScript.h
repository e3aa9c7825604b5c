#pragma once

#include <string>
#include <vector>

// A query script for the alias's database: the statement's lines, then the "#ALIAS=" directive.
inline std::vector<std::string> AliasScript(std::vector<std::string> lines, const std::string& alias)
{
    lines.push_back("#ALIAS=" + alias);
    return lines;
}
