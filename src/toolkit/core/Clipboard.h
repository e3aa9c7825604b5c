#pragma once

#include <string>

// The desktop's clipboard, as text.
void SetClipboardText(const std::string& text);
std::string ClipboardText();
