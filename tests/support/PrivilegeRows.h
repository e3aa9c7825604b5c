#pragma once

#include <set>
#include <string>

// A grantee's rows of rdb$user_privileges (every row whose rdb$user is the name, of any kind of
// grantee), read on the alias's connection. Each row is the pattern with every column name in it
// (rdb$...) replaced by that column's value as text, NULL as "": for instance
// "rdb$relation_name rdb$privilege" gives "ACCOUNTS S".
std::set<std::string> PrivilegeRows(const std::string& alias, const std::string& name,
                                    const std::string& pattern);
// The rows of rdb$user_privileges that the condition selects (SQL after "where"; empty for every
// row), as PrivilegeRows shows them; a row that is there twice counts twice.
std::multiset<std::string> PrivilegeRowsWhere(const std::string& alias, const std::string& condition,
                                              const std::string& pattern);
