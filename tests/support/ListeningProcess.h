#pragma once

#include <string>
#include <sys/types.h>

// The process that listens on the IPv4 address and TCP port (a socket of /proc/net/tcp in LISTEN,
// on that address or on every address), found through the socket's inode among the processes'
// open files; 0 when none does. Where forked processes share the socket, the one that made it
// (whose parent does not hold it). A process is never told by its name, which anybody may take.
pid_t ListeningProcess(const std::string& address, int port);
