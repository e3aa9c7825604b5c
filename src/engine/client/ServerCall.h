#pragma once

#include <ibase.h>

#include <functional>

// Runs a call of the client library on the attachment through the program's client call runner,
// which may cancel it with fb_cancel_operation; returns the call's result.
ISC_STATUS CallOnServer(isc_db_handle* database, const std::function<ISC_STATUS()>& call);
