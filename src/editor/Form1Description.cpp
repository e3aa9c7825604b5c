/*
 * Builds the description of one window as plain data: no control is created here, and parents,
 * shadow targets and event handlers are all given by name, as text. Small helpers return the
 * property list for one kind of control, and callers join such lists with operator+, general
 * settings first and special ones last. The area functions pass the joined lists to Add, which
 * appends to the single TFormDescription that Build hands through them. Parents are added before
 * their children, and a shadow before the control it belongs to. Form1Description runs Build once
 * and gives out the kept result.
 */
#include "editor/Form1Description.h"

#include <utility>
#include <vector>

#ifndef GRANTGRID_VERSION
#error "GRANTGRID_VERSION comes from the project's version in CMake"
#endif

namespace {

using Props = std::vector<TPropDesc>;
using Events = std::vector<TEventDesc>;

// Nothing is merged: a property named in both lists stands twice, with the tail's entry last.
// Glyph, for instance, yields Font.Name as "MS Sans Serif" and later as "Wingdings". Swapping the
// operands would put the general value last. Call sites have to write Props{...} on the right,
// since a bare brace list cannot be an operand.
Props operator+(Props head, const Props& tail)
{
    // head is this call's own copy, so appending to it leaves the caller's list alone.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Image data is kept as hex text, two digits a byte, as stored forms keep it.
std::string HexBytes(const char* hex)
{
    // Takes 0-9 and capital A-F only: 'F' gives 70 - 65 + 10 = 15. A lower-case 'f' would give 102
    // - 65 + 10 = 47, which no longer fits in four bits.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    // Zero bytes are ordinary content here, so the length has to come from size() and not from a
    // search for a terminator.
    std::string bytes;
    // Both characters are tested, in this order, so an odd last digit is dropped and nothing is
    // read past the terminator. An empty text gives an empty string; "7F" gives 7 << 4 | 15 = 127.
    for (const char* p = hex; p[0] != '\0' && p[1] != '\0'; p += 2)
        bytes += static_cast<char>(nibble(p[0]) << 4 | nibble(p[1]));
    return bytes;
}

// 16 x 16, 16 colours: a one-pixel checkerboard of gray and silver, gray at the top-left pixel.
const char* const CheckerboardBmp = "424DF60000000000000076000000280000001000000010000000010004000000"
                                    "0000800000000000000000000000100000000000000000000000000080000080"
                                    "000000808000800000008000800080800000C0C0C000808080000000FF0000FF"
                                    "000000FFFF00FF000000FF00FF00FFFF0000FFFFFF0078787878787878788787"
                                    "8787878787877878787878787878878787878787878778787878787878788787"
                                    "8787878787877878787878787878878787878787878778787878787878788787"
                                    "8787878787877878787878787878878787878787878778787878787878788787"
                                    "87878787878778787878787878788787878787878787";

Props Font(const char* name, int height, const char* color)
{
    // The three parts are separate entries, so a later list can restate just some of them, as
    // Glyph does with the name and the height while the colour given here stays.
    return {{"Font.Name", name}, {"Font.Height", height}, {"Font.Color", Ident(color)}};
}

// What every caption panel holds unless its own settings say otherwise.
Props CaptionPanel(const std::string& caption, const char* fontColor)
{
    Props p = {{"DetectMouse", false},
               {"Enabled", true},
               {"DetectColor", Ident("clBlack")},
               {"DisableColor", Ident("clGray")},
               {"CapShadow", Ident("clWhite")},
               {"CapShadowDX", 1},
               {"Alignment", Ident("taCenter")}};
    p = p + Font("MS Sans Serif", -11, fontColor);
    // An empty caption leaves the property out instead of storing an empty text, so the value
    // displays and the first grid head have no Caption entry at all.
    if (!caption.empty())
        p.push_back({"Caption", caption});
    return p;
}

// What every flat button holds.
Props FlatButton(const std::string& caption, const std::string& hint)
{
    // Unlike CaptionPanel, this stores the caption even when it is empty and sets no font;
    // SmallButton, BottomArea and ActionButtons each append their own.
    return {{"Cursor", Ident("crHandPoint")},  {"Enabled", true},   {"Hint", hint}, {"ShowHint", true},
            {"DisableColor", Ident("clGray")}, {"Caption", caption}};
}

// The small " ..." and "+" buttons of the top area.
Props SmallButton(const std::string& caption, const std::string& hint)
{
    // Font covers name, height and colour only, so the bold style and the charset are added as
    // entries of their own.
    return FlatButton(caption, hint) + Font("MS Sans Serif", -11, "clLime") +
           Props{{"Font.Style", SetOf({"fsBold"})},
                 {"Font.Charset", Ident("RUSSIAN_CHARSET")},
                 {"BorderStyle", Ident("bsSingle")},
                 {"Ctl3D", false},
                 {"DetectColor", Ident("clBlack")},
                 {"CapShadow", Ident("clGray")},
                 {"CapShadowDX", 2},
                 {"DetectMouse", false}};
}

// A white value display over its hidden drop-down list.
Props ValueDisplay()
{
    // CaptionPanel has already stored CapShadow as clWhite and CapShadowDX as 1, so both names
    // occur twice in the result, with the silver shadow at 2 coming second.
    return CaptionPanel("", "clBlack") + Props{{"BevelOuter", Ident("bvNone")},
                                               {"BorderStyle", Ident("bsSingle")},
                                               {"Ctl3D", false},
                                               {"Color", Ident("clWhite")},
                                               {"Font.Style", SetOf({"fsBold"})},
                                               {"CapShadow", Ident("clSilver")},
                                               {"CapShadowDX", 2}};
}

// One connection or managed-user row: a left-aligned blue caption in a lowered bevel.
Props Row(const std::string& caption)
{
    return CaptionPanel(caption, "clBlue") +
           Props{{"Alignment", Ident("taLeftJustify")}, {"BevelOuter", Ident("bvLowered")}};
}

// frame decides Ctl3D and nothing else: cb_alias is stored with false, cb_user with true.
Props DropDownList(bool frame)
{
    // Hidden under their value displays: opened by their buttons, never by Tab.
    return {{"Style", Ident("csDropDownList")},
            {"TabStop", false},
            {"ItemHeight", 13},
            {"Font.Style", SetOf({"fsBold"})},
            {"Ctl3D", frame}};
}

Props Shadow(const char* target)
{
    // The 5 agrees with the stored places: each shadow has the size of its target and lies 5 right
    // and 5 down of it, as ShadowPanel9 at 401, 10 does for Button3D9 at 396, 5. Moving or
    // resizing a target means changing its shadow's numbers too. The target is a mere name because
    // its component is added later.
    return {{"BevelOuter", Ident("bvNone")},
            {"Color", Ident("clGray")},
            {"Ctl3D", false},
            {"ParentShadow", 5},
            {"ParentPanel", Ident(target)}};
}

// A glyph sample or glyph panel in the symbol font.
Props Glyph(const std::string& symbol, int height, const char* color)
{
    // The charset goes with the face: a symbol font maps character codes to pictures, so the text
    // passed in is a code and not a letter to read.
    return CaptionPanel(symbol, color) + Props{{"Font.Name", "Wingdings"},
                                               {"Font.Height", height},
                                               {"Font.Charset", Ident("SYMBOL_CHARSET")},
                                               {"CapShadow", Ident("clGray")},
                                               {"CapShadowDX", 2}};
}

// Appends one component; later ones lie above earlier ones of the same parent.
void Add(TFormDescription& d, const char* kind, const char* name, const char* parent, int left, int top,
         int width, int height, Props props, Events events = {})
{
    // Both lists arrive by value and are moved into the record, so a temporary is not copied
    // again. Names are not checked here: a duplicate or an unknown parent is stored as given.
    d.Components.push_back(
        TComponentDesc{kind, name, parent, left, top, width, height, std::move(props), std::move(events)});
}

void TopArea(TFormDescription& d)
{
    // An empty parent puts the band on the form itself. The rows added further down leave a margin
    // of 4 on both sides of their panel: 4 + 213 + 4 = 221 in Panel1 and 4 + 205 + 4 = 213 in
    // Panel2.
    Add(d, "TPicPanel", "PicPanel1", "", 0, 0, 460, 101,
        {{"BevelOuter", Ident("bvLowered")}, {"Picture", Data(HexBytes(CheckerboardBmp))}});
    // The four shadows come ahead of the panels they name, which puts them beneath those panels.
    Add(d, "TShadowPanel", "ShadowPanel8", "PicPanel1", 241, 33, 213, 61, Shadow("Panel2"));
    Add(d, "TShadowPanel", "ShadowPanel5", "PicPanel1", 9, 33, 221, 61, Shadow("Panel1"));
    Add(d, "TShadowPanel", "ShadowPanel6", "PicPanel1", 9, 13, 77, 20, Shadow("Text3DPanel1"));
    Add(d, "TShadowPanel", "ShadowPanel7", "PicPanel1", 241, 13, 77, 20, Shadow("Text3DPanel2"));
    Add(d, "TText3DPanel", "Text3DPanel2", "PicPanel1", 236, 8, 77, 20,
        CaptionPanel("Grant to user", "clRed"));
    Add(d, "TPanel", "Panel1", "PicPanel1", 4, 28, 221, 61, {});
    Add(d, "TText3DPanel", "Text3DPanel1", "PicPanel1", 4, 8, 77, 20, CaptionPanel("Connection", "clRed"));
    Add(d, "TPanel", "Panel2", "PicPanel1", 236, 28, 213, 61, {});

    Add(d, "TText3DPanel", "Text3DPanel36", "Panel1", 4, 4, 213, 25, Row(" to database"));
    // The list comes first and lb_alias follows with the same place and size, so the display
    // covers the list. cb_user and lb_mngusr are stacked the same way; reversing a pair would
    // bring the list to the front.
    Add(d, "TComboBox", "cb_alias", "Text3DPanel36", 76, 3, 113, 19, DropDownList(false),
        {{"OnClick", "cb_aliasClick"}});
    // The display and the button beside it name the same handler, so a click on either does the
    // same.
    Add(d, "TText3DPanel", "lb_alias", "Text3DPanel36", 76, 3, 113, 19, ValueDisplay(),
        {{"OnClick", "lb_aliasClick"}});
    Add(d, "TButton3D", "Button3D5", "Text3DPanel36", 188, 3, 21, 19, SmallButton(" ...", "select database"),
        {{"OnClick", "lb_aliasClick"}});
    Add(d, "TText3DPanel", "Text3DPanel35", "Panel1", 4, 32, 213, 25, Row(" as user"));
    // No list lies under this display and it has no click handler; only the button beside it
    // reacts.
    Add(d, "TText3DPanel", "lb_user", "Text3DPanel35", 76, 3, 113, 19, ValueDisplay());
    Add(d, "TButton3D", "Button3D6", "Text3DPanel35", 188, 3, 21, 19,
        SmallButton(" ...", "change current user"), {{"OnClick", "Button3D6Click"}});

    Add(d, "TText3DPanel", "Text3DPanel37", "Panel2", 4, 4, 205, 25, Row(" user name"));
    Add(d, "TComboBox", "cb_user", "Text3DPanel37", 72, 3, 109, 19, DropDownList(true),
        {{"OnClick", "cb_userClick"}});
    Add(d, "TText3DPanel", "lb_mngusr", "Text3DPanel37", 72, 3, 109, 19, ValueDisplay());
    Add(d, "TButton3D", "Button3D7", "Text3DPanel37", 180, 3, 21, 19, SmallButton(" ...", "managed user"),
        {{"OnClick", "Button3D7Click"}});
    Add(d, "TText3DPanel", "Text3DPanel38", "Panel2", 4, 32, 205, 25, Row(" add new user"));
    Add(d, "TButton3D", "Button3D8", "Text3DPanel38", 180, 3, 21, 19, SmallButton("+", "add new user"),
        {{"OnClick", "Button3D8Click"}});
    Add(d, "TEdit", "e_user", "Text3DPanel38", 72, 3, 109, 19,
        {{"AutoSize", false},
         {"Ctl3D", false},
         {"Font.Style", SetOf({"fsBold"})},
         {"Font.Color", Ident("clBlack")}});
}

void BottomArea(TFormDescription& d)
{
    // Top 452 is the height of the two bands above, 101 + 351, so a change to either of them moves
    // this one.
    Add(d, "TPicPanel", "PicPanel2", "", 0, 452, 460, 39,
        {{"BevelOuter", Ident("bvLowered")}, {"Picture", Data(HexBytes(CheckerboardBmp))}});
    Add(d, "TShadowPanel", "ShadowPanel9", "PicPanel2", 401, 10, 53, 24, Shadow("Button3D9"));
    Add(d, "TButton3D", "Button3D9", "PicPanel2", 396, 5, 53, 24,
        FlatButton("EXIT", "exit programm") + Font("MS Sans Serif", -16, "clRed") +
            Props{{"Font.Charset", Ident("RUSSIAN_CHARSET")},
                  {"BorderStyle", Ident("bsSingle")},
                  {"Ctl3D", false},
                  {"Color", Ident("clSilver")},
                  {"DetectColor", Ident("clBlack")},
                  {"CapShadow", Ident("clWhite")},
                  {"CapShadowDX", 1},
                  {"DetectMouse", false}},
        {{"OnClick", "Button3D9Click"}});
}

void Grid(TFormDescription& d)
{
    // With DefaultDrawing false, painting the cells is left to the OnDrawCell handler. Options has
    // no goEditing, so no cell opens for typing and keys go to the two key handlers; goRangeSelect
    // lets a block of cells be selected.
    Add(d, "TStringGrid", "SG", "GroupBox3", 8, 40, 333, 261,
        Props{{"ColCount", 9},
              {"FixedCols", 2},
              {"RowCount", 1},
              {"FixedRows", 0},
              {"DefaultColWidth", 23},
              {"DefaultRowHeight", 16},
              {"GridLineWidth", 1},
              {"DefaultDrawing", false},
              {"Options",
               SetOf({"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect"})},
              {"Cursor", Ident("crHandPoint")}} +
            Font("MS Sans Serif", -11, "clBlack"),
        {{"OnDrawCell", "SGDrawCell"},
         {"OnCellHint", "SGCellHint"},
         {"OnKeyDown", "SGKeyDown"},
         {"OnKeyPress", "SGKeyPress"},
         {"OnDblClick", "SGDblClick"},
         {"OnMouseDown", "SGMouseDown"}});

    struct THead
    {
        const char* name;
        int left;
        int width;
        const char* caption;
        const char* color;
    };
    // One head for each of the 9 columns. From Text3DPanel4 on they step by 24, the
    // DefaultColWidth of 23 plus the grid line of 1, so a change to either number has to be
    // followed here: 156 + 6 * 24 = 300 is the last.
    const THead heads[] = {
        {"Text3DPanel11", 8, 21, "", "clBlue"},      {"Text3DPanel10", 32, 121, "OBJECT", "clBlue"},
        {"Text3DPanel4", 156, 21, " S", "clBlue"},   {"Text3DPanel5", 180, 21, " I", "clBlue"},
        {"Text3DPanel6", 204, 21, " U", "clRed"},    {"Text3DPanel7", 228, 21, " D", "clRed"},
        {"Text3DPanel8", 252, 21, " R", "clGreen"},  {"Text3DPanel9", 276, 21, " X", "clBlue"},
        {"Text3DPanel28", 300, 21, "G", "clPurple"},
    };
    // The heads are panels of their own and not a fixed row of the grid: they end at 16 + 21 = 37,
    // and the grid begins at 40.
    for (const THead& h : heads)
        Add(d, "TText3DPanel", h.name, "GroupBox3", h.left, 16, h.width, 21,
            CaptionPanel(h.caption, h.color) + Props{{"BevelOuter", Ident("bvLowered")}});
}

void Legend(TFormDescription& d)
{
    Add(d, "TText3DPanel", "Text3DPanel12", "GroupBox3", 348, 16, 85, 21,
        CaptionPanel("Legend", "clBlue") + Props{{"BevelOuter", Ident("bvLowered")}});

    struct TEntry
    {
        const char* holder;
        int top;
        const char* caption;
        const char* sample;
        const char* text;
        int height; // 0: a letter sample
        const char* color;
    };
    // The tops step by 24, and the last holder ends at 280 + 21 = 301, level with the grid's lower
    // edge at 40 + 261. One more entry would hang below that edge.
    const TEntry entries[] = {
        {"Text3DPanel14", 40, "select ", "Text3DPanel15", "S", 0, "clBlue"},
        {"Text3DPanel16", 64, "insert ", "Text3DPanel17", "I", 0, "clBlue"},
        {"Text3DPanel18", 88, " update ", "Text3DPanel19", "U", 0, "clRed"},
        {"Text3DPanel20", 112, "delete ", "Text3DPanel21", "D", 0, "clRed"},
        {"Text3DPanel22", 136, "integrity ", "Text3DPanel23", "R", 0, "clGreen"},
        {"Text3DPanel24", 160, "execute ", "Text3DPanel25", "X", 0, "clBlue"},
        {"Text3DPanel29", 184, "can grant ", "Text3DPanel30", "G", 0, "clPurple"},
        {"Text3DPanel40", 208, "granted ", "lb_grant", "\xFC", -15, "clLime"},
        {"Text3DPanel42", 232, "readonly ", "Text3DPanel41", "\xFC", -15, "clGray"},
        {"Text3DPanel26", 256, "table ", "Text3DPanel27", "2", -16, "clYellow"},
        {"Text3DPanel39", 280, "procedure ", "lb_proc", "\xF0", -16, "clFuchsia"},
    };
    for (const TEntry& e : entries) {
        Add(d, "TText3DPanel", e.holder, "GroupBox3", 348, e.top, 85, 21,
            CaptionPanel(e.caption, "clBlue") +
                Props{{"BevelOuter", Ident("bvLowered")}, {"Alignment", Ident("taRightJustify")}});
        // The sample is a child of its holder, so 2, 2 counts from the holder's corner, at the end
        // that the right-aligned caption leaves free. The height also picks the branch: "S" with 0
        // keeps CaptionPanel's font, "2" with -16 goes to Glyph.
        Add(d, "TText3DPanel", e.sample, e.holder, 2, 2, 21, 17,
            e.height == 0 ? CaptionPanel(e.text, e.color) + Props{{"Font.Charset", Ident("RUSSIAN_CHARSET")}}
                          : Glyph(e.text, e.height, e.color));
    }
}

void ActionButtons(TFormDescription& d)
{
    struct TAction
    {
        const char* button;
        int left;
        int width;
        const char* caption;
        const char* hint;
        const char* glyphPanel;
        const char* glyph;
        const char* glyphColor;
        const char* disableColor;
        const char* detectColor;
        const char* click;
    };
    // Listed from left to right, hence Button3D4 before Button3D3. A hex escape takes in every hex
    // digit that follows it, so text added after such a glyph would need a literal of its own.
    const TAction actions[] = {
        {"Button3D1", 8, 77, "grant sel ", "set grant options for selected region", "Text3DPanel31", "\xFC",
         "clLime", "clLime", "clLime", "Button3D1Click"},
        {"Button3D2", 92, 81, "revoke sel ", "revoke options for selected region", "Text3DPanel32", "\xFB",
         "clRed", "clRed", "clBlack", "Button3D2Click"},
        {"Button3D4", 180, 77, "reload ", "cancel grant changes and reload", "Text3DPanel34", "\xF1", "clRed",
         "clBlue", "clBlack", "Button3D4Click"},
        {"Button3D3", 264, 77, "apply ", "aplyy changes to user", "Text3DPanel33", "<", "clLime", "clYellow",
         "clBlack", "Button3D3Click"},
    };
    for (const TAction& a : actions) {
        // Of all the buttons in the description, these four alone are stored with DetectMouse
        // true.
        Add(d, "TButton3D", a.button, "GroupBox3", a.left, 304, a.width, 21,
            FlatButton(a.caption, a.hint) + Font("MS Sans Serif", -11, "clBlack") +
                Props{{"Alignment", Ident("taRightJustify")},
                      {"DetectColor", Ident("clRed")},
                      {"CapShadow", Ident("clWhite")},
                      {"CapShadowDX", 1},
                      {"DetectMouse", true}},
            {{"OnClick", a.click}});
        // Enabled false follows the true that CaptionPanel stored, and DetectColor and
        // DisableColor are likewise given a second time, now from the table.
        Add(d, "TText3DPanel", a.glyphPanel, a.button, 2, 2, 21, 17,
            Glyph(a.glyph, -15, a.glyphColor) + Props{{"BevelOuter", Ident("bvLowered")},
                                                      {"DetectColor", Ident(a.detectColor)},
                                                      {"DisableColor", Ident(a.disableColor)},
                                                      {"Enabled", false}});
    }
}

void MiddleArea(TFormDescription& d)
{
    Add(d, "TPicPanel", "PicPanel3", "", 0, 101, 460, 351, {{"BevelOuter", Ident("bvNone")}});
    Add(d, "TGroupBox", "GroupBox3", "PicPanel3", 8, 12, 445, 337,
        {{"Caption", "GroupBox1"}, {"Font.Color", Ident("clBlue")}});
    // Comes after GroupBox3 in order to lie over it: the panel spans y 4 to 25 while the box
    // begins at 12, so it covers the left part of the upper edge, where a group box writes its
    // caption.
    Add(d, "TText3DPanel", "Text3DPanel3", "PicPanel3", 16, 4, 85, 21,
        CaptionPanel("Grant options", "clBlue") +
            Props{{"BevelInner", Ident("bvRaised")}, {"BevelOuter", Ident("bvLowered")}});

    // Must stay ahead of the ActionButtons call: the buttons share this parent and have to come
    // later to lie above their shadows.
    Add(d, "TShadowPanel", "ShadowPanel1", "GroupBox3", 13, 309, 77, 21, Shadow("Button3D1"));
    Add(d, "TShadowPanel", "ShadowPanel2", "GroupBox3", 97, 309, 81, 21, Shadow("Button3D2"));
    Add(d, "TShadowPanel", "ShadowPanel4", "GroupBox3", 185, 309, 77, 21, Shadow("Button3D4"));
    Add(d, "TShadowPanel", "ShadowPanel3", "GroupBox3", 269, 309, 77, 21, Shadow("Button3D3"));
    Grid(d);
    Legend(d);
    ActionButtons(d);
}

TFormDescription Build()
{
    TFormDescription d;
    // The client size is the extent of the three bands, each 460 wide and together 101 + 351 + 39
    // = 491 high.
    d.Properties = {{"Caption", ProductCaption()},
                    {"ClientWidth", 460},
                    {"ClientHeight", 491},
                    {"BorderStyle", Ident("bsToolWindow")},
                    {"BorderIcons", SetOf({"biSystemMenu", "biMinimize"})},
                    {"Position", Ident("poScreenCenter")},
                    {"Font.Name", "MS Sans Serif"},
                    {"Font.Height", -11}};
    d.Events = {{"OnCreate", "FormCreate"}};
    // The bands do not overlap, so their order shows only in the order of the Components list.
    TopArea(d);
    MiddleArea(d);
    BottomArea(d);
    return d;
}

} // namespace

std::string ProductCaption()
{
    // The two literals are joined at compile time, so GRANTGRID_VERSION has to expand to a quoted
    // string; a bare number would not compile.
    return "GrantGrid " GRANTGRID_VERSION;
}

const TFormDescription& Form1Description()
{
    // Built at the first call and kept until the program ends, so all callers share one object and
    // may hold on to the reference. The language makes a second thread wait while the first
    // builds; if Build throws, nothing is kept and the next call tries again.
    static const TFormDescription description = Build();
    return description;
}
