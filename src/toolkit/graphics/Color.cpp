#include "toolkit/graphics/Color.h"

#include <QColor>

#include <array>

namespace {

// The classic Windows scheme, indexed like the system colour numbers.
constexpr std::array<TColor, 25> ClassicScheme = {
    RGBColor(192, 192, 192), // scroll bar
    RGBColor(0, 128, 128),   // desktop
    RGBColor(0, 0, 128),     // active caption
    RGBColor(128, 128, 128), // inactive caption
    RGBColor(192, 192, 192), // menu
    RGBColor(255, 255, 255), // window
    RGBColor(0, 0, 0),       // window frame
    RGBColor(0, 0, 0),       // menu text
    RGBColor(0, 0, 0),       // window text
    RGBColor(255, 255, 255), // caption text
    RGBColor(192, 192, 192), // active border
    RGBColor(192, 192, 192), // inactive border
    RGBColor(128, 128, 128), // application workspace
    RGBColor(0, 0, 128),     // highlight
    RGBColor(255, 255, 255), // highlight text
    RGBColor(192, 192, 192), // button face
    RGBColor(128, 128, 128), // button shadow
    RGBColor(128, 128, 128), // gray text
    RGBColor(0, 0, 0),       // button text
    RGBColor(192, 192, 192), // inactive caption text
    RGBColor(255, 255, 255), // button highlight
    RGBColor(0, 0, 0),       // 3-D dark shadow
    RGBColor(192, 192, 192), // 3-D light
    RGBColor(0, 0, 0),       // tooltip text
    RGBColor(255, 255, 225), // tooltip background
};

} // namespace

TColor ColorToRGB(TColor color)
{
    const std::uint32_t value = static_cast<std::uint32_t>(color);
    if (value & 0x80000000u) {
        const std::uint32_t index = value & 0xFFu;
        return index < ClassicScheme.size() ? ClassicScheme[index] : clBlack;
    }
    return static_cast<TColor>(value & 0x00FFFFFFu);
}

QColor ColorToQColor(TColor color)
{
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColorToRGB(color));
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& color)
{
    return RGBColor(color.red(), color.green(), color.blue());
}
