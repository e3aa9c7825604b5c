#include "editor/DatabaseStep.h"

#include "engine/session/DatabaseError.h"
#include "toolkit/core/Application.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// How long a thread spins for the other's answer before it sleeps: calls come in bursts (a fetch a
// row), each far shorter than a wake-up.
constexpr std::chrono::microseconds SpinTime{200};

template <class F> bool SpinUntil(F&& done)
{
    const auto end = std::chrono::steady_clock::now() + SpinTime;
    do {
        for (int i = 0; i < 64; ++i)
            if (done())
                return true;
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Closing the window while it waits is a Cancel: the window stays until the step has unwound and
// can ask what closing asks. A program asked to end closes as it would. Esc is a Cancel too, from
// wherever the focus is, as in any dialog.
class TCancelFromWindow : public QObject
{
public:
    explicit TCancelFromWindow(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
                return false;
            m_cancel();
            return true;
        }
        if (event->type() != QEvent::Close || Application().Exiting())
            return false;
        event->ignore();
        m_cancel();
        return true;
    }

private:
    std::function<void()> m_cancel;
};

} // namespace

struct TDatabaseStep::TJob
{
    // The caller's call, which it waits for; a call that may be given up is copied, so that the
    // worker never runs what the caller's stack held.
    void Reset(const std::function<void()>& run, bool mayBeGivenUp)
    {
        Error = nullptr;
        Done.store(false, std::memory_order_relaxed);
        if (mayBeGivenUp) {
            Owned = run;
            Run = &Owned;
        } else {
            Owned = nullptr;
            Run = &run;
        }
    }

    const std::function<void()>* Run = nullptr;
    std::function<void()> Owned;
    std::exception_ptr Error;
    std::mutex Lock;
    std::condition_variable Ended;
    // Set under Lock, read without it as well.
    std::atomic<bool> Done{false};

    bool WaitFor(std::chrono::milliseconds limit)
    {
        // Most calls (a fetch from the client's buffer) end within microseconds: a short spin
        // hands them back without the cost of sleeping and waking a thread.
        if (SpinUntil([this] { return IsDone(); }))
            return true;
        std::unique_lock<std::mutex> guard(Lock);
        return Ended.wait_for(guard, limit, [this] { return IsDone(); });
    }
    void WaitToEnd()
    {
        std::unique_lock<std::mutex> guard(Lock);
        Ended.wait(guard, [this] { return IsDone(); });
    }
    bool IsDone() const { return Done.load(std::memory_order_acquire); }
};

// One thread that runs the jobs it is given, one at a time. Given up while a job runs, it finishes
// that job by itself and ends.
class TDatabaseStep::TWorker : public std::enable_shared_from_this<TWorker>
{
public:
    void Start()
    {
        m_thread = std::thread([self = shared_from_this()] { self->Loop(); });
    }
    ~TWorker()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    void Submit(std::shared_ptr<TJob> job)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_job = std::move(job);
        m_hasJob.store(true, std::memory_order_release);
        m_wake.notify_one();
    }
    // Ends the thread once its job is done; the caller no longer waits for it.
    void GiveUp()
    {
        AskToStop();
        m_thread.detach();
    }
    void Stop()
    {
        AskToStop();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void AskToStop()
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        m_wake.notify_one();
    }

    void Loop()
    {
        for (;;) {
            std::shared_ptr<TJob> job;
            SpinUntil([this] { return m_hasJob.load(std::memory_order_acquire); });
            {
                std::unique_lock<std::mutex> guard(m_lock);
                m_wake.wait(guard, [this] { return m_stop || m_job != nullptr; });
                job = std::move(m_job);
                m_job.reset();
                m_hasJob.store(false, std::memory_order_relaxed);
                if (job == nullptr)
                    return;
            }
            try {
                (*job->Run)();
            } catch (...) {
                job->Error = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> guard(job->Lock);
                job->Done.store(true, std::memory_order_release);
            }
            job->Ended.notify_all();
            const std::lock_guard<std::mutex> guard(m_lock);
            if (m_stop)
                return;
        }
    }

    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::shared_ptr<TJob> m_job;
    std::atomic<bool> m_hasJob{false};
    bool m_stop = false;
};

TDatabaseStep::TDatabaseStep(QWidget& window, QWidget& statusArea)
    : m_window(window), m_statusArea(statusArea)
{
    m_panel = new QWidget(statusArea.parentWidget());
    m_panel->setObjectName(QStringLiteral("DatabaseStep"));
    m_panel->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_text = new QLabel(m_panel);
    m_text->setObjectName(QStringLiteral("DatabaseStepText"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_panel);
    m_cancel->setObjectName(QStringLiteral("DatabaseStepCancel"));
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    layout->addWidget(m_text, 1);
    layout->addWidget(m_cancel);
    m_panel->hide();
    SetClientCallRunner([this](const TClientCall& call) { Run(call); });
}

TDatabaseStep::~TDatabaseStep()
{
    SetClientCallRunner(nullptr);
    if (m_worker != nullptr)
        m_worker->Stop();
}

TDatabaseStep::TWorker* TDatabaseStep::Worker()
{
    if (m_worker == nullptr) {
        // Kept only once its thread runs: a worker without one would leave every call waited for
        // for ever.
        auto worker = std::make_shared<TWorker>();
        try {
            worker->Start();
        } catch (const std::system_error&) {
            return nullptr;
        }
        m_worker = std::move(worker);
    }
    return m_worker.get();
}

void TDatabaseStep::Run(const TClientCall& call)
{
    // A call made while another is waited for (a timer's, say) or off the window's thread runs
    // where it is: the worker is busy, and calls on one attachment come one at a time anyway.
    if (m_running || QThread::currentThread() != m_window.thread()) {
        call.Run();
        return;
    }
    TWorker* const worker = Worker();
    if (worker == nullptr) {
        // No thread to be had: the call runs here, the window waiting as it always did.
        call.Run();
        return;
    }
    // One job object serves every call of this worker: a call a row must not cost allocations.
    if (m_job == nullptr)
        m_job = std::make_shared<TJob>();
    const std::shared_ptr<TJob> job = m_job;
    job->Reset(call.Run, !call.Cancel);
    worker->Submit(job);
    if (!job->WaitFor(std::chrono::milliseconds(QuietMs)))
        Wait(job, call);
    if (job->Error)
        std::rethrow_exception(job->Error);
}

void TDatabaseStep::Wait(const std::shared_ptr<TJob>& job, const TClientCall& call)
{
    m_running = true;
    // Every control but the panel is disabled, the window's shortcuts too: nothing else may start
    // a database step, nor edit what the step reads.
    std::vector<QPointer<QWidget>> disabled;
    const auto disableChildren = [&](QWidget& parent, const QWidget* spared) {
        for (QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child->isEnabled() && child != m_panel && child != spared) {
                child->setEnabled(false);
                disabled.emplace_back(child);
            }
        }
    };
    // The status area's parent stays enabled for Cancel; its other children are disabled.
    QWidget& statusParent = *m_statusArea.parentWidget();
    disableChildren(m_window, &statusParent);
    disableChildren(statusParent, nullptr);
    std::vector<QPointer<QAction>> actions;
    for (QAction* action : m_window.findChildren<QAction*>()) {
        if (action->isEnabled()) {
            action->setEnabled(false);
            actions.emplace_back(action);
        }
    }

    bool cancelled = false;
    bool abandoned = false;
    bool aborted = false;
    QElapsedTimer sinceCancel;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    const auto cancel = [&] {
        if (cancelled)
            return;
        cancelled = true;
        sinceCancel.start();
        if (call.Cancel) {
            call.Cancel();
            m_text->setText(QStringLiteral("Cancelling..."));
        } else {
            abandoned = true;
            loop.quit();
        }
    };
    const QMetaObject::Connection pressed = QObject::connect(m_cancel, &QPushButton::clicked, cancel);
    TCancelFromWindow closing(cancel);
    m_window.installEventFilter(&closing);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (job->IsDone()) {
            loop.quit();
            return;
        }
        if (cancelled && !aborted && call.Abort && sinceCancel.elapsed() >= CancelGraceMs) {
            aborted = true;
            call.Abort();
            m_text->setText(QStringLiteral("The server does not answer: giving up the connection..."));
        }
        if (!cancelled && elapsed.elapsed() >= PanelMs) {
            const QString what = call.Connecting ? QStringLiteral("Connecting to the server")
                                                 : QStringLiteral("Waiting for the server");
            m_text->setText(QStringLiteral("%1... %2 s").arg(what).arg(elapsed.elapsed() / 1000));
            if (!m_panel->isVisible()) {
                m_panel->setGeometry(m_statusArea.geometry());
                m_panel->raise();
                m_panel->show();
            }
        }
    });
    poll.start(20);
    while (!job->IsDone() && !abandoned) {
        // The loop also ends when the program is asked to end (every event loop does then): the
        // call is cut short and waited for, so that the handler unwinds and rolls back.
        if (Application().Exiting() || loop.exec() != 0) {
            cancel();
            break;
        }
    }
    QObject::disconnect(pressed);
    poll.stop();
    if (!abandoned && !job->IsDone()) {
        // Ending, the program waits for the Cancel only so long, then gives the connection up.
        if (!aborted && call.Abort && !job->WaitFor(std::chrono::milliseconds(CancelGraceMs)))
            call.Abort();
        job->WaitToEnd();
    }

    m_panel->hide();
    for (const QPointer<QAction>& action : actions)
        if (action)
            action->setEnabled(true);
    for (const QPointer<QWidget>& child : disabled)
        if (child)
            child->setEnabled(true);
    m_running = false;
    if (abandoned && !job->IsDone()) {
        m_worker->GiveUp();
        m_worker.reset();
        m_job.reset();
        // The user gave it up: said on the status line, not as an error.
        throw EStepCancelled("Connecting was cancelled.");
    }
}
