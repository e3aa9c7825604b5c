#include "components/ShadowPanel.h"
#include "components/Button3D.h"
#include "support/WidgetTestSupport.h"

#include <stdexcept>

namespace {

// A shadow panel whose placement fails while it is asked for a given width, as a refusing
// platform would.
class TRefusingShadow : public TShadowPanel
{
public:
    using TShadowPanel::TShadowPanel;
    int RefusedWidth = -1;
    void SetBounds(int left, int top, int width, int height) override
    {
        if (width == RefusedWidth && width != Width())
            throw std::runtime_error("refused");
        TShadowPanel::SetBounds(left, top, width, height);
    }
};

class ShadowPanelTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_target = Place<TPanel>(4, 28, 221, 61);
        m_target->SetColor(clSilver);
        m_target->SetBevelOuter(bvNone);
    }

    TShadowPanel* Shadow(int parentShadow = 5)
    {
        auto* shadow = new TShadowPanel(Root());
        shadow->SetParent(Host());
        shadow->SetParentShadow(parentShadow);
        return shadow;
    }

    static void ExpectBounds(const TControl& c, int left, int top, int width, int height)
    {
        EXPECT_EQ(c.Left(), left);
        EXPECT_EQ(c.Top(), top);
        EXPECT_EQ(c.Width(), width);
        EXPECT_EQ(c.Height(), height);
    }

    TPanel* Target() { return m_target; }

private:
    TPanel* m_target = nullptr;
};

TEST_F(ShadowPanelTest, NewShadowPanel)
{
    auto* shadow = new TShadowPanel(Root());
    EXPECT_EQ(shadow->Color(), clGray);
    EXPECT_EQ(shadow->BevelOuter(), bvNone);
    EXPECT_FALSE(shadow->Ctl3D());
    EXPECT_FALSE(shadow->ParentCtl3D());
    EXPECT_EQ(shadow->ParentShadow(), 7);
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    ExpectBounds(*shadow, 0, 0, 185, 41);
    // Itself as the target changes nothing.
    shadow->SetParentPanel(shadow);
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    EXPECT_FALSE(shadow->OnResize);
    ExpectBounds(*shadow, 0, 0, 185, 41);
}

TEST_F(ShadowPanelTest, LiesBehindTheTargetAndFollowsIt)
{
    bool ownHandlerCalled = false;
    Target()->OnResize = [&](TObject*) { ownHandlerCalled = true; };
    auto* shadow = Shadow();
    shadow->SetParentPanel(Target());
    ExpectBounds(*shadow, 9, 33, 221, 61);
    EXPECT_EQ(Host()->Controls(0), shadow);

    // A 5-pixel gray edge along the target's right and bottom sides.
    const QImage image = Grab(*Host());
    EXPECT_EQ(At(image, 224, 40), clSilver);
    EXPECT_EQ(At(image, 225, 40), clGray);
    EXPECT_EQ(At(image, 229, 40), clGray);
    EXPECT_EQ(At(image, 230, 40), clTeal);
    EXPECT_EQ(At(image, 8, 89), clTeal);
    EXPECT_EQ(At(image, 9, 89), clGray);
    EXPECT_EQ(At(image, 100, 93), clGray);
    EXPECT_EQ(At(image, 100, 94), clTeal);

    Target()->SetBounds(14, 18, 221, 61);
    ExpectBounds(*shadow, 19, 23, 221, 61);
    Target()->SetWidth(100);
    Target()->SetHeight(30);
    ExpectBounds(*shadow, 19, 23, 100, 30);
    // Moved on its own, it comes straight back.
    shadow->SetLeft(200);
    ExpectBounds(*shadow, 19, 23, 100, 30);
    shadow->BringToFront();
    EXPECT_EQ(Host()->Controls(0), shadow);
    EXPECT_FALSE(ownHandlerCalled) << "the target's own handler was replaced";

    shadow->SetParentShadow(0);
    ExpectBounds(*shadow, 14, 18, 100, 30);
    shadow->SetParentShadow(-3);
    ExpectBounds(*shadow, 11, 15, 100, 30);
}

TEST_F(ShadowPanelTest, SecondShadowTakesTheHookOver)
{
    auto* first = Shadow();
    auto* second = Shadow(2);
    first->SetParentPanel(Target());
    second->SetParentPanel(Target());
    Target()->SetLeft(40);
    EXPECT_EQ(second->Left(), 42);
    EXPECT_EQ(first->Left(), 9);

    // Destroying either leaves the target without a handler.
    delete first;
    EXPECT_FALSE(Target()->OnResize);
    Target()->SetLeft(50);
    EXPECT_EQ(second->Left(), 42);
}

TEST_F(ShadowPanelTest, ChangingTheTargetReleasesOnlyItsOwnHook)
{
    auto* other = Place<TButton3D>(300, 200, 53, 24);
    auto* shadow = Shadow();
    shadow->SetParentPanel(Target());
    shadow->SetParentPanel(other);
    EXPECT_FALSE(Target()->OnResize);
    ExpectBounds(*shadow, 305, 205, 53, 24);
    Target()->SetLeft(60);
    ExpectBounds(*shadow, 305, 205, 53, 24);

    // When another shadow holds the old target's hook, changing away leaves that hook alone.
    auto* keeper = Shadow();
    keeper->SetParentPanel(other);
    shadow->SetParentPanel(Target());
    ASSERT_TRUE(other->OnResize);
    other->SetTop(100);
    EXPECT_EQ(keeper->Top(), 105);

    shadow->SetParentPanel(nullptr);
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    EXPECT_FALSE(Target()->OnResize);
}

TEST_F(ShadowPanelTest, DestroyedTargetIsForgotten)
{
    auto* shadow = Shadow();
    shadow->SetParentPanel(Target());
    delete Target();
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    ExpectBounds(*shadow, 9, 33, 221, 61);
    shadow->SetParentShadow(2);
    ExpectBounds(*shadow, 9, 33, 221, 61);
}

TEST_F(ShadowPanelTest, TargetOfAnotherOwnerMayDieFirst)
{
    // No common owner tells the shadow; the free notification does.
    auto target = std::make_unique<TPanel>(nullptr);
    target->SetParent(Host());
    auto* shadow = Shadow();
    shadow->SetParentPanel(target.get());
    target.reset();
    EXPECT_EQ(shadow->ParentPanel(), nullptr);
    delete shadow;

    // And the other way round: the shadow dies first and the target keeps no call into it.
    auto survivor = std::make_unique<TPanel>(nullptr);
    survivor->SetParent(Host());
    auto* gone = Shadow();
    gone->SetParentPanel(survivor.get());
    delete gone;
    EXPECT_FALSE(survivor->OnResize);
    survivor->SetLeft(77);
}

TEST_F(ShadowPanelTest, FailedLayoutLeavesARedSquareInFront)
{
    auto* sibling = Place<TPanel>(300, 300, 10, 10);
    auto* shadow = new TRefusingShadow(Root());
    shadow->SetParent(Host());
    shadow->SetParentShadow(5);
    shadow->RefusedWidth = 221;
    shadow->SetParentPanel(Target());
    ExpectBounds(*shadow, 20, 20, 100, 100);
    EXPECT_EQ(shadow->Color(), clRed);
    EXPECT_EQ(Host()->Controls(Host()->ControlCount() - 1), shadow);
    EXPECT_NE(Host()->Controls(Host()->ControlCount() - 1), sibling);
    const QImage image = Grab(*Host());
    EXPECT_EQ(At(image, 20, 20), clRed);
    EXPECT_EQ(At(image, 119, 119), clRed);

    // A later layout that succeeds places it again, but it stays red.
    Target()->SetWidth(150);
    ExpectBounds(*shadow, 9, 33, 150, 61);
    EXPECT_EQ(shadow->Color(), clRed);
    EXPECT_EQ(Host()->Controls(0), shadow);
}

} // namespace
