#pragma once

#include <stdexcept>
#include <string>

// A failure the engine itself reports ("Invalid alias name X", a closed database, a missing field).
class EDatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
