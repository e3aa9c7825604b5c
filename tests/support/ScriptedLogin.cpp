/*
 * Puts a hook into the global session that records each login request and answers it from the
 * queue. The hook captures this object, so the destructor has to take it out again before the
 * queue and the record go.
 */
#include "support/ScriptedLogin.h"

#include "engine/session/Session.h"

TScriptedLogin::TScriptedLogin()
{
    Session().SetLoginHook([this](const std::string& database, std::string& user, std::string& password) {
        // Recorded before the answer overwrites user and password, so the request shows what was
        // offered.
        m_requests.push_back({database, user, password});
        if (m_answers.empty())
            return false;
        const TAnswer answer = m_answers.front();
        m_answers.pop_front();
        if (!answer.User.empty())
            user = answer.User;
        password = answer.Password;
        return answer.Accept;
    });
}

TScriptedLogin::~TScriptedLogin()
{
    Session().SetLoginHook(nullptr);
}

void TScriptedLogin::Accept(const std::string& user, const std::string& password)
{
    m_answers.push_back({true, user, password});
}

void TScriptedLogin::Cancel()
{
    m_answers.push_back({false, std::string(), std::string()});
}
