#pragma once

#include <ostream>
#include <string>

// The program's mode without a window: writes the GRANT script of the grantee named user (as it
// would be typed: a user or role, or "NAME (procedure)" and the like) on the alias's database to
// out, one statement a line, GRANTED BY where the grantor is not the connected user. Errors go
// to err. Returns the exit status: 0, or 1 on an error.
int PrintGrants(const std::string& alias, const std::string& user, std::ostream& out, std::ostream& err);
