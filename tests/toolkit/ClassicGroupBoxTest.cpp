#include "toolkit/widgets/ClassicGroupBox.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/graphics/ClassicPaint.h"

namespace {

using ClassicGroupBoxTest = WidgetTest;

TEST_F(ClassicGroupBoxTest, EtchedFrameBrokenByTheCaption)
{
    auto* box = new TClassicGroupBox(QStringLiteral("GroupBox1"), Host());
    box->setGeometry(10, 10, 120, 60);
    box->show();
    box->SetColor(clSilver);
    TClassicFont font = box->ClassicFont();
    font.Color = clBlue;
    box->SetClassicFont(font);
    const QImage image = Grab(box);
    EXPECT_EQ(At(image, 100, 6), clGray); // etched top line through the caption's middle
    EXPECT_EQ(At(image, 100, 7), clWhite);
    EXPECT_EQ(At(image, 0, 30), clGray);
    EXPECT_EQ(At(image, 119, 30), clWhite);
    EXPECT_EQ(At(image, 60, 30), clSilver);

    // The caption, from x 8, in the font's colour on the box's colour: no line runs through it.
    const int captionWidth = TextWidth(font, box->title());
    int caption = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 8; x < 8 + captionWidth; ++x) {
            const TColor pixel = At(image, x, y);
            EXPECT_TRUE(pixel == clBlue || pixel == clSilver) << x << "," << y;
            caption += pixel == clBlue ? 1 : 0;
        }
    EXPECT_GT(caption, 20);
    EXPECT_EQ(At(image, 7, 6), clGray);
    EXPECT_EQ(At(image, 8 + captionWidth, 6), clGray);
}

} // namespace
