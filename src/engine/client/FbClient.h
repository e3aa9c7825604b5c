#pragma once

#include <ibase.h>

// The functions of the Firebird client library the engine calls. The library is loaded at the
// first call rather than with the program: loading it (and the engine libraries it brings) is a
// good part of a start-up that has not connected to anything yet.
struct TFbClient
{
    decltype(&::isc_attach_database) isc_attach_database;
    decltype(&::isc_detach_database) isc_detach_database;
    decltype(&::isc_start_transaction) isc_start_transaction;
    decltype(&::isc_commit_transaction) isc_commit_transaction;
    decltype(&::isc_rollback_transaction) isc_rollback_transaction;
    decltype(&::isc_dsql_allocate_statement) isc_dsql_allocate_statement;
    decltype(&::isc_dsql_free_statement) isc_dsql_free_statement;
    decltype(&::isc_dsql_prepare) isc_dsql_prepare;
    decltype(&::isc_dsql_describe) isc_dsql_describe;
    decltype(&::isc_dsql_describe_bind) isc_dsql_describe_bind;
    decltype(&::isc_dsql_execute) isc_dsql_execute;
    decltype(&::isc_dsql_fetch) isc_dsql_fetch;
    decltype(&::isc_dsql_sql_info) isc_dsql_sql_info;
    decltype(&::isc_open_blob2) isc_open_blob2;
    decltype(&::isc_create_blob2) isc_create_blob2;
    decltype(&::isc_get_segment) isc_get_segment;
    decltype(&::isc_put_segment) isc_put_segment;
    decltype(&::isc_close_blob) isc_close_blob;
    decltype(&::isc_cancel_blob) isc_cancel_blob;
    decltype(&::isc_sqlcode) isc_sqlcode;
    decltype(&::fb_interpret) fb_interpret;
    decltype(&::isc_vax_integer) isc_vax_integer;
    decltype(&::fb_shutdown_callback) fb_shutdown_callback;
    decltype(&::fb_cancel_operation) fb_cancel_operation;
};

// The library's functions, loading it on the first call; raises EDatabaseError when it cannot.
const TFbClient& FbClient();
// Whether the library is loaded yet.
bool FbClientLoaded();
