#pragma once

#include <functional>

// A call of the client library that may wait on the server: an attach, a statement, a fetch, a
// commit. Run does the call; it may be run on another thread than the caller's, one at a time.
struct TClientCall
{
    std::function<void()> Run;
    // Cuts Run short from another thread while it runs (the server then fails it with "operation
    // was cancelled"). Empty for an attach, which has no handle yet: it can only be abandoned, and
    // then Run owns everything it uses and undoes its own result.
    std::function<void()> Cancel;
    // Gives the attachment up from another thread, for a Cancel that never reaches the server (a
    // stalled link): Run then fails as on a lost connection.
    std::function<void()> Abort;
    // Whether Run connects; its runner may say so while it waits.
    bool Connecting = false;
};

// Runs a call and returns once it ended, raising its error; for a call without Cancel it may
// instead raise EDatabaseError at once while Run goes on by itself.
using TClientCallRunner = std::function<void(const TClientCall& call)>;

// The runner of every such call from now on; none runs them at once on the caller's thread.
void SetClientCallRunner(TClientCallRunner runner);

// The engine's calls go through here.
void RunClientCall(const TClientCall& call);
