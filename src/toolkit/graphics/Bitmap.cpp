/*
 * Stores one QImage that is either null or in Format_RGB32, since images from outside are
 * converted, SetSize creates that format and Assign takes it over from another bitmap. A null
 * image is the empty state.
 */
#include "toolkit/graphics/Bitmap.h"

TBitmap::TBitmap(const QImage& image)
{
    SetImage(image);
}

void TBitmap::Assign(const TPersistent* source)
{
    if (source == nullptr) {
        m_image = QImage();
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        m_image = bitmap->m_image;
        return;
    }
    TGraphic::Assign(source);
}

void TBitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        m_image = QImage();
        return;
    }
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; the previous image is not carried over.
    image.fill(Qt::white);
    m_image = image;
}

TColor TBitmap::Pixel(int x, int y) const
{
    return QColorToColor(m_image.pixelColor(x, y));
}

void TBitmap::SetPixel(int x, int y, TColor color)
{
    m_image.setPixelColor(x, y, ColorToQColor(color));
}

void TBitmap::SetImage(const QImage& image)
{
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}
