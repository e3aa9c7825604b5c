#pragma once

#include <stdexcept>
#include <string>

// A failure the engine itself reports ("Invalid alias name X", a closed database, a missing field).
class EDatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The login prompt was cancelled: the user chose not to connect, which is no failure to show.
class ELoginCancelled : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// A step the user cut short with Cancel: nothing to show but its message on the status line.
class EStepCancelled : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};
