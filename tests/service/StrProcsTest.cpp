/*
 * Pins the exact results of the string helpers at their edges: single-byte letter codes, runs of
 * blanks, the 255 character limit and positions that count from 1. Some helpers change the string
 * or position passed to them and others return a new string, so the tests hand the changing ones a
 * copy.
 */
#include "service/StrProcs.h"

#include <gtest/gtest.h>

namespace {

TEST(StrProcs, UpCaseStrFoldsLatinAndCp1251SmallLetters)
{
    EXPECT_EQ(UpCaseStr("abc xyz 123"), "ABC XYZ 123");
    // Each small letter drops by 32, as FF to DF and E0 to C0. The "{" below is the code right
    // after "z" and must stay.
    EXPECT_EQ(UpCaseStr("\xFF\xE0"), "\xDF\xC0");
    // Code 184 (small io) lies outside 224..255 and stays; capitals stay.
    EXPECT_EQ(UpCaseStr("\xB8\xC0Z{"), "\xB8\xC0Z{");
}

struct TrimCase
{
    const char* in;
    const char* trimmed;
    const char* squeezed;
    const char* normalized;
};

TEST(StrProcs, TrimSqueezeNormalize)
{
    // Only blanks are trimmed or squeezed, so a leading tab survives. Four blanks squeeze to one,
    // but normalize to nothing.
    const TrimCase cases[] = {
        {"  a b  ", "a b", " a b ", "A B"},
        {"\ta ", "\ta", "\ta ", "\tA"},
        {"a   b    c", "a   b    c", "a b c", "A B C"},
        {"   a", "a", " a", "A"},
        {"    ", "", " ", ""},
        {"", "", "", ""},
        {"  john   smith ", "john   smith", " john smith ", "JOHN SMITH"},
    };
    for (const auto& c : cases) {
        std::string t = c.in;
        TrimStr(t);
        EXPECT_EQ(t, c.trimmed) << '"' << c.in << '"';
        std::string s = c.in;
        SqueezeSpaces(s);
        EXPECT_EQ(s, c.squeezed) << '"' << c.in << '"';
        EXPECT_EQ(NormalizeStr(c.in), c.normalized) << '"' << c.in << '"';
    }
    std::string left = "  a  ";
    TrimLeftStr(left);
    EXPECT_EQ(left, "a  ");
    std::string right = "  a  ";
    TrimRightStr(right);
    EXPECT_EQ(right, "  a");
}

TEST(StrProcs, RemoveCharsKeepsAtMost255)
{
    std::string s = "a b c";
    RemoveChars(s, " ");
    EXPECT_EQ(s, "abc");

    std::string unchanged = "a,b";
    RemoveChars(unchanged, "");
    EXPECT_EQ(unchanged, "a,b");

    std::string longText(300, 'x');
    RemoveChars(longText, "");
    EXPECT_EQ(longText, std::string(255, 'x'));

    // The limit counts kept characters, not characters read.
    std::string mixed = std::string(100, ' ') + std::string(260, 'y');
    // Of 360 characters read, 100 are dropped and 255 of the 260 kept ones fit; a limit on
    // characters read would leave 155.
    RemoveChars(mixed, " ");
    EXPECT_EQ(mixed, std::string(255, 'y'));
}

TEST(StrProcs, SkipCharsAndExtractTokenWalkByPosition)
{
    int pos = 3;
    SkipChars(pos, "ab", " ");
    EXPECT_EQ(pos, 3);
    pos = 1;
    SkipChars(pos, "  a", "");
    EXPECT_EQ(pos, 1);
    SkipChars(pos, "  a", " ");
    EXPECT_EQ(pos, 3);

    // The first call skips two blanks, takes positions 3 and 4 and stops on the comma at 5. The
    // second skips the comma and ends at 8, one past the text, where further calls return nothing
    // and stay.
    const std::string text = "  ab,cd";
    pos = 1;
    EXPECT_EQ(ExtractToken(pos, text, " ,"), "ab");
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(ExtractToken(pos, text, " ,"), "cd");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(ExtractToken(pos, text, " ,"), "");
    EXPECT_EQ(pos, 8);

    pos = 1;
    EXPECT_EQ(ExtractToken(pos, "", " "), "");
    EXPECT_EQ(pos, 1);
}

} // namespace
