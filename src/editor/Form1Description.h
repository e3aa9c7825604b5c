#pragma once

#include "toolkit/forms/FormDescription.h"

#include <string>

// The caption of the main window: the product name and version.
std::string ProductCaption();

// The stored description of the main window Form1: its settings, every control with its place,
// looks and handlers, and the checkerboard tile of its two bands.
const TFormDescription& Form1Description();
