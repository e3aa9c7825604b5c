// Renders a sheet of the four components in their typical states for people to look at, and
// checks a few of its pixels. Written to $GRANTGRID_SHEET, else component-sheet.png in the
// working directory.

#include "components/Button3D.h"
#include "components/PicPanel.h"
#include "components/ShadowPanel.h"
#include "components/Text3DPanel.h"
#include "support/WidgetTestSupport.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace {

class ComponentSheetTest : public WidgetTest
{
protected:
    template <class T> static T* Child(QWidget* parent, int left, int top, int width, int height)
    {
        T* widget = new T(parent);
        TClassicPanel::Place(widget, left, top, width, height);
        widget->show();
        return widget;
    }

    static void SetFontColor(TClassicPanel* panel, TColor color)
    {
        TClassicFont font = panel->Font();
        font.Color = color;
        panel->SetFont(font);
    }

    static TText3DPanel* Caption(QWidget* parent, int left, int top, int width, int height, const char* text)
    {
        auto* panel = Child<TText3DPanel>(parent, left, top, width, height);
        panel->SetCaption(QString::fromLatin1(text));
        return panel;
    }

    // A legend cell: one symbol code of the symbol font.
    static TText3DPanel* Glyph(QWidget* parent, int left, int top, unsigned char symbol, int height,
                               TColor color)
    {
        auto* panel = Child<TText3DPanel>(parent, left, top, 21, 17);
        panel->SetBevelOuter(TClassicPanel::bvLowered);
        panel->SetFont(SymbolFont(height, color));
        panel->SetCapShadow(clGray);
        panel->SetCapShadowDX(2);
        panel->SetCaption(QString(QChar(symbol)));
        return panel;
    }

    static QImage Checkerboard()
    {
        QImage tile(16, 16, QImage::Format_RGB32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tile.setPixelColor(x, y, ColorToQColor((x + y) % 2 == 0 ? clGray : clSilver));
        return tile;
    }
};

TEST_F(ComponentSheetTest, RenderSheet)
{
    Host()->setGeometry(0, 0, 480, 330);
    Host()->SetColor(clBtnFace);

    // Caption panels: normal, hovered, disabled, a blue left-aligned row, a value display.
    SetFontColor(Caption(Host(), 10, 10, 77, 20, "Connection"), clRed);
    auto* hovered = Caption(Host(), 95, 10, 77, 20, "hovered");
    hovered->SetDetectMouse(true);
    hovered->SetDetectColor(clRed);
    Caption(Host(), 180, 10, 77, 20, "disabled")->SetEnabled(false);
    auto* row = Caption(Host(), 265, 8, 205, 25, " user name");
    row->SetAlignment(Qt::AlignLeft);
    row->SetBevelOuter(TClassicPanel::bvLowered);
    SetFontColor(row, clBlue);
    auto* value = Caption(row, 72, 3, 109, 19, "SYSDBA");
    value->SetBevelOuter(TClassicPanel::bvNone);
    value->SetBorderStyle(TClassicPanel::bsSingle);
    value->SetCtl3D(false);
    value->SetColor(clWhite);
    TClassicFont bold = value->Font();
    bold.Color = clBlack;
    bold.Bold = true;
    value->SetFont(bold);
    value->SetCapShadow(clSilver);
    value->SetCapShadowDX(2);

    // The legend's glyphs: the check mark from the font, the others drawn in its place.
    const struct
    {
        unsigned char symbol;
        int height;
        TColor color;
    } glyphs[] = {{0xFC, -15, clLime}, {0xFC, -15, clGray}, {'2', -16, clYellow}, {0xF0, -16, clFuchsia},
                  {0xFB, -15, clRed},  {0xF1, -15, clBlue}, {'<', -15, clYellow}};
    int gx = 10;
    for (const auto& g : glyphs) {
        Glyph(Host(), gx, 40, g.symbol, g.height, g.color);
        gx += 26;
    }

    // Flat buttons: plain, held down, bordered EXIT, an action button with its disabled glyph.
    Child<TButton3D>(Host(), 10, 70, 73, 21)->SetCaption("plain");
    auto* pressed = Child<TButton3D>(Host(), 90, 70, 73, 21);
    pressed->SetCaption("pressed");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), pressed->mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pressed, &press);
    auto* exitShadow = Child<TShadowPanel>(Host(), 0, 0, 10, 10);
    exitShadow->SetParentShadow(5);
    auto* exitButton = Child<TButton3D>(Host(), 175, 67, 53, 24);
    exitButton->SetCaption("EXIT");
    exitButton->SetBorderStyle(TClassicPanel::bsSingle);
    exitButton->SetCtl3D(false);
    exitButton->SetColor(clSilver);
    TClassicFont large = exitButton->Font();
    large.Color = clRed;
    large.Height = -16;
    exitButton->SetFont(large);
    exitButton->SetCapShadow(clWhite);
    exitButton->SetCapShadowDX(1);
    exitShadow->SetParentPanel(exitButton);
    auto* actionShadow = Child<TShadowPanel>(Host(), 0, 0, 10, 10);
    actionShadow->SetParentShadow(5);
    auto* action = Child<TButton3D>(Host(), 245, 67, 77, 21);
    action->SetCaption("grant sel ");
    action->SetAlignment(Qt::AlignRight);
    SetFontColor(action, clBlack);
    action->SetCapShadow(clWhite);
    action->SetCapShadowDX(1);
    actionShadow->SetParentPanel(action);
    auto* glyph = Glyph(action, 2, 2, 0xFC, -15, clLime);
    glyph->SetDisableColor(clLime);
    glyph->SetEnabled(false);

    // A tiled band with shadowed panels on it, as the top of the main window.
    auto* band = Child<TPicPanel>(Host(), 10, 105, 460, 101);
    band->SetBevelOuter(TClassicPanel::bvLowered);
    band->SetPicture(Checkerboard());
    auto* headingShadow = Child<TShadowPanel>(band, 0, 0, 10, 10);
    auto* groupShadow = Child<TShadowPanel>(band, 0, 0, 10, 10);
    auto* heading = Caption(band, 4, 8, 77, 20, "Connection");
    SetFontColor(heading, clRed);
    auto* group = Child<TClassicPanel>(band, 4, 28, 221, 61);
    headingShadow->SetParentShadow(5);
    headingShadow->SetParentPanel(heading);
    groupShadow->SetParentShadow(5);
    groupShadow->SetParentPanel(group);
    auto* inGroup = Caption(group, 4, 4, 213, 25, " to database");
    inGroup->SetAlignment(Qt::AlignLeft);
    inGroup->SetBevelOuter(TClassicPanel::bvLowered);
    SetFontColor(inGroup, clBlue);

    // A plain tiled area.
    auto* area = Child<TPicPanel>(Host(), 10, 215, 200, 105);
    area->SetBevelOuter(TClassicPanel::bvNone);
    area->SetPicture(Checkerboard());

    // Hovered last: showing the other widgets makes Qt tell it that the pointer is elsewhere.
    QApplication::processEvents();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered, &enter);
    const QImage sheet = Grab(Host());
    const char* env = std::getenv("GRANTGRID_SHEET");
    const QString path = QString::fromLocal8Bit(env != nullptr && *env != '\0' ? env : "component-sheet.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();

    // The checkerboard inside the band's bevel, the shadow edge beside the group panel; the held
    // button and the hovered caption still in their states when drawn.
    EXPECT_EQ(At(sheet, 10 + 1, 105 + 1), clGray);
    EXPECT_EQ(At(sheet, 10 + 2, 105 + 1), clSilver);
    EXPECT_EQ(At(sheet, 10 + 4 + 221 + 2, 105 + 50), clGray);
    EXPECT_EQ(At(sheet, 10 + 4 + 221 + 2, 105 + 51), clGray);
    EXPECT_EQ(pressed->PressOffset(), 1);
    EXPECT_TRUE(hovered->MouseInside());
}

} // namespace
