#pragma once

#include "toolkit/core/ToolkitTypes.h"
#include "toolkit/graphics/Brush.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Pen.h"

#include <string>

class QPainter;
class QBrush;

// Drawing surface of a control, in its client coordinates. Drawing works while a paint is in
// progress (BeginPaint .. EndPaint); measuring works at any time. Text is UTF-8, except
// in a symbol-charset font, where each byte is the symbol's code; symbols the font lacks are drawn
// as pictures of the same meaning in the font colour.
class TCanvas
{
public:
    TBrush& Brush() { return m_brush; }
    TPen& Pen() { return m_pen; }
    TFont& Font() { return m_font; }

    // Text with its top-left corner at (x, y); a solid brush first fills the text's cell.
    void TextOut(int x, int y, const std::string& text);
    // Text at (x, y) clipped to rect; a solid brush first fills the whole rect, even for empty text.
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    // Fills x1 <= x < x2, y1 <= y < y2 with the brush and outlines it inside with the pen.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(const TRect& rect);
    int TextWidth(const std::string& text) const;
    // The font's cell height.
    int TextHeight(const std::string& text) const;

    void BeginPaint(QPainter* painter) { m_painter = painter; }
    void EndPaint() { m_painter = nullptr; }

private:
    bool BrushFills() const;
    QBrush MakeBrush() const;
    void FillWithBrush(const TRect& rect);
    void DrawText(int x, int y, const std::string& text);

    TBrush m_brush;
    TPen m_pen;
    TFont m_font;
    QPainter* m_painter = nullptr;
};
