#pragma once

#include "support/Loopback.h"

#include <string>

#include <unistd.h>

// A server on 127.0.0.1 that takes connections and never says a word (the kernel accepts them
// into the backlog). Closing it resets them.
class TSilentServer
{
public:
    TSilentServer() : m_fd(ListenOnLoopback(m_port)) {}
    ~TSilentServer() { ::close(m_fd); }
    TSilentServer(const TSilentServer&) = delete;
    TSilentServer& operator=(const TSilentServer&) = delete;

    std::string ServerName() const { return "127.0.0.1/" + std::to_string(m_port) + ":/nowhere/silent.fdb"; }

private:
    int m_port = 0;
    int m_fd = -1;
};
