/*
 * Runs the deferred work of a form load in queue order.
 */
#include "toolkit/forms/LoadContext.h"

void TLoadContext::RunFixups()
{
    // Taking the list out first lets a fixup call Defer without disturbing this loop; such late
    // work waits for another RunFixups.
    const std::vector<std::function<void()>> fixups = std::move(m_fixups);
    m_fixups.clear();
    for (const auto& fixup : fixups)
        fixup();
}
