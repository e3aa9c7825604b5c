#pragma once

#include <ibase.h>

#include <string>
#include <utility>

// Owns one attachment handle; detaches (ignoring errors) when destroyed.
class TFbAttachment
{
public:
    TFbAttachment() = default;
    ~TFbAttachment();
    TFbAttachment(const TFbAttachment&) = delete;
    TFbAttachment& operator=(const TFbAttachment&) = delete;

    void Attach(const std::string& connection, const std::string& dpb);
    void Detach();
    void Release() noexcept;

    // Only the handles change places, so neither attachment is closed or reopened.
    void Swap(TFbAttachment& other) noexcept { std::swap(m_handle, other.m_handle); }

    bool Attached() const { return m_handle != 0; }
    // How many attachments of the process are attached and not yet detached.
    static int OpenCount();
    // How many attaches given up on by their caller are still waiting for the server.
    static int AbandonedCount();
    isc_db_handle* Handle() { return &m_handle; }

private:
    isc_db_handle m_handle = 0;
};
