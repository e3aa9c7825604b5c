#pragma once

#include "privileges/Privileges.h"

#include <ostream>
#include <string>

// The program's modes without a window. Errors go to err; each returns the exit status: 0, or 1
// on an error, when nothing is written to out.
//
// Writes the grant script of the grantee, of exactly its kind, on the alias's database to out
// (see GranteeScriptText). A grantee other than a user must exist in the database. A user must be
// known: one the server knows nothing of is refused as a typo, and so is one that holds nothing
// here where the server's users cannot be read (an embedded connection, a user who may read only
// himself there).
int PrintGrants(const std::string& alias, const TGrantee& grantee, std::ostream& out, std::ostream& err);
// Writes the script of every grantee of the alias's database to out (see DatabaseScriptText).
int PrintAllGrants(const std::string& alias, std::ostream& out, std::ostream& err);
