// The process behind a listening port, found through the socket's inode: this test's own, a child
// that holds the socket after a fork, and nobody on a port nobody listens on.

#include "support/ListeningProcess.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A socket listening on 127.0.0.1 on a port the system chose; -1 on failure.
int ListenOnLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(fd, 1) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return -1;
    port = ntohs(address.sin_port);
    return fd;
}

TEST(ListeningProcess, IsTheProcessThatHoldsTheListeningSocket)
{
    int port = 0;
    const int fd = ListenOnLoopback(port);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ListeningProcess("127.0.0.1", port), getpid());
    EXPECT_EQ(ListeningProcess("127.0.0.2", port), 0) << "another address";

    // A child that got the socket by a fork: the parent made it and is the one found; once the
    // parent lets it go, the child.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c = 0;
        close(ready[1]);
        while (read(ready[0], &c, 1) > 0) {
        }
        _exit(0);
    }
    close(ready[0]);
    EXPECT_EQ(ListeningProcess("127.0.0.1", port), getpid());
    close(fd);
    EXPECT_EQ(ListeningProcess("127.0.0.1", port), child);
    close(ready[1]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(ListeningProcess("127.0.0.1", port), 0) << "nobody listens any more";
}

} // namespace
