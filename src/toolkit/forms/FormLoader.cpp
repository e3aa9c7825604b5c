/*
 * Turns a form description into live components in two stages. The first creates, places and
 * configures each component in list order; the second runs the deferred references, ends loading
 * and raises OnCreate. The registry supplies the factories, setters and binders, and the form's
 * method table supplies the handlers.
 */
#include "toolkit/forms/FormLoader.h"

#include "toolkit/forms/Form.h"
#include "toolkit/forms/LoadContext.h"

#include <vector>

namespace {

void Apply(const TClassRegistry& registry, const std::string& kind, TComponent& component,
           const std::vector<TPropDesc>& properties, const std::vector<TEventDesc>& events, TForm& form,
           TLoadContext& context)
{
    for (const TPropDesc& p : properties) {
        try {
            registry.Property(kind, p.Name)(component, p.Value, context);
        } catch (const Exception& e) {
            // Adds the place to the message, giving for example "Edit1.MaxLength: Invalid property
            // value".
            throw Exception(component.Name() + "." + p.Name + ": " + e.what());
        }
    }
    for (const TEventDesc& e : events) {
        try {
            registry.Event(kind, e.Event)(component, e.Handler, form.Methods());
        } catch (const Exception& error) {
            throw Exception(component.Name() + "." + e.Event + ": " + error.what());
        }
    }
}

} // namespace

void LoadForm(TForm& form, const TFormDescription& description, const TClassRegistry& registry)
{
    TLoadContext context(form);
    std::vector<TComponent*> loaded;
    form.BeginLoading();
    // The form's events are bound only after all components are set up, so sizing the form here
    // cannot reach an OnResize handler named in the description.
    Apply(registry, "TForm", form, description.Properties, {}, form, context);

    for (const TComponentDesc& d : description.Components) {
        TComponent* component = registry.Create(d.Kind, &form);
        component->BeginLoading();
        loaded.push_back(component);
        component->SetName(d.Name);
        if (auto* control = dynamic_cast<TControl*>(component)) {
            TWinControl* parent = &form;
            if (!d.Parent.empty()) {
                // Only components that already exist can be found, so a parent must be listed
                // before its children.
                parent = dynamic_cast<TWinControl*>(form.FindComponent(d.Parent));
                if (parent == nullptr)
                    throw Exception(d.Name + ": parent " + d.Parent + " not found");
            }
            control->SetParent(parent);
            control->SetBounds(d.Left, d.Top, d.Width, d.Height);
        }
        Apply(registry, d.Kind, *component, d.Properties, d.Events, form, context);
    }
    Apply(registry, "TForm", form, {}, description.Events, form, context);

    // References are resolved while the components are still in the loading state, before any
    // Loaded call made here.
    context.RunFixups();
    for (TComponent* component : loaded)
        component->Loaded();
    form.Loaded();
    form.DoCreate();
}
