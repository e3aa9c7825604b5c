#pragma once

#include "toolkit/widgets/ClassicPanel.h"

#include <QPointer>

// A gray panel that lies behind its target panel at the target's size, ParentShadow pixels right
// and down, and follows it: whenever the target moves, changes size or is restacked, and whenever
// the shadow itself is moved, it is laid out again and sent behind its siblings. A target follows
// one shadow at a time: a second shadow given the same target takes it over. The target is held
// weakly, so nothing ever touches a target that is gone.
class TShadowPanel : public TClassicPanel
{
    Q_OBJECT
    Q_PROPERTY(QWidget* ParentPanel READ ParentPanel WRITE SetParentPanel)
    Q_PROPERTY(int ParentShadow READ ParentShadow WRITE SetParentShadow)

public:
    explicit TShadowPanel(QWidget* parent = nullptr);
    ~TShadowPanel() override;

    QWidget* ParentPanel() const { return m_parentPanel.data(); }
    // Follows the target and lays out; itself as target is ignored, nullptr only lets go.
    void SetParentPanel(QWidget* target);
    int ParentShadow() const { return m_parentShadow; }
    // Stores and lays out, also for an unchanged value.
    void SetParentShadow(int shadow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void Release();
    // Whether the target follows this shadow and not another one.
    bool Follows() const;

    QPointer<QWidget> m_parentPanel;
    int m_parentShadow = 7;
    bool m_layingOut = false;
};
