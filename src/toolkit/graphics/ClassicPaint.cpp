/*
 * Measures and draws text and paints borders on the caller's painter, keeping no state of its own.
 * TextWidth and DrawText walk symbol text with the same visitor, so both advance alike. Borders
 * are built from solid one-pixel strips sent through FillRect, which resolves system colours and
 * skips empty rectangles. DrawText leaves its font, pen and brush set on the painter.
 */
#include "toolkit/graphics/ClassicPaint.h"

#include "toolkit/graphics/SymbolPictures.h"

#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace {

// Visits the pieces of a symbol-font text: glyphs the font has, pictures for those it lacks.
template <class Visit> void ForEachSymbol(const TClassicFont& font, const QString& text, Visit&& visit)
{
    const QFontMetrics& metrics = font.Metrics();
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        // The range test comes before the cast, which would otherwise fold a code such as 0x141
        // onto 0x41 and could find an unrelated picture.
        const bool picture = code <= 0xFF && HasSymbolPicture(static_cast<unsigned char>(code));
        if (picture && !metrics.inFontUcs4(code))
            visit(ch, true, SymbolPictureWidth(font.ToQFont()));
        else
            visit(ch, false, metrics.horizontalAdvance(ch));
    }
}

} // namespace

int TextWidth(const TClassicFont& font, const QString& text)
{
    if (!font.Symbol) {
        // Matches the extra pixel per QChar in DrawText: five characters with a plain width of 30
        // measure 35.
        const int bold = font.SyntheticBold() ? static_cast<int>(text.size()) : 0;
        return font.Metrics().horizontalAdvance(text) + bold;
    }
    int width = 0;
    ForEachSymbol(font, text, [&](QChar, bool, int advance) { width += advance; });
    return width;
}

int TextHeight(const TClassicFont& font)
{
    return font.Metrics().height();
}

void DrawText(QPainter& painter, const TClassicFont& font, TColor color, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    const QFont& qfont = font.ToQFont();
    const int baseline = y + font.Metrics().ascent();
    const QColor ink = ColorToQColor(color);
    painter.setFont(qfont);
    painter.setPen(QPen(ink, 0));
    painter.setBrush(Qt::NoBrush);
    if (!font.Symbol) {
        if (!font.SyntheticBold()) {
            painter.drawText(QPoint(x, baseline), text);
            return;
        }
        int cx = x;
        for (const QChar ch : text) {
            painter.drawText(QPoint(cx, baseline), QString(ch));
            painter.drawText(QPoint(cx + 1, baseline), QString(ch));
            cx += font.Metrics().horizontalAdvance(ch) + 1;
        }
        return;
    }
    int cx = x;
    ForEachSymbol(font, text, [&](QChar ch, bool picture, int advance) {
        if (picture)
            DrawSymbolPicture(painter, static_cast<unsigned char>(ch.unicode()), cx, y, qfont, ink);
        else
            painter.drawText(QPoint(cx, baseline), QString(ch));
        cx += advance;
    });
}

void FillRect(QPainter& painter, const QRect& rect, TColor color)
{
    if (rect.width() > 0 && rect.height() > 0)
        painter.fillRect(rect, ColorToQColor(color));
}

// Works on inclusive edges, as QRect::right() is left + width - 1. For a 10 x 10 rect at (0, 0)
// and width 2, the first frame lies on rows and columns 0 and 9, and rect ends as (2, 2) to (7,
// 7), which is 6 x 6.
void Frame3D(QPainter& painter, QRect& rect, TColor topColor, TColor bottomColor, int width)
{
    int left = rect.left();
    int top = rect.top();
    int right = rect.right();
    int bottom = rect.bottom();
    for (int i = 0; i < width; ++i) {
        // The left and top strips stop one pixel short, so the corners shared with the bottom and
        // right strips get bottomColor alone.
        FillRect(painter, QRect(QPoint(left, top), QPoint(left, bottom - 1)), topColor);
        FillRect(painter, QRect(QPoint(left, top), QPoint(right - 1, top)), topColor);
        FillRect(painter, QRect(QPoint(right, top), QPoint(right, bottom)), bottomColor);
        FillRect(painter, QRect(QPoint(left, bottom), QPoint(right, bottom)), bottomColor);
        ++left;
        ++top;
        --right;
        --bottom;
    }
    rect = QRect(QPoint(left, top), QPoint(right, bottom));
}

void PaintSingleBorder(QPainter& painter, int w, int h, bool ctl3D)
{
    auto line = [&](int x, int y, int lw, int lh, TColor color) {
        FillRect(painter, QRect(x, y, lw, lh), color);
    };
    if (!ctl3D) {
        line(0, 0, w, 1, clWindowFrame);
        line(0, h - 1, w, 1, clWindowFrame);
        line(0, 0, 1, h, clWindowFrame);
        line(w - 1, 0, 1, h, clWindowFrame);
        return;
    }
    // Shadow over dark shadow at top-left, highlight over light at bottom-right.
    line(0, 0, w - 1, 1, clBtnShadow);
    line(0, 0, 1, h - 1, clBtnShadow);
    line(0, h - 1, w, 1, clBtnHighlight);
    line(w - 1, 0, 1, h, clBtnHighlight);
    // The inner ring lies one pixel in, and its dark strips stop short of the light ones: with w =
    // 10 the top strip covers x from 1 to 7 and the light column stands at x = 8.
    line(1, 1, w - 3, 1, cl3DDkShadow);
    line(1, 1, 1, h - 3, cl3DDkShadow);
    line(1, h - 2, w - 2, 1, cl3DLight);
    line(w - 2, 1, 1, h - 2, cl3DLight);
}
