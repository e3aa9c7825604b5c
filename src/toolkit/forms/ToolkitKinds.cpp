/*
 * Fills a class registry with the toolkit's component kinds, so that a stored description can
 * create and configure them by name. Each kind names its base, and a property or event is
 * registered once, at the highest kind that has it, for derived kinds to inherit. The setters and
 * binders are closures that cast the component to its class, convert the value and then call the
 * member. Their failures are exceptions, to which the form loader adds the component and property
 * name.
 */
#include "toolkit/forms/ToolkitKinds.h"

#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/StringGrid.h"
#include "toolkit/forms/Form.h"

namespace {

// Neither kind registered here has a factory: they carry what the concrete controls share and
// cannot be created from a description.
void RegisterControl(TClassRegistry& r)
{
    r.RegisterKind("TControl", "TComponent");
    r.RegisterProperty("TControl", "Left", IntProperty(&TControl::SetLeft));
    r.RegisterProperty("TControl", "Top", IntProperty(&TControl::SetTop));
    r.RegisterProperty("TControl", "Width", IntProperty(&TControl::SetWidth));
    r.RegisterProperty("TControl", "Height", IntProperty(&TControl::SetHeight));
    r.RegisterProperty("TControl", "Visible", BoolProperty(&TControl::SetVisible));
    r.RegisterProperty("TControl", "Enabled", BoolProperty(&TControl::SetEnabled));
    r.RegisterProperty("TControl", "Color", ColorProperty(&TControl::SetColor));
    r.RegisterProperty("TControl", "ParentFont", BoolProperty(&TControl::SetParentFont));
    r.RegisterProperty("TControl", "Hint", TextProperty(&TControl::SetHint));
    r.RegisterProperty("TControl", "ShowHint", BoolProperty(&TControl::SetShowHint));
    // Names outside the table are refused, so "crCross" throws "Invalid property value crCross".
    // Supporting another cursor needs an entry here.
    r.RegisterProperty(
        "TControl", "Cursor",
        EnumProperty(&TControl::SetCursor, {{"crDefault", crDefault}, {"crHandPoint", crHandPoint}}));
    // The dotted name is one whole key; nothing splits it at the dot. These setters are written
    // out because the typed helpers call a member of the component itself, while the value here
    // belongs to its Font().
    r.RegisterProperty("TControl", "Font.Name", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TControl>(c).Font().SetName(v.AsString());
    });
    r.RegisterProperty("TControl", "Font.Height", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TControl>(c).Font().SetHeight(v.AsInt());
    });
    r.RegisterProperty("TControl", "Font.Size", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TControl>(c).Font().SetSize(v.AsInt());
    });
    r.RegisterProperty("TControl", "Font.Color", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TControl>(c).Font().SetColor(v.AsColor());
    });
    r.RegisterProperty("TControl", "Font.Style", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        // The named flags are combined with OR: SetOf({"fsBold", "fsItalic"}) passes fsBold |
        // fsItalic, and an empty set passes 0. One unknown name throws before SetStyle is called.
        KindCast<TControl>(c).Font().SetStyle(v.AsFlags<TFontStyle>({{"fsBold", fsBold},
                                                                     {"fsItalic", fsItalic},
                                                                     {"fsUnderline", fsUnderline},
                                                                     {"fsStrikeOut", fsStrikeOut}}));
    });
    r.RegisterProperty("TControl", "Font.Charset", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        // AsEnum reports an unknown name as a bare "Invalid property value", without the name that
        // EnumProperty would include.
        KindCast<TControl>(c).Font().SetCharset(
            v.AsEnum<TFontCharset>({{"ANSI_CHARSET", ANSI_CHARSET},
                                    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET}}));
    });
    // The slot's declared type decides which handler type is accepted. The method must be in the
    // form's table under exactly that type before loading, because the name is looked up once, at
    // binding, and the handler is copied into the slot.
    r.RegisterEvent("TControl", "OnClick", EventSlot(&TControl::OnClick));
    r.RegisterEvent("TControl", "OnDblClick", EventSlot(&TControl::OnDblClick));
    r.RegisterEvent("TControl", "OnResize", EventSlot(&TControl::OnResize));
    r.RegisterEvent("TControl", "OnMouseDown", EventSlot(&TControl::OnMouseDown));
    r.RegisterEvent("TControl", "OnMouseUp", EventSlot(&TControl::OnMouseUp));
    r.RegisterEvent("TControl", "OnMouseMove", EventSlot(&TControl::OnMouseMove));

    // Names TControl as its base, so only what windowed controls add is listed here.
    r.RegisterKind("TWinControl", "TControl");
    r.RegisterProperty("TWinControl", "Ctl3D", BoolProperty(&TWinControl::SetCtl3D));
    r.RegisterProperty("TWinControl", "ParentCtl3D", BoolProperty(&TWinControl::SetParentCtl3D));
    r.RegisterProperty("TWinControl", "TabStop", BoolProperty(&TWinControl::SetTabStop));
}

void RegisterPanels(TClassRegistry& r)
{
    // Has no factory: it holds the properties common to panels, and a concrete panel kind names it
    // as base. TPanel below needs nothing but its factory.
    r.RegisterKind("TCustomPanel", "TWinControl");
    r.RegisterProperty("TCustomPanel", "Alignment",
                       EnumProperty(&TCustomPanel::SetAlignment, {{"taLeftJustify", taLeftJustify},
                                                                  {"taRightJustify", taRightJustify},
                                                                  {"taCenter", taCenter}}));
    // One list serves both bevel properties. EnumProperty copies the entries into a table of its
    // own, so the setters stay valid after this local list is gone.
    const std::initializer_list<std::pair<const char*, TBevelCut>> bevels = {
        {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
    r.RegisterProperty("TCustomPanel", "BevelOuter", EnumProperty(&TCustomPanel::SetBevelOuter, bevels));
    r.RegisterProperty("TCustomPanel", "BevelInner", EnumProperty(&TCustomPanel::SetBevelInner, bevels));
    r.RegisterProperty("TCustomPanel", "BevelWidth", IntProperty(&TCustomPanel::SetBevelWidth));
    // Accepts two values of the enumeration that TForm's BorderStyle also uses; bsDialog, valid
    // for a form, throws for a panel.
    r.RegisterProperty(
        "TCustomPanel", "BorderStyle",
        EnumProperty(&TCustomPanel::SetBorderStyle, {{"bsNone", bsNone}, {"bsSingle", bsSingle}}));
    r.RegisterProperty("TCustomPanel", "BorderWidth", IntProperty(&TCustomPanel::SetBorderWidth));
    r.RegisterProperty("TCustomPanel", "Caption", TextProperty(&TCustomPanel::SetCaption));
    // The factory returns a raw pointer and hands the owner to the constructor; the form loader
    // passes the form as owner.
    r.RegisterKind("TPanel", "TCustomPanel", [](TComponent* owner) { return new TPanel(owner); });

    // Derives from TWinControl rather than TCustomPanel, so it registers a Caption of its own and
    // does not accept the bevel properties.
    r.RegisterKind("TGroupBox", "TWinControl", [](TComponent* owner) { return new TGroupBox(owner); });
    r.RegisterProperty("TGroupBox", "Caption", TextProperty(&TGroupBox::SetCaption));
}

void RegisterInputs(TClassRegistry& r)
{
    r.RegisterKind("TComboBox", "TWinControl", [](TComponent* owner) { return new TComboBox(owner); });
    r.RegisterProperty(
        "TComboBox", "Style",
        EnumProperty(&TComboBox::SetStyle, {{"csDropDown", csDropDown}, {"csDropDownList", csDropDownList}}));
    r.RegisterProperty("TComboBox", "ItemHeight", IntProperty(&TComboBox::SetItemHeight));
    // The value must be a list made with Lines; a single text throws in AsLines, even for a list
    // of one item.
    r.RegisterProperty("TComboBox", "Items", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TComboBox>(c).Items().Assign(v.AsLines());
    });
    r.RegisterProperty("TComboBox", "Text", TextProperty(&TComboBox::SetText));

    r.RegisterKind("TEdit", "TWinControl", [](TComponent* owner) { return new TEdit(owner); });
    r.RegisterProperty("TEdit", "Text", TextProperty(&TEdit::SetText));
    r.RegisterProperty("TEdit", "MaxLength", IntProperty(&TEdit::SetMaxLength));
    r.RegisterProperty("TEdit", "ReadOnly", BoolProperty(&TEdit::SetReadOnly));
    // The edit box keeps the height it is given; only false is meaningful.
    r.RegisterProperty("TEdit", "AutoSize", [](TComponent&, const TPropValue& v, TLoadContext&) {
        // False is accepted and changes nothing. True throws, so a description that relies on
        // automatic sizing fails at load instead of being laid out wrongly.
        if (v.AsBool())
            throw Exception("Invalid property value: the edit box does not size itself");
    });
    r.RegisterEvent("TEdit", "OnChange", EventSlot(&TEdit::OnChange));
}

void RegisterGrid(TClassRegistry& r)
{
    r.RegisterKind("TStringGrid", "TWinControl", [](TComponent* owner) { return new TStringGrid(owner); });
    // During loading, setters run in the order the description lists the properties, not in the
    // order of registration here. Where one grid setting depends on another, the description's
    // order counts.
    r.RegisterProperty("TStringGrid", "ColCount", IntProperty(&TStringGrid::SetColCount));
    r.RegisterProperty("TStringGrid", "RowCount", IntProperty(&TStringGrid::SetRowCount));
    r.RegisterProperty("TStringGrid", "FixedCols", IntProperty(&TStringGrid::SetFixedCols));
    r.RegisterProperty("TStringGrid", "FixedRows", IntProperty(&TStringGrid::SetFixedRows));
    r.RegisterProperty("TStringGrid", "DefaultColWidth", IntProperty(&TStringGrid::SetDefaultColWidth));
    r.RegisterProperty("TStringGrid", "DefaultRowHeight", IntProperty(&TStringGrid::SetDefaultRowHeight));
    r.RegisterProperty("TStringGrid", "GridLineWidth", IntProperty(&TStringGrid::SetGridLineWidth));
    r.RegisterProperty("TStringGrid", "DefaultDrawing", BoolProperty(&TStringGrid::SetDefaultDrawing));
    r.RegisterProperty("TStringGrid", "FixedColor", ColorProperty(&TStringGrid::SetFixedColor));
    // The value passed to SetOptions holds just the flags named in the set: SetOf({"goVertLine",
    // "goHorzLine"}) leaves the bits of the fixed-line and range options out unless they are named
    // too.
    r.RegisterProperty("TStringGrid", "Options", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TStringGrid>(c).SetOptions(v.AsFlags<TGridOption>({{"goFixedVertLine", goFixedVertLine},
                                                                    {"goFixedHorzLine", goFixedHorzLine},
                                                                    {"goVertLine", goVertLine},
                                                                    {"goHorzLine", goHorzLine},
                                                                    {"goRangeSelect", goRangeSelect}}));
    });
    r.RegisterEvent("TStringGrid", "OnDrawCell", EventSlot(&TStringGrid::OnDrawCell));
    r.RegisterEvent("TStringGrid", "OnCellHint", EventSlot(&TStringGrid::OnCellHint));
    // The key events are registered for the grid and not for TWinControl, so naming OnKeyDown on a
    // TEdit fails with the kinds as set up here.
    r.RegisterEvent("TStringGrid", "OnKeyDown", EventSlot(&TStringGrid::OnKeyDown));
    r.RegisterEvent("TStringGrid", "OnKeyPress", EventSlot(&TStringGrid::OnKeyPress));
}

// The form loader looks up the form's own properties and events under "TForm", whatever class the
// form really has. A property registered under a derived form kind would not be found there. The
// casts still work, since a derived form is also a TForm.
void RegisterForm(TClassRegistry& r)
{
    // A form is described, never created by the loader: the application makes its own form class.
    r.RegisterKind("TForm", "TWinControl");
    r.RegisterProperty("TForm", "Caption", TextProperty(&TForm::SetCaption));
    r.RegisterProperty("TForm", "ClientWidth", IntProperty(&TForm::SetClientWidth));
    r.RegisterProperty("TForm", "ClientHeight", IntProperty(&TForm::SetClientHeight));
    r.RegisterProperty("TForm", "BorderStyle",
                       EnumProperty(&TForm::SetBorderStyle, {{"bsNone", bsNone},
                                                             {"bsSingle", bsSingle},
                                                             {"bsSizeable", bsSizeable},
                                                             {"bsDialog", bsDialog},
                                                             {"bsToolWindow", bsToolWindow},
                                                             {"bsSizeToolWin", bsSizeToolWin}}));
    // An empty set passes 0 and so removes all three title-bar buttons that a new form has by
    // default. With biMaximize named, the button still appears only under a sizeable border style.
    r.RegisterProperty("TForm", "BorderIcons", [](TComponent& c, const TPropValue& v, TLoadContext&) {
        KindCast<TForm>(c).SetBorderIcons(v.AsFlags<TBorderIcon>(
            {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize}, {"biMaximize", biMaximize}}));
    });
    // Only stores the mode; the form is centred when it is next shown, with the size it has then.
    // The order of Position and the client size in a description therefore does not matter while
    // the form is hidden.
    r.RegisterProperty(
        "TForm", "Position",
        EnumProperty(&TForm::SetPosition, {{"poDesigned", poDesigned}, {"poScreenCenter", poScreenCenter}}));
    // Bound in the last step that applies the description, shortly before the loader raises it.
    r.RegisterEvent("TForm", "OnCreate", EventSlot(&TForm::OnCreate));
}

} // namespace

// Registers bases ahead of the kinds that name them, starting from TComponent, the root with an
// empty base. A new group of kinds belongs after the group that holds its base.
void RegisterToolkitKinds(TClassRegistry& registry)
{
    registry.RegisterKind("TComponent", "");
    RegisterControl(registry);
    RegisterPanels(registry);
    RegisterInputs(registry);
    RegisterGrid(registry);
    RegisterForm(registry);
}
