#pragma once

#include "toolkit/core/Exception.h"

// Raised when a value cannot be assigned to or converted into another kind of object.
class EConvertError : public Exception
{
public:
    explicit EConvertError(const std::string& message) : Exception(message) {}
};
