#pragma once

#include "engine/session/ClientCalls.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

// Runs the client calls that may wait on the server (an attach, a statement, a fetch, a commit) on
// a worker thread while the window's thread runs a local event loop, so that the window keeps
// painting however long the server takes; closing the window or Esc then is a Cancel. A call that ends within
// a moment is simply waited for; a longer one disables the window's controls and shows, in place of the
// status area, what it waits for, the seconds so far and Cancel. Cancel cuts a statement short with
// fb_cancel_operation (a cancelled apply fails, rolls back and keeps the edits); one that has not ended a
// few seconds after (the link to the server stalled) gives the connection up, as if it were lost; an attach
// cannot be cut short and is given up, the worker detaching it when it comes. When the program is asked to
// end (SIGTERM, Ctrl+C) during a wait, the call is cancelled and its error goes up the handler, which then
// asks nothing: the event loop has ended. While it lives, the engine's calls go through it; one at a time, on
// the window's thread.
class TDatabaseStep
{
public:
    // The panel is laid over statusArea, a child of the window.
    TDatabaseStep(QWidget& window, QWidget& statusArea);
    ~TDatabaseStep();
    TDatabaseStep(const TDatabaseStep&) = delete;
    TDatabaseStep& operator=(const TDatabaseStep&) = delete;

    void Run(const TClientCall& call);

    // How long a call runs before the window is given over to waiting, and before the panel shows.
    static constexpr int QuietMs = 20;
    static constexpr int PanelMs = 300;
    // How long a Cancel may take to reach the server before the connection is given up.
    static constexpr int CancelGraceMs = 5000;

private:
    class TWorker;
    struct TJob;
    void Wait(const std::shared_ptr<TJob>& job, const TClientCall& call);
    // The worker, started on first use; none when no thread can be started.
    TWorker* Worker();

    QWidget& m_window;
    QWidget& m_statusArea;
    QPointer<QWidget> m_panel;
    QLabel* m_text = nullptr;
    QPushButton* m_cancel = nullptr;
    std::shared_ptr<TWorker> m_worker;
    std::shared_ptr<TJob> m_job;
    // A call is being waited for, the window's controls disabled.
    bool m_running = false;
};
