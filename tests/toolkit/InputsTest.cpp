#include "support/WidgetTestSupport.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GroupBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

using InputsTest = WidgetTest;

TEST_F(InputsTest, ComboBoxListChoosesOnlyByTheUser)
{
    auto* combo = Place<TComboBox>(10, 10, 113, 19);
    combo->SetStyle(csDropDownList);
    combo->SetItemHeight(13);
    int clicks = 0;
    combo->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, combo);
        ++clicks;
    };
    combo->Items().Add("EMPLOYEE");
    combo->Items().Add("КАССА");
    combo->Items().Add("demo");
    combo->Items().Add("straße");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");

    // Found without regard to case, Cyrillic too; chosen by code without a click.
    EXPECT_EQ(combo->Items().IndexOf("employee"), 0);
    EXPECT_EQ(combo->Items().IndexOf("касса"), 1);
    EXPECT_EQ(combo->Items().IndexOf("DEMO "), -1);
    EXPECT_EQ(combo->Items().IndexOf("STRAẞE"), 3); // one case pair, of different lengths in UTF-8
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "demo");
    combo->SetText("EMPLOYEE");
    EXPECT_EQ(combo->ItemIndex(), 0);
    EXPECT_EQ(clicks, 0);

    // Opened from code, a choice with the keyboard fires the click.
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->DroppedDown());
    QAbstractItemView* view = combo->Combo()->view();
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "КАССА");

    combo->Items().Clear();
    EXPECT_EQ(combo->Items().Count(), 0);
    EXPECT_EQ(combo->Text(), "");
}

// Built while its owner loads, a combo box takes its style when loading ends: the default style
// gets its edit line then, and a list box never makes one. Made by code it has its style at once.
TEST_F(InputsTest, ComboBoxTakesItsStyleWhenLoadingEnds)
{
    struct Case
    {
        const char* what;
        bool list;
    };
    for (const Case& c : {Case{"default style", false}, Case{"list box", true}}) {
        TComponent owner(nullptr);
        owner.BeginLoading();
        auto* combo = new TComboBox(&owner);
        combo->BeginLoading();
        if (c.list)
            combo->SetStyle(csDropDownList);
        EXPECT_EQ(combo->Combo()->lineEdit(), nullptr) << c.what;
        combo->Loaded();
        EXPECT_EQ(combo->Combo()->isEditable(), !c.list) << c.what;
        EXPECT_EQ(combo->Style(), c.list ? csDropDownList : csDropDown) << c.what;
    }
    EXPECT_TRUE(Place<TComboBox>(10, 10, 113, 19)->Combo()->isEditable());
}

TEST_F(InputsTest, EditHoldsUnicodeText)
{
    auto* edit = Place<TEdit>(10, 10, 109, 19);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    edit->SetText("иван ユーザー");
    EXPECT_EQ(edit->LineEdit()->text(), QString::fromUtf8("иван ユーザー"));
    QTest::keyClicks(edit->LineEdit(), "!");
    EXPECT_EQ(edit->Text(), "иван ユーザー!");
    EXPECT_EQ(changes, 2);
    edit->SetText("");
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(InputsTest, GroupBoxFrameAndCaption)
{
    auto* box = Place<TGroupBox>(10, 10, 120, 60);
    box->SetColor(clSilver);
    box->Font().SetColor(clBlue);
    box->SetCaption("GroupBox1");
    const QImage image = Grab(*box);
    EXPECT_EQ(At(image, 100, 6), clGray); // etched top line through the caption's middle
    EXPECT_EQ(At(image, 100, 7), clWhite);
    EXPECT_EQ(At(image, 0, 30), clGray);
    EXPECT_EQ(At(image, 119, 30), clWhite);
    EXPECT_EQ(At(image, 60, 30), clSilver);
    int caption = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 8; x < 70; ++x)
            caption += At(image, x, y) == clBlue ? 1 : 0;
    EXPECT_GT(caption, 20);
}

} // namespace
