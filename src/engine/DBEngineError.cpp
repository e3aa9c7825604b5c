/*
 * Turns a Firebird status vector into a thrown EDBEngineError that carries the message text and
 * both error codes.
 */
#include "engine/DBEngineError.h"

#include "engine/FbClient.h"

EDBEngineError::EDBEngineError(const std::string& message, long sqlCode, long gdsCode)
    : EDatabaseError(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode)
{
}

void EDBEngineError::Raise(const ISC_STATUS* status)
{
    const long sqlCode = FbClient().isc_sqlcode(status);
    const long gdsCode = static_cast<long>(status[1]);
    std::string message;
    char line[1024];
    // fb_interpret moves the cursor on by one message per call and returns 0 at the end, so
    // several messages become one text, a line each.
    const ISC_STATUS* cursor = status;
    while (FbClient().fb_interpret(line, sizeof line, &cursor) > 0) {
        if (!message.empty())
            message += '\n';
        message += line;
    }
    if (message.empty())
        message = "Unknown database error " + std::to_string(gdsCode);
    throw EDBEngineError(message, sqlCode, gdsCode);
}
