#pragma once

// Registration of kinds for stored descriptions, and the typed setters kinds are described with.

#include "toolkit/core/Component.h"
#include "toolkit/core/Exception.h"
#include "toolkit/forms/ClassRegistry.h"
#include "toolkit/forms/LoadContext.h"
#include "toolkit/forms/MethodTable.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Registers TComponent, TControl, TWinControl, TCustomPanel, TPanel, TGroupBox, TComboBox, TEdit,
// TStringGrid and TForm with their properties and events.
void RegisterToolkitKinds(TClassRegistry& registry);

template <class T> T& KindCast(TComponent& component)
{
    auto* typed = dynamic_cast<T*>(&component);
    if (typed == nullptr)
        throw Exception("Property does not apply to " + component.ClassName());
    return *typed;
}

template <class T> TClassRegistry::TPropSetter IntProperty(void (T::*setter)(int))
{
    return
        [setter](TComponent& c, const TPropValue& v, TLoadContext&) { (KindCast<T>(c).*setter)(v.AsInt()); };
}

template <class T> TClassRegistry::TPropSetter BoolProperty(void (T::*setter)(bool))
{
    return
        [setter](TComponent& c, const TPropValue& v, TLoadContext&) { (KindCast<T>(c).*setter)(v.AsBool()); };
}

template <class T> TClassRegistry::TPropSetter ColorProperty(void (T::*setter)(TColor))
{
    return [setter](TComponent& c, const TPropValue& v, TLoadContext&) {
        (KindCast<T>(c).*setter)(v.AsColor());
    };
}

template <class T> TClassRegistry::TPropSetter TextProperty(void (T::*setter)(const std::string&))
{
    return [setter](TComponent& c, const TPropValue& v, TLoadContext&) {
        (KindCast<T>(c).*setter)(v.AsString());
    };
}

template <class T, class E>
TClassRegistry::TPropSetter EnumProperty(void (T::*setter)(E),
                                         std::initializer_list<std::pair<const char*, E>> names)
{
    const std::vector<std::pair<std::string, E>> table(names.begin(), names.end());
    return [setter, table](TComponent& c, const TPropValue& v, TLoadContext&) {
        const std::string& name = v.AsIdent();
        for (const auto& entry : table)
            if (entry.first == name) {
                (KindCast<T>(c).*setter)(entry.second);
                return;
            }
        throw Exception("Invalid property value " + name);
    };
}

// Binds an event slot (a public std::function member) to a method of the form by name.
template <class T, class F> TClassRegistry::TEventBinder EventSlot(F T::*slot)
{
    return [slot](TComponent& c, const std::string& handler, const TMethodTable& methods) {
        KindCast<T>(c).*slot = methods.Get<F>(handler);
    };
}
