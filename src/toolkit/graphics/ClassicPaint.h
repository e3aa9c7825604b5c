#pragma once

#include "toolkit/graphics/ClassicFont.h"

class QPainter;
class QRect;
class QString;

// Text and edges as the classic platform draws them, on any QPainter.

// Width of the text in the font: a symbol font's pictures included, the classic bold's extra
// pixel per character too.
int TextWidth(const TClassicFont& font, const QString& text);
// The font's cell height.
int TextHeight(const TClassicFont& font);
// The text with the top-left corner of its cell at (x, y), in colour, without a background. In a
// symbol font each character is a symbol code; codes the installed face lacks are drawn as
// pictures of the same meaning (SymbolPictures).
void DrawText(QPainter& painter, const TClassicFont& font, TColor color, int x, int y, const QString& text);

// Nested one-pixel frames, width of them: topColor along the left and top edges, bottomColor along
// the right and bottom, the corners bottom-left and top-right belonging to the dark side. rect
// shrinks by one pixel per frame.
void Frame3D(QPainter& painter, QRect& rect, TColor topColor, TColor bottomColor, int width);
// The border of a control of w x h with a single border style: one black pixel when flat, a sunken
// two-pixel edge when three-dimensional.
void PaintSingleBorder(QPainter& painter, int w, int h, bool ctl3D);
// Fills the rectangle with a colour, system colours resolved.
void FillRect(QPainter& painter, const QRect& rect, TColor color);
