#pragma once

#include "toolkit/controls/Panel.h"

// A gray panel that lies behind its target panel at the target's size, ParentShadow pixels right
// and down, and follows it: it takes over the target's OnResize. A layout that fails leaves it as
// a red 100 x 100 square at (20, 20) in front of its siblings. The target is watched for its
// destruction (by owner or free notification), so no operation ever touches a target that is
// gone, and the target's OnResize never outlives this panel.
class TShadowPanel : public TPanel
{
public:
    explicit TShadowPanel(TComponent* owner);
    ~TShadowPanel() override;

    std::string ClassName() const override { return "TShadowPanel"; }

    TPanel* ParentPanel() const { return m_parentPanel; }
    // Hooks the target's OnResize and lays out; itself as target is ignored. A previous target
    // is released first (its OnResize cleared if it still calls this panel); nullptr only releases.
    void SetParentPanel(TPanel* target);
    int ParentShadow() const { return m_parentShadow; }
    // Stores and lays out, also for an unchanged value.
    void SetParentShadow(int shadow);

    // The handler installed on the target.
    void ParentPanelResize(TObject* sender);
    void Notification(TComponent* component, TOperation operation) override;

protected:
    // Its own changes lay it out again; its own OnResize is never raised.
    void Resize() override;

private:
    void Layout();
    void ReleaseTarget();

    TPanel* m_parentPanel = nullptr;
    int m_parentShadow = 0;
};
