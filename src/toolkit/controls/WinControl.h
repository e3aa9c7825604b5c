#pragma once

#include "toolkit/controls/Control.h"

#include <vector>

// A control that holds child controls. Its children lie in stacking order, back first; destroying
// it destroys them.
class TWinControl : public TControl
{
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    std::string ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    // Index 0 is the back of the stacking order.
    TControl* Controls(int index) const { return m_controls.at(static_cast<std::size_t>(index)); }

    // Three-dimensional look of borders; while ParentCtl3D is set it follows the parent.
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);
    bool ParentCtl3D() const { return m_parentCtl3D; }
    void SetParentCtl3D(bool parentCtl3D);

    void SetParent(TWinControl* parent) override;

    // Whether Tab stops here (and a click gives it the keyboard); the order is that of creation.
    void SetTabStop(bool tabStop);

protected:
    TWinControl(TComponent* owner, QWidget* widget, QWidget* inputSource);

    void FontChanged() override;
    virtual void Ctl3DChanged() { Invalidate(); }
    // The single border around the client area: one pixel of clWindowFrame when flat, the sunken
    // two-pixel client edge under Ctl3D.
    void PaintSingleBorder(QPainter& painter) const;
    // Children are placed inside the border; call after the border's thickness changed.
    void PlaceChildren();

private:
    friend class TControl;

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    // Moves control to the front or the back; false when it is there already.
    bool MoveControl(TControl* control, bool toFront);
    void ApplyCtl3D(bool ctl3D);

    std::vector<TControl*> m_controls;
    bool m_ctl3D = true;
    bool m_parentCtl3D = true;
};
