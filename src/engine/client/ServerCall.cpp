#include "engine/client/ServerCall.h"

#include "engine/client/FbClient.h"
#include "engine/session/ClientCalls.h"

ISC_STATUS CallOnServer(isc_db_handle* database, const std::function<ISC_STATUS()>& call)
{
    // Without an attachment nothing could cancel it.
    if (database == nullptr)
        return call();
    ISC_STATUS result = 0;
    TClientCall clientCall;
    clientCall.Run = [&] { result = call(); };
    clientCall.Cancel = [database] {
        ISC_STATUS_ARRAY status;
        // Nothing running any more is no error worth a word: the call is ending anyway.
        FbClient().fb_cancel_operation(status, database, fb_cancel_raise);
    };
    clientCall.Abort = [database] {
        ISC_STATUS_ARRAY status;
        // The client closes its end of the link: the waiting call fails with a network error.
        FbClient().fb_cancel_operation(status, database, fb_cancel_abort);
    };
    RunClientCall(clientCall);
    return result;
}
