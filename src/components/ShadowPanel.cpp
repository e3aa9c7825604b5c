/*
 * Keeps a panel placed behind another by watching the target's events. Taking a target writes this
 * shadow into a property of the target and installs an event filter; moves, resizes and restacking
 * then lead to Layout. That property decides ownership: a shadow whose target was taken over keeps
 * its pointer and filter, but Layout does nothing for it.
 */
#include "components/ShadowPanel.h"

#include <QEvent>
#include <QVariant>

namespace {

// The target's note of the shadow it follows.
const char* const FollowedShadow = "grantgridShadowPanel";

} // namespace

TShadowPanel::TShadowPanel(QWidget* parent) : TClassicPanel(parent)
{
    SetCtl3D(false);
    SetBevelOuter(bvNone);
    SetColor(clGray);
}

TShadowPanel::~TShadowPanel()
{
    // The target's note is a plain pointer, so it must be cleared before this object goes.
    Release();
}

bool TShadowPanel::Follows() const
{
    return m_parentPanel &&
           m_parentPanel->property(FollowedShadow).value<QObject*>() == static_cast<const QObject*>(this);
}

void TShadowPanel::Release()
{
    if (!m_parentPanel)
        return;
    m_parentPanel->removeEventFilter(this);
    // Checked while the pointer is still set, since Follows reads it. A note naming another shadow
    // stays, so letting go doesn't break the newer one.
    if (Follows())
        m_parentPanel->setProperty(FollowedShadow, QVariant());
    m_parentPanel = nullptr;
}

void TShadowPanel::SetParentPanel(QWidget* target)
{
    if (target == this)
        return;
    if (m_parentPanel != target)
        Release();
    if (target == nullptr)
        return;
    m_parentPanel = target;
    // Written before Layout, which returns early unless the note names this shadow.
    target->setProperty(FollowedShadow, QVariant::fromValue(static_cast<QObject*>(this)));
    target->installEventFilter(this);
    Layout();
}

void TShadowPanel::SetParentShadow(int shadow)
{
    m_parentShadow = shadow;
    Layout();
}

bool TShadowPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parentPanel.data()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ZOrderChange:
            Layout();
            break;
        default:
            break;
        }
    }
    return TClassicPanel::eventFilter(watched, event);
}

void TShadowPanel::moveEvent(QMoveEvent* event)
{
    TClassicPanel::moveEvent(event);
    Layout();
}

void TShadowPanel::resizeEvent(QResizeEvent* event)
{
    TClassicPanel::resizeEvent(event);
    Layout();
}

void TShadowPanel::Layout()
{
    // Setting the geometry moves this panel, which lays it out again: once is enough.
    if (m_layingOut || !Follows())
        return;
    m_layingOut = true;
    const QRect target = m_parentPanel->geometry();
    // A target at (10, 20) with a shadow of 7 puts this panel at (17, 27), same size. Both
    // positions are relative to a parent, so they match only under a common one.
    setGeometry(target.translated(m_parentShadow, m_parentShadow));
    lower();
    m_layingOut = false;
}
