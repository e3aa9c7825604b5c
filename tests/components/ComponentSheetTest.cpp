// Renders a sheet of the four components in their typical states for people to look at, and
// checks a few of its pixels. Written to $GRANTGRID_SHEET, else component-sheet.png in the
// working directory.

#include "components/Button3D.h"
#include "components/PicPanel.h"
#include "components/ShadowPanel.h"
#include "components/Text3DPanel.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/graphics/Bitmap.h"

#include <QEnterEvent>

#include <cstdlib>

namespace {

class ComponentSheetTest : public WidgetTest
{
protected:
    template <class T> T* Child(TWinControl* parent, int left, int top, int width, int height)
    {
        T* control = new T(Root());
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    TText3DPanel* Caption(TWinControl* parent, int left, int top, int width, int height,
                          const std::string& text)
    {
        auto* panel = Child<TText3DPanel>(parent, left, top, width, height);
        panel->SetCaption(text);
        return panel;
    }

    TText3DPanel* Glyph(TWinControl* parent, int left, int top, const std::string& symbol, int height,
                        TColor color)
    {
        auto* panel = Child<TText3DPanel>(parent, left, top, 21, 17);
        panel->SetBevelOuter(bvLowered);
        panel->Font().SetName("Wingdings");
        panel->Font().SetCharset(SYMBOL_CHARSET);
        panel->Font().SetHeight(height);
        panel->Font().SetColor(color);
        panel->SetCapShadow(clGray);
        panel->SetCapShadowDX(2);
        panel->SetCaption(symbol);
        return panel;
    }

    static void Checkerboard(TPicPanel* panel)
    {
        TBitmap& tile = panel->Picture()->Bitmap();
        tile.SetSize(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                tile.SetPixel(x, y, (x + y) % 2 == 0 ? clGray : clSilver);
    }
};

TEST_F(ComponentSheetTest, RenderSheet)
{
    Host()->SetBounds(0, 0, 480, 330);
    Host()->SetColor(clBtnFace);

    // Caption panels: normal, hovered, disabled, a blue left-aligned row, a value display.
    Caption(Host(), 10, 10, 77, 20, "Connection")->Font().SetColor(clRed);
    auto* hovered = Caption(Host(), 95, 10, 77, 20, "hovered");
    hovered->SetDetectMouse(true);
    hovered->SetDetectColor(clRed);
    Caption(Host(), 180, 10, 77, 20, "disabled")->SetEnabled(false);
    auto* row = Caption(Host(), 265, 8, 205, 25, " user name");
    row->SetAlignment(taLeftJustify);
    row->SetBevelOuter(bvLowered);
    row->Font().SetColor(clBlue);
    auto* value = Caption(row, 72, 3, 109, 19, "SYSDBA");
    value->SetBevelOuter(bvNone);
    value->SetBorderStyle(bsSingle);
    value->SetCtl3D(false);
    value->SetColor(clWhite);
    value->Font().SetColor(clBlack);
    value->Font().SetStyle(fsBold);
    value->SetCapShadow(clSilver);
    value->SetCapShadowDX(2);

    // The legend's glyphs: the check mark from the font, the others drawn in its place.
    const struct
    {
        const char* symbol;
        int height;
        TColor color;
    } glyphs[] = {{"\xFC", -15, clLime},    {"\xFC", -15, clGray}, {"2", -16, clYellow},
                  {"\xF0", -16, clFuchsia}, {"\xFB", -15, clRed},  {"\xF1", -15, clBlue},
                  {"<", -15, clYellow}};
    int gx = 10;
    for (const auto& g : glyphs) {
        Glyph(Host(), gx, 40, g.symbol, g.height, g.color);
        gx += 26;
    }

    // Flat buttons: plain, held down, bordered EXIT, an action button with its disabled glyph.
    auto* plain = Child<TButton3D>(Host(), 10, 70, 73, 21);
    plain->SetCaption("plain");
    auto* pressed = Child<TButton3D>(Host(), 90, 70, 73, 21);
    pressed->SetCaption("pressed");
    pressed->ButtonMouseDown(pressed, mbLeft, 0, 1, 1);
    auto* exitShadow = Child<TShadowPanel>(Host(), 0, 0, 10, 10);
    exitShadow->SetParentShadow(5);
    auto* exitButton = Child<TButton3D>(Host(), 175, 67, 53, 24);
    exitButton->SetCaption("EXIT");
    exitButton->SetBorderStyle(bsSingle);
    exitButton->SetCtl3D(false);
    exitButton->SetColor(clSilver);
    exitButton->Font().SetColor(clRed);
    exitButton->Font().SetHeight(-16);
    exitButton->SetCapShadow(clWhite);
    exitButton->SetCapShadowDX(1);
    exitShadow->SetParentPanel(exitButton);
    auto* actionShadow = Child<TShadowPanel>(Host(), 0, 0, 10, 10);
    actionShadow->SetParentShadow(5);
    auto* action = Child<TButton3D>(Host(), 245, 67, 77, 21);
    action->SetCaption("grant sel ");
    action->SetAlignment(taRightJustify);
    action->Font().SetColor(clBlack);
    action->SetCapShadow(clWhite);
    action->SetCapShadowDX(1);
    actionShadow->SetParentPanel(action);
    auto* glyph = Glyph(action, 2, 2, "\xFC", -15, clLime);
    glyph->SetDisableColor(clLime);
    glyph->SetEnabled(false);

    // A tiled band with shadowed panels on it, as the top of the main window.
    auto* band = Child<TPicPanel>(Host(), 10, 105, 460, 101);
    band->SetBevelOuter(bvLowered);
    Checkerboard(band);
    auto* headingShadow = Child<TShadowPanel>(band, 0, 0, 10, 10);
    auto* groupShadow = Child<TShadowPanel>(band, 0, 0, 10, 10);
    auto* heading = Caption(band, 4, 8, 77, 20, "Connection");
    heading->Font().SetColor(clRed);
    auto* group = Child<TPanel>(band, 4, 28, 221, 61);
    headingShadow->SetParentShadow(5);
    headingShadow->SetParentPanel(heading);
    groupShadow->SetParentShadow(5);
    groupShadow->SetParentPanel(group);
    auto* inGroup = Caption(group, 4, 4, 213, 25, " to database");
    inGroup->SetAlignment(taLeftJustify);
    inGroup->SetBevelOuter(bvLowered);
    inGroup->Font().SetColor(clBlue);

    // A plain tiled area and a broken shadow panel.
    auto* area = Child<TPicPanel>(Host(), 10, 215, 200, 105);
    area->SetBevelOuter(bvNone);
    Checkerboard(area);
    auto* broken = Child<TShadowPanel>(Host(), 0, 0, 10, 10);
    broken->SetColor(clRed);
    broken->SetBounds(230, 215, 100, 100);

    // Hovered last: showing the other widgets makes Qt tell it that the pointer is elsewhere.
    QApplication::processEvents();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hovered->Widget(), &enter);
    const QImage sheet = Grab(*Host());
    const char* env = std::getenv("GRANTGRID_SHEET");
    const QString path = QString::fromLocal8Bit(env != nullptr && *env != '\0' ? env : "component-sheet.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();

    // The checkerboard inside the band's bevel, the shadow edge beside the group panel.
    EXPECT_EQ(At(sheet, 10 + 1, 105 + 1), clGray);
    EXPECT_EQ(At(sheet, 10 + 2, 105 + 1), clSilver);
    EXPECT_EQ(At(sheet, 10 + 4 + 221 + 2, 105 + 50), clGray);
    EXPECT_EQ(At(sheet, 10 + 4 + 221 + 2, 105 + 51), clGray);
}

} // namespace
