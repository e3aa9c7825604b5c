#include "engine/client/FbAttachment.h"

#include "engine/client/FbClient.h"
#include "engine/client/FbError.h"

#include <atomic>

namespace {

// Attachments are made on one thread and may be detached on another.
std::atomic<int> OpenAttachments{0};

} // namespace

int TFbAttachment::OpenCount()
{
    return OpenAttachments.load();
}

TFbAttachment::~TFbAttachment()
{
    Release();
}

void TFbAttachment::Attach(const std::string& connection, const std::string& dpb)
{
    Release();
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    if (FbClient().isc_attach_database(status, 0, connection.c_str(), &handle, static_cast<short>(dpb.size()),
                                       dpb.data()))
        RaiseDBEngineError(status);
    m_handle = handle;
    ++OpenAttachments;
}

void TFbAttachment::Detach()
{
    if (!m_handle)
        return;
    ISC_STATUS_ARRAY status;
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
