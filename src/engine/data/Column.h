#pragma once

#include "engine/data/FieldType.h"

#include <cstddef>
#include <string>

// Where one output column lives inside a stored row, and how to read it.
struct TColumn
{
    std::string Name;
    // Where the value comes from: the table and its column; both empty for an expression.
    std::string TableName;
    std::string ColumnName;
    TFieldType DataType = ftUnknown;
    short SqlType = 0; // without the nullable bit
    short SubType = 0;
    short Scale = 0;
    short Length = 0; // bytes of the data area (VARCHAR: without its length word)
    std::size_t Offset = 0;
    std::size_t NullOffset = 0;
};
