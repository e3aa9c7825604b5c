#include "engine/session/ClientSignals.h"

#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"

#include <ibase.h>

namespace {

// The client asks for confirmation before every shutdown; only its own signal shutdown is
// refused, the one at exit goes ahead.
int RefuseSignalShutdown(const int reason, const int, void*)
{
    return reason == fb_shutrsn_signal ? 1 : 0;
}

bool Refusing = false;

void Refuse(const TFbClient& client)
{
    ISC_STATUS_ARRAY status;
    // Registering the same callback again only keeps it.
    if (client.fb_shutdown_callback(status, RefuseSignalShutdown, fb_shut_confirmation, nullptr))
        RaiseDBEngineError(client, status);
}

} // namespace

void LeaveTerminationSignalsToApplication()
{
    Refusing = true;
    // The client installs its handlers when it is loaded; until then there is nothing to refuse.
    if (FbClientLoaded())
        Refuse(FbClient());
}

void RefuseClientSignalShutdown(const TFbClient& client)
{
    if (Refusing)
        Refuse(client);
}
