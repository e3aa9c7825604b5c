#pragma once

#include <ibase.h>

// Raises EDBEngineError for the status vector of a failed call of the client library: its text,
// its SQL and error codes, and whether the connection is gone.
[[noreturn]] void RaiseDBEngineError(const ISC_STATUS* status);
