#include "components/ShadowPanel.h"
#include "components/Button3D.h"
#include "support/WidgetTestSupport.h"

namespace {

class ShadowPanelTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_target = Place<TClassicPanel>(4, 28, 221, 61);
        m_target->SetColor(clSilver);
        m_target->SetBevelOuter(TClassicPanel::bvNone);
    }

    TShadowPanel* Shadow(int parentShadow = 5)
    {
        auto* shadow = Place<TShadowPanel>(0, 0, 10, 10);
        shadow->SetParentShadow(parentShadow);
        return shadow;
    }

    // The host's children from the back to the front.
    QList<QWidget*> Stack() { return Host()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly); }

    TClassicPanel* Target() { return m_target; }

private:
    TClassicPanel* m_target = nullptr;
};

TEST_F(ShadowPanelTest, NewShadowPanel)
{
    auto* shadow = new TShadowPanel(Host());
    EXPECT_EQ(shadow->Color(), clGray);
    EXPECT_EQ(shadow->BevelOuter(), TClassicPanel::bvNone);
    EXPECT_FALSE(shadow->Ctl3D());
    EXPECT_EQ(shadow->ParentShadow(), 7);
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    EXPECT_EQ(shadow->geometry(), QRect(0, 0, 185, 41));
    // Itself as the target changes nothing.
    shadow->SetParentPanel(shadow);
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    EXPECT_EQ(shadow->geometry(), QRect(0, 0, 185, 41));
}

TEST_F(ShadowPanelTest, LiesBehindTheTargetAndFollowsIt)
{
    auto* shadow = Shadow();
    shadow->SetParentPanel(Target());
    EXPECT_EQ(shadow->geometry(), QRect(9, 33, 221, 61));
    EXPECT_EQ(Stack().first(), shadow);

    // A 5-pixel gray edge along the target's right and bottom sides.
    const QImage image = Grab(Host());
    EXPECT_EQ(At(image, 224, 40), clSilver);
    EXPECT_EQ(At(image, 225, 40), clGray);
    EXPECT_EQ(At(image, 229, 40), clGray);
    EXPECT_EQ(At(image, 230, 40), clTeal);
    EXPECT_EQ(At(image, 8, 89), clTeal);
    EXPECT_EQ(At(image, 9, 89), clGray);
    EXPECT_EQ(At(image, 100, 93), clGray);
    EXPECT_EQ(At(image, 100, 94), clTeal);

    Target()->move(14, 18);
    EXPECT_EQ(shadow->geometry(), QRect(19, 23, 221, 61));
    Target()->resize(100, 30);
    EXPECT_EQ(shadow->geometry(), QRect(19, 23, 100, 30));
    // Moved on its own, it comes straight back.
    shadow->move(200, 23);
    EXPECT_EQ(shadow->geometry(), QRect(19, 23, 100, 30));
    // The target sent to the back takes its shadow behind it.
    Target()->lower();
    EXPECT_EQ(Stack().first(), shadow);
    EXPECT_EQ(Stack().at(1), Target());

    shadow->SetParentShadow(0);
    EXPECT_EQ(shadow->geometry(), QRect(14, 18, 100, 30));
    shadow->SetParentShadow(-3);
    EXPECT_EQ(shadow->geometry(), QRect(11, 15, 100, 30));
}

TEST_F(ShadowPanelTest, SecondShadowTakesTheTargetOver)
{
    auto* first = Shadow();
    auto* second = Shadow(2);
    first->SetParentPanel(Target());
    second->SetParentPanel(Target());
    Target()->move(40, 28);
    EXPECT_EQ(second->x(), 42);
    EXPECT_EQ(first->x(), 9);

    // The one taken over going away does not disturb the one that followed it.
    delete first;
    Target()->move(50, 28);
    EXPECT_EQ(second->x(), 52);
}

TEST_F(ShadowPanelTest, ChangingTheTargetLeavesTheOldOneAlone)
{
    auto* other = Place<TButton3D>(300, 200, 53, 24);
    auto* shadow = Shadow();
    shadow->SetParentPanel(Target());
    shadow->SetParentPanel(other);
    EXPECT_EQ(shadow->geometry(), QRect(305, 205, 53, 24));
    Target()->move(60, 28);
    EXPECT_EQ(shadow->geometry(), QRect(305, 205, 53, 24));

    // When another shadow has taken the old target over, changing away leaves that one following.
    auto* keeper = Shadow();
    keeper->SetParentPanel(other);
    shadow->SetParentPanel(Target());
    other->move(300, 100);
    EXPECT_EQ(keeper->y(), 105);

    shadow->SetParentPanel(nullptr);
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    const QRect kept = shadow->geometry();
    Target()->move(70, 28);
    EXPECT_EQ(shadow->geometry(), kept);
}

TEST_F(ShadowPanelTest, DestroyedTargetIsForgotten)
{
    auto* shadow = Shadow();
    shadow->SetParentPanel(Target());
    delete Target();
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    EXPECT_EQ(shadow->geometry(), QRect(9, 33, 221, 61));
    shadow->SetParentShadow(2);
    EXPECT_EQ(shadow->geometry(), QRect(9, 33, 221, 61));
    delete shadow;

    // And the other way round: the shadow goes first, and the target moves on without it.
    auto* survivor = Place<TClassicPanel>(300, 300, 20, 20);
    auto* gone = Shadow();
    gone->SetParentPanel(survivor);
    delete gone;
    survivor->setGeometry(77, 77, 30, 30);
    EXPECT_EQ(survivor->geometry(), QRect(77, 77, 30, 30));
}

} // namespace
