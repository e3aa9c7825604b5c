/*
 * Runs single statements straight through the client library and builds the parameter block for
 * attaching; an engine error leaves through RaiseDBEngineError.
 */
#include "FbExec.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbError.h"
#include "engine/client/FbStatement.h"
#include "engine/client/FbTransaction.h"

namespace {

// Appends tag, length, then bytes. The length is a single byte, so a value may have at most 255
// bytes.
void AddText(std::string& dpb, char tag, const std::string& value)
{
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

} // namespace

void FbExecImmediate(TFbAttachment& database, TFbTransaction& transaction, const std::string& sql)
{
    ISC_STATUS_ARRAY status;
    // A length of 0 makes the client measure the text.
    if (isc_dsql_execute_immediate(status, database.Handle(), transaction.Handle(), 0, sql.c_str(),
                                   SqlDialect, nullptr))
        RaiseDBEngineError(status);
}

std::string EmbeddedSysdbaDpb()
{
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    AddText(dpb, isc_dpb_user_name, "SYSDBA");
    AddText(dpb, isc_dpb_lc_ctype, "UTF8");
    // The dialect is a number: its length, 1, and its value are written out directly.
    dpb += static_cast<char>(isc_dpb_sql_dialect);
    dpb += static_cast<char>(1);
    dpb += static_cast<char>(SqlDialect);
    return dpb;
}
