/*
 * Loads the Firebird client library at the first call of FbClient and hands out one table of its
 * entry points, kept for the rest of the process. LoadClient fills the table by symbol name
 * through TLoader, the signal shutdown refusal is registered with it, and then Loaded is set. A
 * failure at any of these steps reaches the caller as an exception.
 */
#include "engine/client/FbClient.h"

#include "engine/session/ClientSignals.h"
#include "engine/session/DatabaseError.h"

#include <dlfcn.h>

#include <string>

namespace {

// The client library's name for every Firebird from 3 on.
const char* const LibraryName = "libfbclient.so.2";

class TLoader
{
public:
    TLoader()
    {
        // RTLD_NOW resolves the library's own undefined symbols here, so an unusable library fails
        // now and not in the middle of a later call.
        m_library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
        if (m_library == nullptr)
            Fail(LibraryName);
    }

    template <class TFunction> void Load(TFunction& function, const char* name)
    {
        function = reinterpret_cast<TFunction>(dlsym(m_library, name));
        if (function == nullptr)
            Fail(name);
    }

private:
    [[noreturn]] static void Fail(const std::string& what)
    {
        // dlerror describes the latest failure and clears it, so it is read before anything else
        // can call into the loader.
        const char* error = dlerror();
        throw EDatabaseError("Cannot load the Firebird client library (" + what +
                             "): " + (error != nullptr ? error : "unknown error"));
    }

    // Never closed: the library stays to the end of the process.
    void* m_library = nullptr;
};

TFbClient LoadClient()
{
    TLoader loader;
    // One missing symbol throws out of the whole function, so no caller receives a partly filled
    // table.
    TFbClient client{};
    loader.Load(client.isc_attach_database, "isc_attach_database");
    loader.Load(client.isc_detach_database, "isc_detach_database");
    loader.Load(client.isc_start_transaction, "isc_start_transaction");
    loader.Load(client.isc_commit_transaction, "isc_commit_transaction");
    loader.Load(client.isc_rollback_transaction, "isc_rollback_transaction");
    loader.Load(client.isc_dsql_allocate_statement, "isc_dsql_allocate_statement");
    loader.Load(client.isc_dsql_free_statement, "isc_dsql_free_statement");
    loader.Load(client.isc_dsql_prepare, "isc_dsql_prepare");
    loader.Load(client.isc_dsql_describe, "isc_dsql_describe");
    loader.Load(client.isc_dsql_describe_bind, "isc_dsql_describe_bind");
    loader.Load(client.isc_dsql_execute, "isc_dsql_execute");
    loader.Load(client.isc_dsql_fetch, "isc_dsql_fetch");
    loader.Load(client.isc_dsql_sql_info, "isc_dsql_sql_info");
    loader.Load(client.isc_open_blob2, "isc_open_blob2");
    loader.Load(client.isc_create_blob2, "isc_create_blob2");
    loader.Load(client.isc_get_segment, "isc_get_segment");
    loader.Load(client.isc_put_segment, "isc_put_segment");
    loader.Load(client.isc_close_blob, "isc_close_blob");
    loader.Load(client.isc_cancel_blob, "isc_cancel_blob");
    loader.Load(client.isc_sqlcode, "isc_sqlcode");
    loader.Load(client.fb_interpret, "fb_interpret");
    loader.Load(client.isc_vax_integer, "isc_vax_integer");
    loader.Load(client.fb_shutdown_callback, "fb_shutdown_callback");
    loader.Load(client.fb_cancel_operation, "fb_cancel_operation");
    return client;
}

bool Loaded = false;

} // namespace

const TFbClient& FbClient()
{
    // Concurrent first callers wait for this initializer. If it throws, the static stays
    // uninitialized and the next call tries again from the start.
    static const TFbClient client = [] {
        const TFbClient loaded = LoadClient();
        // The table is passed in because calling FbClient() from here would re-enter the
        // initialization of its own static.
        RefuseClientSignalShutdown(loaded);
        Loaded = true;
        return loaded;
    }();
    return client;
}

bool FbClientLoaded()
{
    // Answers without loading the library, unlike a call to FbClient().
    return Loaded;
}
