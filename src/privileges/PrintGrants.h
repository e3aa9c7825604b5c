#pragma once

#include "privileges/Privileges.h"

#include <ostream>
#include <string>

// The program's mode without a window: writes the GRANT script of the grantee, of exactly its
// kind, on the alias's database to out, one statement a line, GRANTED BY where the grantor is not
// the connected user. A grantee other than a user must exist in the database, and a user the
// server knows nothing of is refused as a typo. Errors go to err. Returns the exit status: 0, or
// 1 on an error.
int PrintGrants(const std::string& alias, const TGrantee& grantee, std::ostream& out, std::ostream& err);
