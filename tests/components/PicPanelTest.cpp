/*
 * Checks which pixels of a panel its picture covers and when a new picture appears. The tests grab
 * the panel as an image and compare single pixels with the bevel colours, the panel's own colour,
 * or the colour TileAt computes for that place. Tile and TileAt share one colour formula and must
 * change together. The paint counter of TCountedPicPanel tells a scheduled paint from none.
 */
#include "components/PicPanel.h"
#include "support/WidgetTestSupport.h"

#include <vector>

namespace {

using TCountedPicPanel = TCounted<TPicPanel>;

// A 16 x 16 tile whose every pixel has its own colour.
QImage Tile()
{
    // The largest part is 15 * 16 = 240, so it fits a colour byte. The fixed blue of 77 keeps tile
    // pixels apart from gray, silver and white, whose three parts are equal.
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, QColor(x * 16, y * 16, 77));
    return image;
}

// The pattern is counted from the panel's corner, not from inside the bevel: (17, 1) shows tile
// pixel (1, 1), which is RGB 16, 16, 77.
TColor TileAt(int x, int y)
{
    return RGBColor((x % 16) * 16, (y % 16) * 16, 77);
}

class PicPanelTest : public WidgetTest
{
protected:
    TCountedPicPanel* TiledPanel(TClassicPanel::TBevelCut outer, TClassicPanel::TBevelCut inner)
    {
        // Neither side is a multiple of 16, so the last tiles are cut off: x 458 falls on tile
        // column 10 and y 99 on row 3.
        auto* panel = Place<TCountedPicPanel>(0, 0, 460, 101);
        panel->SetColor(clSilver);
        panel->SetBevelOuter(outer);
        panel->SetBevelInner(inner);
        panel->SetPicture(Tile());
        return panel;
    }
};

TEST_F(PicPanelTest, NewPanelShowsOnlyThePanel)
{
    auto* panel = Place<TPicPanel>(0, 0, 60, 30);
    panel->SetColor(clSilver);
    EXPECT_TRUE(panel->Picture().isNull());
    const QImage image = Grab(panel);
    EXPECT_EQ(At(image, 0, 10), clWhite);
    EXPECT_EQ(At(image, 59, 10), clGray);
    // Everything inside the one-pixel bevel. ASSERT stops at the first wrong pixel instead of
    // reporting each one.
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 59; ++x)
            ASSERT_EQ(At(image, x, y), clSilver);
}

TEST_F(PicPanelTest, TileFillsInsideTheBevelsFromTheOrigin)
{
    struct Pixel
    {
        int x, y;
        TColor color; // -1: the tile's own pixel there
    };
    constexpr TColor tile = -1;
    struct Case
    {
        const char* what;
        TClassicPanel::TBevelCut outer, inner;
        std::vector<Pixel> pixels;
    };
    const Case cases[] = {
        // Fills x 1..458, y 1..99; lowered: dark left and top, light right and bottom.
        {"lowered",
         TClassicPanel::bvLowered,
         TClassicPanel::bvNone,
         {{1, 1, tile},
          {17, 1, tile},
          {15, 16, tile},
          {200, 50, tile},
          {458, 99, tile},
          {0, 50, clGray},
          {200, 0, clGray},
          {459, 50, clWhite},
          {200, 100, clWhite}}},
        {"raised and lowered",
         TClassicPanel::bvRaised,
         TClassicPanel::bvLowered,
         {{2, 2, tile}, {457, 98, tile}, {1, 50, clGray}, {458, 50, clWhite}}},
        {"flat", TClassicPanel::bvNone, TClassicPanel::bvNone, {{0, 0, tile}, {459, 100, tile}}},
    };
    for (const Case& c : cases) {
        auto* panel = TiledPanel(c.outer, c.inner);
        const QImage image = Grab(panel);
        for (const Pixel& p : c.pixels)
            EXPECT_EQ(At(image, p.x, p.y), p.color == tile ? TileAt(p.x, p.y) : p.color)
                << c.what << " " << p.x << "," << p.y;
        // The next case places its panel on the same spot, so this one goes first.
        delete panel;
    }
}

TEST_F(PicPanelTest, NewPictureShowsAtTheNextPaintOnly)
{
    auto* panel = TiledPanel(TClassicPanel::bvLowered, TClassicPanel::bvNone);
    Grab(panel);
    QApplication::processEvents();
    // Counted after the pending events have run, so that a paint left over from the set-up is not
    // blamed on SetPicture.
    const int paints = panel->Paints;

    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    panel->SetPicture(red);
    // Had SetPicture scheduled a paint, it would be delivered here and raise the count.
    QApplication::processEvents();
    EXPECT_EQ(panel->Paints, paints);
    QImage image = Grab(panel);
    EXPECT_EQ(At(image, 4, 4), clRed);
    // With a 4 x 4 picture this is the start of the third repeat, so the new tile size is in use
    // too.
    EXPECT_EQ(At(image, 8, 8), clRed);

    // An empty picture covers nothing: the panel's own colour shows.
    panel->SetPicture(QImage());
    image = Grab(panel);
    EXPECT_EQ(At(image, 8, 8), clSilver);
    EXPECT_EQ(At(image, 0, 8), clGray);
}

} // namespace
