/*
 * Draws text, fills and outlines through a painter that is set between BeginPaint and EndPaint;
 * without one the drawing calls do nothing, while measuring needs only the font. Fills go through
 * FillWithBrush, where a bitmap pattern takes precedence over the plain colour. DrawText and
 * TextWidth split symbol text with the same visitor, so the measured width matches the positions
 * used in drawing.
 */
#include "toolkit/graphics/Canvas.h"

#include "toolkit/core/UnicodeText.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/SymbolPictures.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>

namespace {

QString SymbolChar(unsigned char code)
{
    return QString(QChar(static_cast<char16_t>(code)));
}

// Visits the pieces of a symbol-font text: glyphs the font has, pictures for those it lacks.
template <class Visit> void ForEachSymbol(const QFont& font, const std::string& text, Visit&& visit)
{
    const QFontMetrics metrics(font);
    for (char c : text) {
        // A plain char may be signed, so codes from 128 up could otherwise turn negative.
        const auto code = static_cast<unsigned char>(c);
        // The font's own glyph wins; a code with neither glyph nor picture still goes to the font,
        // and its advance still counts.
        if (!metrics.inFontUcs4(code) && HasSymbolPicture(code))
            visit(code, true, SymbolPictureWidth(font));
        else
            visit(code, false, metrics.horizontalAdvance(SymbolChar(code)));
    }
}

} // namespace

// A bitmap decides alone, whatever the style: an empty one fills nothing, any other fills.
bool TCanvas::BrushFills() const
{
    if (m_brush.Bitmap() != nullptr)
        return !m_brush.Bitmap()->Empty();
    return m_brush.Style() == bsSolid;
}

QBrush TCanvas::MakeBrush() const
{
    if (m_brush.Bitmap() != nullptr)
        return QBrush(m_brush.Bitmap()->Image());
    return QBrush(ColorToQColor(m_brush.Color()));
}

void TCanvas::FillWithBrush(const TRect& rect)
{
    if (m_painter == nullptr || !BrushFills() || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // Patterns tile from the client origin whatever the rectangle.
    m_painter->setBrushOrigin(0, 0);
    m_painter->fillRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), MakeBrush());
}

// Needs a painter; TextOut and TextRect check for it first. y is the top of the cell, so the
// ascent is added to reach the baseline Qt draws from.
void TCanvas::DrawText(int x, int y, const std::string& text)
{
    if (text.empty())
        return;
    const QFont font = m_font.ToQFont();
    const QFontMetrics metrics(font);
    const QColor color = ColorToQColor(m_font.Color());
    m_painter->setFont(font);
    m_painter->setPen(QPen(color, 0));
    m_painter->setBrush(Qt::NoBrush);
    if (!m_font.IsSymbol()) {
        const QString unicode = TextToQString(text);
        if (!m_font.SyntheticBold()) {
            m_painter->drawText(QPoint(x, y + metrics.ascent()), unicode);
            return;
        }
        int cx = x;
        for (QChar ch : unicode) {
            m_painter->drawText(QPoint(cx, y + metrics.ascent()), QString(ch));
            m_painter->drawText(QPoint(cx + 1, y + metrics.ascent()), QString(ch));
            // The second strike widens each character by one pixel: with an advance of 6 the next
            // one starts 7 further on.
            cx += metrics.horizontalAdvance(ch) + 1;
        }
        return;
    }
    int cx = x;
    ForEachSymbol(font, text, [&](unsigned char code, bool picture, int advance) {
        if (picture)
            DrawSymbolPicture(*m_painter, code, cx, y, font, color);
        else
            m_painter->drawText(QPoint(cx, y + metrics.ascent()), SymbolChar(code));
        cx += advance;
    });
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    if (m_painter == nullptr)
        return;
    // The style is tested here as well because FillWithBrush would also paint a bitmap under a
    // style other than bsSolid.
    if (m_brush.Style() == bsSolid && !text.empty())
        FillWithBrush(Rect(x, y, x + TextWidth(text), y + TextHeight(text)));
    DrawText(x, y, text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const std::string& text)
{
    if (m_painter == nullptr)
        return;
    if (m_brush.Style() == bsSolid)
        FillWithBrush(rect);
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    m_painter->save();
    // IntersectClip keeps any clip already on the painter; save and restore confine the narrowing
    // to this text.
    m_painter->setClipRect(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), Qt::IntersectClip);
    DrawText(x, y, text);
    m_painter->restore();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (m_painter == nullptr || x2 <= x1 || y2 <= y1)
        return;
    // The fill goes first so that the outline stays on top. Rectangle(0, 0, 10, 5) fills 10 x 5
    // pixels and passes 9 x 4 to drawRect.
    FillWithBrush(Rect(x1, y1, x2, y2));
    m_painter->setPen(QPen(ColorToQColor(m_pen.Color()), 0));
    m_painter->setBrush(Qt::NoBrush);
    // A cosmetic outline of a w-1 x h-1 rectangle covers exactly x1..x2-1, y1..y2-1.
    m_painter->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void TCanvas::FillRect(const TRect& rect)
{
    FillWithBrush(rect);
}

int TCanvas::TextWidth(const std::string& text) const
{
    const QFont font = m_font.ToQFont();
    if (!m_font.IsSymbol()) {
        const int bold = m_font.SyntheticBold() ? static_cast<int>(text.size()) : 0;
        return QFontMetrics(font).horizontalAdvance(TextToQString(text)) + bold;
    }
    int width = 0;
    ForEachSymbol(font, text, [&](unsigned char, bool, int advance) { width += advance; });
    return width;
}

int TCanvas::TextHeight(const std::string&) const
{
    return QFontMetrics(m_font.ToQFont()).height();
}
