#include "engine/client/FbDetacher.h"

#include <system_error>

void TFbDetacher::DetachLater(TFbAttachment& attachment)
{
    if (!attachment.Attached())
        return;
    Wait();
    m_handed = std::make_unique<TFbAttachment>();
    m_handed->Swap(attachment);
    try {
        m_thread = std::thread([handed = m_handed.get()] { handed->Release(); });
    } catch (const std::system_error&) {
        // No thread to be had: detached here, as it always was.
        m_handed.reset();
    }
}

void TFbDetacher::Wait() noexcept
{
    if (m_thread.joinable())
        m_thread.join();
    m_handed.reset();
}
