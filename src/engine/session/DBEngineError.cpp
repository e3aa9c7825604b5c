/*
 * Stores the error's codes beside the message, which the base class keeps.
 */
#include "engine/session/DBEngineError.h"

EDBEngineError::EDBEngineError(const std::string& message, long sqlCode, long gdsCode, bool connectionLost)
    : EDatabaseError(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_connectionLost(connectionLost)
{
}
