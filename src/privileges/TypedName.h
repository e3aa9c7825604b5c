#pragma once

#include "privileges/Privileges.h"

#include <string>

// A name as an administrator types it, taken the way the server takes an unquoted identifier:
// blanks removed, letters in capitals of any script. One written in double quotes is taken as
// written, a doubled quote standing for one.
std::string TypedName(const std::string& typed);

// A grantee written the way the user list shows it: "GET_X (procedure)" is the procedure GET_X;
// a name without a kind after it is a user (or a role, which only the database can tell). Kind is
// set only when the text names one.
std::string SplitGranteeKind(const std::string& shown, std::int32_t& kind, bool& kindGiven);

// The text that, typed or remembered, names the grantee again exactly: its name, in double quotes
// where TypedName would change it, and its kind after it as the user list shows it.
std::string TypedForm(const TGrantee& grantee);
