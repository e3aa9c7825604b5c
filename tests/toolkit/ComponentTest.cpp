/*
 * Checks the ownership, naming and notification rules of TComponent without any window. Watchers
 * write what they hear into a shared log, and the tests compare that log with the exact order of
 * destruction and notices. The log is cleared after the set-up, so notices from creating
 * components do not count.
 */
#include "toolkit/core/Component.h"
#include "toolkit/core/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the notices it receives, and its own destruction.
class TWatcher : public TComponent
{
public:
    // The log is held by reference, so it has to outlive the watcher and also an owner that may
    // destroy it.
    TWatcher(TComponent* owner, std::vector<std::string>& log, const std::string& name)
        : TComponent(owner), m_log(log)
    {
        SetName(name);
    }
    // Runs before the base destructor, so "~B" is logged ahead of the notices that the others get
    // about B.
    ~TWatcher() override { m_log.push_back("~" + Name()); }
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // Notices about itself are left out, which keeps the log to what one component learns
        // about another.
        if (component != this)
            m_log.push_back(Name() + (operation == opInsert ? " +" : " -") + component->Name());
    }

private:
    std::vector<std::string>& m_log;
};

TEST(Component, DestroyedComponentIsRemovedFromEverySibling)
{
    std::vector<std::string> log;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* a = new TWatcher(owner.get(), log, "A");
    auto* b = new TWatcher(owner.get(), log, "B");
    new TWatcher(owner.get(), log, "C");
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->FindComponent("b"), b);

    log.clear();
    delete b;
    // The siblings are told in the order they were created.
    EXPECT_EQ(log, (std::vector<std::string>{"~B", "A -B", "C -B"}));
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("B"), nullptr);

    // The owner destroys the rest, last created first; those still alive hear of each one.
    log.clear();
    owner.reset();
    // C goes first and A hears of it. When A goes nobody is left to tell, so the log ends with its
    // destructor.
    EXPECT_EQ(log, (std::vector<std::string>{"~C", "A -C", "~A"}));
    (void)a;
}

TEST(Component, FreeNotificationReachesComponentsOfOtherOwners)
{
    std::vector<std::string> log;
    TComponent ownerA(nullptr);
    TComponent ownerB(nullptr);
    auto* watcher = new TWatcher(&ownerA, log, "W");
    auto* watched = new TWatcher(&ownerB, log, "X");
    // The two have different owners, so without this request the watcher would not hear of the
    // other's end.
    watched->FreeNotification(watcher);
    log.clear();
    delete watched;
    EXPECT_EQ(log, (std::vector<std::string>{"~X", "W -X"}));

    // Removed again, no free notice; a watcher that dies first leaves nothing behind (E still
    // hears of Q as its sibling).
    auto* quiet = new TWatcher(&ownerB, log, "Q");
    quiet->FreeNotification(watcher);
    quiet->RemoveFreeNotification(watcher);
    auto* early = new TWatcher(&ownerB, log, "E");
    early->FreeNotification(watcher);
    delete watcher;
    log.clear();
    delete quiet;
    delete early;
    // W is missing here on both counts: its request on Q was withdrawn, and it was already gone
    // when E was deleted.
    EXPECT_EQ(log, (std::vector<std::string>{"~Q", "E -Q", "~E"}));
}

TEST(Component, NamesAreUniqueWithinTheOwner)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Panel1");
    auto* b = new TComponent(&owner);
    // Names clash regardless of case, and a refused name leaves the old one in place, here still
    // empty.
    EXPECT_THROW(b->SetName("PANEL1"), Exception);
    EXPECT_EQ(b->Name(), "");
    b->SetName("Panel2");
    // Setting a component's own name again is no clash with itself.
    a->SetName("Panel1");
    EXPECT_EQ(owner.FindComponent("panel2"), b);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, LoadingStateLastsUntilLoaded)
{
    // Each of the two calls flips the flag by itself, so BeginLoading has to be paired with
    // Loaded.
    TComponent c(nullptr);
    EXPECT_FALSE(c.ComponentState() & csLoading);
    c.BeginLoading();
    EXPECT_TRUE(c.ComponentState() & csLoading);
    c.Loaded();
    EXPECT_FALSE(c.ComponentState() & csLoading);
}

} // namespace
