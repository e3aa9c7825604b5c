#pragma once

#include <functional>
#include <string>
#include <vector>

class TComponent;

// What property setters see while a form is loaded: the form, and a place for work that must wait
// until every component exists (references to components created later).
class TLoadContext
{
public:
    explicit TLoadContext(TComponent& root) : m_root(root) {}

    TComponent& Root() const { return m_root; }
    void Defer(std::function<void()> fixup) { m_fixups.push_back(std::move(fixup)); }
    void RunFixups();

private:
    TComponent& m_root;
    std::vector<std::function<void()>> m_fixups;
};
