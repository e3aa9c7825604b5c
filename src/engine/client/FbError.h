#pragma once

#include <ibase.h>

struct TFbClient;

// Raises EDBEngineError for the status vector of a failed call of the client library: its text,
// its SQL and error codes, and whether the connection is gone.
[[noreturn]] void RaiseDBEngineError(const ISC_STATUS* status);
// The same with the client given: for errors while the client is being loaded.
[[noreturn]] void RaiseDBEngineError(const TFbClient& client, const ISC_STATUS* status);
