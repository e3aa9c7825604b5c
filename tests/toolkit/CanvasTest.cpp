/*
 * Checks what TCanvas really puts on screen by painting on a live panel, grabbing it as an image
 * and comparing pixels. A test hands a lambda to the fixture's Paint, which places a fresh
 * surface, stores the lambda as its Draw function, grabs the widget and deletes it again. The
 * surface fills itself white before it calls Draw, so white in the grabbed image means the drawing
 * left that pixel alone. Text is compared either with the same text drawn in pieces or with a mask
 * made from the font, and widths are measured on a separate TCanvas that has no control.
 */
#include "support/WidgetTestSupport.h"
#include "toolkit/graphics/Bitmap.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <functional>
#include <set>
#include <vector>

namespace {

// A control that paints white and then whatever the test draws.
class TSurface : public TPanel
{
public:
    using TPanel::TPanel;
    // Runs on each paint of the surface, so a drawing must give the same result if it is repeated.
    // It may be empty, and then the surface stays plain white.
    std::function<void(TCanvas&)> Draw;

protected:
    void Paint() override
    {
        // The brush is still solid white when Draw starts. A test that wants letters without a
        // filled cell has to set bsClear itself.
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
        if (Draw)
            Draw(Canvas());
    }
};

class CanvasTest : public WidgetTest
{
protected:
    // The surface is gone when this returns, so locals that the lambda captures by reference need
    // to live only for the length of the call. They can also carry measurements back out to the
    // test.
    QImage Paint(std::function<void(TCanvas&)> draw, int width = 120, int height = 40)
    {
        auto* surface = Place<TSurface>(0, 0, width, height);
        surface->Draw = std::move(draw);
        const QImage image = Grab(*surface);
        delete surface;
        return image;
    }

    // Colours are compared exactly, so a symbolic colour has to go through ColorToRGB before it is
    // passed in. Positions are kept, not just a count, so two drawings are equal only when their
    // shapes and places agree.
    static std::set<std::pair<int, int>> PixelsOf(const QImage& image, TColor color)
    {
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(image, x, y) == color)
                    pixels.insert({x, y});
        return pixels;
    }

    // The clear brush keeps the symbol's cell white, which lets the callers treat blue as the
    // whole of the glyph.
    static void SetWingdings(TCanvas& canvas, int height)
    {
        canvas.Font().SetName("Wingdings");
        canvas.Font().SetCharset(SYMBOL_CHARSET);
        canvas.Font().SetHeight(height);
        canvas.Font().SetColor(clBlue);
        canvas.Brush().SetStyle(bsClear);
    }
};

TEST_F(CanvasTest, ClassicFontsAreRegistered)
{
    // Without the registered fonts the measurements below would describe some substitute font, so
    // the test stops here.
    ASSERT_TRUE(Application().FontsRegistered());
    TFont font;
    const QFontInfo info(font.ToQFont());
    EXPECT_EQ(info.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(info.pixelSize(), 13);
    TCanvas canvas;
    EXPECT_EQ(canvas.TextHeight("W"), 13);
    // Size is in points while the pixel height covers the whole text cell, so 8 and 13 describe
    // the same default font.
    EXPECT_EQ(font.Size(), 8);
    TFont wing;
    wing.SetName("Wingdings");
    EXPECT_EQ(QFontInfo(wing.ToQFont()).family(), QStringLiteral("Wingdings"));
}

TEST_F(CanvasTest, TextIsDrawnLetterByLetterWithoutLigatures)
{
    // The installed MS Sans Serif joins "TM" into a trademark sign unless shaping is off; a name
    // such as DEPARTMENT must show each of its letters.
    TCanvas measure;
    const int t = measure.TextWidth("T");
    // A joined sign would have its own advance, and the width of the pair would then differ from
    // the sum of its letters.
    EXPECT_EQ(measure.TextWidth("TM"), t + measure.TextWidth("M"));
    const QImage joined = Paint([](TCanvas& c) { c.TextOut(2, 2, "DEPARTMENT"); });
    const QImage apart = Paint([](TCanvas& c) {
        // The word is split exactly between T and M, the pair that could join, so the second
        // picture cannot contain the ligature. MENT starts where the measured width of DEPART
        // ends.
        const int x = 2 + c.TextWidth("DEPART");
        c.TextOut(2, 2, "DEPART");
        c.TextOut(x, 2, "MENT");
    });
    EXPECT_EQ(PixelsOf(joined, ColorToRGB(clWindowText)), PixelsOf(apart, ColorToRGB(clWindowText)));
}

TEST_F(CanvasTest, RectangleFillsInsideWithThePenOutlineInside)
{
    const QImage image = Paint([](TCanvas& c) {
        c.Brush().SetColor(clRed);
        c.Pen().SetColor(clBlue);
        c.Rectangle(2, 3, 10, 8);
    });
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 14; ++x) {
            // Right and bottom are exclusive: Rectangle(2, 3, 10, 8) covers columns 2 to 9 and
            // rows 3 to 7. The pen takes the outermost pixel on each side, which leaves red in
            // columns 3 to 8 and rows 4 to 6. The loops run past the shape to catch paint spilled
            // outside it.
            TColor expected = clWhite;
            if (x >= 2 && x < 10 && y >= 3 && y < 8)
                expected = (x == 2 || x == 9 || y == 3 || y == 7) ? clBlue : clRed;
            ASSERT_EQ(At(image, x, y), expected) << x << "," << y;
        }
}

TEST_F(CanvasTest, TextRectFillsTheWholeRectAndClipsTheText)
{
    // Empty text still fills with a solid brush.
    QImage image = Paint([](TCanvas& c) {
        c.Brush().SetColor(clYellow);
        c.TextRect(Rect(5, 5, 25, 20), 6, 6, "");
    });
    // The rect is 25 - 5 = 20 wide and 20 - 5 = 15 high, so 300 yellow pixels. Column 24 is the
    // last one inside and column 25 the first outside.
    EXPECT_EQ(PixelsOf(image, clYellow).size(), 20u * 15u);
    EXPECT_EQ(At(image, 24, 19), clYellow);
    EXPECT_EQ(At(image, 25, 19), clWhite);

    // Text running past the rect is cut at its edge; a clear brush leaves the background.
    image = Paint([](TCanvas& c) {
        c.Font().SetColor(clBlack);
        c.Brush().SetStyle(bsClear);
        c.TextRect(Rect(10, 5, 30, 20), 12, 6, "WWWWWWWWWW");
    });
    const auto black = PixelsOf(image, clBlack);
    ASSERT_FALSE(black.empty());
    for (const auto& p : black) {
        EXPECT_GE(p.first, 10);
        EXPECT_LT(p.first, 30);
    }
    // What is not black must still be white, so neither a background fill nor a blended edge
    // colour has crept in.
    EXPECT_EQ(PixelsOf(image, clWhite).size(), 120u * 40u - black.size());
}

TEST_F(CanvasTest, TextOutWithSolidBrushFillsTheTextCell)
{
    const QImage image = Paint([](TCanvas& c) {
        c.Brush().SetColor(clLime);
        c.Font().SetColor(clBlack);
        c.TextOut(3, 4, "Ab");
    });
    TCanvas measure;
    const int w = measure.TextWidth("Ab");
    // The cell is the text width times the 13-pixel font height. Lime and black together must fill
    // it exactly, which also rules out smoothed letter edges in a third colour.
    EXPECT_EQ(PixelsOf(image, clLime).size() + PixelsOf(image, clBlack).size(), static_cast<size_t>(w * 13));
    EXPECT_EQ(At(image, 3, 4), clLime);
    EXPECT_EQ(At(image, 3 + w, 4), clWhite);
    // The cell starts at row 4 and is 13 high, so row 17 is the first one below it.
    EXPECT_EQ(At(image, 3, 17), clWhite);
}

TEST_F(CanvasTest, BoldSansSerifIsOverstruckOnePixelWider)
{
    TCanvas plain;
    TCanvas bold;
    bold.Font().SetStyle(fsBold);
    // Six letters, each one pixel wider.
    EXPECT_EQ(bold.TextWidth("SYSDBA"), plain.TextWidth("SYSDBA") + 6);
    const QImage image = Paint([](TCanvas& c) {
        c.Font().SetStyle(fsBold);
        c.Font().SetColor(clBlack);
        c.Brush().SetStyle(bsClear);
        c.TextOut(2, 2, "l");
    });
    // The one-pixel stem of "l" becomes two pixels wide.
    const QImage mask = TextMask("l", TFont(), 2, 2, 120, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 1; x < 40; ++x) {
            // The mask comes from the plain font. Overstriking draws it again one pixel to the
            // right, so a pixel is inked if the mask has ink there or just to its left. The loop
            // starts at x = 1 to keep x - 1 inside the image.
            const bool ink = InMask(mask, x, y) || InMask(mask, x - 1, y);
            ASSERT_EQ(At(image, x, y), ink ? clBlack : clWhite) << x << "," << y;
        }
}

TEST_F(CanvasTest, BitmapBrushTilesFromTheOrigin)
{
    TBitmap tile;
    tile.SetSize(4, 3);
    // All twelve tile pixels get different colours, so a pattern shifted by even one pixel shows
    // up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            tile.SetPixel(x, y, RGBColor(x * 60, y * 100, 5));
    const QImage image = Paint([&](TCanvas& c) {
        c.Brush().SetBitmap(&tile);
        c.FillRect(Rect(5, 7, 30, 25));
        // The brush was given the address of a bitmap owned by the test, so it is detached before
        // the drawing ends.
        c.Brush().SetBitmap(nullptr);
    });
    // The pattern is anchored at the surface's origin, not at the filled rect. The first filled
    // pixel, 5,7, therefore shows tile pixel 1,1 (5 % 4 and 7 % 3) and not 0,0.
    for (int y = 7; y < 25; ++y)
        for (int x = 5; x < 30; ++x)
            ASSERT_EQ(At(image, x, y), tile.Pixel(x % 4, y % 3)) << x << "," << y;
    EXPECT_EQ(At(image, 4, 7), clWhite);
    EXPECT_EQ(At(image, 30, 24), clWhite);
}

TEST_F(CanvasTest, CheckMarkComesFromTheFont)
{
    TFont wing;
    wing.SetName("Wingdings");
    wing.SetCharset(SYMBOL_CHARSET);
    wing.SetHeight(-15);
    // The font must have this glyph itself, otherwise the comparison below would not be testing
    // the font's own drawing.
    ASSERT_TRUE(QFontMetrics(wing.ToQFont()).inFontUcs4(0xFC));
    const QImage image = Paint([](TCanvas& c) {
        SetWingdings(c, -15);
        c.TextOut(4, 2, "\xFC");
    });
    const QImage mask = TextMask("\xFC", wing, 4, 2, 120, 40);
    int glyph = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            ASSERT_EQ(At(image, x, y), InMask(mask, x, y) ? clBlue : clWhite) << x << "," << y;
            glyph += InMask(mask, x, y) ? 1 : 0;
        }
    // An empty mask would match an all-white image, so some real ink is required.
    EXPECT_GT(glyph, 10);
}

TEST_F(CanvasTest, MissingSymbolsAreDrawnAsPictures)
{
    const unsigned char codes[] = {0x32, 0x3C, 0xF0, 0xF1, 0xFB};
    TFont wing;
    wing.SetName("Wingdings");
    wing.SetCharset(SYMBOL_CHARSET);
    wing.SetHeight(-16);
    std::vector<std::set<std::pair<int, int>>> pictures;
    for (unsigned char code : codes) {
        // The font must lack the code, or the picture would not be needed. This font is set up
        // like the one in SetWingdings, so both speak of the same face and height.
        ASSERT_FALSE(QFontMetrics(wing.ToQFont()).inFontUcs4(code)) << int(code);
        const std::string text(1, static_cast<char>(code));
        int width = 0;
        int height = 0;
        const QImage image = Paint([&](TCanvas& c) {
            SetWingdings(c, -16);
            // Measured on the canvas that draws, and read after Paint has returned to bound the
            // cell.
            width = c.TextWidth(text);
            height = c.TextHeight(text);
            c.TextOut(10, 5, text);
        });
        // Only the font colour, inside the character's cell, and a real shape.
        const auto blue = PixelsOf(image, clBlue);
        EXPECT_EQ(blue.size() + PixelsOf(image, clWhite).size(), 120u * 40u) << int(code);
        EXPECT_GT(blue.size(), 20u) << int(code);
        for (const auto& p : blue) {
            EXPECT_GE(p.first, 10);
            EXPECT_LT(p.first, 10 + width);
            EXPECT_GE(p.second, 5);
            EXPECT_LT(p.second, 5 + height);
        }
        pictures.push_back(blue);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << int(codes[i]) << " vs " << int(codes[j]);

    // In a row of symbols each takes its own advance.
    TCanvas c;
    SetWingdings(c, -16);
    // The pair mixes a picture (0x32) with a glyph from the font (0xFC), so both ways of measuring
    // have to add up within one string.
    EXPECT_EQ(c.TextWidth("\x32\xFC"), c.TextWidth("\x32") + c.TextWidth("\xFC"));
}

} // namespace
