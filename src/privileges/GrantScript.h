#pragma once

#include "privileges/AccList.h"

#include <string>
#include <vector>

// The grantee's privileges as loaded into the list, from every grantor, as GRANT statements that
// recreate them on another database with the same objects: one statement per object, privilege,
// grantor and grant option, column grants on their columns, and GRANTED BY where the grantor is
// not runningUser (the user who will run the script; naming another grantor needs an
// administrator there). Objects in list order, privileges in the grid's order.
std::vector<std::string> GrantScript(const TAccList& list, const TGrantee& grantee,
                                     const std::string& runningUser);
