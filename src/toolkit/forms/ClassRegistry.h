#pragma once

#include "toolkit/forms/PropValue.h"

#include <functional>
#include <map>
#include <string>

class TComponent;
class TLoadContext;
class TMethodTable;

// The kinds a stored description may name: how to create each, and its properties and events by
// name. A kind inherits the properties and events of its base kind.
class TClassRegistry
{
public:
    using TFactory = std::function<TComponent*(TComponent* owner)>;
    using TPropSetter =
        std::function<void(TComponent& component, const TPropValue& value, TLoadContext& context)>;
    using TEventBinder =
        std::function<void(TComponent& component, const std::string& handler, const TMethodTable& methods)>;

    // base is empty for a root kind. A kind without a factory can only be a base or a form.
    void RegisterKind(const std::string& kind, const std::string& base, TFactory factory = nullptr);
    void RegisterProperty(const std::string& kind, const std::string& property, TPropSetter setter);
    void RegisterEvent(const std::string& kind, const std::string& event, TEventBinder binder);

    bool HasKind(const std::string& kind) const { return m_kinds.count(kind) != 0; }
    // Throws Exception "Class <kind> not found".
    TComponent* Create(const std::string& kind, TComponent* owner) const;
    // Throw Exception "Property <name> does not exist" / "Event <name> does not exist".
    const TPropSetter& Property(const std::string& kind, const std::string& property) const;
    const TEventBinder& Event(const std::string& kind, const std::string& event) const;

private:
    struct TKind
    {
        std::string Base;
        TFactory Factory;
        std::map<std::string, TPropSetter> Properties;
        std::map<std::string, TEventBinder> Events;
    };
    const TKind& Find(const std::string& kind) const;
    // An entry of kind's table or of the nearest base kind's; what names the table in the error.
    template <class T>
    const T& Inherited(const std::string& kind, std::map<std::string, T> TKind::*table,
                       const std::string& name, const char* what) const;

    std::map<std::string, TKind> m_kinds;
};

// The process-wide registry; the toolkit's own kinds are in it from the start.
TClassRegistry& Registry();
