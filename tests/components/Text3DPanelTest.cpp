#include "components/Text3DPanel.h"
#include "components/Button3D.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/graphics/ClassicPaint.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QTest>

#include <functional>

namespace {

using TCountedPanel = TCounted<TText3DPanel>;
using TCountedButton = TCounted<TButton3D>;

void SetFontColor(TClassicPanel& panel, TColor color)
{
    TClassicFont font = panel.Font();
    font.Color = color;
    panel.SetFont(font);
}

int CaptionWidth(const TText3DPanel& panel, const QString& text)
{
    return TextWidth(panel.Font(), text);
}

// Compares the caption area with what the paint algorithm defines: the top copy at (x, y) in the
// font colour, the shadow copy at (x + dx, y + dx) in CapShadow, Color elsewhere. origin is where
// the client area lies in the grabbed image; area the client rectangle to compare.
void ExpectCaption(const QImage& image, const TText3DPanel& panel, int origin, const QRect& area, int x,
                   int y, TColor top)
{
    const QString& text = panel.Caption();
    const int dx = panel.CapShadowDX();
    const QImage topMask = TextMask(text, panel.Font(), x, y, image.width(), image.height());
    const QImage shadowMask = TextMask(text, panel.Font(), x + dx, y + dx, image.width(), image.height());
    int mismatches = 0;
    int captionPixels = 0;
    for (int cy = area.top(); cy <= area.bottom(); ++cy)
        for (int cx = area.left(); cx <= area.right(); ++cx) {
            TColor expected = panel.Color();
            if (InMask(topMask, cx, cy)) {
                expected = top;
                ++captionPixels;
            } else if (InMask(shadowMask, cx, cy))
                expected = panel.CapShadow();
            if (ColorToRGB(expected) != At(image, cx + origin, cy + origin))
                ++mismatches;
        }
    EXPECT_EQ(mismatches, 0) << "caption at (" << x << ", " << y << ")";
    EXPECT_GT(captionPixels, 20) << "the caption must show in the compared area";
}

class Text3DPanelTest : public WidgetTest
{
protected:
    TCountedPanel* CaptionPanel(int width, int height, const QString& caption)
    {
        auto* panel = Place<TCountedPanel>(10, 10, width, height);
        panel->SetColor(clSilver);
        panel->SetCapShadow(clBlue);
        SetFontColor(*panel, clRed);
        panel->SetCaption(caption);
        return panel;
    }

    // Mouse input through the window, so Qt's implicit grab applies as for a real pointer.
    static QPoint InWindow(QWidget* widget, int x, int y)
    {
        return widget->mapTo(widget->window(), QPoint(x, y));
    }
    static QWindow* Window(QWidget* widget) { return widget->window()->windowHandle(); }

    // Keyboard focus needs the host's window to be the active one.
    void ActivateHost()
    {
        Host()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Host()));
    }
};

TEST_F(Text3DPanelTest, ConstructionDefaults)
{
    auto* panel = new TText3DPanel(Host());
    EXPECT_EQ(panel->size(), QSize(185, 41));
    EXPECT_EQ(panel->CapShadowDX(), 1);
    EXPECT_EQ(panel->Alignment(), Qt::AlignHCenter);
    EXPECT_EQ(panel->BevelOuter(), TClassicPanel::bvRaised);
    EXPECT_EQ(panel->BevelInner(), TClassicPanel::bvNone);
    EXPECT_EQ(panel->BorderStyle(), TClassicPanel::bsNone);
    EXPECT_EQ(panel->Color(), clBtnFace);
    EXPECT_EQ(panel->Caption(), QString());

    auto* button = new TButton3D(Host());
    EXPECT_EQ(button->size(), QSize(73, 21));
    EXPECT_EQ(button->CapShadowDX(), 2);
    for (TText3DPanel* p : {panel, static_cast<TText3DPanel*>(button)}) {
        EXPECT_EQ(p->Font().Color, clWhite);
        EXPECT_EQ(p->CapShadow(), clBlack);
        EXPECT_EQ(p->DisableColor(), clGray);
        EXPECT_EQ(p->DetectColor(), clBlack);
        EXPECT_FALSE(p->DetectMouse());
        EXPECT_FALSE(p->MouseInside());
        EXPECT_EQ(p->PressOffset(), 0);
    }
}

TEST_F(Text3DPanelTest, WorkedExampleRaisedBevel77x20)
{
    auto* panel = CaptionPanel(77, 20, "Connection");
    const int tw = CaptionWidth(*panel, "Connection");
    const int x = (77 - 3 - tw) / 2;
    ASSERT_EQ(x, 10) << "caption width " << tw;
    const QImage image = Grab(panel);
    // Bevel: light left and top, dark right and bottom; the fill inside, x 1..75 and y 1..17.
    EXPECT_EQ(At(image, 0, 10), clWhite);
    EXPECT_EQ(At(image, 40, 0), clWhite);
    EXPECT_EQ(At(image, 76, 10), clGray);
    EXPECT_EQ(At(image, 40, 19), clGray);
    ExpectCaption(image, *panel, 0, QRect(1, 1, 75, 18), 10, 2, clRed);
}

TEST_F(Text3DPanelTest, WorkedExampleSingleBorder113x19)
{
    auto* panel = CaptionPanel(113, 19, "SYSDBA");
    panel->SetBevelOuter(TClassicPanel::bvNone);
    panel->SetBorderStyle(TClassicPanel::bsSingle);
    panel->SetCtl3D(false);
    const int x = (113 - 3 - CaptionWidth(*panel, "SYSDBA")) / 2;
    const QImage image = Grab(panel);
    // A flat single border is one black pixel outside the client area, which the fill covers whole
    // (it reaches client x 111, one past the client's last column).
    for (const QPoint& p : {QPoint(0, 9), QPoint(112, 9), QPoint(56, 0), QPoint(56, 18)})
        EXPECT_EQ(At(image, p.x(), p.y()), clBlack) << p.x() << "," << p.y();
    ExpectCaption(image, *panel, 1, QRect(0, 0, 111, 17), x, (19 - 13) / 2 - 1, clRed);
}

TEST_F(Text3DPanelTest, BothBevelsAndBorderFillOverTheInnerRightBevel)
{
    auto* button = Place<TButton3D>(10, 10, 73, 21);
    button->SetColor(clSilver);
    button->SetBevelInner(TClassicPanel::bvRaised);
    button->SetBevelOuter(TClassicPanel::bvRaised);
    button->SetBorderStyle(TClassicPanel::bsSingle);
    button->SetCtl3D(false);
    const QImage image = Grab(button);
    // Client 71 x 19 at (1, 1). The fill (2, 2)-(69, 16) reaches client x 69, the inner bevel's
    // right column, but stops above its bottom row at client y 17.
    const int o = 1;
    EXPECT_EQ(At(image, o + 69, o + 8), clSilver);
    EXPECT_EQ(At(image, o + 70, o + 8), clGray);  // outer bevel, right
    EXPECT_EQ(At(image, o + 1, o + 8), clWhite);  // inner bevel, left
    EXPECT_EQ(At(image, o + 30, o + 17), clGray); // inner bevel, bottom
    EXPECT_EQ(At(image, o + 30, o + 18), clGray); // outer bevel, bottom
}

TEST_F(Text3DPanelTest, CaptionWiderThanPanelTruncatesTowardZero)
{
    // A caption of even width over 17 pixels gives an odd negative numerator.
    QString caption;
    for (const char* candidate : {"Connection", "abcdefgh", "WWWW", "Grant to user", "mmmmm"}) {
        const int w = TextWidth(TClassicFont(), QString::fromLatin1(candidate));
        if (w > 20 && w % 2 == 0) {
            caption = QString::fromLatin1(candidate);
            break;
        }
    }
    ASSERT_FALSE(caption.isEmpty());
    auto* panel = CaptionPanel(20, 20, caption);
    panel->SetBevelOuter(TClassicPanel::bvNone);
    panel->SetCapShadowDX(0);
    const int tw = CaptionWidth(*panel, caption);
    const int x = (20 - 3 - tw) / 2;
    ASSERT_EQ(x * 2, 17 - tw + 1); // truncated toward zero, one more than the floor
    ExpectCaption(Grab(panel), *panel, 0, QRect(0, 0, 20, 19), x, 2, clRed);
}

TEST_F(Text3DPanelTest, CaptionColourFollowsHoverAndDisabledState)
{
    auto* panel = CaptionPanel(77, 20, "Connection");
    panel->SetDetectColor(clYellow);
    panel->SetDisableColor(clLime);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    const QRect area(1, 1, 75, 18);

    // Hover colouring off: entering neither repaints nor changes the colour.
    QApplication::processEvents();
    int paints = panel->Paints;
    QApplication::sendEvent(panel, &enter);
    EXPECT_FALSE(panel->MouseInside());
    EXPECT_EQ(panel->Paints, paints);

    // On: entering repaints at once in DetectColor; leaving only schedules a paint.
    panel->SetDetectMouse(true);
    QApplication::sendEvent(panel, &enter);
    EXPECT_TRUE(panel->MouseInside());
    EXPECT_EQ(panel->Paints, paints + 1);
    ExpectCaption(Grab(panel), *panel, 0, area, 10, 2, clYellow);
    paints = panel->Paints;
    QApplication::sendEvent(panel, &leave);
    EXPECT_FALSE(panel->MouseInside());
    EXPECT_EQ(panel->Paints, paints);
    QApplication::processEvents();
    EXPECT_GT(panel->Paints, paints);

    // Disabled: DisableColor whatever MouseInside says, and enter/leave change nothing.
    QApplication::sendEvent(panel, &enter);
    panel->SetEnabled(false);
    ExpectCaption(Grab(panel), *panel, 0, area, 10, 2, clLime);
    QApplication::sendEvent(panel, &leave);
    EXPECT_TRUE(panel->MouseInside());
    // Enabled again, the pointer still counts as inside until a leave with hover colouring on.
    panel->SetEnabled(true);
    panel->SetDetectMouse(false);
    QApplication::sendEvent(panel, &leave);
    EXPECT_TRUE(panel->MouseInside());
    ExpectCaption(Grab(panel), *panel, 0, area, 10, 2, clYellow);
}

TEST_F(Text3DPanelTest, RepaintingSetters)
{
    auto* panel = CaptionPanel(77, 20, "Connection");
    const std::function<void()> repainting[] = {
        [&] { panel->SetCaption("Connection"); },
        [&] { panel->SetCapShadow(clBlue); },
        [&] { panel->SetCapShadowDX(panel->CapShadowDX()); },
        [&] { panel->SetDisableColor(clGray); },
        [&] { panel->SetEnabled(true); },
    };
    for (std::size_t i = 0; i < std::size(repainting); ++i) {
        // Same value twice: each assignment paints before it returns.
        for (int round = 0; round < 2; ++round) {
            const int before = panel->Paints;
            repainting[i]();
            EXPECT_EQ(panel->Paints, before + 1) << "setter " << i << " round " << round;
        }
    }
    QApplication::processEvents();
    const int before = panel->Paints;
    panel->SetDetectColor(clYellow);
    panel->SetDetectMouse(true);
    panel->SetDetectColor(clYellow);
    QApplication::processEvents();
    EXPECT_EQ(panel->Paints, before);
}

TEST_F(Text3DPanelTest, EmptyCaptionPaintsOnlyTheBackground)
{
    auto* panel = CaptionPanel(77, 20, "");
    const QImage image = Grab(panel);
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 76; ++x)
            ASSERT_EQ(At(image, x, y), clSilver) << x << "," << y;
}

TEST_F(Text3DPanelTest, PressSequenceFollowsThePointerWhileHeld)
{
    auto* button = Place<TCountedButton>(20, 20, 73, 21);
    button->SetColor(clSilver);
    SetFontColor(*button, clRed);
    button->SetCapShadow(clBlue);
    button->SetCaption("apply ");
    const int x = (73 - 3 - CaptionWidth(*button, "apply ")) / 2;
    const int y = (21 - 13) / 2 - 1;
    const QRect area(1, 1, 71, 19);
    int clicks = 0;
    QObject::connect(button, &TClassicPanel::clicked, [&] { ++clicks; });
    QWindow* window = Window(button);

    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(button, 10, 10));
    EXPECT_EQ(button->PressOffset(), 1);
    ExpectCaption(Grab(button), *button, 0, area, x + 1, y + 1, clRed);
    QTest::mouseMove(window, InWindow(button, 73, 10));
    EXPECT_EQ(button->PressOffset(), 1) << "x = Width is still inside";
    QTest::mouseMove(window, InWindow(button, 74, 10));
    EXPECT_EQ(button->PressOffset(), 0);
    QTest::mouseMove(window, InWindow(button, 10, 10));
    EXPECT_EQ(button->PressOffset(), 0) << "moving back does not press again";
    const int paints = button->Paints;
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(button, 10, 10));
    EXPECT_EQ(button->PressOffset(), 0);
    EXPECT_EQ(button->Paints, paints) << "the release changes nothing";
    EXPECT_EQ(clicks, 1);
    ExpectCaption(Grab(button), *button, 0, area, x, y, clRed);
}

TEST_F(Text3DPanelTest, RightAndMiddlePressAlsoPress)
{
    auto* button = Place<TButton3D>(20, 20, 73, 21);
    QWindow* window = Window(button);
    int clicks = 0;
    QObject::connect(button, &TClassicPanel::clicked, [&] { ++clicks; });
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(window, b, {}, InWindow(button, 5, 5));
        EXPECT_EQ(button->PressOffset(), 1);
        QTest::mouseRelease(window, b, {}, InWindow(button, 5, 5));
        EXPECT_EQ(button->PressOffset(), 0);
    }
    EXPECT_EQ(clicks, 0);
}

// A click leaves the focus where it was, so the button looks the same after it; Tab brings the
// focus and its dotted frame, and then Space and Enter click.
TEST_F(Text3DPanelTest, ButtonTakesTheFocusByTabOnlyAndClicksFromTheKeyboard)
{
    auto* button = Place<TButton3D>(20, 20, 73, 21);
    button->SetColor(clSilver);
    int clicks = 0;
    QObject::connect(button, &TClassicPanel::clicked, [&] { ++clicks; });
    ActivateHost();
    QWindow* window = Window(button);
    const QImage unfocused = Grab(button);

    QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(button, 10, 10));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->hasFocus());

    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    // The frame runs inside the bevel, one pixel in: dots, not a line.
    const QImage focused = Grab(button);
    int dots = 0;
    for (int x = 2; x < 71; ++x) {
        EXPECT_EQ(At(unfocused, x, 2), clSilver) << x;
        dots += At(focused, x, 2) == clBlack ? 1 : 0;
    }
    EXPECT_GT(dots, 10);
    EXPECT_LT(dots, 69);

    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(window, key);
    EXPECT_EQ(clicks, 4);
    // Holding Space down does not click again and again.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(button, &repeated);
    EXPECT_EQ(clicks, 4);
}

TEST_F(Text3DPanelTest, AccessibleAsAButtonThatPresses)
{
    auto* button = Place<TButton3D>(20, 20, 73, 21);
    button->SetCaption("apply ");
    int clicks = 0;
    QObject::connect(button, &TClassicPanel::clicked, [&] { ++clicks; });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("apply "));
    button->setAccessibleName(QStringLiteral("Apply the changes"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Apply the changes"));

    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

// Disabled, a button takes no click from assistive technology, as it takes none from the mouse or
// the keyboard.
TEST_F(Text3DPanelTest, DisabledButtonIgnoresTheAccessiblePress)
{
    auto* button = Place<TButton3D>(20, 20, 73, 21);
    int clicks = 0;
    QObject::connect(button, &TClassicPanel::clicked, [&] { ++clicks; });
    button->SetEnabled(false);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().disabled);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 0);
}

TEST_F(Text3DPanelTest, AccessibleAsStaticTextOfItsCaption)
{
    auto* panel = Place<TText3DPanel>(10, 10, 113, 19);
    panel->SetCaption("SYSDBA");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("SYSDBA"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("SYSDBA"));
    // A name given to it wins; the value stays the caption.
    panel->setAccessibleName(QStringLiteral("User"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("User"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("SYSDBA"));
    QAccessibleActionInterface* actions = accessible->actionInterface();
    EXPECT_TRUE(actions == nullptr ||
                !actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

} // namespace
