#pragma once

#include "toolkit/core/Persistent.h"
#include "toolkit/core/ToolkitTypes.h"
#include "toolkit/graphics/Color.h"

#include <functional>
#include <string>

class QFont;

// A font description. Height < 0 is the character height in pixels (the classic convention),
// Height > 0 the cell height; Size is in points at 96 pixels per inch. Every change calls OnChange.
class TFont : public TPersistent
{
public:
    TFont();
    std::string ClassName() const override { return "TFont"; }
    void Assign(const TPersistent* source) override;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name);
    int Height() const { return m_height; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return m_style; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return m_charset; }
    void SetCharset(TFontCharset charset);

    bool IsSymbol() const { return m_charset == SYMBOL_CHARSET; }
    // "MS Sans Serif" has no bold strikes; bold text is overstruck one pixel to the right, one
    // pixel wider per character, as the classic platform simulates it.
    bool SyntheticBold() const { return (m_style & fsBold) != 0 && m_name == "MS Sans Serif"; }
    // The Qt font drawn for this description, without antialiasing so every pixel is exact.
    QFont ToQFont() const;

    std::function<void(TFont*)> OnChange;

private:
    void Changed();

    std::string m_name = "MS Sans Serif";
    int m_height = -11;
    TFontStyles m_style = 0;
    TColor m_color = clWindowText;
    TFontCharset m_charset = DEFAULT_CHARSET;
};
