#include "components/PicPanel.h"
#include "support/OtherGraphic.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/core/ConvertError.h"
#include "toolkit/graphics/Bitmap.h"

namespace {

using TCountedPicPanel = TCounted<TPicPanel>;

// A 16 x 16 tile whose every pixel has its own colour.
QImage Tile()
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, QColor(x * 16, y * 16, 77));
    return image;
}

TColor TileAt(int x, int y)
{
    return RGBColor((x % 16) * 16, (y % 16) * 16, 77);
}

class PicPanelTest : public WidgetTest
{
protected:
    TCountedPicPanel* TiledPanel(TBevelCut outer, TBevelCut inner)
    {
        auto* panel = Place<TCountedPicPanel>(0, 0, 460, 101);
        panel->SetColor(clSilver);
        panel->SetBevelOuter(outer);
        panel->SetBevelInner(inner);
        panel->Picture()->Bitmap().SetImage(Tile());
        return panel;
    }
};

TEST_F(PicPanelTest, NewPanelShowsOnlyThePanel)
{
    auto* panel = Place<TPicPanel>(0, 0, 60, 30);
    panel->SetColor(clSilver);
    EXPECT_EQ(panel->Picture()->Graphic(), nullptr);
    const QImage image = Grab(*panel);
    EXPECT_EQ(At(image, 0, 10), clWhite);
    EXPECT_EQ(At(image, 59, 10), clGray);
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 59; ++x)
            ASSERT_EQ(At(image, x, y), clSilver);
}

TEST_F(PicPanelTest, TileFillsInsideTheBevelsFromTheOrigin)
{
    auto* lowered = TiledPanel(bvLowered, bvNone);
    QImage image = Grab(*lowered);
    // Fills x 1..458, y 1..99; lowered: dark left and top, light right and bottom.
    EXPECT_EQ(At(image, 17, 1), TileAt(1, 1));
    for (const QPoint& p : {QPoint(1, 1), QPoint(458, 99), QPoint(200, 50), QPoint(15, 16)})
        EXPECT_EQ(At(image, p.x(), p.y()), TileAt(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_EQ(At(image, 0, 50), clGray);
    EXPECT_EQ(At(image, 200, 0), clGray);
    EXPECT_EQ(At(image, 459, 50), clWhite);
    EXPECT_EQ(At(image, 200, 100), clWhite);

    delete lowered;
    auto* both = TiledPanel(bvRaised, bvLowered);
    image = Grab(*both);
    EXPECT_EQ(At(image, 2, 2), TileAt(2, 2));
    EXPECT_EQ(At(image, 457, 98), TileAt(457, 98));
    EXPECT_EQ(At(image, 1, 50), clGray);    // inner lowered bevel, left
    EXPECT_EQ(At(image, 458, 50), clWhite); // inner lowered bevel, right

    delete both;
    auto* flat = TiledPanel(bvNone, bvNone);
    image = Grab(*flat);
    EXPECT_EQ(At(image, 0, 0), TileAt(0, 0));
    EXPECT_EQ(At(image, 459, 100), TileAt(459, 100));
}

TEST_F(PicPanelTest, WritingPictureCopiesTheBitmapWithoutRepainting)
{
    auto* panel = TiledPanel(bvLowered, bvNone);
    Grab(*panel);
    QApplication::processEvents();
    const int paints = panel->Paints;

    TPicture source;
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    source.Bitmap().SetImage(red);
    panel->SetPicture(&source);
    // The owned bitmap is a copy: later changes to the source do not reach it.
    source.Bitmap().SetPixel(0, 0, clBlue);
    QApplication::processEvents();
    EXPECT_EQ(panel->Paints, paints);
    QImage image = Grab(*panel);
    EXPECT_EQ(At(image, 4, 4), clRed);
    EXPECT_EQ(At(image, 8, 8), clRed);

    panel->SetPicture(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(panel->Paints, paints + 1);
    EXPECT_TRUE(panel->Picture()->Bitmap().Empty());
    image = Grab(*panel);
    EXPECT_EQ(At(image, 8, 8), clSilver);
}

TEST_F(PicPanelTest, PictureWithoutBitmapIsAnAssignmentError)
{
    auto* panel = TiledPanel(bvNone, bvNone);
    TPicture empty;
    TPicture other;
    other.SetGraphic(std::make_unique<TOtherGraphic>());
    for (const TPicture* bad : {&empty, &other}) {
        try {
            panel->SetPicture(bad);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), "Cannot assign a TPicture to a TBitmap");
        }
        EXPECT_EQ(panel->Picture()->Bitmap().Width(), 16);
        EXPECT_EQ(At(Grab(*panel), 17, 1), TileAt(1, 1));
    }
}

} // namespace
