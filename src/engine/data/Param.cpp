/*
 * Keeps a parameter's value in one slot per kind and converts it when it is read. The setters do
 * not clear the other slots, so m_kind alone tells which one holds the value, and every reader
 * switches on it first.
 */
#include "engine/data/Param.h"

#include "engine/text/NumberText.h"

void TParam::SetAsString(const std::string& value)
{
    m_kind = vkString;
    m_string = value;
    // A data type already set stays, whatever kind of value follows.
    if (m_dataType == ftUnknown)
        m_dataType = ftString;
}

void TParam::SetAsInteger(std::int64_t value)
{
    m_kind = vkInteger;
    m_integer = value;
    if (m_dataType == ftUnknown)
        m_dataType = ftInteger;
}

void TParam::SetAsFloat(double value)
{
    m_kind = vkFloat;
    m_float = value;
    if (m_dataType == ftUnknown)
        m_dataType = ftFloat;
}

void TParam::Clear()
{
    m_kind = vkNull;
    // The numbers need no reset, since vkNull hides them; the data type is kept.
    m_string.clear();
}

std::string TParam::AsString() const
{
    switch (m_kind) {
    case vkString:
        return m_string;
    case vkInteger:
        return std::to_string(m_integer);
    case vkFloat:
        return FloatText(m_float);
    case vkNull:
        break;
    }
    return std::string();
}

std::int64_t TParam::AsInteger() const
{
    switch (m_kind) {
    case vkString:
        return ParseInteger(m_string);
    case vkInteger:
        return m_integer;
    case vkFloat:
        // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<std::int64_t>(m_float);
    case vkNull:
        break;
    }
    return 0;
}

double TParam::AsFloat() const
{
    switch (m_kind) {
    case vkString:
        return ParseFloat(m_string);
    case vkInteger:
        return static_cast<double>(m_integer);
    case vkFloat:
        return m_float;
    case vkNull:
        break;
    }
    return 0;
}
