#pragma once

#include "engine/session/DatabaseError.h"

// A failure reported by the Firebird server or client: the message is every line of the
// interpreted status vector, joined by "\n", exactly as the server gave them.
class EDBEngineError : public EDatabaseError
{
public:
    EDBEngineError(const std::string& message, long sqlCode, long gdsCode, bool connectionLost = false,
                   bool lockConflict = false, bool cancelled = false);
    // The same failure told in other words: every code and flag stays.
    EDBEngineError(const std::string& message, const EDBEngineError& error);

    long SqlCode() const { return m_sqlCode; }
    // The first error code of the status vector (isc_... / gds code).
    long GdsCode() const { return m_gdsCode; }
    // The connection is gone (server down, network dropped, attachment shut down or killed): no
    // statement on it can succeed any more.
    bool ConnectionLost() const { return m_connectionLost; }
    // Another transaction holds what the statement would change (a lock wait that timed out, an
    // update conflict, a deadlock): trying again once it ends may succeed.
    bool LockConflict() const { return m_lockConflict; }
    // The call was cut short by fb_cancel_operation: the user pressed Cancel, or the program ends.
    bool Cancelled() const { return m_cancelled; }

private:
    long m_sqlCode;
    long m_gdsCode;
    bool m_connectionLost;
    bool m_lockConflict;
    bool m_cancelled;
};
