#include "components/Text3DPanel.h"
#include "components/Button3D.h"
#include "support/WidgetTestSupport.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QTest>

#include <functional>

namespace {

using TCountedPanel = TCounted<TText3DPanel>;
using TCountedButton = TCounted<TButton3D>;

int CaptionWidth(const TControl& control, const std::string& text)
{
    return QFontMetrics(control.Font().ToQFont()).horizontalAdvance(QString::fromLatin1(text.c_str()));
}

// Compares the caption area with what the paint algorithm defines: the top copy at (x, y) in the
// font colour, the shadow copy at (x + dx, y + dx) in CapShadow, Color elsewhere. origin is where
// the client area lies in the grabbed image; area the client rectangle to compare.
void ExpectCaption(const QImage& image, const TText3DPanel& panel, int origin, const TRect& area, int x,
                   int y, TColor top)
{
    const std::string& text = panel.Caption();
    const int dx = panel.CapShadowDX();
    const QImage topMask = TextMask(text, panel.Font(), x, y, image.width(), image.height());
    const QImage shadowMask = TextMask(text, panel.Font(), x + dx, y + dx, image.width(), image.height());
    int mismatches = 0;
    int captionPixels = 0;
    for (int cy = area.Top; cy < area.Bottom; ++cy)
        for (int cx = area.Left; cx < area.Right; ++cx) {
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
    TCountedPanel* CaptionPanel(int width, int height, const std::string& caption)
    {
        auto* panel = Place<TCountedPanel>(10, 10, width, height);
        panel->SetColor(clSilver);
        panel->SetCapShadow(clBlue);
        panel->Font().SetColor(clRed);
        panel->SetCaption(caption);
        return panel;
    }

    // Mouse input through the window, so Qt's implicit grab applies as for a real pointer.
    QPoint InWindow(TControl& control, int x, int y)
    {
        return control.Widget()->mapTo(control.Widget()->window(), QPoint(x, y));
    }
    QWindow* Window(TControl& control) { return control.Widget()->window()->windowHandle(); }
};

TEST_F(Text3DPanelTest, ConstructionDefaults)
{
    auto* panel = new TText3DPanel(Root());
    EXPECT_EQ(panel->Width(), 185);
    EXPECT_EQ(panel->Height(), 41);
    EXPECT_EQ(panel->CapShadowDX(), 1);
    EXPECT_EQ(panel->Alignment(), taCenter);
    EXPECT_EQ(panel->BevelOuter(), bvRaised);
    EXPECT_EQ(panel->BevelInner(), bvNone);
    EXPECT_EQ(panel->BorderStyle(), bsNone);
    EXPECT_EQ(panel->Color(), clBtnFace);
    EXPECT_EQ(panel->Caption(), "");
    EXPECT_EQ(panel->Text(), "");

    auto* button = new TButton3D(Root());
    EXPECT_EQ(button->Width(), 73);
    EXPECT_EQ(button->Height(), 21);
    EXPECT_EQ(button->CapShadowDX(), 2);
    for (TText3DPanel* p : {static_cast<TText3DPanel*>(panel), static_cast<TText3DPanel*>(button)}) {
        EXPECT_EQ(p->Font().Color(), clWhite);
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
    const QImage image = Grab(*panel);
    // Bevel: light left and top, dark right and bottom; the fill inside, x 1..75 and y 1..18.
    EXPECT_EQ(At(image, 0, 10), clWhite);
    EXPECT_EQ(At(image, 40, 0), clWhite);
    EXPECT_EQ(At(image, 76, 10), clGray);
    EXPECT_EQ(At(image, 40, 19), clGray);
    ExpectCaption(image, *panel, 0, Rect(1, 1, 76, 19), 10, 2, clRed);
}

TEST_F(Text3DPanelTest, WorkedExampleSingleBorder113x19)
{
    auto* panel = CaptionPanel(113, 19, "SYSDBA");
    panel->SetBevelOuter(bvNone);
    panel->SetBorderStyle(bsSingle);
    panel->SetCtl3D(false);
    const int x = (113 - 3 - CaptionWidth(*panel, "SYSDBA")) / 2;
    const QImage image = Grab(*panel);
    // A flat single border is one black pixel outside the client area, which the fill covers whole.
    for (const QPoint& p : {QPoint(0, 9), QPoint(112, 9), QPoint(56, 0), QPoint(56, 18)})
        EXPECT_EQ(At(image, p.x(), p.y()), clBlack) << p.x() << "," << p.y();
    ExpectCaption(image, *panel, 1, Rect(0, 0, 111, 17), x, (19 - 13) / 2 - 1, clRed);
}

TEST_F(Text3DPanelTest, BothBevelsAndBorderFillOverTheInnerRightBevel)
{
    auto* button = Place<TButton3D>(10, 10, 73, 21);
    button->SetColor(clSilver);
    button->SetBevelInner(bvRaised);
    button->SetBevelOuter(bvRaised);
    button->SetBorderStyle(bsSingle);
    button->SetCtl3D(false);
    const QImage image = Grab(*button);
    // Client 71 x 19 at (1, 1). The rectangle (2, 2)-(70, 17) reaches client x 69, the inner
    // bevel's right column, but stops above its bottom row at client y 17.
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
    std::string caption;
    for (const char* candidate : {"Connection", "abcdefgh", "WWWW", "Grant to user", "mmmmm"}) {
        const int w = CaptionWidth(*Host(), candidate);
        if (w > 20 && w % 2 == 0) {
            caption = candidate;
            break;
        }
    }
    ASSERT_FALSE(caption.empty());
    auto* panel = CaptionPanel(20, 20, caption);
    panel->SetBevelOuter(bvNone);
    panel->SetCapShadowDX(0);
    const int tw = CaptionWidth(*panel, caption);
    const int x = (20 - 3 - tw) / 2;
    ASSERT_EQ(x * 2, 17 - tw + 1); // truncated toward zero, one more than the floor
    const QImage image = Grab(*panel);
    ExpectCaption(image, *panel, 0, Rect(0, 0, 20, 19), x, 2, clRed);
}

TEST_F(Text3DPanelTest, CaptionColourFollowsHoverAndDisabledState)
{
    auto* panel = CaptionPanel(77, 20, "Connection");
    panel->SetDetectColor(clYellow);
    panel->SetDisableColor(clLime);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);

    // Hover colouring off: entering and leaving neither repaints nor changes the colour.
    QApplication::processEvents();
    int paints = panel->Paints;
    QApplication::sendEvent(panel->Widget(), &enter);
    EXPECT_FALSE(panel->MouseInside());
    EXPECT_EQ(panel->Paints, paints);

    // On: entering repaints at once in DetectColor; leaving only invalidates.
    panel->SetDetectMouse(true);
    QApplication::sendEvent(panel->Widget(), &enter);
    EXPECT_TRUE(panel->MouseInside());
    EXPECT_EQ(panel->Paints, paints + 1);
    ExpectCaption(Grab(*panel), *panel, 0, Rect(1, 1, 76, 19), 10, 2, clYellow);
    paints = panel->Paints;
    QApplication::sendEvent(panel->Widget(), &leave);
    EXPECT_FALSE(panel->MouseInside());
    EXPECT_EQ(panel->Paints, paints);
    QApplication::processEvents();
    EXPECT_GT(panel->Paints, paints);

    // Disabled: DisableColor whatever MouseInside says, and enter/leave change nothing.
    QApplication::sendEvent(panel->Widget(), &enter);
    panel->SetEnabled(false);
    ExpectCaption(Grab(*panel), *panel, 0, Rect(1, 1, 76, 19), 10, 2, clLime);
    QApplication::sendEvent(panel->Widget(), &leave);
    EXPECT_TRUE(panel->MouseInside());
    // Enabled again, the pointer still counts as inside until a leave with hover colouring on.
    panel->SetEnabled(true);
    panel->SetDetectMouse(false);
    QApplication::sendEvent(panel->Widget(), &leave);
    EXPECT_TRUE(panel->MouseInside());
    ExpectCaption(Grab(*panel), *panel, 0, Rect(1, 1, 76, 19), 10, 2, clYellow);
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
    const QImage image = Grab(*panel);
    for (int y = 1; y < 19; ++y)
        for (int x = 1; x < 76; ++x)
            ASSERT_EQ(At(image, x, y), clSilver) << x << "," << y;
}

TEST_F(Text3DPanelTest, PressSequenceFollowsThePointerWhileHeld)
{
    auto* button = Place<TCountedButton>(20, 20, 73, 21);
    button->SetColor(clSilver);
    button->Font().SetColor(clRed);
    button->SetCapShadow(clBlue);
    button->SetCaption("apply ");
    const int x = (73 - 3 - CaptionWidth(*button, "apply ")) / 2;
    const int y = (21 - 13) / 2 - 1;
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    QWindow* window = Window(*button);

    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(*button, 10, 10));
    EXPECT_EQ(button->PressOffset(), 1);
    ExpectCaption(Grab(*button), *button, 0, Rect(1, 1, 72, 20), x + 1, y + 1, clRed);
    QTest::mouseMove(window, InWindow(*button, 73, 10));
    EXPECT_EQ(button->PressOffset(), 1) << "x = Width is still inside";
    QTest::mouseMove(window, InWindow(*button, 74, 10));
    EXPECT_EQ(button->PressOffset(), 0);
    QTest::mouseMove(window, InWindow(*button, 10, 10));
    EXPECT_EQ(button->PressOffset(), 0) << "moving back does not press again";
    const int paints = button->Paints;
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(*button, 10, 10));
    EXPECT_EQ(button->PressOffset(), 0);
    EXPECT_EQ(button->Paints, paints) << "the release changes nothing";
    EXPECT_EQ(clicks, 1);
    ExpectCaption(Grab(*button), *button, 0, Rect(1, 1, 72, 20), x, y, clRed);
}

TEST_F(Text3DPanelTest, RightAndMiddlePressAlsoPress)
{
    auto* button = Place<TButton3D>(20, 20, 73, 21);
    QWindow* window = Window(*button);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(window, b, {}, InWindow(*button, 5, 5));
        EXPECT_EQ(button->PressOffset(), 1);
        QTest::mouseRelease(window, b, {}, InWindow(*button, 5, 5));
        EXPECT_EQ(button->PressOffset(), 0);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(Text3DPanelTest, AssignedMouseDownReplacesThePressFeedback)
{
    auto* button = Place<TButton3D>(20, 20, 73, 21);
    int downs = 0;
    button->OnMouseDown = [&](TObject* sender, TMouseButton b, TShiftState, int px, int py) {
        EXPECT_EQ(sender, button);
        EXPECT_EQ(b, mbLeft);
        EXPECT_EQ(px, 7);
        EXPECT_EQ(py, 6);
        ++downs;
    };
    QWindow* window = Window(*button);
    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(*button, 7, 6));
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(button->PressOffset(), 0);
    QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(*button, 7, 6));
}

} // namespace
