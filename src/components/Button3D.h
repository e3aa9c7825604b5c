#pragma once

#include "components/Text3DPanel.h"

// A flat push button: its caption moves one pixel right and down while a mouse button holds it,
// and its click is the panel's. It takes the focus from the keyboard only (Tab), so that a click
// changes nothing of its look; with the focus, Space and Enter click it and a dotted frame shows.
class TButton3D : public TText3DPanel
{
    Q_OBJECT

public:
    // 73 x 21, the shadow two pixels away, the hand pointer.
    explicit TButton3D(QWidget* parent = nullptr);

    QAccessible::Role AccessibleRole() const override { return QAccessible::Button; }
    bool AccessiblePress() override;

protected:
    void PaintClient(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Outside means x < 0, y < 0, x > Width or y > Height: Width itself still counts as inside.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Press();
    void Release();
};
