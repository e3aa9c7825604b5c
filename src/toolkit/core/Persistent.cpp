/*
 * Copies nothing itself: Assign hands the destination to the source's AssignTo, and a null source
 * raises EConvertError naming the destination's class.
 */
#include "toolkit/core/Persistent.h"

#include "toolkit/core/ConvertError.h"

void TPersistent::Assign(const TPersistent* source)
{
    if (source != nullptr) {
        source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + dest->ClassName());
}
