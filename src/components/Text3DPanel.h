#pragma once

#include "toolkit/widgets/ClassicPanel.h"

#include <QString>

// A panel that draws its own caption twice: a shadow copy CapShadowDX pixels down and right, then
// the caption on top in a colour that follows the state (disabled, pointer over it, normal). The
// window uses it for headings, legend cells and value displays. Setting Caption, CapShadow,
// CapShadowDX, DisableColor or Enabled repaints at once, even when the value is unchanged;
// DetectColor and DetectMouse only store.
class TText3DPanel : public TClassicPanel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(TColor DetectColor READ DetectColor WRITE SetDetectColor)
    Q_PROPERTY(TColor DisableColor READ DisableColor WRITE SetDisableColor)
    Q_PROPERTY(TColor CapShadow READ CapShadow WRITE SetCapShadow)
    Q_PROPERTY(int CapShadowDX READ CapShadowDX WRITE SetCapShadowDX)
    Q_PROPERTY(bool DetectMouse READ DetectMouse WRITE SetDetectMouse)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE SetEnabled)

public:
    // The panel's defaults; a white caption with a black shadow one pixel away.
    explicit TText3DPanel(QWidget* parent = nullptr);

    const QString& Caption() const { return m_caption; }
    void SetCaption(const QString& caption);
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
    void SetEnabled(bool enabled);

    // Added to both copies of the caption: 1 while a flat button is held down.
    int PressOffset() const { return m_pressOffset; }
    // The pointer is over the panel and hover colouring took effect.
    bool MouseInside() const { return m_mouseInside; }

    QAccessible::Role AccessibleRole() const override { return QAccessible::StaticText; }
    QString AccessibleText() const override { return m_caption; }

protected:
    void PaintClient(QPainter& painter) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

    int m_capShadowDX = 1;
    int m_pressOffset = 0;

private:
    QString m_caption;
    TColor m_capShadow = clBlack;
    bool m_mouseInside = false;
    bool m_detectMouse = false;
    TColor m_detectColor = clBlack;
    TColor m_disableColor = clGray;
};
