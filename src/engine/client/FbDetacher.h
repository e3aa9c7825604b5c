#pragma once

#include "engine/client/FbAttachment.h"

#include <memory>
#include <thread>

// Detaches attachments on a thread of its own: a detach frees the engine's metadata of every
// relation, which nobody needs to wait for. One detach runs at a time; handing over the next one,
// Wait and the destructor join the one running. The client allows calls on different attachments
// from different threads, so the caller goes on using its others meanwhile.
class TFbDetacher
{
public:
    TFbDetacher() = default;
    ~TFbDetacher() { Wait(); }
    TFbDetacher(const TFbDetacher&) = delete;
    TFbDetacher& operator=(const TFbDetacher&) = delete;

    // Takes the attachment's handle (the attachment is left empty) and detaches it, ignoring
    // errors as Release does. Its transactions must be ended before.
    void DetachLater(TFbAttachment& attachment);
    // Returns once every attachment handed over is detached.
    void Wait() noexcept;

private:
    // The attachment being detached, and the thread detaching it.
    std::unique_ptr<TFbAttachment> m_handed;
    std::thread m_thread;
};
