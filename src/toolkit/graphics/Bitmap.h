#pragma once

#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Graphic.h"

#include <QImage>

#include <string>

// A raster image. Copies share the pixels until one side changes them (QImage's sharing).
class TBitmap : public TGraphic
{
public:
    TBitmap() = default;
    explicit TBitmap(const QImage& image);

    std::string ClassName() const override { return "TBitmap"; }
    // Takes a TBitmap, or a picture holding one; nullptr empties the bitmap. Anything else raises
    // EConvertError and leaves the bitmap as it was.
    void Assign(const TPersistent* source) override;

    bool Empty() const override { return m_image.isNull() || m_image.width() == 0 || m_image.height() == 0; }
    int Width() const override { return m_image.width(); }
    int Height() const override { return m_image.height(); }
    void SetSize(int width, int height);

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);

    const QImage& Image() const { return m_image; }
    void SetImage(const QImage& image);

private:
    QImage m_image;
};
