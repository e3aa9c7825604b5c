/*
 * Checks colour conversion between toolkit values, system colours and QColor, and how TClassicFont
 * turns a requested height into a Qt pixel size. Colour tests need no set-up, while the font tests
 * initialize the application once for their suite.
 */
#include "toolkit/core/Application.h"
#include "toolkit/graphics/ClassicFont.h"
#include "toolkit/graphics/Color.h"

#include <QColor>
#include <QFont>

#include <gtest/gtest.h>

namespace {

TEST(Color, SystemColoursResolveToTheClassicScheme)
{
    EXPECT_EQ(clGray, 0x808080);
    // Red sits in the lowest byte and blue in the third, the reverse of the usual RGB order.
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clGreen, 0x008000);
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128));
    EXPECT_EQ(QColorToColor(QColor(0, 0, 128)), clNavy);
}

class ClassicFontTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Application().Initialize(); }
};

// "MS Sans Serif" comes as bitmap strikes named by their cell height; a negative height asks for
// the character height, and gets the strike that has it.
TEST_F(ClassicFontTest, SansSerifCharacterHeightsPickTheirStrikes)
{
    struct Case
    {
        int height;
        int pixels;
    };
    for (const Case& c : {Case{-11, 13}, Case{-13, 16}, Case{-16, 20}, Case{13, 13}}) {
        TClassicFont font;
        font.Height = c.height;
        EXPECT_EQ(font.ToQFont().pixelSize(), c.pixels) << c.height;
    }
    // The symbol font takes the character height as it is: -15 gives 15 pixels, with no strike to
    // pick.
    EXPECT_EQ(SymbolFont(-15, clBlue).ToQFont().pixelSize(), 15);
}

TEST_F(ClassicFontTest, EqualFontsShareOneQtFont)
{
    TClassicFont a;
    TClassicFont b;
    // Addresses are compared, not values: equal attributes must yield the same cached object, and
    // setting Bold must lead b to another one.
    EXPECT_EQ(&a.ToQFont(), &b.ToQFont());
    EXPECT_EQ(&a.Metrics(), &b.Metrics());
    b.Bold = true;
    EXPECT_NE(&a.ToQFont(), &b.ToQFont());
    EXPECT_TRUE(b.ToQFont().bold());
}

} // namespace
