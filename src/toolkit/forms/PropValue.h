#pragma once

#include "toolkit/graphics/Color.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Kinds of values a stored description gives a property, beside numbers, booleans and texts.
struct TIdent // an enumeration value, a colour name or a component's name
{
    std::string Name;
};
struct TSetOf // a set of enumeration values, e.g. a font style
{
    std::vector<std::string> Names;
};
struct TLines // a list of texts
{
    std::vector<std::string> Items;
};
struct TData // raw bytes, e.g. an image file
{
    std::string Bytes;
};

inline TIdent Ident(std::string name)
{
    return TIdent{std::move(name)};
}
inline TSetOf SetOf(std::initializer_list<std::string> names)
{
    return TSetOf{names};
}
inline TLines Lines(std::initializer_list<std::string> items)
{
    return TLines{items};
}
inline TData Data(std::string bytes)
{
    return TData{std::move(bytes)};
}

// One property value of a stored description. The converters throw Exception "Invalid property
// value" when the value is of another kind.
class TPropValue
{
public:
    using TVariant = std::variant<long long, bool, std::string, TIdent, TSetOf, TLines, TData>;

    TPropValue(int value) : m_value(static_cast<long long>(value)) {}
    TPropValue(long long value) : m_value(value) {}
    TPropValue(bool value) : m_value(value) {}
    TPropValue(const char* text) : m_value(std::string(text)) {}
    TPropValue(std::string text) : m_value(std::move(text)) {}
    TPropValue(TIdent ident) : m_value(std::move(ident)) {}
    TPropValue(TSetOf set) : m_value(std::move(set)) {}
    TPropValue(TLines lines) : m_value(std::move(lines)) {}
    TPropValue(TData data) : m_value(std::move(data)) {}

    const TVariant& Value() const { return m_value; }

    int AsInt() const;
    bool AsBool() const;
    const std::string& AsString() const;
    const std::string& AsIdent() const;
    const std::vector<std::string>& AsSet() const;
    const std::vector<std::string>& AsLines() const;
    const std::string& AsData() const;
    // A colour name (clRed, clBtnFace...) or a number.
    TColor AsColor() const;

    // An identifier among the named values of an enumeration.
    template <class E> E AsEnum(std::initializer_list<std::pair<const char*, E>> names) const
    {
        const std::string& name = AsIdent();
        for (const auto& entry : names)
            if (name == entry.first)
                return entry.second;
        Invalid();
    }
    // A set among the named flags.
    template <class E> unsigned AsFlags(std::initializer_list<std::pair<const char*, E>> names) const
    {
        unsigned flags = 0;
        for (const std::string& name : AsSet()) {
            bool known = false;
            for (const auto& entry : names)
                if (name == entry.first) {
                    flags |= static_cast<unsigned>(entry.second);
                    known = true;
                }
            if (!known)
                Invalid();
        }
        return flags;
    }

private:
    [[noreturn]] static void Invalid();

    TVariant m_value;
};
