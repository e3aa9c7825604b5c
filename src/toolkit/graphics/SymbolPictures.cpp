/*
 * Draws small line pictures for a fixed set of symbol codes, scaled to a font, straight onto a
 * QPainter. A caller asks HasSymbolPicture whether a code is covered, advances by
 * SymbolPictureWidth and paints with DrawSymbolPicture; the last two both take their size from
 * PictureSide, so that cell and picture agree. DrawSymbolPicture prepares pen, brush and origin,
 * then hands over to one helper per code. The helpers get the top-left corner and the side d of a
 * square, count in whole pixels and keep no state.
 */
#include "toolkit/graphics/SymbolPictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr unsigned char DocumentPage = 0x32;
constexpr unsigned char Diskette = 0x3C;
constexpr unsigned char RightWhiteArrow = 0xF0;
constexpr unsigned char UpWhiteArrow = 0xF1;
constexpr unsigned char BallotCross = 0xFB;
constexpr unsigned char Folder = 0x30;
constexpr unsigned char Bomb = 0x4D;
constexpr unsigned char CircledOne = 0x81;
constexpr unsigned char Spectacles = 0x24;
constexpr unsigned char SmilingFace = 0x4A;
constexpr unsigned char FileCabinet = 0x34;

// pixelSize() is -1 for a font set in points; the height of its metrics then stands in for the em.
int EmSize(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}

// Side of the square the picture is drawn in: a little under the em, like the font's own glyphs.
int PictureSide(const QFont& font)
{
    const int side = EmSize(font) * 3 / 4;
    // An em of 16 gives a side of 12; an em of 6 would give 4 and is raised to 5, since the
    // helpers' fixed insets need some room.
    return side < 5 ? 5 : side;
}

void DrawDocumentPage(QPainter& p, int x0, int y0, int d)
{
    // For d = 12 the page is 9 wide, from x0 + 1 to x0 + 9, with a fold of 3.
    const int width = d * 3 / 4;
    const int left = x0 + (d - width) / 2;
    const int right = left + width - 1;
    const int top = y0;
    const int bottom = y0 + d - 1;
    const int fold = width / 3;
    const QPolygon outline({QPoint(left, top), QPoint(right - fold, top), QPoint(right, top + fold),
                            QPoint(right, bottom), QPoint(left, bottom)});
    p.drawPolygon(outline);
    p.drawPolyline(
        QPolygon({QPoint(right - fold, top), QPoint(right - fold, top + fold), QPoint(right, top + fold)}));
    // Lines of text on every second row, below the fold and clear of the bottom edge: rows 5, 7
    // and 9 for d = 12, none at all for d = 5.
    for (int y = top + fold + 2; y < bottom - 1; y += 2)
        p.drawLine(left + 2, y, right - 2, y);
}

void DrawDiskette(QPainter& p, int x0, int y0, int d)
{
    const int right = x0 + d - 1;
    const int bottom = y0 + d - 1;
    p.drawPolygon(QPolygon({QPoint(x0, y0), QPoint(right - 1, y0), QPoint(right, y0 + 1),
                            QPoint(right, bottom), QPoint(x0, bottom)}));
    // Metal shutter along the top edge, with its window.
    const int shutterLeft = x0 + d / 4;
    const int shutterRight = x0 + d - 1 - d / 4;
    const int shutterBottom = y0 + d / 3;
    // A one-pixel pen draws a QRect's outline one pixel past its right and bottom edges; the
    // adjustment by -1, here and in the other helpers, makes up for it.
    p.drawRect(QRect(QPoint(shutterLeft, y0), QPoint(shutterRight, shutterBottom)).adjusted(0, 0, -1, -1));
    p.drawLine(shutterRight - 2, y0 + 1, shutterRight - 2, shutterBottom - 1);
    // Label on the lower half.
    p.drawRect(QRect(QPoint(x0 + 2, y0 + d / 2), QPoint(right - 2, bottom)).adjusted(0, 0, -1, -1));
}

void DrawRightArrow(QPainter& p, int x0, int y0, int d)
{
    const int inset = d / 3;
    const int headStart = d / 2;
    // The arrow is mirrored about row mid, so its lower points count from 2 * mid and not from d -
    // 1: for d = 12, mid is 5, the head spans rows 0 to 10 and the shaft rows 4 to 6.
    const int mid = (d - 1) / 2;
    p.drawPolygon(
        QPolygon({QPoint(x0, y0 + inset), QPoint(x0 + headStart, y0 + inset), QPoint(x0 + headStart, y0),
                  QPoint(x0 + d - 1, y0 + mid), QPoint(x0 + headStart, y0 + 2 * mid),
                  QPoint(x0 + headStart, y0 + 2 * mid - inset), QPoint(x0, y0 + 2 * mid - inset)}));
}

void DrawUpArrow(QPainter& p, int x0, int y0, int d)
{
    const int inset = d / 3;
    const int headEnd = d - 1 - d / 2;
    const int mid = (d - 1) / 2;
    const int bottom = y0 + d - 1;
    p.drawPolygon(
        QPolygon({QPoint(x0 + inset, bottom), QPoint(x0 + inset, y0 + headEnd), QPoint(x0, y0 + headEnd),
                  QPoint(x0 + mid, y0), QPoint(x0 + 2 * mid, y0 + headEnd),
                  QPoint(x0 + 2 * mid - inset, y0 + headEnd), QPoint(x0 + 2 * mid - inset, bottom)}));
}

void DrawBallotCross(QPainter& p, int x0, int y0, int d)
{
    const int right = x0 + d - 1;
    const int bottom = y0 + d - 1;
    // Two pixels thick, like the font's heavier strokes.
    p.drawLine(x0 + 1, y0 + 1, right - 1, bottom - 1);
    // The second line of each stroke starts one pixel further in and ends one pixel higher, which
    // thickens the diagonal without leaving the square.
    p.drawLine(x0 + 2, y0 + 1, right - 1, bottom - 2);
    p.drawLine(right - 1, y0 + 1, x0 + 1, bottom - 1);
    p.drawLine(right - 2, y0 + 1, x0 + 1, bottom - 2);
}

void DrawFolder(QPainter& p, int x0, int y0, int d)
{
    const int right = x0 + d - 1;
    const int bottom = y0 + d - 1;
    const int top = y0 + d / 4;
    const int tab = d / 2;
    p.drawPolygon(
        QPolygon({QPoint(x0, top), QPoint(x0 + 1, top - 2), QPoint(x0 + tab - 1, top - 2),
                  QPoint(x0 + tab, top), QPoint(right, top), QPoint(right, bottom), QPoint(x0, bottom)}));
    p.drawLine(x0 + 1, top + 2, right - 1, top + 2);
}

void DrawBomb(QPainter& p, int x0, int y0, int d)
{
    // A round body low on the left, its fuse rising to the right with a spark.
    const int body = d * 3 / 4;
    const int top = y0 + d - body;
    // Only the body is filled; the brush is cleared again right after it.
    p.setBrush(p.pen().color());
    p.drawEllipse(QRect(x0, top, body, body).adjusted(0, 0, -1, -1));
    p.setBrush(Qt::NoBrush);
    const QPoint neck(x0 + body * 3 / 4, top + 1);
    const QPoint tip(x0 + d - 2, y0 + 1);
    p.drawLine(neck, QPoint(neck.x() + 1, neck.y() - 1));
    p.drawLine(QPoint(neck.x() + 1, neck.y() - 1), tip);
    p.drawPoint(tip.x() + 1, tip.y() - 1);
    p.drawPoint(tip.x() + 1, tip.y() + 1);
}

void DrawSpectacles(QPainter& p, int x0, int y0, int d)
{
    // Two lenses joined by a bridge, the sides going back from their outer edges.
    const int lens = std::max(3, d * 2 / 5);
    const int top = y0 + d / 3;
    p.drawEllipse(QRect(x0, top, lens, lens).adjusted(0, 0, -1, -1));
    p.drawEllipse(QRect(x0 + d - lens, top, lens, lens).adjusted(0, 0, -1, -1));
    // For d = 12 the lenses take columns 0 to 3 and 8 to 11, and the bridge fills 4 to 7.
    p.drawLine(x0 + lens, top + lens / 3, x0 + d - lens - 1, top + lens / 3);
    p.drawLine(x0, top + lens / 3, x0 + 1, top - 1);
    p.drawLine(x0 + d - 1, top + lens / 3, x0 + d - 2, top - 1);
}

void DrawCircledOne(QPainter& p, int x0, int y0, int d)
{
    p.drawEllipse(QRect(x0, y0, d, d).adjusted(0, 0, -1, -1));
    const int mid = x0 + d / 2;
    p.drawLine(mid, y0 + 2, mid, y0 + d - 3);
    p.drawLine(mid - 1, y0 + 3, mid, y0 + 2);
    p.drawLine(mid - 1, y0 + d - 3, mid + 1, y0 + d - 3);
}

// Arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so the smile
// runs from 200 degrees through the bottom at 270 to 340.
void DrawSmilingFace(QPainter& p, int x0, int y0, int d)
{
    p.drawEllipse(QRect(x0, y0, d, d).adjusted(0, 0, -1, -1));
    const int eyes = y0 + d / 3;
    p.drawPoint(x0 + d / 3, eyes);
    p.drawPoint(x0 + d - 1 - d / 3, eyes);
    // The smile: a shallow arc in the lower third.
    p.drawArc(QRect(x0 + d / 4, y0 + d / 3, d - d / 2, d / 2).adjusted(0, 0, -1, -1), 200 * 16, 140 * 16);
}

void DrawFileCabinet(QPainter& p, int x0, int y0, int d)
{
    // Upright, with two drawers, each with its handle.
    const int width = d * 3 / 4;
    const int left = x0 + (d - width) / 2;
    const int right = left + width - 1;
    const int bottom = y0 + d - 1;
    const int mid = y0 + d / 2;
    p.drawRect(QRect(QPoint(left, y0), QPoint(right, bottom)).adjusted(0, 0, -1, -1));
    p.drawLine(left, mid, right - 1, mid);
    const int handle = left + width / 2;
    // Each handle sits halfway down its drawer: for d = 12, rows 3 and 8 around the divider on row
    // 6.
    p.drawLine(handle - 1, y0 + (mid - y0) / 2, handle + 1, y0 + (mid - y0) / 2);
    p.drawLine(handle - 1, mid + (bottom - mid) / 2, handle + 1, mid + (bottom - mid) / 2);
}

} // namespace

// The list has to match the cases in DrawSymbolPicture: a code named only here would be reported
// as covered and yet paint nothing.
bool HasSymbolPicture(unsigned char code)
{
    return code == DocumentPage || code == Diskette || code == RightWhiteArrow || code == UpWhiteArrow ||
           code == BallotCross || code == Folder || code == Bomb || code == CircledOne ||
           code == Spectacles || code == SmilingFace || code == FileCabinet;
}

int SymbolPictureWidth(const QFont& font)
{
    // One free pixel on either side of the picture.
    return PictureSide(font) + 2;
}

void DrawSymbolPicture(QPainter& painter, unsigned char code, int x, int y, const QFont& font,
                       const QColor& color)
{
    const int d = PictureSide(font);
    const QFontMetrics metrics(font);
    // The picture stands on the baseline, one pixel into its cell.
    const int x0 = x + 1;
    // With an ascent of 15 and d = 12 the picture fills rows y + 3 to y + 14, the last one above
    // the baseline. One taller than the ascent is held at the cell's top and reaches below the
    // baseline instead.
    int y0 = y + metrics.ascent() - d;
    if (y0 < y)
        y0 = y;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 makes the pen cosmetic: one pixel wide whatever the painter's scale.
    painter.setPen(QPen(color, 0));
    painter.setBrush(Qt::NoBrush);
    switch (code) {
    case DocumentPage:
        DrawDocumentPage(painter, x0, y0, d);
        break;
    case Diskette:
        DrawDiskette(painter, x0, y0, d);
        break;
    case RightWhiteArrow:
        DrawRightArrow(painter, x0, y0, d);
        break;
    case UpWhiteArrow:
        DrawUpArrow(painter, x0, y0, d);
        break;
    case BallotCross:
        DrawBallotCross(painter, x0, y0, d);
        break;
    case Folder:
        DrawFolder(painter, x0, y0, d);
        break;
    case Bomb:
        DrawBomb(painter, x0, y0, d);
        break;
    case Spectacles:
        DrawSpectacles(painter, x0, y0, d);
        break;
    case CircledOne:
        DrawCircledOne(painter, x0, y0, d);
        break;
    case SmilingFace:
        DrawSmilingFace(painter, x0, y0, d);
        break;
    case FileCabinet:
        DrawFileCabinet(painter, x0, y0, d);
        break;
    default:
        break;
    }
    painter.restore();
}
