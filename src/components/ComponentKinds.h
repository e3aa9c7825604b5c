#pragma once

#include "toolkit/forms/ClassRegistry.h"

// Registers TText3DPanel, TButton3D, TPicPanel and TShadowPanel with their properties, so stored
// descriptions can name them. Call once at start-up, before a form is loaded.
void RegisterComponentKinds(TClassRegistry& registry = Registry());
