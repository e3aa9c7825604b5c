/*
 * Serves as the widget of a control that paints itself, handing paint, mouse and enter/leave
 * events on to it. The control's destructor detaches itself before deleting the widget, so the
 * handlers check m_control first. Positions are passed on in widget coordinates, and the control
 * takes off its border.
 */
#include "toolkit/controls/ControlWidget.h"

#include "toolkit/controls/Control.h"

#include <QMouseEvent>
#include <QPainter>

TControlWidget::TControlWidget(TControl* control) : m_control(control)
{
    setMouseTracking(true);
}

void TControlWidget::paintEvent(QPaintEvent*)
{
    if (m_control == nullptr)
        return;
    // Must outlive the canvas's use of it; the control's paint session ends inside PaintWidget(),
    // before this painter is destroyed.
    QPainter painter(this);
    m_control->PaintWidget(painter);
}

// Mouse events are taken here, so they never travel on to the parent widget.
void TControlWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_control != nullptr)
        m_control->DispatchPress(event, this);
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (m_control != nullptr)
        m_control->DispatchRelease(event, this);
}

void TControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_control != nullptr)
        m_control->DispatchMove(event, this);
}

void TControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (m_control != nullptr)
        m_control->DispatchDoubleClick(event, this);
}

void TControlWidget::enterEvent(QEnterEvent*)
{
    if (m_control != nullptr)
        m_control->DispatchEnter();
}

void TControlWidget::leaveEvent(QEvent*)
{
    if (m_control != nullptr)
        m_control->DispatchLeave();
}
