#include "engine/session/DBEngineError.h"

EDBEngineError::EDBEngineError(const std::string& message, long sqlCode, long gdsCode, bool connectionLost,
                               bool lockConflict)
    : EDatabaseError(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_connectionLost(connectionLost),
      m_lockConflict(lockConflict)
{
}
