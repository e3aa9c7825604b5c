/*
 * Keeps a table of component kinds by name, each with a base kind, a factory, property setters and
 * event binders. Kinds are registered first, bases before those derived from them, and their
 * properties and events after that. Lookups of a property or event climb from a kind through its
 * bases, while creation uses the kind's own factory. Unknown names end in an exception.
 */
#include "toolkit/forms/ClassRegistry.h"

#include "toolkit/core/Exception.h"
#include "toolkit/forms/ToolkitKinds.h"

void TClassRegistry::RegisterKind(const std::string& kind, const std::string& base, TFactory factory)
{
    if (!base.empty() && !HasKind(base))
        throw Exception("Class " + base + " not found");
    // Registering a kind again replaces its base and factory but keeps the properties and events
    // it already has.
    TKind& entry = m_kinds[kind];
    entry.Base = base;
    entry.Factory = std::move(factory);
}

void TClassRegistry::RegisterProperty(const std::string& kind, const std::string& property,
                                      TPropSetter setter)
{
    const_cast<TKind&>(Find(kind)).Properties[property] = std::move(setter);
}

void TClassRegistry::RegisterEvent(const std::string& kind, const std::string& event, TEventBinder binder)
{
    const_cast<TKind&>(Find(kind)).Events[event] = std::move(binder);
}

const TClassRegistry::TKind& TClassRegistry::Find(const std::string& kind) const
{
    const auto it = m_kinds.find(kind);
    if (it == m_kinds.end())
        throw Exception("Class " + kind + " not found");
    return it->second;
}

TComponent* TClassRegistry::Create(const std::string& kind, TComponent* owner) const
{
    const TKind& entry = Find(kind);
    // A kind registered with an empty factory can serve as a base but not be created; the factory
    // is not inherited.
    if (!entry.Factory)
        throw Exception("Class " + kind + " cannot be created");
    return entry.Factory(owner);
}

template <class T>
const T& TClassRegistry::Inherited(const std::string& kind, std::map<std::string, T> TKind::*table,
                                   const std::string& name, const char* what) const
{
    // The nearest entry wins: if B is based on A and both register "Color", a lookup on B finds
    // B's, and A's is used only when B has none. The climb fails at the kind whose base is empty.
    for (const TKind* entry = &Find(kind);; entry = &Find(entry->Base)) {
        const auto it = (entry->*table).find(name);
        if (it != (entry->*table).end())
            return it->second;
        if (entry->Base.empty())
            throw Exception(std::string(what) + " " + name + " does not exist");
    }
}

const TClassRegistry::TPropSetter& TClassRegistry::Property(const std::string& kind,
                                                            const std::string& property) const
{
    return Inherited(kind, &TKind::Properties, property, "Property");
}

const TClassRegistry::TEventBinder& TClassRegistry::Event(const std::string& kind,
                                                          const std::string& event) const
{
    return Inherited(kind, &TKind::Events, event, "Event");
}

TClassRegistry& Registry()
{
    // Filled once, on the first call. The registration works on r, because calling Registry() from
    // inside it would re-enter this initialisation.
    static TClassRegistry registry = [] {
        TClassRegistry r;
        RegisterToolkitKinds(r);
        return r;
    }();
    return registry;
}
