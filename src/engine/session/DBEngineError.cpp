#include "engine/session/DBEngineError.h"

EDBEngineError::EDBEngineError(const std::string& message, long sqlCode, long gdsCode, bool connectionLost,
                               bool lockConflict, bool cancelled)
    : EDatabaseError(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_connectionLost(connectionLost),
      m_lockConflict(lockConflict), m_cancelled(cancelled)
{
}
