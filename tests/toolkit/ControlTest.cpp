/*
 * Checks the behaviour that TControl-based panels add on top of their Qt widgets: resize notices,
 * borders, inherited fonts, mouse events and errors in handlers. A probe panel overrides the event
 * methods, writes down each call and passes it on to the base class, so the tests can compare the
 * full order of events. Mouse input goes through the host's native window, which makes Qt pick the
 * target widget. The last test covers the scripted dialogs that the others rely on: answers are
 * queued beforehand, and prompts and errors are read back afterwards.
 */
#include "support/WidgetTestSupport.h"

#include <QTest>

#include <stdexcept>
#include <vector>

namespace {

// Counts resize notifications and records mouse events.
class TProbe : public TPanel
{
public:
    using TPanel::TPanel;
    // Placing a control already raises notices, so a test resets this before it counts.
    int Resizes = 0;
    std::vector<std::string> Events;

protected:
    void Resize() override
    {
        // The overrides record first and call the base second. The entry is therefore in place
        // even if a handler run by the base throws.
        ++Resizes;
        TPanel::Resize();
    }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override
    {
        // Gives entries such as "down 0 5,6" or "down 0 double 4,4", with the button's number
        // first (0 is left, 1 is right) and the position relative to the control.
        Events.push_back("down " + std::to_string(button) + ((shift & ssDouble) ? " double" : "") + " " +
                         std::to_string(x) + "," + std::to_string(y));
        TPanel::MouseDown(button, shift, x, y);
    }
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override
    {
        Events.push_back("up " + std::to_string(button));
        TPanel::MouseUp(button, shift, x, y);
    }
    void Click() override
    {
        Events.push_back("click");
        TPanel::Click();
    }
    void DblClick() override
    {
        Events.push_back("dblclick");
        TPanel::DblClick();
    }
};

class ControlTest : public WidgetTest
{
protected:
    QWindow* Window() { return Host()->Widget()->windowHandle(); }
    // The point may lie outside the control, for a release elsewhere.
    QPoint InWindow(TControl& c, int x, int y)
    {
        return c.Widget()->mapTo(c.Widget()->window(), QPoint(x, y));
    }
};

TEST_F(ControlTest, ResizeIsRaisedForEveryRealChangeOnly)
{
    auto* a = Place<TProbe>(10, 10, 50, 20);
    auto* b = Place<TProbe>(80, 10, 50, 20);
    int slot = 0;
    a->OnResize = [&](TObject* sender) {
        EXPECT_EQ(sender, a);
        ++slot;
    };
    a->Resizes = 0;
    a->SetLeft(11);
    a->SetTop(12);
    a->SetWidth(51);
    a->SetHeight(21);
    // Four values change but one notice is raised, so the four setters above and this call make
    // five.
    a->SetBounds(1, 2, 3, 4);
    EXPECT_EQ(a->Resizes, 5);
    EXPECT_EQ(slot, 5);
    a->SetLeft(1);
    a->SetBounds(1, 2, 3, 4);
    EXPECT_EQ(a->Resizes, 5) << "equal values raise nothing";

    // Stacking order: host holds a (back), b (front).
    a->SendToBack();
    EXPECT_EQ(a->Resizes, 5) << "already at the back";
    a->BringToFront();
    // A change in stacking order also raises the notice, even though the bounds stay the same.
    EXPECT_EQ(a->Resizes, 6);
    EXPECT_EQ(Host()->Controls(1), a);
    a->BringToFront();
    EXPECT_EQ(a->Resizes, 6);
    b->Resizes = 0;
    b->BringToFront();
    // Bringing a to the front has put b behind it, so this is a real change for b.
    EXPECT_EQ(b->Resizes, 1);

    // Not while loading.
    a->BeginLoading();
    a->SetBounds(5, 5, 5, 5);
    a->SendToBack();
    a->Loaded();
    // The notice suppressed during loading is not made up for by Loaded, yet the new bounds have
    // reached the widget.
    EXPECT_EQ(a->Resizes, 6);
    EXPECT_EQ(a->Widget()->geometry(), QRect(5, 5, 5, 5));
}

TEST_F(ControlTest, ChildrenLieInsideTheParentsBorderAndDieWithIt)
{
    auto* parent = Place<TPanel>(10, 10, 100, 60);
    // Owner and parent are separate: Root owns the child as a component, while the parent decides
    // where it lies and how long it lives.
    auto* child = new TPanel(Root());
    child->SetParent(parent);
    child->SetBounds(2, 3, 20, 10);
    EXPECT_EQ(child->Widget()->geometry(), QRect(2, 3, 20, 10));
    parent->SetBorderStyle(bsSingle);
    parent->SetCtl3D(false);
    EXPECT_EQ(parent->ClientWidth(), 98);
    // The child was placed before the border existed, so a changed border has to move it. Its
    // position 2,3 becomes 3,4 with the flat border of 1 and 4,5 with the 3-D border of 2.
    EXPECT_EQ(child->Widget()->geometry(), QRect(3, 4, 20, 10));
    parent->SetCtl3D(true);
    EXPECT_EQ(child->Widget()->geometry(), QRect(4, 5, 20, 10));
    EXPECT_TRUE(child->Widget()->isVisible());

    const int before = Root()->ComponentCount();
    delete parent;
    // Two fewer: the child went with its parent and was also removed from Root, which owned both.
    EXPECT_EQ(Root()->ComponentCount(), before - 2);
}

TEST_F(ControlTest, ChildFontFollowsTheParentUntilSetItself)
{
    auto* parent = Place<TPanel>(10, 10, 100, 60);
    auto* follower = new TPanel(Root());
    follower->SetParent(parent);
    auto* own = new TPanel(Root());
    own->SetParent(parent);
    // Changing any one property detaches the whole font, so the later height and style of the
    // parent do not reach this child and its height stays at the default -11.
    own->Font().SetColor(clRed);
    EXPECT_FALSE(own->ParentFont());
    parent->Font().SetHeight(-16);
    parent->Font().SetStyle(fsBold);
    EXPECT_EQ(follower->Font().Height(), -16);
    EXPECT_EQ(follower->Font().Style(), fsBold);
    EXPECT_TRUE(follower->ParentFont());
    EXPECT_EQ(own->Font().Height(), -11);
}

TEST_F(ControlTest, ClickNeedsLeftPressAndReleaseOverTheControl)
{
    auto* probe = Place<TProbe>(20, 20, 50, 30);
    QWindow* window = Window();
    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(*probe, 5, 6));
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(*probe, 5, 6));
    // The click is raised on release, before the mouse-up notice.
    EXPECT_EQ(probe->Events, (std::vector<std::string>{"down 0 5,6", "click", "up 0"}));

    // Released outside: moves and the release still arrive (implicit grab), no click.
    probe->Events.clear();
    std::vector<int> heldMoves;
    // Moves without the left button are ignored, so a stray hover cannot get into the list.
    probe->OnMouseMove = [&](TObject*, TShiftState shift, int x, int) {
        if (shift & ssLeft)
            heldMoves.push_back(x);
    };
    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(*probe, 5, 6));
    QTest::mouseMove(window, InWindow(*probe, 150, 6));
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(*probe, 150, 6));
    // The position is still relative to the control that was pressed, even though 150 is beyond
    // its width of 50.
    EXPECT_EQ(heldMoves, std::vector<int>{150});
    EXPECT_EQ(probe->Events, (std::vector<std::string>{"down 0 5,6", "up 0"}));

    probe->Events.clear();
    QTest::mousePress(window, Qt::RightButton, {}, InWindow(*probe, 5, 6));
    QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(*probe, 5, 6));
    // The right button gives down and up but no click.
    EXPECT_EQ(probe->Events, (std::vector<std::string>{"down 1 5,6", "up 1"}));
}

TEST_F(ControlTest, DoubleClickGivesOneClickThenDblClick)
{
    auto* probe = Place<TProbe>(20, 20, 50, 30);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow(*probe, 4, 4));
    // The first press and release make the ordinary click. The second press raises dblclick ahead
    // of its own down, which carries the double flag, and its release makes no second click.
    EXPECT_EQ(probe->Events, (std::vector<std::string>{"down 0 4,4", "click", "up 0", "dblclick",
                                                       "down 0 double 4,4", "up 0"}));
}

TEST_F(ControlTest, DisabledChildPassesMouseToItsParent)
{
    auto* parent = Place<TProbe>(20, 20, 80, 40);
    auto* child = new TProbe(Root());
    child->SetParent(parent);
    child->SetBounds(2, 2, 20, 15);
    child->SetEnabled(false);
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(*child, 1, 1));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(*child, 1, 1));
    EXPECT_TRUE(child->Events.empty());
    // The parent gets the point in its own coordinates: 1,1 in a child placed at 2,2 is 3,3.
    EXPECT_EQ(parent->Events, (std::vector<std::string>{"down 0 3,3", "click", "up 0"}));
}

TEST_F(ControlTest, HandlerExceptionIsShownAndTheLoopGoesOn)
{
    auto* probe = Place<TProbe>(20, 20, 50, 30);
    // Thrown without a Guard in the test, so the toolkit itself has to catch it around the
    // handler.
    probe->OnClick = [](TObject*) { throw std::runtime_error("no connection"); };
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(*probe, 5, 5));
    // The handler ended; the rest of the event was still delivered.
    EXPECT_EQ(probe->Events, (std::vector<std::string>{"down 0 5,5", "click", "up 0"}));
    EXPECT_EQ(Dialogs().Errors(), (std::vector<std::string>{"no connection"}));
    probe->OnClick = nullptr;
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(*probe, 5, 5));
    // Errors accumulate, so a size of one means that the second click added nothing.
    EXPECT_EQ(Dialogs().Errors().size(), 1u);
}

TEST_F(ControlTest, ScriptedDialogsAnswerFromTheQueue)
{
    // The unqualified Dialogs() is the fixture's scripting side, while ::Dialogs() is the one that
    // program code calls. Answers queued here are used up by the calls below.
    Dialogs().QueueAnswer(mrYes);
    Dialogs().QueueLogin("SYSDBA", "secret");
    EXPECT_EQ(::Dialogs().MessageBox("Sure?\rReally?", "GrantGrid", mbYesNo), mrYes);
    // With nothing queued the mildest answer is given: cancel here, a refused login further down,
    // and OK where that is the only button.
    EXPECT_EQ(::Dialogs().MessageBox("Again?", "", mbOKCancel), mrCancel);
    std::string user = "ADMIN";
    std::string password;
    // The user name is passed in as a suggestion and overwritten by the answer.
    EXPECT_TRUE(::Dialogs().LoginPrompt("EMPLOYEE", user, password));
    EXPECT_EQ(user, "SYSDBA");
    EXPECT_EQ(password, "secret");
    EXPECT_FALSE(::Dialogs().LoginPrompt("EMPLOYEE", user, password));
    EXPECT_EQ(::Dialogs().MessageBox("Done.", "", mbOK), mrOk);

    const auto& prompts = Dialogs().Prompts();
    ASSERT_EQ(prompts.size(), 5u);
    EXPECT_EQ(prompts[0].Text, "Sure?\rReally?");
    EXPECT_EQ(prompts[1].Buttons, mbOKCancel);
    // The prompt keeps the name as it was on entry, not the one that the answer put in its place.
    EXPECT_EQ(prompts[2].UserName, "ADMIN");
    // Five prompts met two queued answers, so the second question, the second login and the final
    // message count as unanswered.
    EXPECT_EQ(Dialogs().Unanswered(), 3);
}

} // namespace
