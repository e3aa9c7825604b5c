#pragma once

#include <deque>
#include <string>
#include <vector>

// The session's login hook for tests: answers from a queue (an empty queue cancels) and records
// every request. Installed while this object lives.
class TScriptedLogin
{
public:
    struct TRequest
    {
        std::string DatabaseName;
        std::string OfferedUser;
        std::string OfferedPassword;
    };

    TScriptedLogin();
    ~TScriptedLogin();
    TScriptedLogin(const TScriptedLogin&) = delete;
    TScriptedLogin& operator=(const TScriptedLogin&) = delete;

    // An empty user keeps the offered one.
    void Accept(const std::string& user = std::string(), const std::string& password = std::string());
    void Cancel();

    const std::vector<TRequest>& Requests() const { return m_requests; }

private:
    struct TAnswer
    {
        bool Accept;
        std::string User;
        std::string Password;
    };

    std::deque<TAnswer> m_answers;
    std::vector<TRequest> m_requests;
};
