#pragma once

#include "privileges/Privileges.h"

#include <cstdint>
#include <string>

// A grantee as an administrator types it: a name, and the kind written after it, if any.
struct TTypedGrantee
{
    std::string Name;
    std::int32_t Kind = GranteeUser;
    // Whether the text named the kind, "SP_X (procedure)", "JOHN (user)"; a name without one is a
    // user or a role, which only the database can tell.
    bool KindGiven = false;
    // Why the text names no grantee; empty when it does, and for empty text.
    std::string Error;
};

// Reads NAME or "Name", optionally followed by its kind in parentheses: "(role)", "(procedure)",
// "(trigger)", "(view)", "(function)", "(package)" or "(user)". Outer blanks are ignored. A name in
// double quotes is taken exactly as written, a doubled quote standing for one; one without quotes
// as the server takes an unquoted identifier, letters in capitals of any script, and it may hold
// no blank: the server would not take "Report Reader" as one name either.
TTypedGrantee ParseTypedGrantee(const std::string& typed);

// The word of a kind in typed text and on the command line: "procedure", "role", "user".
std::string GranteeKindWord(std::int32_t kind);
// The kind a word names, in any letter case; null when it names none.
const TGranteeKind* FindGranteeKindWord(const std::string& word);
// The name as it is typed to mean it again: as it is where ParseTypedGrantee reads it back
// unchanged, else in double quotes ("Mixed Case", "MANAGER (role)").
std::string TypedNameOf(const std::string& name);
