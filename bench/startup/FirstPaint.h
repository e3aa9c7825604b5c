#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

// Calls done once the window's first paint, children and all, has been made.
class TFirstPaint : public QObject
{
public:
    TFirstPaint(QWidget* window, std::function<void()> done) : m_done(std::move(done))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_done) {
            // The children are painted after the window within the same pass.
            QTimer::singleShot(0, [done = std::move(m_done)] { done(); });
            m_done = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_done;
};
