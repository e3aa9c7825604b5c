#include "components/ShadowPanel.h"

#include <exception>

namespace {

// The target's OnResize handler; a type of its own so that a target can tell whose it holds.
struct TShadowHook
{
    TShadowPanel* Shadow;
    void operator()(TObject* sender) const { Shadow->ParentPanelResize(sender); }
};

bool HoldsHookOf(const TPanel& target, const TShadowPanel* shadow)
{
    const auto* hook = target.OnResize.target<TShadowHook>();
    return hook != nullptr && hook->Shadow == shadow;
}

constexpr int DefaultShadow = 7;

} // namespace

TShadowPanel::TShadowPanel(TComponent* owner) : TPanel(owner)
{
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetBevelOuter(bvNone);
    SetColor(clGray);
    SetParentShadow(DefaultShadow);
}

TShadowPanel::~TShadowPanel()
{
    if (m_parentPanel != nullptr) {
        m_parentPanel->OnResize = nullptr;
        m_parentPanel->RemoveFreeNotification(this);
        m_parentPanel = nullptr;
    }
}

void TShadowPanel::SetParentPanel(TPanel* target)
{
    if (target == this)
        return;
    if (m_parentPanel != nullptr && m_parentPanel != target)
        ReleaseTarget();
    m_parentPanel = target;
    if (target == nullptr)
        return;
    target->FreeNotification(this);
    target->OnResize = TShadowHook{this};
    Layout();
}

void TShadowPanel::ReleaseTarget()
{
    if (HoldsHookOf(*m_parentPanel, this))
        m_parentPanel->OnResize = nullptr;
    m_parentPanel->RemoveFreeNotification(this);
    m_parentPanel = nullptr;
}

void TShadowPanel::SetParentShadow(int shadow)
{
    m_parentShadow = shadow;
    Layout();
}

void TShadowPanel::ParentPanelResize(TObject*)
{
    Layout();
}

void TShadowPanel::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation == opRemove && component != nullptr && component == m_parentPanel)
        m_parentPanel = nullptr;
}

void TShadowPanel::Resize()
{
    Layout();
}

void TShadowPanel::Layout()
{
    // Every step may re-enter the layout; the nested pass applies the same values, and a setter
    // that changes nothing raises nothing, so the nesting ends. The target is read anew at every
    // step, since a nested pass may have lost it.
    try {
        if (m_parentPanel == nullptr)
            return;
        SetWidth(m_parentPanel->Width());
        if (m_parentPanel == nullptr)
            return;
        SetHeight(m_parentPanel->Height());
        if (m_parentPanel == nullptr)
            return;
        SetTop(m_parentPanel->Top() + m_parentShadow);
        if (m_parentPanel == nullptr)
            return;
        SetLeft(m_parentPanel->Left() + m_parentShadow);
        SendToBack();
    } catch (const std::exception&) {
        // Broken: shown as a red square in front rather than reported.
        SetWidth(100);
        SetHeight(100);
        SetTop(20);
        SetLeft(20);
        SetColor(clRed);
        BringToFront();
    }
}
