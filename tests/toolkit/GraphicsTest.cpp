#include "support/OtherGraphic.h"
#include "toolkit/core/ConvertError.h"
#include "toolkit/core/UnicodeText.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Font.h"
#include "toolkit/graphics/Picture.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(UnicodeText, EveryScriptSurvivesTheRoundTrip)
{
    for (const std::string text : {"EMPLOYEE", "Ёлка", "Ελλάδα", "Café_Menü", "ユーザー2", "表", "😀 ok"}) {
        const QString unicode = TextToQString(text);
        EXPECT_EQ(QStringToText(unicode), text);
    }
    EXPECT_EQ(TextToQString("ユーザー2").size(), 5);
}

TEST(UnicodeText, UpperCaseContainsAndOrderForTheEye)
{
    EXPECT_EQ(UpperText("john smith"), "JOHN SMITH");
    EXPECT_EQ(UpperText("ёлка"), "ЁЛКА");
    EXPECT_EQ(UpperText("ελλάδα"), "ΕΛΛΆΔΑ");
    EXPECT_EQ(UpperText("café"), "CAFÉ");
    EXPECT_EQ(UpperText("ユーザー2"), "ユーザー2");

    EXPECT_TRUE(ContainsText("SALARY_HISTORY", "hist"));
    EXPECT_TRUE(ContainsText("Заказы", "КАЗ"));
    EXPECT_FALSE(ContainsText("ORDERS", "x"));

    // Case pairs stay together in their given order; letters of one script sort by alphabet.
    const std::vector<std::string> names = {"beta", "ALPHA", "Beta", "BETA", "Ёлка", "елка", "Жук", "alpha"};
    std::vector<std::string> sorted;
    for (const std::size_t at : SortedOrder(names))
        sorted.push_back(names[at]);
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"ALPHA", "alpha", "beta", "Beta", "BETA", "елка", "Ёлка", "Жук"}));
}

// A catalog's usual mix, a few names beyond ASCII among many ASCII ones, is put in the same order
// as when sort keys are made for every name (what a list of many such names gets).
TEST(UnicodeText, OrderOfAFewOtherNamesAmongAsciiAgreesWithSortKeys)
{
    const std::vector<std::string> words = {"ORDERS", "orders", "Order_Items", "ORDER ITEMS", "ORDER-ITEMS",
                                            "A_B",    "AB_",    "a.b",         "Z9",          "z10",
                                            "_TMP",   "$LOG",   "T_001",       "t_01"};
    const std::vector<std::string> others = {"Ёлка", "елка", "Café", "CAFE", "Ärger", "éclair", "表", "Ω_1"};
    std::vector<std::string> mixed;
    for (int round = 0; round < 12; ++round)
        for (const std::string& word : words)
            mixed.push_back(round % 3 == 0 ? word : word + std::to_string(round));
    for (std::size_t i = 0; i < others.size(); ++i)
        mixed.insert(mixed.begin() + static_cast<std::ptrdiff_t>(i * 19), others[i]);

    std::vector<std::string> manyOthers = mixed;
    for (int i = 0; i < 100; ++i)
        manyOthers.push_back("Щ" + std::to_string(i));
    std::vector<std::size_t> expected;
    for (const std::size_t at : SortedOrder(manyOthers))
        if (at < mixed.size())
            expected.push_back(at);
    EXPECT_EQ(SortedOrder(mixed), expected);
}

TEST(Color, SystemColoursResolveToTheClassicScheme)
{
    EXPECT_EQ(clGray, 0x808080);
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clGreen, 0x008000);
    EXPECT_EQ(ColorToRGB(clBtnFace), clSilver);
    EXPECT_EQ(ColorToRGB(clBtnHighlight), clWhite);
    EXPECT_EQ(ColorToRGB(clBtnShadow), clGray);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128));
}

TEST(Font, ChangesNotifyAndSizeFollowsHeight)
{
    TFont font;
    int changes = 0;
    font.OnChange = [&](TFont*) { ++changes; };
    font.SetColor(clRed);
    font.SetColor(clRed);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetStyle(fsBold);
    EXPECT_EQ(changes, 3);
    TFont copy;
    copy.Assign(&font);
    EXPECT_EQ(copy.Height(), -16);
    EXPECT_EQ(copy.Color(), clRed);
    EXPECT_EQ(copy.Style(), fsBold);
}

TEST(Picture, BitmapHolderAndAssignmentErrors)
{
    TPicture picture;
    picture.SetGraphic(std::make_unique<TOtherGraphic>());
    // Asking for the bitmap drops another kind of graphic.
    TBitmap& bitmap = picture.Bitmap();
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(picture.Graphic(), &bitmap);

    TPicture other;
    other.SetGraphic(std::make_unique<TOtherGraphic>());
    TBitmap target;
    target.SetSize(2, 2);
    struct Case
    {
        const TPersistent* source;
        const char* message;
    };
    TPicture empty;
    TFont font;
    for (const Case& c : {Case{&empty, "Cannot assign a TPicture to a TBitmap"},
                          Case{&other, "Cannot assign a TPicture to a TBitmap"},
                          Case{&font, "Cannot assign a TFont to a TBitmap"}}) {
        try {
            target.Assign(c.source);
            ADD_FAILURE() << c.message;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(target.Width(), 2);
    }

    TPicture holder;
    holder.Bitmap().SetSize(3, 5);
    target.Assign(&holder);
    EXPECT_EQ(target.Height(), 5);
    target.Assign(nullptr);
    EXPECT_TRUE(target.Empty());
}

} // namespace
