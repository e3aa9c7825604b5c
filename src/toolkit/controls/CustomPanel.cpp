/*
 * Paints a bevelled panel from the outside in: each ring drawn by Frame3D shrinks one shared
 * rectangle, and what is left of it takes the background and the caption. The setters store their
 * value and ask for a repaint. A change of border style or of Ctl3D also places the children
 * again, because it changes BorderExtent and so the room left inside the border.
 */
#include "toolkit/controls/CustomPanel.h"

namespace {

constexpr int DefaultWidth = 185;
constexpr int DefaultHeight = 41;

// Every bevel other than bvLowered gets the raised colours, bvNone included, so Paint tests for
// bvNone before it calls this.
void BevelColors(TBevelCut bevel, TColor& top, TColor& bottom)
{
    top = bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}

} // namespace

TCustomPanel::TCustomPanel(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SetColor(clBtnFace);
}

void TCustomPanel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int width)
{
    m_bevelWidth = width;
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    // BorderExtent already answers for the new style here, so the style has to be stored first.
    PlaceChildren();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int width)
{
    m_borderWidth = width;
    Invalidate();
}

int TCustomPanel::BorderExtent() const
{
    if (m_borderStyle != bsSingle)
        return 0;
    return Ctl3D() ? 2 : 1;
}

void TCustomPanel::Ctl3DChanged()
{
    PlaceChildren();
    Invalidate();
}

void TCustomPanel::Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    TCanvas& canvas = Canvas();
    // Corners as the classic frame has them: bottom-left and top-right belong to the dark side.
    int left = rect.Left;
    int top = rect.Top;
    // From here right and bottom name the last pixel inside the rectangle, not the one after it.
    int right = rect.Right - 1;
    int bottom = rect.Bottom - 1;
    for (int i = 0; i < width; ++i) {
        canvas.Brush().SetColor(topColor);
        canvas.FillRect(Rect(left, top, left + 1, bottom));
        canvas.FillRect(Rect(left, top, right, top + 1));
        canvas.Brush().SetColor(bottomColor);
        canvas.FillRect(Rect(right, top, right + 1, bottom + 1));
        canvas.FillRect(Rect(left, bottom, right + 1, bottom + 1));
        ++left;
        ++top;
        --right;
        --bottom;
    }
    // Back to exclusive edges for the caller. A rect of 0, 0, 185, 41 with width 1 comes back as
    // 1, 1, 184, 40; with width 0 it comes back unchanged.
    rect = Rect(left, top, right + 1, bottom + 1);
}

void TCustomPanel::Paint()
{
    TCanvas& canvas = Canvas();
    TRect rect = ClientRect();
    TColor top = clBtnHighlight;
    TColor bottom = clBtnShadow;
    if (m_bevelOuter != bvNone) {
        BevelColors(m_bevelOuter, top, bottom);
        Frame3D(rect, top, bottom, m_bevelWidth);
    }
    // The border has the colour of the background, so it shows only as the distance it puts
    // between the two bevels.
    Frame3D(rect, Color(), Color(), m_borderWidth);
    if (m_bevelInner != bvNone) {
        BevelColors(m_bevelInner, top, bottom);
        Frame3D(rect, top, bottom, m_bevelWidth);
    }
    canvas.Brush().SetColor(Color());
    canvas.FillRect(rect);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().Assign(&Font());

    const std::string& caption = Caption();
    if (caption.empty())
        return;
    // Measured on a fixed letter, so the caption's height on the panel does not depend on its
    // text.
    const int textHeight = canvas.TextHeight("W");
    const int textWidth = canvas.TextWidth(caption);
    const int y = (rect.Top + rect.Bottom - textHeight) / 2;
    // When centred or right-justified, a caption wider than the rect starts left of rect.Left: 200
    // pixels of text in a width of 184 begin 8 pixels before it.
    int x = rect.Left;
    if (m_alignment == taRightJustify)
        x = rect.Right - textWidth;
    else if (m_alignment == taCenter)
        x = rect.Left + (rect.Width() - textWidth) / 2;
    canvas.TextRect(rect, x, y, caption);
}

void TCustomPanel::PaintBorder(QPainter& painter)
{
    PaintSingleBorder(painter);
}
