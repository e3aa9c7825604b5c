/*
 * Builds whole forms from a TFormDescription with LoadForm and checks what comes out: parents,
 * properties, handlers bound by name, window flags and position. TSampleForm registers its
 * handlers in its constructor, because LoadForm looks them up by name while it binds events. The
 * tests then read the counters and flags those handlers change, or alter the description from
 * SampleDescription before loading it. Failures are covered too: a bad description throws with the
 * place in the message, while an exception from the create handler goes to the error dialog and
 * the form stays.
 */
#include "toolkit/forms/Form.h"
#include "support/WidgetTestSupport.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/StringGrid.h"
#include "toolkit/forms/FormLoader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// A form class as an application writes one: controls found by name, handlers by name.
class TSampleForm : public TForm
{
public:
    explicit TSampleForm(TComponent* owner) : TForm(owner)
    {
        // Each handler is stored under a name together with its event type. The type matters as
        // much as the name: binding GridDrawCell to an OnClick is refused in
        // DescriptionErrorsNameTheirPlace.
        Methods().Add<TNotifyEvent>("FormCreate", [this](TObject*) { FormCreate(); });
        Methods().Add<TNotifyEvent>("PanelClick", [this](TObject*) { ++Clicks; });
        Methods().Add<TDrawCellEvent>("GridDrawCell",
                                      [this](TObject*, int, int, const TRect&, TGridDrawState) { ++Cells; });
    }

    void FormCreate()
    {
        // Every control exists, in place, when the create handler runs.
        Created = true;
        // The count of 9 comes from the description, so this flag turns true only if properties
        // are applied before OnCreate fires.
        CreatedWithGrid = Field<TStringGrid>("SG")->ColCount() == 9;
        // Replaces the default width of 23 for one column. The test reads 120 back after LoadForm,
        // so no later loading step may reset it.
        Field<TStringGrid>("SG")->SetColWidths(1, 120);
    }

    int Clicks = 0;
    int Cells = 0;
    bool Created = false;
    bool CreatedWithGrid = false;
};

TFormDescription SampleDescription()
{
    TFormDescription d;
    d.Properties = {{"Caption", "GrantGrid"},
                    {"ClientWidth", 300},
                    {"ClientHeight", 200},
                    {"BorderStyle", Ident("bsToolWindow")},
                    {"BorderIcons", SetOf({"biSystemMenu", "biMinimize"})},
                    {"Position", Ident("poScreenCenter")},
                    {"Font.Name", "MS Sans Serif"},
                    {"Font.Height", -11}};
    d.Events = {{"OnCreate", "FormCreate"}};
    // An entry holds class, name, parent name, left, top, width, height, properties and events.
    // Panel2 names Panel1 as its parent and comes after it in the list.
    d.Components = {
        {"TPanel",
         "Panel1",
         "",
         4,
         28,
         221,
         61,
         {{"BevelOuter", Ident("bvLowered")}, {"Color", Ident("clSilver")}, {"Font.Color", Ident("clBlue")}},
         {{"OnClick", "PanelClick"}}},
        {"TPanel",
         "Panel2",
         "Panel1",
         4,
         4,
         100,
         25,
         {{"Caption", " to database"}, {"Alignment", Ident("taLeftJustify")}},
         {}},
        {"TStringGrid",
         "SG",
         "",
         8,
         100,
         200,
         90,
         {{"ColCount", 9},
          {"FixedCols", 2},
          {"FixedRows", 0},
          {"RowCount", 1},
          {"DefaultColWidth", 23},
          {"DefaultRowHeight", 16},
          {"DefaultDrawing", false},
          {"Options",
           SetOf({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect"})},
          {"Cursor", Ident("crHandPoint")}},
         {{"OnDrawCell", "GridDrawCell"}}},
    };
    return d;
}

using FormTest = WidgetTest;

TEST_F(FormTest, BuiltFromItsDescription)
{
    auto* form = new TSampleForm(Root());
    int resizes = 0;
    LoadForm(*form, SampleDescription());
    EXPECT_TRUE(form->Created);
    EXPECT_TRUE(form->CreatedWithGrid);
    EXPECT_FALSE(form->ComponentState() & csLoading);

    auto* panel = form->Field<TPanel>("Panel1");
    auto* inner = form->Field<TPanel>("Panel2");
    auto* grid = form->Field<TStringGrid>("SG");
    EXPECT_EQ(panel->Parent(), form);
    EXPECT_EQ(inner->Parent(), panel);
    EXPECT_EQ(std::make_tuple(panel->Left(), panel->Top(), panel->Width(), panel->Height()),
              std::make_tuple(4, 28, 221, 61));
    EXPECT_EQ(panel->BevelOuter(), bvLowered);
    // Panel2 describes no font of its own, so blue can only have come from Panel1's Font.Color.
    EXPECT_EQ(inner->Font().Color(), clBlue) << "the parent's font";
    EXPECT_EQ(inner->Caption(), " to database");
    EXPECT_EQ(grid->ColWidths(1), 120);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->Cursor(), crHandPoint);
    EXPECT_EQ(form->Caption(), "GrantGrid");
    EXPECT_EQ(form->Widget()->windowTitle(), QStringLiteral("GrantGrid"));
    for (TComponent* c :
         {static_cast<TComponent*>(panel), static_cast<TComponent*>(inner), static_cast<TComponent*>(grid)})
        EXPECT_FALSE(c->ComponentState() & csLoading);

    // Handlers bound by name.
    panel->OnResize = [&](TObject*) { ++resizes; };
    // Moving from 4 to 5 leaves the size alone, yet OnResize is expected once: the event reports a
    // change of any bound, not just of width or height.
    panel->SetLeft(5);
    EXPECT_EQ(resizes, 1);
    form->Show();
    // The pending paint has to run here, or GridDrawCell would not have counted any cells yet.
    QApplication::processEvents();
    // Panel1 now spans x 5 to 226 and y 28 to 89, and Panel2 ends well left of x = 200, so the
    // click reaches Panel1 and its PanelClick handler.
    QTest::mouseClick(form->Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(200, 80));
    EXPECT_EQ(form->Clicks, 1);
    EXPECT_GT(form->Cells, 0);

    // A fixed tool window, centred.
    EXPECT_EQ(form->Widget()->size(), QSize(300, 200));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(form->Widget()->minimumSize(), form->Widget()->maximumSize());
    EXPECT_TRUE(form->Widget()->windowFlags() & Qt::Tool);
    EXPECT_FALSE(form->Widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->Widget()->testAttribute(Qt::WA_QuitOnClose)) << "closing the form ends the program";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->Left(), screen.x() + (screen.width() - 300) / 2);
    form->Close();
    EXPECT_FALSE(form->Widget()->isVisible());
}

TEST_F(FormTest, NoResizeNoticesWhileLoading)
{
    auto* form = new TSampleForm(Root());
    TFormDescription d = SampleDescription();
    int resizes = 0;
    // Has to be registered before LoadForm, which resolves the name added to Panel1's events
    // below.
    form->Methods().Add<TNotifyEvent>("PanelResize", [&](TObject*) { ++resizes; });
    d.Components[0].Events.push_back({"OnResize", "PanelResize"});
    // Panel1 is first given width 221 by its entry and then 300 by this property, so its size
    // changes during loading with a handler named for it. The count must still be 0 afterwards,
    // and the later change to 10 must raise it to 1.
    d.Components[0].Properties.push_back({"Width", 300});
    LoadForm(*form, d);
    EXPECT_EQ(resizes, 0);
    form->Field<TPanel>("Panel1")->SetWidth(10);
    EXPECT_EQ(resizes, 1);
}

TEST_F(FormTest, DescriptionErrorsNameTheirPlace)
{
    struct Case
    {
        TComponentDesc component;
        std::string message;
    };
    // Each row breaks one thing only, so the message can be compared in full. Errors in a property
    // or event start with component and member, as in "P3.Width"; a missing parent gives the
    // component alone, and an unknown class only the class name.
    const Case cases[] = {
        {{"TNoSuchKind", "X1", "", 0, 0, 1, 1, {}, {}}, "Class TNoSuchKind not found"},
        {{"TPanel", "P1", "", 0, 0, 1, 1, {{"Bogus", 1}}, {}}, "P1.Bogus: Property Bogus does not exist"},
        {{"TPanel", "P2", "", 0, 0, 1, 1, {{"BevelOuter", Ident("bvDeep")}}, {}},
         "P2.BevelOuter: Invalid property value bvDeep"},
        {{"TPanel", "P3", "", 0, 0, 1, 1, {{"Width", "wide"}}, {}}, "P3.Width: Invalid property value"},
        {{"TPanel", "P4", "", 0, 0, 1, 1, {}, {{"OnClick", "Missing"}}},
         "P4.OnClick: Method Missing not found"},
        {{"TPanel", "P5", "", 0, 0, 1, 1, {}, {{"OnClick", "GridDrawCell"}}},
         "P5.OnClick: Method GridDrawCell does not fit the event"},
        {{"TPanel", "P6", "Nowhere", 0, 0, 1, 1, {}, {}}, "P6: parent Nowhere not found"},
    };
    for (const Case& c : cases) {
        auto* form = new TSampleForm(Root());
        TFormDescription d;
        d.Components = {c.component};
        try {
            LoadForm(*form, d);
            // Reached only when LoadForm accepts the faulty description; the message tells which
            // row it was.
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The form is removed after its failed load, so the next row starts with a new one.
        delete form;
    }
}

TEST_F(FormTest, FailingCreateHandlerIsShownAndTheFormStays)
{
    auto* form = new TSampleForm(Root());
    // Adding a name again replaces the handler from the constructor. This must precede LoadForm,
    // which runs the create handler before it returns.
    form->Methods().Add<TNotifyEvent>("FormCreate", [](TObject*) { throw Exception("cannot list aliases"); });
    LoadForm(*form, SampleDescription());
    EXPECT_EQ(Dialogs().Errors(), std::vector<std::string>{"cannot list aliases"});
    EXPECT_NE(form->FindComponent("SG"), nullptr);
}

} // namespace
