#pragma once

#include "toolkit/controls/Panel.h"

#include <string>

// A panel that draws its own caption twice: a shadow copy CapShadowDX pixels down and right, then
// the caption on top in a colour that follows the state (disabled, pointer over it, normal).
// Setting Caption, CapShadow, CapShadowDX, DisableColor or Enabled repaints at once, even when
// the value is unchanged; DetectColor and DetectMouse only store.
class TText3DPanel : public TPanel
{
public:
    explicit TText3DPanel(TComponent* owner);

    std::string ClassName() const override { return "TText3DPanel"; }

    // The own caption; the window text stays empty.
    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    TColor DetectColor() const { return m_detectColor; }
    void SetDetectColor(TColor color) { m_detectColor = color; }
    TColor DisableColor() const { return m_disableColor; }
    void SetDisableColor(TColor color);
    TColor CapShadow() const { return m_capShadow; }
    void SetCapShadow(TColor color);
    int CapShadowDX() const { return m_capShadowDX; }
    void SetCapShadowDX(int dx);
    bool DetectMouse() const { return m_detectMouse; }
    void SetDetectMouse(bool detect) { m_detectMouse = detect; }
    void SetEnabled(bool enabled) override;

    int PressOffset() const { return m_pressOffset; }
    bool MouseInside() const { return m_mouseInside; }

protected:
    void Paint() override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;

    std::string m_caption;
    TColor m_capShadow = clBlack;
    int m_capShadowDX = 0;
    bool m_painting = false;
    int m_pressOffset = 0;
    bool m_mouseInside = false;
    bool m_detectMouse = false;
    TColor m_detectColor = clBlack;
    TColor m_disableColor = clGray;
};
