/*
 * Builds the engine's error from a message, codes and flags. Rewording an error delegates to the
 * main constructor, so a field added later must be passed along there too.
 */
#include "engine/session/DBEngineError.h"

EDBEngineError::EDBEngineError(const std::string& message, long sqlCode, long gdsCode, bool connectionLost,
                               bool lockConflict, bool cancelled)
    : EDatabaseError(message), m_sqlCode(sqlCode), m_gdsCode(gdsCode), m_connectionLost(connectionLost),
      m_lockConflict(lockConflict), m_cancelled(cancelled)
{
}

EDBEngineError::EDBEngineError(const std::string& message, const EDBEngineError& error)
    : EDBEngineError(message, error.m_sqlCode, error.m_gdsCode, error.m_connectionLost, error.m_lockConflict,
                     error.m_cancelled)
{
}
