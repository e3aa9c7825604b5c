/*
 * Makes a push button of the captioned panel by changing the press offset that the panel's
 * painting adds to its caption. Press sets it to 1; Release, or a pointer dragged outside, puts it
 * back to 0. Mouse events go to the panel first, while keys and assistive technology emit the
 * click directly and leave the caption in place.
 */
#include "components/Button3D.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

TButton3D::TButton3D(QWidget* parent) : TText3DPanel(parent)
{
    resize(73, 21);
    m_capShadowDX = 2;
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

bool TButton3D::AccessiblePress()
{
    // A disabled button clicks for nobody, assistive technology included.
    if (!isEnabled())
        return false;
    emit clicked();
    return true;
}

void TButton3D::Press()
{
    m_pressOffset = 1;
    repaint();
}

void TButton3D::Release()
{
    if (m_pressOffset == 1) {
        m_pressOffset = 0;
        repaint();
    }
}

void TButton3D::mousePressEvent(QMouseEvent* event)
{
    TText3DPanel::mousePressEvent(event);
    Press();
}

// The click comes first, then the caption comes up.
void TButton3D::mouseReleaseEvent(QMouseEvent* event)
{
    TText3DPanel::mouseReleaseEvent(event);
    Release();
}

void TButton3D::mouseMoveEvent(QMouseEvent* event)
{
    TText3DPanel::mouseMoveEvent(event);
    const QPoint p = ClientPoint(event);
    const bool outside = p.x() < 0 || p.y() < 0 || p.x() > width() || p.y() > height();
    // Coming back inside doesn't sink the caption again, as only Press sets the offset.
    if (outside && m_pressOffset == 1) {
        m_pressOffset = 0;
        repaint();
    }
}

void TButton3D::mouseDoubleClickEvent(QMouseEvent* event)
{
    TText3DPanel::mouseDoubleClickEvent(event);
    // Qt sends this event in place of the second press, so without it a quick second click
    // wouldn't sink the caption.
    Press();
}

void TButton3D::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key clicks once; its repeats are still accepted, so they don't travel on to the
        // parent.
        if (!event->isAutoRepeat())
            emit clicked();
        event->accept();
        return;
    default:
        TText3DPanel::keyPressEvent(event);
    }
}

void TButton3D::focusInEvent(QFocusEvent* event)
{
    TText3DPanel::focusInEvent(event);
    update();
}

void TButton3D::focusOutEvent(QFocusEvent* event)
{
    TText3DPanel::focusOutEvent(event);
    update();
}

void TButton3D::PaintClient(QPainter& painter)
{
    TText3DPanel::PaintClient(painter);
    if (!hasFocus())
        return;
    // The classic focus frame: dotted, inside the face.
    const int inset = (BevelOuter() != bvNone ? 1 : 0) + (BevelInner() != bvNone ? 1 : 0) + 1;
    painter.setPen(QPen(ColorToQColor(clBlack), 0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // The outline covers one pixel more than the width given: with one bevel and a client width of
    // 73, inset 2 and width 68 paint columns 2 to 70.
    painter.drawRect(QRect(inset, inset, ClientWidth() - 2 * inset - 1, ClientHeight() - 2 * inset - 1));
}
