// The text helpers of the model and the window: Unicode in UTF-8 strings, upper-casing, finding,
// comparing and sorting names of any script.

#include "text/UnicodeText.h"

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

TEST(UnicodeText, SameTextIgnoresCaseOfEveryScript)
{
    EXPECT_TRUE(SameText("employee", "EMPLOYEE"));
    EXPECT_TRUE(SameText("касса", "КАССА"));
    // One case pair of different lengths in UTF-8.
    EXPECT_TRUE(SameText("straße", "STRAẞE"));
    EXPECT_FALSE(SameText("DEMO ", "DEMO"));
    EXPECT_FALSE(SameText("", "A"));
}

} // namespace
