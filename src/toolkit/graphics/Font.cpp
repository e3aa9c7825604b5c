#include "toolkit/graphics/Font.h"

#include "toolkit/core/UnicodeText.h"

#include <QFont>

#include <cmath>

namespace {

constexpr int PixelsPerInch = 96;
constexpr int PointsPerInch = 72;

int MulDiv(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// "MS Sans Serif" is a bitmap face: its strikes are named by their cell height, while a negative
// Height asks for the character height, which is two or four pixels less.
int SansSerifStrike(int characterHeight)
{
    struct Strike
    {
        int characterHeight;
        int cellHeight;
    };
    static constexpr Strike strikes[] = {{11, 13}, {13, 16}, {16, 20}};
    const Strike* best = &strikes[0];
    for (const Strike& s : strikes)
        if (std::abs(s.characterHeight - characterHeight) < std::abs(best->characterHeight - characterHeight))
            best = &s;
    return best->cellHeight;
}

} // namespace

TFont::TFont() = default;

void TFont::Assign(const TPersistent* source)
{
    const auto* font = dynamic_cast<const TFont*>(source);
    if (font == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    m_name = font->m_name;
    m_height = font->m_height;
    m_style = font->m_style;
    m_color = font->m_color;
    m_charset = font->m_charset;
    Changed();
}

void TFont::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    m_name = name;
    Changed();
}

void TFont::SetHeight(int height)
{
    if (height == m_height)
        return;
    m_height = height;
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(m_height, PointsPerInch, PixelsPerInch);
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, PixelsPerInch, PointsPerInch));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TFont::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == m_charset)
        return;
    m_charset = charset;
    Changed();
}

QFont TFont::ToQFont() const
{
    QFont font(TextToQString(m_name));
    int pixels = m_height < 0 ? -m_height : m_height;
    if (m_height < 0 && m_name == "MS Sans Serif")
        pixels = SansSerifStrike(-m_height);
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setBold((m_style & fsBold) != 0);
    font.setItalic((m_style & fsItalic) != 0);
    font.setUnderline((m_style & fsUnderline) != 0);
    font.setStrikeOut((m_style & fsStrikeOut) != 0);
    // No shaping: the installed MS Sans Serif would otherwise join letters such as "TM" into one
    // sign; the classic platform draws every character as it stands.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void TFont::Changed()
{
    if (OnChange)
        OnChange(this);
}
