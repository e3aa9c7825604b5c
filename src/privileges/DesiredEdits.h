#pragma once

#include "privileges/DesiredState.h"
#include "privileges/Likeness.h"

#include <string>
#include <vector>

// Edits the list, as pending edits of user, so that its grantee holds what the desired state gives
// it, as MakeLike does with another grantee's privileges: letters on objects the file does not name
// for the grantee are revoked. Said in Left besides MakeLike's lines: grants on objects the
// database lacks, and grants the file makes in another grantor's name, which the grid makes in the
// user's (--apply keeps the grantor).
TLikeness MakeDesired(TAccList& list, const std::vector<TDesiredGrant>& grants, const TGrantee& grantee,
                      const std::string& user);
