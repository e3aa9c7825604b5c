#pragma once

#include "privileges/ChangeWriter.h"

#include <string>
#include <vector>

// The questions and lists of an apply, for the window to ask through the dialog service.

// A list in a message, one item a line: at most a screenful of it, then how many more; the whole
// list then goes to details, where it scrolls.
std::string BoundedList(const std::vector<std::string>& items, std::string& details);
// What Firebird takes away with a revoke, as BoundedList shows it.
std::string CascadeList(const std::vector<TCascadeRow>& rows, std::string& details);

enum class TApplyOutcome
{
    Written,   // the result says what was written
    Cancelled, // a question was answered No or Cancel: nothing was written, the edits stay
    Reload     // nothing was written; the user asked to drop the edits and read the grantee again
};

// Applies all or nothing. Where another session changed some edited objects since the load,
// nothing is written until the user chooses "Apply the others" (the others are written, those left
// out), "Reload" or Cancel (the default); where more turn out changed by the time it writes, it
// asks again. What Firebird takes away with the revokes is asked about first, default No. Errors
// reach the caller as TChangeWriter::Apply throws them.
TApplyOutcome ApplyAllOrNothing(const TChangeWriter& writer, const TAccList& list, const TGrantee& managed,
                                const std::string& connectedUser, TApplyResult& result);
