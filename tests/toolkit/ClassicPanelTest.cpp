/*
 * Checks the Qt-based TClassicPanel: how it paints its edges, where it puts children, when it
 * emits clicked, and what an exception in a handler leads to. Painting is tested by grabbing the
 * panel and comparing it ring by ring from the outside in. Mouse tests send events to the host's
 * native window in window coordinates, so Qt chooses the receiving widget just as it does for a
 * real mouse. Exceptions go through Application().Guard, which records them with the scripted
 * dialogs instead of letting them leave the handler.
 */
#include "support/WidgetTestSupport.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One-pixel rings from the outside in: Top along the left and top edges, Bottom along the right and
// bottom ones, the corners bottom-left and top-right the dark side's.
struct TRing
{
    TColor Top;
    TColor Bottom;
};

// Colours may be symbolic, since they are resolved before comparing. Pixels deeper than the given
// rings must have the fill colour, so the list also fixes how thick the edge is.
void ExpectRings(const QImage& image, const std::vector<TRing>& rings, TColor fill, const std::string& what)
{
    const int w = image.width();
    const int h = image.height();
    int mismatches = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance to the nearest side. In a 30 by 20 image the pixel 29,0 is in ring 0,
            // and since x equals w - 1 it counts as dark even though it is on the top row.
            const int ring = std::min({x, y, w - 1 - x, h - 1 - y});
            TColor expected = fill;
            if (ring < static_cast<int>(rings.size())) {
                const bool dark = x == w - 1 - ring || y == h - 1 - ring;
                expected = dark ? rings[ring].Bottom : rings[ring].Top;
            }
            // Every mismatch is counted but only the first five are reported, so a wrong bevel
            // does not flood the log.
            if (At(image, x, y) != ColorToRGB(expected) && ++mismatches <= 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y;
        }
    EXPECT_EQ(mismatches, 0) << what;
}

class ClassicPanelTest : public WidgetTest
{
protected:
    // Events go to the window and not to a widget, which leaves finding the target, the implicit
    // grab and disabled widgets to Qt.
    QWindow* Window() { return Host()->windowHandle(); }
    // The point may lie outside the widget, which the tests use to release the button elsewhere.
    static QPoint InWindow(QWidget* widget, int x, int y)
    {
        return widget->mapTo(widget->window(), QPoint(x, y));
    }
};

// Counts the clicks of a panel while it lives.
struct TClicks
{
    explicit TClicks(TClassicPanel* panel)
    {
        // The connection holds the address of this object, so the counter must stay where it is
        // while the panel can still emit clicks.
        QObject::connect(panel, &TClassicPanel::clicked, [this] { ++Count; });
    }
    int Count = 0;
};

TEST_F(ClassicPanelTest, PaintsBorderBevelsFrameAndBackground)
{
    // Light at the top left looks raised, and swapping the two colours looks sunken.
    const TRing raised{clBtnHighlight, clBtnShadow};
    const TRing lowered{clBtnShadow, clBtnHighlight};
    const TRing aqua{clAqua, clAqua};
    struct Case
    {
        const char* what;
        std::function<void(TClassicPanel&)> set;
        std::vector<TRing> rings;
    };
    // Rings are listed from the edge inward. A bevel width of 2 doubles both bevels but not the
    // frame, which has its own width of 2, giving 2 + 2 + 2 = 6 rings in the second case. The
    // frame between the bevels shows the panel's colour. In the last case the default raised bevel
    // is still there, inside the two-pixel border.
    const Case cases[] = {
        {"default raised bevel", [](TClassicPanel&) {}, {raised}},
        {"lowered outer, frame of 2, raised inner, bevels of 2",
         [](TClassicPanel& p) {
             p.SetBevelOuter(TClassicPanel::bvLowered);
             p.SetBorderWidth(2);
             p.SetBevelInner(TClassicPanel::bvRaised);
             p.SetBevelWidth(2);
         },
         {lowered, lowered, aqua, aqua, raised, raised}},
        {"flat single border: one black pixel",
         [](TClassicPanel& p) {
             p.SetBevelOuter(TClassicPanel::bvNone);
             p.SetBorderStyle(TClassicPanel::bsSingle);
             p.SetCtl3D(false);
         },
         {{clWindowFrame, clWindowFrame}}},
        {"3-D single border: a sunken two-pixel edge, then the bevel inside it",
         [](TClassicPanel& p) { p.SetBorderStyle(TClassicPanel::bsSingle); },
         {lowered, {cl3DDkShadow, cl3DLight}, raised}},
    };
    for (const Case& c : cases) {
        // A new panel for each case starts from the defaults again. At 30 by 20 even six rings per
        // side leave an 18 by 8 area to check the fill.
        auto* panel = Place<TClassicPanel>(10, 10, 30, 20);
        panel->SetColor(clAqua);
        c.set(*panel);
        ExpectRings(Grab(panel), c.rings, clAqua, c.what);
        delete panel;
    }
}

TEST_F(ClassicPanelTest, ChildrenArePlacedInsideTheParentsBorder)
{
    struct Case
    {
        TClassicPanel::TBorderStyle style;
        bool ctl3D;
        int border;
    };
    for (const Case& c : {Case{TClassicPanel::bsNone, true, 0}, Case{TClassicPanel::bsSingle, false, 1},
                          Case{TClassicPanel::bsSingle, true, 2}}) {
        auto* parent = Place<TClassicPanel>(10, 10, 100, 60);
        parent->SetBorderStyle(c.style);
        parent->SetCtl3D(c.ctl3D);
        EXPECT_EQ(parent->BorderExtent(), c.border);
        // The border is taken off on both sides: with a 3-D border of 2 the client width is 100 -
        // 4 = 96.
        EXPECT_EQ(parent->ClientWidth(), 100 - 2 * c.border);
        EXPECT_EQ(parent->ClientHeight(), 60 - 2 * c.border);
        auto* child = new TClassicPanel(parent);
        TClassicPanel::Place(child, 2, 3, 20, 10);
        // Place takes client coordinates, while Qt's geometry counts from the outer corner. With a
        // border of 2 the position 2,3 becomes 4,5, and the size is unchanged.
        EXPECT_EQ(child->geometry(), QRect(2 + c.border, 3 + c.border, 20, 10)) << c.border;
        // Qt deletes the child along with its parent.
        delete parent;
    }
    // Any other parent has no border to leave out.
    QWidget plain(Host());
    auto* child = new TClassicPanel(&plain);
    TClassicPanel::Place(child, 2, 3, 20, 10);
    EXPECT_EQ(child->geometry(), QRect(2, 3, 20, 10));
}

TEST_F(ClassicPanelTest, ClickNeedsLeftPressAndReleaseOverThePanel)
{
    auto* panel = Place<TClassicPanel>(20, 20, 50, 30);
    const TClicks clicks(panel);
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(panel, 5, 6));
    EXPECT_EQ(clicks.Count, 1);

    // Released outside: the release still arrives (implicit grab), but makes no click.
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(panel, 5, 6));
    // The panel is only 50 wide, so 150 is well outside it.
    QTest::mouseMove(Window(), InWindow(panel, 150, 6));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(panel, 150, 6));
    EXPECT_EQ(clicks.Count, 1);

    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(Window(), button, {}, InWindow(panel, 5, 6));
    EXPECT_EQ(clicks.Count, 1);
}

TEST_F(ClassicPanelTest, DoubleClickGivesOneClick)
{
    // Sees the second press arrive as a double click.
    class TProbe : public TClassicPanel
    {
    public:
        using TClassicPanel::TClassicPanel;
        int DoubleClicks = 0;

    protected:
        void mouseDoubleClickEvent(QMouseEvent* event) override
        {
            // The base handler still runs, so the panel's own response to a double click stays
            // under test.
            ++DoubleClicks;
            TClassicPanel::mouseDoubleClickEvent(event);
        }
    };
    auto* panel = Place<TProbe>(20, 20, 50, 30);
    const TClicks clicks(panel);
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow(panel, 4, 4));
    // Proves that the second press really came as a double click. Without this, a count of one
    // could also mean that the second press was lost.
    EXPECT_EQ(panel->DoubleClicks, 1);
    EXPECT_EQ(clicks.Count, 1);
}

TEST_F(ClassicPanelTest, DisabledChildPassesTheMouseToItsParent)
{
    auto* parent = Place<TClassicPanel>(20, 20, 80, 40);
    auto* child = new TClassicPanel(parent);
    child->setGeometry(2, 2, 20, 15);
    // A child added to a parent that is already visible stays hidden until it is shown, and a
    // hidden child could not be hit by the mouse.
    child->show();
    child->setEnabled(false);
    const TClicks parentClicks(parent);
    const TClicks childClicks(child);
    // The point is over the child, but Qt offers the event to the parent because the child is
    // disabled. The parent then sees both press and release inside itself and clicks.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(child, 1, 1));
    EXPECT_EQ(childClicks.Count, 0);
    EXPECT_EQ(parentClicks.Count, 1);
}

TEST_F(ClassicPanelTest, HandlerExceptionIsShownAndTheLoopGoesOn)
{
    auto* panel = Place<TClassicPanel>(20, 20, 50, 30);
    int clicks = 0;
    QObject::connect(panel, &TClassicPanel::clicked, [&] {
        // Counted before the throw, so the failing click counts too. Only the first one throws,
        // and the second shows that the panel still works.
        ++clicks;
        Application().Guard([&] {
            if (clicks == 1)
                throw std::runtime_error("no connection");
        });
    });
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(panel, 5, 5));
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(panel, 5, 5));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Dialogs().Errors(), std::vector<std::string>{"no connection"});

    // Inside the event loop: the handler ends, the events queued after it still run.
    QEventLoop loop;
    bool later = false;
    // Both timers are due at once and run in the order they were started, so the throwing one
    // comes first. An int is not a std::exception and carries no message, hence the general text
    // expected below.
    QTimer::singleShot(0, [] { Application().Guard([] { throw 42; }); });
    QTimer::singleShot(0, [&] {
        later = true;
        loop.quit();
    });
    // Returns only because the second timer calls quit, so reaching this result already shows that
    // the loop survived the first one.
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_TRUE(later);
    EXPECT_EQ(Dialogs().Errors(), (std::vector<std::string>{"no connection", "Unknown exception"}));
}

TEST_F(ClassicPanelTest, PlainPanelIsAnAccessiblePane)
{
    auto* panel = Place<TClassicPanel>(20, 20, 50, 30);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel);
    // Stops here on null, since the next line uses the pointer.
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Pane);
}

} // namespace
