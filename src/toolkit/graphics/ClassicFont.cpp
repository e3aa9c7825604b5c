#include "toolkit/graphics/ClassicFont.h"

#include "text/UnicodeText.h"

#include <QFont>
#include <QFontMetrics>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {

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

QFont MakeFont(const std::string& name, int height, bool bold)
{
    QFont font(TextToQString(name));
    int pixels = height < 0 ? -height : height;
    if (height < 0 && name == "MS Sans Serif")
        pixels = SansSerifStrike(-height);
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setBold(bold);
    // No shaping: the installed MS Sans Serif would otherwise join letters such as "TM" into one
    // sign; the classic platform draws every character as it stands.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

struct TMadeFont
{
    QFont Font;
    QFontMetrics Metrics;
};

const TMadeFont& Made(const TClassicFont& font)
{
    using TKey = std::tuple<std::string, int, bool>;
    static std::map<TKey, std::unique_ptr<TMadeFont>> made;
    std::unique_ptr<TMadeFont>& slot = made[TKey{font.Name, font.Height, font.Bold}];
    if (!slot) {
        QFont qfont = MakeFont(font.Name, font.Height, font.Bold);
        slot = std::make_unique<TMadeFont>(TMadeFont{qfont, QFontMetrics(qfont)});
    }
    return *slot;
}

} // namespace

const QFont& TClassicFont::ToQFont() const
{
    return Made(*this).Font;
}

const QFontMetrics& TClassicFont::Metrics() const
{
    return Made(*this).Metrics;
}

bool TClassicFont::operator==(const TClassicFont& other) const
{
    return std::tie(Name, Height, Bold, Color, Symbol) ==
           std::tie(other.Name, other.Height, other.Bold, other.Color, other.Symbol);
}

TClassicFont SymbolFont(int height, TColor color)
{
    TClassicFont font;
    font.Name = "Wingdings";
    font.Height = height;
    font.Color = color;
    font.Symbol = true;
    return font;
}
