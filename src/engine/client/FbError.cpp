/*
 * Turns the status vector of a failed client call into a thrown EDBEngineError. It reads the
 * vector twice: the first pass sorts the error codes into the flags for a lost connection, a lock
 * conflict and a cancelled call, the second has the client put them into words. One matching code
 * anywhere in the vector sets a flag, so several can be set at once.
 */
#include "engine/client/FbError.h"

#include "engine/client/FbClient.h"
#include "engine/session/DBEngineError.h"

namespace {

// Error codes after which the attachment is of no more use.
bool LostConnectionCode(ISC_STATUS code)
{
    switch (code) {
    case isc_bad_db_handle:
    case isc_bug_check:
    case isc_shutdown:
    case isc_conn_lost:
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_lost_db_connection:
    case isc_att_shutdown:
        return true;
    default:
        return false;
    }
}

bool LockConflictCode(ISC_STATUS code)
{
    return code == isc_lock_timeout || code == isc_lock_conflict || code == isc_update_conflict ||
           code == isc_deadlock;
}

} // namespace

void RaiseDBEngineError(const ISC_STATUS* status)
{
    RaiseDBEngineError(FbClient(), status);
}

void RaiseDBEngineError(const TFbClient& client, const ISC_STATUS* status)
{
    const long sqlCode = client.isc_sqlcode(status);
    const long gdsCode = static_cast<long>(status[1]);
    bool lost = false;
    bool conflict = false;
    bool cancelled = false;
    // The vector is clusters of an argument type and its value; error codes follow isc_arg_gds.
    for (const ISC_STATUS* arg = status; *arg != isc_arg_end; arg += 2) {
        if (*arg == isc_arg_gds && LostConnectionCode(arg[1]))
            lost = true;
        if (*arg == isc_arg_gds && arg[1] == isc_cancelled)
            cancelled = true;
        if (*arg == isc_arg_gds && LockConflictCode(arg[1]))
            conflict = true;
        // A counted string fills three slots (type, length, address), not two; without this extra
        // step its address would be read as the next argument type.
        if (*arg == isc_arg_cstring)
            ++arg;
    }
    std::string message;
    char line[1024];
    const ISC_STATUS* cursor = status;
    // Each call writes one message and moves cursor past it; 0 ends the loop.
    while (client.fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!message.empty())
            message += '\n';
        message += line;
    }
    if (message.empty())
        message = "Unknown database error " + std::to_string(gdsCode);
    throw EDBEngineError(message, sqlCode, gdsCode, lost, conflict, cancelled);
}
