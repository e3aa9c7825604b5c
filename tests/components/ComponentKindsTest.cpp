/*
 * Builds a form from a description held in memory and checks that the loader turns it into working
 * components. The kinds are registered once for the suite, the click handler is added to the form,
 * and only then is the description loaded. The parts are then found by name, to read back both the
 * values described and the defaults left alone. Moving the shadow's target at the end shows that
 * the link between the two is live.
 */
#include "components/ComponentKinds.h"
#include "components/Button3D.h"
#include "components/PicPanel.h"
#include "components/ShadowPanel.h"
#include "components/Text3DPanel.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/FormLoader.h"
#include "toolkit/graphics/Bitmap.h"

#include <QBuffer>

namespace {

std::string PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The length is passed along because PNG data contains zero bytes: built from the pointer
    // alone, the string would end at the first of them.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

class ComponentKindsTest : public WidgetTest
{
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base class's one of the same name, so the base set-up runs only
        // because it is called here.
        WidgetTest::SetUpTestSuite();
        RegisterComponentKinds();
    }
};

TEST_F(ComponentKindsTest, PanelsBuiltFromADescription)
{
    QImage tile(2, 2, QImage::Format_RGB32);
    tile.setPixelColor(0, 0, QColor(128, 128, 128));
    tile.setPixelColor(1, 0, QColor(192, 192, 192));
    tile.setPixelColor(0, 1, QColor(192, 192, 192));
    tile.setPixelColor(1, 1, QColor(128, 128, 128));

    auto* form = new TForm(Root());
    // The description binds OnClick by the name "ExitClick", so the handler is entered under that
    // name before loading.
    form->Methods().Add<TNotifyEvent>("ExitClick", [form](TObject*) { form->Close(); });
    TFormDescription d;
    // Each entry gives kind, name, parent's name (empty for one directly on the form), left, top,
    // width, height, then properties and events.
    d.Components = {
        {"TPicPanel",
         "PicPanel1",
         "",
         0,
         0,
         460,
         101,
         {{"BevelOuter", Ident("bvLowered")}, {"Picture", Data(PngOf(tile))}},
         {}},
        // The shadow comes first and names a target described after it.
        {"TShadowPanel",
         "ShadowPanel6",
         "PicPanel1",
         9,
         13,
         77,
         20,
         {{"BevelOuter", Ident("bvNone")},
          {"Color", Ident("clGray")},
          {"ParentShadow", 5},
          {"ParentPanel", Ident("Text3DPanel1")}},
         {}},
        {"TText3DPanel",
         "Text3DPanel1",
         "PicPanel1",
         4,
         8,
         77,
         20,
         {{"Caption", "Connection"},
          {"Font.Color", Ident("clRed")},
          {"CapShadow", Ident("clWhite")},
          {"CapShadowDX", 1},
          {"DetectMouse", false},
          {"Enabled", true},
          {"DisableColor", Ident("clGray")},
          {"DetectColor", Ident("clBlack")}},
         {}},
        {"TButton3D",
         "Button3D9",
         "PicPanel1",
         396,
         5,
         53,
         24,
         {{"Caption", "EXIT"},
          {"BorderStyle", Ident("bsSingle")},
          {"Ctl3D", false},
          {"Hint", "exit programm"},
          {"ShowHint", true},
          {"Cursor", Ident("crHandPoint")}},
         {{"OnClick", "ExitClick"}}},
    };
    LoadForm(*form, d);

    auto* shadow = form->Field<TShadowPanel>("ShadowPanel6");
    auto* heading = form->Field<TText3DPanel>("Text3DPanel1");
    auto* band = form->Field<TPicPanel>("PicPanel1");
    auto* button = form->Field<TButton3D>("Button3D9");
    EXPECT_EQ(shadow->ParentPanel(), heading);
    // The described place equals the one derived from the target: 4 + 5 = 9 and 8 + 5 = 13, at the
    // target's size.
    EXPECT_EQ(std::make_tuple(shadow->Left(), shadow->Top(), shadow->Width(), shadow->Height()),
              std::make_tuple(9, 13, 77, 20));
    // The shadow has to precede its heading among the band's children, or it would be drawn over
    // it.
    EXPECT_EQ(band->Controls(0), shadow);
    EXPECT_EQ(heading->Caption(), "Connection");
    EXPECT_EQ(heading->Text(), "") << "the window text stays empty";
    EXPECT_EQ(heading->CapShadow(), clWhite);
    // The description gives the button no CapShadowDX, so the constructor's 2 remains.
    EXPECT_EQ(button->CapShadowDX(), 2);
    EXPECT_TRUE(button->OnMouseDown) << "the press feedback stays";
    EXPECT_TRUE(button->OnClick);
    EXPECT_EQ(band->Picture()->Bitmap().Width(), 2);

    // Moving the target after loading: the shadow follows.
    heading->SetLeft(14);
    EXPECT_EQ(shadow->Left(), 19);
}

} // namespace
