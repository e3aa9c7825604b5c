#pragma once

#include <ibase.h>

#include <string>

// Runs one statement that returns no rows, on the given attachment and transaction.
void FbExecImmediate(isc_db_handle* database, isc_tr_handle* transaction, const std::string& sql);

// The parameter block of an embedded attachment as SYSDBA in code page 1251 and SQL dialect 3,
// the form the engine's aliases use.
std::string EmbeddedSysdbaDpb();
