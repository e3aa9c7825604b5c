/*
 * Reads a stored property value as the type a setter asks for. The converters go through one
 * exact-type check and do not convert between kinds, except that a colour may be a number or a
 * name. Every mismatch ends in the same exception.
 */
#include "toolkit/forms/PropValue.h"

#include "toolkit/core/Exception.h"

#include <limits>

namespace {

struct TNamedColor
{
    const char* Name;
    TColor Color;
};

constexpr TNamedColor NamedColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
};

// The held alternative must be exactly T: a number 1 is not accepted as a boolean, nor a text as
// an identifier. The reference points into the variant, so it is valid only while that value lives
// and is unchanged.
template <class T> const T& Expect(const TPropValue::TVariant& value)
{
    const T* item = std::get_if<T>(&value);
    if (item == nullptr)
        throw Exception("Invalid property value");
    return *item;
}

} // namespace

void TPropValue::Invalid()
{
    throw Exception("Invalid property value");
}

int TPropValue::AsInt() const
{
    const long long value = Expect<long long>(m_value);
    // Checked before narrowing, so 3000000000 throws instead of turning into some other int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        Invalid();
    return static_cast<int>(value);
}

bool TPropValue::AsBool() const
{
    return Expect<bool>(m_value);
}

const std::string& TPropValue::AsString() const
{
    return Expect<std::string>(m_value);
}

const std::string& TPropValue::AsIdent() const
{
    return Expect<TIdent>(m_value).Name;
}

const std::vector<std::string>& TPropValue::AsSet() const
{
    return Expect<TSetOf>(m_value).Names;
}

const std::vector<std::string>& TPropValue::AsLines() const
{
    return Expect<TLines>(m_value).Items;
}

const std::string& TPropValue::AsData() const
{
    return Expect<TData>(m_value).Bytes;
}

TColor TPropValue::AsColor() const
{
    // A number is taken as the colour itself. Otherwise the value must be an identifier:
    // Ident("clRed") is looked up, while the plain text "clRed" throws in AsIdent.
    if (const auto* number = std::get_if<long long>(&m_value))
        return static_cast<TColor>(*number);
    const std::string& name = AsIdent();
    // The match is case-sensitive, so "clred" runs through the whole table and reaches Invalid,
    // which does not return.
    for (const TNamedColor& named : NamedColors)
        if (name == named.Name)
            return named.Color;
    Invalid();
}
