#include "components/Text3DPanel.h"

namespace {

// Clears the nested-paint guard also when a paint is cut short by an exception.
class TPaintingFlag
{
public:
    explicit TPaintingFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TPaintingFlag() { m_flag = false; }
    TPaintingFlag(const TPaintingFlag&) = delete;
    TPaintingFlag& operator=(const TPaintingFlag&) = delete;

private:
    bool& m_flag;
};

} // namespace

TText3DPanel::TText3DPanel(TComponent* owner) : TPanel(owner)
{
    m_painting = false;
    SetText("");
    SetCapShadow(clBlack);
    Font().SetColor(clWhite);
    SetDisableColor(clGray);
    m_capShadowDX = 1;
}

void TText3DPanel::SetCaption(const std::string& caption)
{
    m_caption = caption;
    Repaint();
}

void TText3DPanel::SetDisableColor(TColor color)
{
    m_disableColor = color;
    Repaint();
}

void TText3DPanel::SetCapShadow(TColor color)
{
    m_capShadow = color;
    Repaint();
}

void TText3DPanel::SetCapShadowDX(int dx)
{
    m_capShadowDX = dx;
    Repaint();
}

void TText3DPanel::SetEnabled(bool enabled)
{
    TPanel::SetEnabled(enabled);
    Repaint();
}

void TText3DPanel::Paint()
{
    TPanel::Paint();
    if (m_painting)
        return;
    TPaintingFlag painting(m_painting);
    const std::string caption = m_caption;
    TCanvas& canvas = Canvas();

    const int bevels = (BevelOuter() != bvNone ? 1 : 0) + (BevelInner() != bvNone ? 1 : 0);
    const int border = BorderStyle() == bsSingle ? 1 : 0;
    TColor color = Font().Color();
    if (!Enabled())
        color = m_disableColor;
    else if (m_mouseInside)
        color = m_detectColor;

    const int w = Width();
    const int h = Height();
    const int textWidth = canvas.TextWidth(caption);
    const int textHeight = canvas.TextHeight(caption);
    int x = 2;
    if (Alignment() == taRightJustify)
        x = w - 3 - textWidth;
    else if (Alignment() == taCenter)
        x = (w - 3 - textWidth) / 2;
    const int y = (h - textHeight) / 2 - 1;

    canvas.Brush().SetColor(Color());
    canvas.Pen().SetColor(Color());
    // The bottom edge stays one pixel further in than the right edge.
    canvas.Rectangle(bevels, bevels, w - bevels - border, h - bevels - border - 1);
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(m_capShadow);
    canvas.TextOut(x + m_capShadowDX + m_pressOffset, y + m_capShadowDX + m_pressOffset, caption);
    canvas.Font().SetColor(color);
    canvas.TextOut(x + m_pressOffset, y + m_pressOffset, caption);
    canvas.Pen().SetColor(Color());
    canvas.Brush().SetColor(Color());
}

void TText3DPanel::CMMouseEnter()
{
    TPanel::CMMouseEnter();
    if (m_detectMouse && !m_mouseInside && Enabled()) {
        m_mouseInside = true;
        Repaint();
    }
}

void TText3DPanel::CMMouseLeave()
{
    TPanel::CMMouseLeave();
    if (m_detectMouse && m_mouseInside && Enabled()) {
        m_mouseInside = false;
        Invalidate();
    }
}
