/*
 * Maintains a container's child list in stacking order and hands its look, font and placement down
 * to those children. Ctl3D and font changes travel from parent to child, and a child's own parent
 * flag decides whether it follows. The destructor's loop ends only because a deleted child leaves
 * m_controls through RemoveControl.
 */
#include "toolkit/controls/WinControl.h"

#include <QPainter>

#include <algorithm>

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::TWinControl(TComponent* owner, QWidget* widget, QWidget* inputSource)
    : TControl(owner, widget, inputSource)
{
}

TWinControl::~TWinControl()
{
    // The front-most child goes first.
    while (!m_controls.empty())
        delete m_controls.back();
}

void TWinControl::SetParent(TWinControl* parent)
{
    TControl::SetParent(parent);
    // With a null parent there is nothing to follow, so the control keeps its current look.
    if (m_parentCtl3D && parent != nullptr)
        ApplyCtl3D(parent->Ctl3D());
}

void TWinControl::SetCtl3D(bool ctl3D)
{
    // Choosing a look directly stops the control from following its parent, even when the value
    // stays the same.
    m_parentCtl3D = false;
    ApplyCtl3D(ctl3D);
}

void TWinControl::SetParentCtl3D(bool parentCtl3D)
{
    m_parentCtl3D = parentCtl3D;
    if (parentCtl3D && Parent() != nullptr)
        ApplyCtl3D(Parent()->Ctl3D());
}

void TWinControl::ApplyCtl3D(bool ctl3D)
{
    if (ctl3D == m_ctl3D)
        return;
    // Stored before Ctl3DChanged runs, so that an override already reads the new value through
    // Ctl3D().
    m_ctl3D = ctl3D;
    Ctl3DChanged();
    for (TControl* child : m_controls) {
        auto* win = dynamic_cast<TWinControl*>(child);
        // A child that has its own look is skipped together with everything below it, since the
        // recursion does not enter it.
        if (win != nullptr && win->m_parentCtl3D)
            win->ApplyCtl3D(ctl3D);
    }
}

void TWinControl::FontChanged()
{
    TControl::FontChanged();
    for (TControl* child : m_controls)
        if (child->ParentFont())
            child->AdoptParentFont();
}

void TWinControl::PlaceChildren()
{
    for (TControl* child : m_controls)
        child->ApplyGeometry();
}

void TWinControl::InsertControl(TControl* control)
{
    m_controls.push_back(control);
}

void TWinControl::RemoveControl(TControl* control)
{
    m_controls.erase(std::remove(m_controls.begin(), m_controls.end(), control), m_controls.end());
}

bool TWinControl::MoveControl(TControl* control, bool toFront)
{
    const auto it = std::find(m_controls.begin(), m_controls.end(), control);
    if (it == m_controls.end())
        return false;
    if (toFront) {
        if (it + 1 == m_controls.end())
            return false;
        // Erasing invalidates the iterator, so the control is put back by its pointer.
        m_controls.erase(it);
        m_controls.push_back(control);
    } else {
        if (it == m_controls.begin())
            return false;
        m_controls.erase(it);
        m_controls.insert(m_controls.begin(), control);
    }
    return true;
}

void TWinControl::PaintSingleBorder(QPainter& painter) const
{
    const int w = Width();
    const int h = Height();
    auto line = [&](int x, int y, int lw, int lh, TColor color) {
        painter.fillRect(QRect(x, y, lw, lh), ColorToQColor(color));
    };
    if (!Ctl3D()) {
        line(0, 0, w, 1, clWindowFrame);
        line(0, h - 1, w, 1, clWindowFrame);
        line(0, 0, 1, h, clWindowFrame);
        line(w - 1, 0, 1, h, clWindowFrame);
        return;
    }
    // Shadow over dark shadow at top-left, highlight over light at bottom-right.
    line(0, 0, w - 1, 1, clBtnShadow);
    line(0, 0, 1, h - 1, clBtnShadow);
    line(0, h - 1, w, 1, clBtnHighlight);
    line(w - 1, 0, 1, h, clBtnHighlight);
    // The inner ring stops short where the light edges begin: at 10 by 8 pixels the dark top
    // covers x 1 to 7, and the light column at x 8 covers y 1 to 6.
    line(1, 1, w - 3, 1, cl3DDkShadow);
    line(1, 1, 1, h - 3, cl3DDkShadow);
    line(1, h - 2, w - 2, 1, cl3DLight);
    line(w - 2, 1, 1, h - 2, cl3DLight);
}

void TWinControl::SetTabStop(bool tabStop)
{
    // A control out of the Tab order (a list hidden under its value display) takes no focus at all.
    if (QWidget* widget = Widget(); widget != nullptr && !tabStop)
        widget->setFocusPolicy(Qt::NoFocus);
}
