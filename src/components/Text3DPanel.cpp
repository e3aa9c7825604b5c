/*
 * Paints a caption and its shadow over a filled face, choosing the caption's colour from the
 * enabled and hover state. The setters here store a value and repaint, and the enter and leave
 * handlers keep the hover flag that painting reads. Derived classes shift the caption through the
 * press offset.
 */
#include "components/Text3DPanel.h"

#include "toolkit/graphics/ClassicPaint.h"

#include <QPainter>

TText3DPanel::TText3DPanel(QWidget* parent) : TClassicPanel(parent)
{
    // Changes a copy and sets it back, so the font's other attributes stay as the base class chose
    // them.
    TClassicFont font = Font();
    font.Color = clWhite;
    SetFont(font);
}

void TText3DPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    repaint();
}

void TText3DPanel::SetDisableColor(TColor color)
{
    m_disableColor = color;
    repaint();
}

void TText3DPanel::SetCapShadow(TColor color)
{
    m_capShadow = color;
    repaint();
}

void TText3DPanel::SetCapShadowDX(int dx)
{
    m_capShadowDX = dx;
    repaint();
}

void TText3DPanel::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    repaint();
}

void TText3DPanel::PaintClient(QPainter& painter)
{
    TClassicPanel::PaintClient(painter);
    const int bevels = (BevelOuter() != bvNone ? 1 : 0) + (BevelInner() != bvNone ? 1 : 0);
    const int border = BorderStyle() == bsSingle ? 1 : 0;
    TColor color = Font().Color;
    // Disabled is tested first, so it wins even while the hover flag is set.
    if (!isEnabled())
        color = m_disableColor;
    else if (m_mouseInside)
        color = m_detectColor;

    const int w = width();
    const int h = height();
    const int textWidth = TextWidth(Font(), m_caption);
    const int textHeight = TextHeight(Font());
    int x = 2;
    if (Alignment() & Qt::AlignRight)
        x = w - 3 - textWidth;
    else if (Alignment() & Qt::AlignHCenter)
        x = (w - 3 - textWidth) / 2;
    const int y = (h - textHeight) / 2 - 1;

    // The bottom edge stays one pixel further in than the right edge.
    const QRect fill(QPoint(bevels, bevels), QPoint(w - bevels - border - 1, h - bevels - border - 2));
    FillRect(painter, fill, Color());
    // The shadow goes first so that the caption covers it. The press offset moves both, keeping
    // their distance: with x 20, distance 2 and offset 1, they start at 23 and 21.
    DrawText(painter, Font(), m_capShadow, x + m_capShadowDX + m_pressOffset,
             y + m_capShadowDX + m_pressOffset, m_caption);
    DrawText(painter, Font(), color, x + m_pressOffset, y + m_pressOffset, m_caption);
}

void TText3DPanel::enterEvent(QEnterEvent* event)
{
    TClassicPanel::enterEvent(event);
    // The flag changes only with hover detection on and the panel enabled, so other panels aren't
    // redrawn as the pointer crosses them.
    if (m_detectMouse && !m_mouseInside && isEnabled()) {
        m_mouseInside = true;
        repaint();
    }
}

void TText3DPanel::leaveEvent(QEvent* event)
{
    TClassicPanel::leaveEvent(event);
    if (m_detectMouse && m_mouseInside && isEnabled()) {
        m_mouseInside = false;
        update();
    }
}
