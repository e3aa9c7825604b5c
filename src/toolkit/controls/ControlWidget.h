#pragma once

#include <QWidget>

class TControl;

// The widget of a toolkit-painted control: hands paint, mouse and enter/leave events to it. The
// control detaches itself before it goes, so no event reaches a control that no longer exists.
class TControlWidget : public QWidget
{
public:
    explicit TControlWidget(TControl* control);
    void Detach() { m_control = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TControl* m_control;
};
