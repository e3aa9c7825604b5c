#pragma once

#include <cstring>
#include <string>

// Overwrites a secret in place before its memory is given back or used for the next one.
inline void WipeSecret(std::string& secret)
{
    if (!secret.empty())
        explicit_bzero(&secret[0], secret.size());
    secret.clear();
}

// Wipes a secret when the scope ends, however it ends.
class TWipeOnExit
{
public:
    explicit TWipeOnExit(std::string& secret) : m_secret(secret) {}
    ~TWipeOnExit() { WipeSecret(m_secret); }
    TWipeOnExit(const TWipeOnExit&) = delete;
    TWipeOnExit& operator=(const TWipeOnExit&) = delete;

private:
    std::string& m_secret;
};
