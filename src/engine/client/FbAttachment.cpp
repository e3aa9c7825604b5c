/*
 * Attaches to and detaches from a Firebird database, and lets a caller leave an attach that is
 * still blocked in the client. Attach hands the blocking call to RunClientCall and shares a
 * TPendingAttach with it; under that object's lock, either Attach takes over the handle or one of
 * the two sides detaches it. Two atomic counters, shared by the process, record the attachments
 * held and the given-up attaches still running.
 */
#include "engine/client/FbAttachment.h"

#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"
#include "engine/session/ClientCalls.h"
#include "engine/text/WipeOnExit.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

// Attachments are made on one thread and may be detached on another.
std::atomic<int> OpenAttachments{0};
// Attaches given up on whose thread is still in the client.
std::atomic<int> AbandonedAttaches{0};

// An attach that its caller may give up on: it owns its parameters (the password among them,
// wiped when it goes) and detaches what it attached when nobody waits for it any more.
struct TPendingAttach
{
    TPendingAttach(std::string connection, std::string dpb)
        : Connection(std::move(connection)), Dpb(std::move(dpb))
    {
    }
    ~TPendingAttach() { WipeSecret(Dpb); }
    TPendingAttach(const TPendingAttach&) = delete;
    TPendingAttach& operator=(const TPendingAttach&) = delete;

    const std::string Connection;
    std::string Dpb;
    std::mutex Lock;
    isc_db_handle Handle = 0;
    ISC_STATUS_ARRAY Status = {};
    bool Failed = false;
    bool Abandoned = false;
    bool Ended = false;

    void Run()
    {
        // The client fills locals, so the lock is free during the blocking call and a caller
        // giving up need not wait for the server.
        ISC_STATUS_ARRAY status;
        isc_db_handle handle = 0;
        const bool failed = FbClient().isc_attach_database(status, 0, Connection.c_str(), &handle,
                                                           static_cast<short>(Dpb.size()), Dpb.data()) != 0;
        WipeSecret(Dpb);
        const std::lock_guard<std::mutex> guard(Lock);
        Ended = true;
        if (Abandoned) {
            Release(handle);
            --AbandonedAttaches;
            return;
        }
        Handle = handle;
        Failed = failed;
        std::copy(std::begin(status), std::end(status), std::begin(Status));
    }

    static void Release(isc_db_handle& handle) noexcept
    {
        if (!handle)
            return;
        ISC_STATUS_ARRAY status;
        FbClient().isc_detach_database(status, &handle);
        handle = 0;
    }
};

} // namespace

int TFbAttachment::OpenCount()
{
    return OpenAttachments.load();
}

int TFbAttachment::AbandonedCount()
{
    return AbandonedAttaches.load();
}

TFbAttachment::~TFbAttachment()
{
    Release();
}

void TFbAttachment::Attach(const std::string& connection, const std::string& dpb)
{
    Release();
    // The lambda holds a second reference, so the state outlives Attach if it throws while Run is
    // still in the client.
    const auto pending = std::make_shared<TPendingAttach>(connection, dpb);
    TClientCall call;
    call.Run = [pending] { pending->Run(); };
    call.Connecting = true;
    try {
        RunClientCall(call);
    } catch (...) {
        // Ended decides who cleans up. With Run still in the client, the count goes from 0 to 1
        // and Handle is still 0, so nothing is detached here; Run later sees Abandoned, detaches
        // and brings the count back to 0. With Run ended, its handle is detached here and the
        // count stays.
        const std::lock_guard<std::mutex> guard(pending->Lock);
        pending->Abandoned = true;
        if (!pending->Ended)
            ++AbandonedAttaches;
        TPendingAttach::Release(pending->Handle);
        throw;
    }
    const std::lock_guard<std::mutex> guard(pending->Lock);
    if (pending->Failed)
        RaiseDBEngineError(pending->Status);
    m_handle = pending->Handle;
    ++OpenAttachments;
}

void TFbAttachment::Detach()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    // A failed detach raises before the count is lowered; Release ignores the error, clears the
    // handle and lowers the count regardless.
    if (FbClient().isc_detach_database(status, &m_handle))
        RaiseDBEngineError(status);
    m_handle = 0;
    --OpenAttachments;
}

void TFbAttachment::Release() noexcept
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
    FbClient().isc_detach_database(status, &m_handle);
    m_handle = 0;
    --OpenAttachments;
}
