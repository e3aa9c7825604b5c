// The process behind a listening port, found through the socket's inode: this test's own, a child
// that holds the socket after a fork, and nobody on a port nobody listens on.

#include "support/ListeningProcess.h"
#include "support/Loopback.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
