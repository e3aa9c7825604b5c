#pragma once

#include <functional>
#include <string>

// One line of a popup menu (the dialog service shows it); an empty caption is a separator.
struct TMenuItem
{
    std::string Caption;
    std::function<void()> Action;
    bool Enabled = true;
    // Shown at the right, e.g. "Ctrl+S".
    std::string Shortcut;
};
