#pragma once

#include "toolkit/core/Persistent.h"
#include "toolkit/core/ToolkitTypes.h"

#include <cstdint>
#include <string>
#include <vector>

using TComponentState = std::uint32_t;
enum TComponentStateFlag : std::uint32_t
{
    csLoading = 1u << 0, // being built from a stored description
};

// A component belongs to an owner that destroys it. Whenever a component leaves its owner (it is
// destroyed, or removed), the owner and every component it owns receive opRemove for it, and so
// does every component that asked for a free notification: a pointer to it can be dropped before
// it is gone.
class TComponent : public TPersistent
{
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    TComponent* Components(int index) const;
    // Owned component by name, ASCII letters compared without case; nullptr when none.
    TComponent* FindComponent(const std::string& name) const;

    const std::string& Name() const { return m_name; }
    // Throws Exception when another component of the same owner has that name.
    void SetName(const std::string& name);

    TComponentState ComponentState() const { return m_state; }
    // Marks the component as being built; Loaded() ends that state.
    void BeginLoading() { m_state |= csLoading; }
    virtual void Loaded() { m_state &= ~csLoading; }

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // Asks that component be told (opRemove) when this component is destroyed, whoever owns it.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Default: passes the notice on to every owned component. Overrides call this first.
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void DestroyComponents();
    void DropFreeNotification(TComponent* component);

    TComponent* m_owner = nullptr;
    std::vector<TComponent*> m_components;
    std::vector<TComponent*> m_freeNotifies;
    std::string m_name;
    TComponentState m_state = 0;
};
