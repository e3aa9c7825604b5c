#pragma once

#include "toolkit/core/ToolkitTypes.h"
#include "toolkit/graphics/Color.h"

class TBitmap;

// Fill of the canvas: a solid colour, nothing (clear), or a bitmap tiled from the control's origin.
// The bitmap is not owned and must outlive its use as a pattern.
class TBrush
{
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return m_style; }
    void SetStyle(TBrushStyle style) { m_style = style; }
    TBitmap* Bitmap() const { return m_bitmap; }
    void SetBitmap(TBitmap* bitmap) { m_bitmap = bitmap; }

private:
    TColor m_color = clWhite;
    TBrushStyle m_style = bsSolid;
    TBitmap* m_bitmap = nullptr;
};
