/*
 * Maintains the ownership tree of components and the notices sent when one enters or leaves it.
 * Owner and owned point at each other, and so do the two sides of a free notification, so both
 * ends have to be updated together. A dying component first tells its free-notification partners,
 * then destroys what it owns, and finally leaves its owner, which passes opRemove on to the
 * remaining components.
 */
#include "toolkit/core/Component.h"

#include "toolkit/core/Exception.h"

#include <algorithm>

namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

void Erase(std::vector<TComponent*>& list, TComponent* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Iterates over a copy, because a partner's Notification may change m_freeNotifies while the
    // loop runs.
    const std::vector<TComponent*> notifies = m_freeNotifies;
    m_freeNotifies.clear();
    for (TComponent* other : notifies) {
        Erase(other->m_freeNotifies, this);
        other->Notification(this, opRemove);
    }
    // The derived parts are gone by now, so notices raised by the dying children reach
    // TComponent::Notification here, not an override.
    DestroyComponents();
    if (m_owner != nullptr)
        m_owner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    return m_components.at(static_cast<std::size_t>(index));
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    // Unnamed components hold an empty name, so without this check an empty search would find one
    // of them.
    if (name.empty())
        return nullptr;
    for (TComponent* c : m_components)
        if (SameNameIgnoringCase(c->m_name, name))
            return c;
    return nullptr;
}

void TComponent::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    if (m_owner != nullptr && !name.empty()) {
        const TComponent* other = m_owner->FindComponent(name);
        // Changing only the case, such as "grid" to "Grid", finds the component itself and is
        // allowed.
        if (other != nullptr && other != this)
            throw Exception("A component named " + name + " already exists");
    }
    m_name = name;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Leaving first also means that inserting a component again into the same owner does not clash
    // with its own name.
    if (component->m_owner != nullptr)
        component->m_owner->RemoveComponent(component);
    if (!component->m_name.empty() && FindComponent(component->m_name) != nullptr)
        throw Exception("A component named " + component->m_name + " already exists");
    m_components.push_back(component);
    component->m_owner = this;
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (component->m_owner != this)
        return;
    // Taken off the list before the notice goes out, so the owner does not pass opRemove to the
    // leaving component itself.
    Erase(m_components, component);
    component->m_owner = nullptr;
    Notification(component, opRemove);
}

void TComponent::FreeNotification(TComponent* component)
{
    if (component == nullptr || component == this)
        return;
    if (std::find(m_freeNotifies.begin(), m_freeNotifies.end(), component) == m_freeNotifies.end())
        m_freeNotifies.push_back(component);
    // Registered on both sides, so whichever component is destroyed first can erase itself from
    // the other's list.
    if (std::find(component->m_freeNotifies.begin(), component->m_freeNotifies.end(), this) ==
        component->m_freeNotifies.end())
        component->m_freeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (component == nullptr)
        return;
    Erase(m_freeNotifies, component);
    Erase(component->m_freeNotifies, this);
}

void TComponent::DestroyComponents()
{
    // Last created first; each destructor takes itself off this list.
    while (!m_components.empty())
        delete m_components.back();
}

void TComponent::DropFreeNotification(TComponent* component)
{
    Erase(m_freeNotifies, component);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component != nullptr)
        DropFreeNotification(component);
    // A notice may destroy components; index against the current size every step.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->Notification(component, operation);
}
