/*
 * Checks the free painting functions, such as DrawText, Frame3D and FillRect, by drawing with a
 * QPainter straight into an image, with no window or control involved. The fixture initialises the
 * application once for the suite, because the fonts have to be registered before text is measured
 * or drawn. Its Paint gives the test's lambda a white image, and the tests then compare pixels
 * with a font mask, with a second drawing or with colours worked out from the geometry. Unlike a
 * canvas, DrawText gets its font, colour and position as arguments, so no drawing state carries
 * over between calls.
 */
#include "toolkit/graphics/ClassicPaint.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/graphics/SymbolPictures.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

// Derives from the plain gtest fixture, as nothing here needs a host window.
class ClassicPaintTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Application().Initialize(); }

    // A white surface with whatever the test draws on it.
    static QImage Paint(const std::function<void(QPainter&)>& draw, int width = 120, int height = 40)
    {
        // The format has no transparency, so a pixel read back is exactly the colour that was
        // painted.
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter);
        // Ended explicitly so that the painter has let go of the image before it is returned.
        painter.end();
        return image;
    }

    // An exact match on colour that keeps the positions, so two results can be compared as shapes.
    static std::set<std::pair<int, int>> PixelsOf(const QImage& image, TColor color)
    {
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(image, x, y) == color)
                    pixels.insert({x, y});
        return pixels;
    }

    // Maps the code to the character of the same value, 0xFC to U+00FC for example. The unsigned
    // type matters: a signed char would turn codes from 0x80 up into negative numbers.
    static QString Symbol(unsigned char code) { return QString(QChar(code)); }
};

TEST_F(ClassicPaintTest, ClassicFontsAreRegistered)
{
    ASSERT_TRUE(Application().FontsRegistered());
    const TClassicFont font;
    const QFontInfo info(font.ToQFont());
    EXPECT_EQ(info.family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(info.pixelSize(), 13);
    EXPECT_EQ(TextHeight(font), 13);
    EXPECT_EQ(QFontInfo(SymbolFont(-15, clBlue).ToQFont()).family(), QStringLiteral("Wingdings"));
}

// Nothing but the ink is drawn: every text test below sees the white surface around its letters.
TEST_F(ClassicPaintTest, TextIsDrawnLetterByLetterWithoutLigatures)
{
    // The installed MS Sans Serif joins "TM" into a trademark sign unless shaping is off; a name
    // such as DEPARTMENT must show each of its letters.
    const TClassicFont font;
    EXPECT_EQ(TextWidth(font, "TM"), TextWidth(font, "T") + TextWidth(font, "M"));
    const QImage joined = Paint([&](QPainter& p) { DrawText(p, font, clBlack, 2, 2, "DEPARTMENT"); });
    const QImage apart = Paint([&](QPainter& p) {
        DrawText(p, font, clBlack, 2, 2, "DEPART");
        // The cut falls between T and M, so this drawing cannot contain the joined sign and serves
        // as the reference.
        DrawText(p, font, clBlack, 2 + TextWidth(font, "DEPART"), 2, "MENT");
    });
    const auto ink = PixelsOf(joined, clBlack);
    // Two blank images would also be equal, so the word must have left a fair amount of ink.
    EXPECT_GT(ink.size(), 50u);
    EXPECT_EQ(ink, PixelsOf(apart, clBlack));
    // Black and white together account for the full 4800 pixels, so there is no cell background
    // and no smoothing.
    EXPECT_EQ(ink.size() + PixelsOf(joined, clWhite).size(), 120u * 40u);
}

TEST_F(ClassicPaintTest, BoldSansSerifIsOverstruckOnePixelWider)
{
    TClassicFont bold;
    bold.Bold = true;
    // The extra pixel per letter is expected only where bold is made by overstriking, so this has
    // to hold before the widths are compared.
    ASSERT_TRUE(bold.SyntheticBold());
    EXPECT_EQ(TextWidth(bold, "SYSDBA"), TextWidth(TClassicFont(), "SYSDBA") + 6);
    const QImage image = Paint([&](QPainter& p) { DrawText(p, bold, clBlack, 2, 2, "l"); });
    // The one-pixel stem of "l" becomes two pixels wide.
    const QImage mask = TextMask("l", TClassicFont(), 2, 2, 120, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 1; x < 40; ++x) {
            // Ink is the plain letter joined with its copy one pixel to the right. A stem in
            // column x thus covers x and x + 1.
            const bool ink = InMask(mask, x, y) || InMask(mask, x - 1, y);
            ASSERT_EQ(At(image, x, y), ink ? clBlack : clWhite) << x << "," << y;
        }
}

TEST_F(ClassicPaintTest, CheckMarkComesFromTheFont)
{
    const TClassicFont wing = SymbolFont(-15, clBlue);
    // Makes sure that the glyph is the font's own and not a drawn picture.
    ASSERT_TRUE(wing.Metrics().inFontUcs4(0xFC));
    const QImage image = Paint([&](QPainter& p) { DrawText(p, wing, clBlue, 4, 2, Symbol(0xFC)); });
    const QImage mask = TextMask(Symbol(0xFC), wing, 4, 2, 120, 40);
    int glyph = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            ASSERT_EQ(At(image, x, y), InMask(mask, x, y) ? clBlue : clWhite) << x << "," << y;
            glyph += InMask(mask, x, y) ? 1 : 0;
        }
    // Guards against a blank mask, which would agree with a blank image.
    EXPECT_GT(glyph, 10);
}

TEST_F(ClassicPaintTest, MissingSymbolsAreDrawnAsPictures)
{
    const TClassicFont wing = SymbolFont(-16, clBlue);
    std::vector<unsigned char> codes;
    std::vector<std::set<std::pair<int, int>>> pictures;
    // Walks the whole code range, so a newly added picture is tested without listing it here. The
    // counter is an int because an unsigned char could never pass 0xFF and the loop would not end.
    for (int code = 0x20; code <= 0xFF; ++code) {
        if (!HasSymbolPicture(static_cast<unsigned char>(code)))
            continue;
        // A picture is allowed only where the font has no glyph.
        ASSERT_FALSE(wing.Metrics().inFontUcs4(code)) << code;
        const QString text = Symbol(static_cast<unsigned char>(code));
        const int width = TextWidth(wing, text);
        const int height = TextHeight(wing);
        const QImage image = Paint([&](QPainter& p) { DrawText(p, wing, clBlue, 10, 5, text); });
        // Only the colour asked for, inside the character's cell, and a real shape.
        const auto blue = PixelsOf(image, clBlue);
        // Blue and white must make up the whole image, so no other colour has been used.
        EXPECT_EQ(blue.size() + PixelsOf(image, clWhite).size(), 120u * 40u) << code;
        EXPECT_GT(blue.size(), 20u) << code;
        for (const auto& p : blue) {
            EXPECT_GE(p.first, 10);
            EXPECT_LT(p.first, 10 + width);
            EXPECT_GE(p.second, 5);
            EXPECT_LT(p.second, 5 + height);
        }
        // Codes and pictures grow together, so one index names the same symbol in both when a
        // failure is reported.
        codes.push_back(static_cast<unsigned char>(code));
        pictures.push_back(blue);
    }
    // The pictures the window's legend and buttons use.
    for (unsigned char code : {0x32, 0x3C, 0xF0, 0xF1, 0xFB})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << int(code);
    // Each picture is compared with those after it, so no two codes may share a shape.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << int(codes[i]) << " vs " << int(codes[j]);

    // In a row of symbols each takes its own advance.
    EXPECT_EQ(TextWidth(wing, Symbol(0x32) + Symbol(0xFC)),
              TextWidth(wing, Symbol(0x32)) + TextWidth(wing, Symbol(0xFC)));
}

TEST_F(ClassicPaintTest, FramesAreLightTopLeftAndDarkBottomRight)
{
    // Frame3D shrinks this rect as it draws, so the calls nest: it starts at 2,3 with size 12 by
    // 9, becomes 3,4 with 10 by 7, and then 4,5 with 8 by 5. FillRect paints what is left.
    QRect rect(2, 3, 12, 9);
    const QImage image = Paint(
        [&](QPainter& p) {
            Frame3D(p, rect, cl3DDkShadow, clBtnShadow, 1);
            Frame3D(p, rect, clYellow, clBlue, 1);
            FillRect(p, rect, clBtnFace);
        },
        20, 16);
    EXPECT_EQ(rect, QRect(4, 5, 8, 5));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            TColor expected = clWhite;
            // The distance to the nearest edge of the original rect, whose last column is 13 and
            // last row 11. It is negative outside, 0 and 1 on the two frames, and 2 or more in the
            // filled middle.
            const int ring = std::min({x - 2, y - 3, 13 - x, 11 - y});
            if (ring >= 0) {
                // The dark side owns the shared corners. At 13,3 the ring is 0 and x is 13, so the
                // top right corner is dark although it also lies on the top edge.
                const bool dark = x == 13 - ring || y == 11 - ring;
                // Plain colours stand here for the system colours used above: the expected values
                // are what those resolve to, for example clSilver for clBtnFace.
                const TColor rings[][2] = {{clBlack, clGray}, {clYellow, clBlue}};
                expected = ring < 2 ? rings[ring][dark ? 1 : 0] : clSilver;
            }
            ASSERT_EQ(At(image, x, y), expected) << x << "," << y;
        }
}

} // namespace
