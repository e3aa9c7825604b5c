#pragma once

#include <string>

class QPoint;
class QRect;
class QWidget;

// The toolkit's hint: one small window at a time, in the classic hint colours and the window's
// face, below the pointer. It hides when the pointer leaves the area it was shown for, on any
// press, key or wheel, and when another hint takes its place.

// Shows text (lines split at "\n") for the pointer at globalPos; area, in global coordinates, is
// where the hint stays valid (empty: until the next press, key or wheel).
void ShowHint(const QPoint& globalPos, const std::string& text, const QRect& area);
void HideHint();
bool HintVisible();
std::string HintText();
// The hint's window, for looking at its pixels; null before the first hint.
QWidget* HintWidget();

// Shows the hints of widgets with a tool tip (the controls' Hint) through ShowHint instead of
// Qt's own tool tips, and hides hints on presses, keys and wheels. Installed once per application.
void InstallHintHandler();
