/*
 * Watches a widget through a Qt event filter and passes its mouse and enter/leave events to the
 * control's Dispatch methods. The filter is a child of the watched widget and ends with it. A
 * control that goes first calls Detach(), after which events pass by unread.
 */
#include "toolkit/controls/ControlInput.h"

#include "toolkit/controls/Control.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

TControlInput::TControlInput(TControl* control, QWidget* source)
    : QObject(source), m_control(control), m_source(source)
{
    // Without tracking, Qt reports moves only while a button is down, and OnMouseMove would miss
    // the rest.
    source->setMouseTracking(true);
    source->installEventFilter(this);
}

bool TControlInput::eventFilter(QObject* watched, QEvent* event)
{
    if (m_control == nullptr || watched != m_source)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_control->DispatchPress(static_cast<QMouseEvent*>(event), m_source);
        break;
    case QEvent::MouseButtonRelease:
        m_control->DispatchRelease(static_cast<QMouseEvent*>(event), m_source);
        break;
    case QEvent::MouseMove:
        m_control->DispatchMove(static_cast<QMouseEvent*>(event), m_source);
        break;
    case QEvent::MouseButtonDblClick:
        m_control->DispatchDoubleClick(static_cast<QMouseEvent*>(event), m_source);
        break;
    case QEvent::Enter:
        m_control->DispatchEnter();
        break;
    case QEvent::Leave:
        m_control->DispatchLeave();
        break;
    default:
        break;
    }
    // The widget still does its own work with the event.
    return false;
}
