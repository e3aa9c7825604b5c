#pragma once

#include <QObject>

class TControl;
class QWidget;

// Reads mouse and enter/leave events of a widget the toolkit does not paint (a list, an edit box,
// a scroll area's viewport) and hands them to its control, leaving them to the widget as well.
class TControlInput : public QObject
{
public:
    TControlInput(TControl* control, QWidget* source);
    void Detach() { m_control = nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TControl* m_control;
    QWidget* m_source;
};
