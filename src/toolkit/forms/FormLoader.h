#pragma once

#include "toolkit/forms/ClassRegistry.h"
#include "toolkit/forms/FormDescription.h"

class TForm;

// Builds form from its description: creates every component (owned by the form, kept in the
// loading state meanwhile), places it, sets its properties and binds its events to the form's
// methods; then resolves references between components, ends the loading state of all and raises
// OnCreate. Failures throw Exception naming the component.
void LoadForm(TForm& form, const TFormDescription& description, const TClassRegistry& registry = Registry());
