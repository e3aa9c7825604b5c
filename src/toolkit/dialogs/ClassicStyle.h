#pragma once

class QWidget;

// Gives a dialog, and every widget in it, Qt's built-in classic "Windows" style, its palette and
// the window's face ("MS Sans Serif", 8 points), so that it looks like the window it belongs to.
// Call when the dialog is complete, before it is shown.
void ApplyClassicStyle(QWidget* dialog);
