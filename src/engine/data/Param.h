#pragma once

#include "engine/data/FieldType.h"

#include <cstdint>
#include <string>

// One named parameter of a query. A value set through one of the setters is sent as that kind of
// value and the server converts it to the parameter's SQL type; a parameter never set is NULL.
class TParam
{
public:
    enum TValueKind
    {
        vkNull,
        vkString,
        vkInteger,
        vkFloat
    };

    explicit TParam(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }

    void SetAsString(const std::string& value);
    void SetAsInteger(std::int64_t value);
    void SetAsFloat(double value);
    void Clear();

    bool IsNull() const { return m_kind == vkNull; }
    TValueKind Kind() const { return m_kind; }
    std::string AsString() const;
    std::int64_t AsInteger() const;
    double AsFloat() const;

private:
    std::string m_name;
    TFieldType m_dataType = ftUnknown;
    TValueKind m_kind = vkNull;
    std::string m_string;
    std::int64_t m_integer = 0;
    double m_float = 0;
};
