/*
 * Routes client calls through one replaceable, process-wide runner.
 */
#include "engine/session/ClientCalls.h"

#include <utility>

namespace {

TClientCallRunner& Runner()
{
    // Built on first use and empty until one is set.
    static TClientCallRunner runner;
    return runner;
}

} // namespace

void SetClientCallRunner(TClientCallRunner runner)
{
    Runner() = std::move(runner);
}

void RunClientCall(const TClientCall& call)
{
    if (Runner())
        Runner()(call);
    else
        call.Run();
}
