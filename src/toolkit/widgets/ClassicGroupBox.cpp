/*
 * Paints a group box entirely by itself: paintEvent fills the background, etches the frame from
 * one-pixel bars and sets the title over it, while the two setters store a value and ask for a
 * repaint.
 */
#include "toolkit/widgets/ClassicGroupBox.h"

#include "toolkit/graphics/ClassicPaint.h"

#include <QPainter>

TClassicGroupBox::TClassicGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    resize(185, 105);
}

void TClassicGroupBox::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TClassicGroupBox::SetClassicFont(const TClassicFont& font)
{
    m_font = font;
    update();
}

void TClassicGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    FillRect(painter, rect(), m_color);

    // A text height of 13 puts the frame's top on row 6.
    const int top = TextHeight(m_font) / 2;
    auto line = [&](int left, int y, int right, int bottom, TColor color) {
        FillRect(painter, QRect(left, y, right - left, bottom - y), color);
    };
    // Right and bottom are exclusive. The highlight repeats the shadow frame one pixel lower and
    // further right, which gives the etched look.
    line(0, top, w - 1, top + 1, clBtnShadow);
    line(0, top, 1, h - 1, clBtnShadow);
    line(w - 2, top, w - 1, h - 1, clBtnShadow);
    line(0, h - 2, w - 1, h - 1, clBtnShadow);
    line(1, top + 1, w - 2, top + 2, clBtnHighlight);
    line(1, top + 1, 2, h - 2, clBtnHighlight);
    line(w - 1, top, w, h, clBtnHighlight);
    line(0, h - 1, w, h, clBtnHighlight);

    if (title().isEmpty())
        return;
    // The title on the box's colour, breaking the frame.
    const int x = 8;
    FillRect(painter, QRect(x, 0, TextWidth(m_font, title()), TextHeight(m_font)), m_color);
    DrawText(painter, m_font, m_font.Color, x, 0, title());
}
