#pragma once

#include <stdexcept>
#include <string>

// Base of the toolkit's exceptions; the message is UTF-8 text.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};
