#pragma once

#include "toolkit/graphics/Color.h"

#include <string>

class QFont;
class QFontMetrics;

// A font as the classic window describes it. Height < 0 is the character height in pixels (the
// classic convention), Height > 0 the cell height. A symbol font's text is a run of symbol codes,
// one character each. The Qt font and its metrics are made once per face, height and weight and
// kept for the whole run: measuring text is the commonest thing a paint does.
struct TClassicFont
{
    std::string Name = "MS Sans Serif";
    int Height = -11;
    bool Bold = false;
    TColor Color = clWindowText;
    bool Symbol = false;

    // "MS Sans Serif" has no bold strikes; bold text is overstruck one pixel to the right, one
    // pixel wider per character, as the classic platform simulates it.
    bool SyntheticBold() const { return Bold && Name == "MS Sans Serif"; }
    // Drawn without antialiasing, so that every pixel is an exact colour.
    const QFont& ToQFont() const;
    const QFontMetrics& Metrics() const;

    bool operator==(const TClassicFont& other) const;
    bool operator!=(const TClassicFont& other) const { return !(*this == other); }
};

// The window's symbol face, "Wingdings", at that height and in that colour.
TClassicFont SymbolFont(int height, TColor color);
