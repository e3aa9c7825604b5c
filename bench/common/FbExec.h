#pragma once

#include <string>

class TFbAttachment;
class TFbTransaction;

// Runs one statement that returns no rows, on the given attachment and transaction (one not
// started: none, as CREATE DATABASE needs).
void FbExecImmediate(TFbAttachment& database, TFbTransaction& transaction, const std::string& sql);

// The parameter block of an embedded attachment as SYSDBA in UTF8 and SQL dialect 3, the form
// the engine's aliases use by default.
std::string EmbeddedSysdbaDpb();
