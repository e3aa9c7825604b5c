#include "engine/ClientSignals.h"

#include "engine/DBEngineError.h"

#include <ibase.h>

namespace {

// The client asks for confirmation before every shutdown; only its own signal shutdown is
// refused, the one at exit goes ahead.
int RefuseSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

} // namespace

void LeaveTerminationSignalsToApplication()
{
    ISC_STATUS_ARRAY status;
    // Registering the same callback again only keeps it.
    if (fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr))
        EDBEngineError::Raise(status);
}
