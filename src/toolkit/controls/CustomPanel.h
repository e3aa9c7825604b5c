#pragma once

#include "toolkit/controls/WinControl.h"

// A panel that paints itself: outer bevel, border of BorderWidth in Color, inner bevel (raised:
// light top-left, dark bottom-right; lowered the reverse; BevelWidth pixels each), background in
// Color and the window text (Caption) placed by Alignment and centred vertically. A single
// BorderStyle draws a frame outside the client area: one black pixel when flat (Ctl3D off), a
// sunken two-pixel edge otherwise.
class TCustomPanel : public TWinControl
{
public:
    explicit TCustomPanel(TComponent* owner);

    std::string ClassName() const override { return "TCustomPanel"; }

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);

    const std::string& Caption() const { return Text(); }
    void SetCaption(const std::string& caption) { SetText(caption); }

    int BorderExtent() const override;

protected:
    void Paint() override;
    void PaintBorder(QPainter& painter) override;
    void Ctl3DChanged() override;
    // Draws width nested frames, shrinking rect by one pixel per frame.
    void Frame3D(TRect& rect, TColor topColor, TColor bottomColor, int width);

private:
    TAlignment m_alignment = taCenter;
    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    TBorderStyle m_borderStyle = bsNone;
    int m_borderWidth = 0;
};
