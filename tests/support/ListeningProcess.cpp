/*
 * Finds who listens on an IPv4 address and port by joining two views of /proc: the socket table
 * gives the inodes of the matching sockets, and the fd links of the processes tell who holds one
 * of them. The holders are gathered first and compared by parent afterwards, since a child may
 * turn up before the process it was forked from.
 */
#include "support/ListeningProcess.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The state column is in hex: 0A is 10, TCP_LISTEN.
constexpr const char* Listen = "0A";

// The inodes of the sockets listening on address:port ("0100007F:0BF2" as /proc/net/tcp writes it).
std::set<std::string> ListeningInodes(const std::string& address, int port)
{
    in_addr wanted{};
    if (inet_pton(AF_INET, address.c_str(), &wanted) != 1)
        return {};
    char local[32];
    char any[32];
    // The kernel writes the address as the number in host order, in hex.
    std::snprintf(local, sizeof local, "%08X:%04X", static_cast<unsigned>(wanted.s_addr), port);
    std::snprintf(any, sizeof any, "%08X:%04X", 0u, port);
    std::set<std::string> inodes;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the head
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, localAddress, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> localAddress >> remote >> state >> queues >> timer >> retransmits >> uid >>
            timeout >> inode;
        // Inode 0 belongs to no open file, so no fd link could match it.
        if (state == Listen && (localAddress == local || localAddress == any) && inode != "0")
            inodes.insert(inode);
    }
    return inodes;
}

pid_t ParentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "pid (comm) state ppid ...": the command may hold blanks and parentheses.
    const auto end = text.rfind(')');
    // The stat of a process that has ended reads as empty text; the 0 returned for it is no
    // holder's pid.
    if (end == std::string::npos)
        return 0;
    std::istringstream rest(text.substr(end + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    return parent;
}

} // namespace

pid_t ListeningProcess(const std::string& address, int port)
{
    const std::set<std::string> inodes = ListeningInodes(address, port);
    if (inodes.empty())
        return 0;
    std::vector<pid_t> holders;
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = process.path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        // A process may end meanwhile or keep its fd folder closed to this user; opening the
        // folder then gives an empty range instead of an exception.
        std::error_code gone;
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd", gone)) {
            std::error_code unreadable;
            const std::string target = std::filesystem::read_symlink(fd.path(), unreadable).string();
            // "socket:[4711]" has 13 characters: 8 of prefix and a closing bracket leave substr(8,
            // 4), "4711".
            if (target.rfind("socket:[", 0) == 0 && inodes.count(target.substr(8, target.size() - 9)) > 0) {
                holders.push_back(static_cast<pid_t>(std::stol(name)));
                break;
            }
        }
    }
    for (const pid_t pid : holders)
        if (std::find(holders.begin(), holders.end(), ParentOf(pid)) == holders.end())
            return pid;
    return 0;
}
