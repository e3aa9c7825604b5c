// The main window's controls: their classic places, sizes, captions, hints, fonts and colours, the
// legend of the grid's marks, the drop shadows and the tiled bands; the tab order; the names that
// assistive technology reads.

#include "editor/Form1.h"

#include "components/Button3D.h"
#include "components/PicPanel.h"
#include "components/ShadowPanel.h"
#include "components/Text3DPanel.h"
#include "editor/PrivilegeGrid.h"
#include "privileges/AccModel.h"
#include "toolkit/widgets/ClassicGroupBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The size that the fixed coordinates below are written for, and the point from which LayOut
// measures extra room. Changing the number alone shifts that point and none of the coordinates, so
// they have to be changed together.
constexpr int ClassicWidth = 460;
constexpr int ClassicHeight = 491;

TClassicFont Font(int height, TColor color, bool bold = false)
{
    // Only these three fields are set; whatever else TClassicFont holds keeps its starting value.
    TClassicFont font;
    font.Height = height;
    font.Color = color;
    font.Bold = bold;
    return font;
}

// 16 x 16: a one-pixel checkerboard of gray and silver, gray at the top-left pixel.
QImage Checkerboard()
{
    // The even side keeps the pattern unbroken where tiles meet, as column 15 of one and column 0
    // of the next differ in parity. Pixel 0, 0 has the sum 0 and is gray; 1, 0 has 1 and is
    // silver; 1, 1 has 2 and is gray again.
    QImage tile(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, ColorToQColor((x + y) % 2 == 0 ? clGray : clSilver));
    return tile;
}

// Fits any widget class that can be built from a parent alone. The parent owns the control and
// deletes it with itself, so callers keep plain pointers and delete nothing. left and top count
// from the parent's corner.
template <class T> T* Make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    TClassicPanel::Place(control, left, top, width, height);
    return control;
}

// What every caption panel holds unless its own settings say otherwise.
TText3DPanel* CaptionPanel(QWidget* parent, const char* name, int left, int top, int width, int height,
                           const QString& caption, TColor fontColor)
{
    // The setters run at once, so a caller changes a setting by calling the same setter again on
    // the returned panel, as Row does with the alignment.
    auto* panel = Make<TText3DPanel>(parent, name, left, top, width, height);
    panel->SetDetectMouse(false);
    panel->SetDetectColor(clBlack);
    panel->SetDisableColor(clGray);
    panel->SetCapShadow(clWhite);
    panel->SetCapShadowDX(1);
    panel->SetAlignment(Qt::AlignHCenter);
    panel->SetFont(Font(-11, fontColor));
    panel->SetCaption(caption);
    return panel;
}

// What every flat button holds.
TButton3D* FlatButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                      const QString& caption, const QString& hint)
{
    auto* button = Make<TButton3D>(parent, name, left, top, width, height);
    button->setToolTip(hint);
    button->SetDisableColor(clGray);
    button->SetCaption(caption);
    // Some captions carry spaces that only serve their place on the button: "grant sel " is to be
    // read out as "grant sel".
    button->setAccessibleName(caption.trimmed());
    button->setAccessibleDescription(hint);
    return button;
}

// The small " ..." and "+" buttons of the top area.
TButton3D* SmallButton(QWidget* parent, const char* name, int left, const QString& caption,
                       const QString& hint)
{
    // Top and size are fixed because these buttons sit in rows 25 high: 3 + 19 + 3 = 25.
    TButton3D* button = FlatButton(parent, name, left, 3, 21, 19, caption, hint);
    button->SetFont(Font(-11, clLime, true));
    button->SetBorderStyle(TClassicPanel::bsSingle);
    button->SetCtl3D(false);
    button->SetDetectColor(clBlack);
    button->SetCapShadow(clGray);
    button->SetCapShadowDX(2);
    button->SetDetectMouse(false);
    // Replaces the name that FlatButton took from the caption: "..." or "+" says little when read
    // aloud, the hint says what the button is for.
    button->setAccessibleName(hint);
    return button;
}

// A white value display over its hidden drop-down list.
TText3DPanel* ValueDisplay(QWidget* parent, const char* name, int left, int width, const QString& what)
{
    // Top 3 and height 19 are those of DropDownList, so a display given the same left and width
    // covers its list exactly. It has to be created after the list, since Qt stacks a later child
    // above its earlier siblings.
    TText3DPanel* panel = CaptionPanel(parent, name, left, 3, width, 19, QString(), clBlack);
    panel->SetBevelOuter(TClassicPanel::bvNone);
    panel->SetBorderStyle(TClassicPanel::bsSingle);
    panel->SetCtl3D(false);
    panel->SetColor(clWhite);
    // Only the weight differs from the font CaptionPanel has set: the height and the colour are
    // the same, now in bold.
    panel->SetFont(Font(-11, clBlack, true));
    panel->SetCapShadow(clSilver);
    panel->SetCapShadowDX(2);
    panel->setAccessibleName(what);
    return panel;
}

// One connection or managed-user row: a left-aligned blue caption in a lowered bevel.
TText3DPanel* Row(QWidget* parent, const char* name, int left, int top, int width, const QString& caption)
{
    // With the fixed height of 25, two rows, a gap of 3 and margins of 4 fill a panel 61 high: 4 +
    // 25 + 3 + 25 + 4.
    TText3DPanel* row = CaptionPanel(parent, name, left, top, width, 25, caption, clBlue);
    row->SetAlignment(Qt::AlignLeft);
    row->SetBevelOuter(TClassicPanel::bvLowered);
    return row;
}

// A legend sample of a look the grid gives a cell.
class TLookSample : public TClassicPanel
{
public:
    explicit TLookSample(QWidget* parent) : TClassicPanel(parent) {}
    void SetLook(const TCellLook& look)
    {
        // The look is copied, so the caller need not keep its own. update() only asks for a
        // repaint, so several calls in a row can end in one painting.
        m_look = look;
        update();
    }

protected:
    void PaintClient(QPainter& painter) override
    {
        // The base class goes first, since whatever it draws would otherwise lie over the look.
        TClassicPanel::PaintClient(painter);
        // PaintCellLook draws the sample, so a change there shows in the legend too. The area is
        // one pixel in from each edge: a client area of 21 x 17 leaves 19 x 15.
        PaintCellLook(painter, QRect(1, 1, ClientWidth() - 2, ClientHeight() - 2), SymbolFont(-15, clLime),
                      m_look);
    }

private:
    TCellLook m_look;
};

// Scroll bars narrow enough for the legend's margin.
class TSlimScrollBars : public QProxyStyle
{
public:
    // Only the thickness of scroll bars changes; every other metric goes to the underlying style.
    // The 10 belongs to the legend's sizes: entries 85 wide plus this bar make up the 95 of the
    // scroll area.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == QStyle::PM_ScrollBarExtent)
            return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// The lists open below their box, or above it where the screen ends, never off the screen.
class TListBelowStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // 0 tells QComboBox not to lay the list over the box with the current item on top of it,
        // as some styles ask for.
        if (hint == QStyle::SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Gives every row of an open list the fixed item height.
class TItemHeightDelegate : public QStyledItemDelegate
{
public:
    TItemHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The width still follows the item's content; only the height is replaced, so a larger
        // font does not make the rows taller.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(m_height);
        return size;
    }

private:
    int m_height;
};

// A list only chosen from, never typed in, hidden under its value display: opened by its button,
// never reached by Tab.
QComboBox* DropDownList(QWidget* parent, const char* name, int left, int width, bool frame,
                        const QString& what)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    TClassicPanel::Place(combo, left, 3, width, 19);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setFrame(frame);
    combo->setFont(Font(-11, clWindowText, true).ToQFont());
    // Text and ground are set together: with only one of them fixed, a dark desktop theme could
    // make the two hard to tell apart.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Text, ColorToQColor(clWindowText));
    palette.setColor(QPalette::ButtonText, ColorToQColor(clWindowText));
    palette.setColor(QPalette::Base, ColorToQColor(clWindow));
    combo->setPalette(palette);
    // The list is the delegate's parent and deletes it. The 13 matches the ItemHeight in the
    // stored description.
    combo->setItemDelegate(new TItemHeightDelegate(13, combo));
    // setStyle does not take ownership, so the style is made a child of its list and goes with it.
    auto* style = new TListBelowStyle;
    style->setParent(combo);
    combo->setStyle(style);
    combo->setAccessibleName(what);
    return combo;
}

TShadowPanel* Shadow(QWidget* parent, const char* name)
{
    // Made without a place, a size or a target: the caller passes the target to SetParentPanel
    // once it exists. The shadow has to be created before its target, or it would lie above it.
    auto* shadow = new TShadowPanel(parent);
    shadow->setObjectName(QString::fromLatin1(name));
    shadow->SetBevelOuter(TClassicPanel::bvNone);
    shadow->SetColor(clGray);
    shadow->SetCtl3D(false);
    shadow->SetParentShadow(5);
    return shadow;
}

// A glyph sample or glyph panel in the symbol font.
TText3DPanel* Glyph(QWidget* parent, const char* name, int left, int top, int width, int height, QChar symbol,
                    int fontHeight, TColor color)
{
    TText3DPanel* panel = CaptionPanel(parent, name, left, top, width, height, QString(symbol), color);
    // Takes the place of the text font from CaptionPanel. The symbol is a code in this font and
    // would show as some other character in a text font.
    panel->SetFont(SymbolFont(fontHeight, color));
    panel->SetCapShadow(clGray);
    panel->SetCapShadowDX(2);
    return panel;
}

} // namespace

// Creates the window's controls at the classic size, band by band, and fills the form's members.
// LayOut uses those members and the list m_rightOfNames, so it must not run before this. A second
// run would add a second set of controls on top of the first.
void TForm1::BuildControls()
{
    setObjectName(QStringLiteral("Form1"));
    resize(ClassicWidth, ClassicHeight);
    // The user can enlarge the window but not shrink it below the size the coordinates are made
    // for, so the controls are not squeezed together.
    setMinimumSize(ClassicWidth, ClassicHeight);
    const QImage tile = Checkerboard();

    // --- Top area: the connection and the managed user ---
    PicPanel1 = Make<TPicPanel>(this, "PicPanel1", 0, 0, ClassicWidth, 101);
    PicPanel1->SetBevelOuter(TClassicPanel::bvLowered);
    PicPanel1->SetPicture(tile);
    // The shadows are the first children of the band, so that everything created after them lies
    // above.
    TShadowPanel* shadow8 = Shadow(PicPanel1, "ShadowPanel8");
    TShadowPanel* shadow5 = Shadow(PicPanel1, "ShadowPanel5");
    TShadowPanel* shadow6 = Shadow(PicPanel1, "ShadowPanel6");
    TShadowPanel* shadow7 = Shadow(PicPanel1, "ShadowPanel7");
    TText3DPanel* grantTo =
        CaptionPanel(PicPanel1, "Text3DPanel2", 236, 8, 77, 20, QStringLiteral("Grant to user"), clRed);
    auto* panel1 = Make<TClassicPanel>(PicPanel1, "Panel1", 4, 28, 221, 61);
    TText3DPanel* connection =
        CaptionPanel(PicPanel1, "Text3DPanel1", 4, 8, 77, 20, QStringLiteral("Connection"), clRed);
    auto* panel2 = Make<TClassicPanel>(PicPanel1, "Panel2", 236, 28, 213, 61);
    // By now all four targets exist. The pairs are those of the stored description, such as
    // ShadowPanel8 with Panel2.
    shadow8->SetParentPanel(panel2);
    shadow5->SetParentPanel(panel1);
    shadow6->SetParentPanel(connection);
    shadow7->SetParentPanel(grantTo);

    TText3DPanel* toDatabase = Row(panel1, "Text3DPanel36", 4, 4, 213, QStringLiteral(" to database"));
    cb_alias = DropDownList(toDatabase, "cb_alias", 76, 113, false, QStringLiteral("database"));
    lb_alias = ValueDisplay(toDatabase, "lb_alias", 76, 113, QStringLiteral("database"));
    Button3D5 =
        SmallButton(toDatabase, "Button3D5", 188, QStringLiteral(" ..."), QStringLiteral("select database"));
    TText3DPanel* asUser = Row(panel1, "Text3DPanel35", 4, 32, 213, QStringLiteral(" as user"));
    lb_user = ValueDisplay(asUser, "lb_user", 76, 113, QStringLiteral("connected user"));
    Button3D6 =
        SmallButton(asUser, "Button3D6", 188, QStringLiteral(" ..."), QStringLiteral("change current user"));

    TText3DPanel* userName = Row(panel2, "Text3DPanel37", 4, 4, 205, QStringLiteral(" user name"));
    // Not a control of its own: the form keeps the row's panel under this second name, so setting
    // its caption changes the row's caption.
    lb_managedKind = userName;
    cb_user = DropDownList(userName, "cb_user", 72, 109, true, QStringLiteral("managed user"));
    // Each grantee's kind in a column of its own beside its name.
    cb_user->setModel(new QStandardItemModel(0, 2, cb_user));
    // A table view, because the list view that a QComboBox brings along shows a single column. It
    // is set up first and then handed over with setView.
    auto* grantees = new QTableView(cb_user);
    grantees->horizontalHeader()->hide();
    grantees->verticalHeader()->hide();
    // Lowered before the height is set, because a header's own minimum can be above 13.
    grantees->verticalHeader()->setMinimumSectionSize(1);
    // A table takes its row heights from this header and not from a delegate's size hint, so the
    // item height of 13 is given here once more.
    grantees->verticalHeader()->setDefaultSectionSize(13);
    grantees->setShowGrid(false);
    // A click in either column marks the whole row.
    grantees->setSelectionBehavior(QAbstractItemView::SelectRows);
    grantees->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The box itself is only 109 wide; the open list needs more room to show both columns.
    grantees->setMinimumWidth(200);
    cb_user->setView(grantees);
    // The text of the closed box comes from column 0; the second column shows only in the open
    // list.
    cb_user->setModelColumn(0);
    lb_mngusr = ValueDisplay(userName, "lb_mngusr", 72, 109, QStringLiteral("managed user"));
    Button3D7 =
        SmallButton(userName, "Button3D7", 180, QStringLiteral(" ..."), QStringLiteral("managed user"));
    TText3DPanel* addUser = Row(panel2, "Text3DPanel38", 4, 32, 205, QStringLiteral(" add new user"));
    Button3D8 = SmallButton(addUser, "Button3D8", 180, QStringLiteral("+"), QStringLiteral("add new user"));
    e_user = new QLineEdit(addUser);
    e_user->setObjectName(QStringLiteral("e_user"));
    TClassicPanel::Place(e_user, 72, 3, 109, 19);
    // The same limit that a QLineEdit has by default.
    e_user->setMaxLength(32767);
    e_user->setFrame(false);
    e_user->setFont(Font(-11, clBlack, true).ToQFont());
    QPalette edit = e_user->palette();
    edit.setColor(QPalette::Text, ColorToQColor(clBlack));
    edit.setColor(QPalette::Base, ColorToQColor(clWindow));
    e_user->setPalette(edit);
    e_user->setAccessibleName(QStringLiteral("add new user"));

    // --- Middle area: the grid, its heads, the legend and the action buttons ---
    PicPanel3 = Make<TPicPanel>(this, "PicPanel3", 0, 101, ClassicWidth, 351);
    PicPanel3->SetBevelOuter(TClassicPanel::bvNone);
    GroupBox3 = new TClassicGroupBox(QStringLiteral("GroupBox1"), PicPanel3);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    TClassicPanel::Place(GroupBox3, 8, 12, 445, 337);
    GroupBox3->SetClassicFont(Font(-11, clBlue));
    // Names the box after the panel that lies over its upper edge and not after its own title,
    // GroupBox1.
    GroupBox3->setAccessibleName(QStringLiteral("Grant options"));
    TText3DPanel* options =
        CaptionPanel(PicPanel3, "Text3DPanel3", 16, 4, 85, 21, QStringLiteral("Grant options"), clBlue);
    options->SetBevelInner(TClassicPanel::bvRaised);
    options->SetBevelOuter(TClassicPanel::bvLowered);
    // The pages of the grid, beside its caption.
    struct TPageButton
    {
        const char* name;
        int left;
        const char* caption;
        const char* hint;
        // The address of the form's member that the loop fills with the new button.
        TButton3D** member;
    };
    // The buttons step by 64, a width of 61 and a gap of 3, and start at 112, clear of the caption
    // panel that ends at 16 + 85 = 101. The Ctrl keys are mere hint text here; this table binds no
    // key.
    const TPageButton pages[] = {
        {"tb_objects", 112, "objects",
         "privileges on tables, views, routines, sequences and exceptions (Ctrl+1)", &tb_objects},
        {"tb_roles", 176, "roles", "the roles held, with the admin option (Ctrl+2)", &tb_roles},
        {"tb_metadata", 240, "metadata", "CREATE, ALTER ANY and DROP ANY of each kind of object (Ctrl+3)",
         &tb_metadata},
    };
    for (const TPageButton& p : pages) {
        TButton3D* button = FlatButton(PicPanel3, p.name, p.left, 4, 61, 21, QString::fromLatin1(p.caption),
                                       QString::fromLatin1(p.hint));
        button->SetFont(Font(-11, clBlue));
        button->SetCapShadow(clWhite);
        button->SetCapShadowDX(1);
        *p.member = button;
    }

    // The order is that of the actions table further down, where a running index pairs the two:
    // Button3D4 comes third and gets ShadowPanel4. A further action needs a further shadow here,
    // or the index would run past the end of the array.
    TShadowPanel* buttonShadows[] = {Shadow(GroupBox3, "ShadowPanel1"), Shadow(GroupBox3, "ShadowPanel2"),
                                     Shadow(GroupBox3, "ShadowPanel4"), Shadow(GroupBox3, "ShadowPanel3")};

    SG = new TPrivilegeGrid(GroupBox3);
    SG->setObjectName(QStringLiteral("SG"));
    TClassicPanel::Place(SG, 8, 40, 333, 261);
    SG->setAccessibleName(QStringLiteral("privileges"));

    struct THead
    {
        const char* name;
        int left;
        int width;
        const char* caption;
        TColor color;
    };
    // Ten heads against nine in the stored description: OBJECT is 97 wide instead of 121, and
    // those 24 pixels make room for "Us", so the last head still starts at 300.
    const THead heads[] = {
        {"Text3DPanel11", 8, 21, "", clBlue},     {"Text3DPanel10", 32, 97, "OBJECT", clBlue},
        {"Text3DPanel4", 132, 21, " S", clBlue},  {"Text3DPanel5", 156, 21, " I", clBlue},
        {"Text3DPanel6", 180, 21, " U", clRed},   {"Text3DPanel7", 204, 21, " D", clRed},
        {"Text3DPanel8", 228, 21, " R", clGreen}, {"Text3DPanel9", 252, 21, " X", clBlue},
        {"Text3DPanel43", 276, 21, "Us", clTeal}, {"Text3DPanel28", 300, 21, "G", clPurple},
    };
    for (const THead& h : heads) {
        TText3DPanel* head =
            CaptionPanel(GroupBox3, h.name, h.left, 16, h.width, 21, QString::fromLatin1(h.caption), h.color);
        head->SetBevelOuter(TClassicPanel::bvLowered);
        // m_heads gets every head; the tests after it pick those that LayOut has to widen or move.
        m_heads.push_back(head);
        // The left edge sorts the heads: the one at 8 stays put, the one at 32 is widened with the
        // name column, and those beyond it move right. Each is stored with its classic left, from
        // which LayOut starts. If OBJECT gets another left in the table, both tests have to
        // follow.
        if (h.left > 32)
            m_rightOfNames.emplace_back(head, h.left);
        else if (h.left == 32)
            Text3DPanel10 = head;
    }

    TText3DPanel* legend =
        CaptionPanel(GroupBox3, "Text3DPanel12", 348, 16, 85, 21, QStringLiteral("Legend"), clBlue);
    legend->SetBevelOuter(TClassicPanel::bvLowered);
    m_rightOfNames.emplace_back(legend, 348);

    // Every letter, mark and icon the grid can show; what does not fit scrolls.
    Legend = new QScrollArea(GroupBox3);
    Legend->setObjectName(QStringLiteral("Legend"));
    // Top and height are the grid's, so both end at 301. The right edge is at 348 + 95 = 443, just
    // inside the box's 445.
    TClassicPanel::Place(Legend, 348, 40, 95, 261);
    Legend->setFrameShape(QFrame::NoFrame);
    Legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Legend->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Legend->setFocusPolicy(Qt::NoFocus);
    // As with the drop-down lists, the style needs an owner because setStyle takes none. It is set
    // on the bar itself, since a widget does not pass its style on to its children.
    auto* slim = new TSlimScrollBars;
    slim->setParent(Legend);
    Legend->verticalScrollBar()->setStyle(slim);
    Legend->setAccessibleName(QStringLiteral("Legend"));
    // Made without a parent, because setWidget further down hands it to the scroll area, which
    // then owns it.
    auto* entriesPanel = new TClassicPanel;
    entriesPanel->SetBevelOuter(TClassicPanel::bvNone);
    m_rightOfNames.emplace_back(Legend, 348);
    struct TEntry
    {
        const char* holder;
        const char* caption;
        const char* sample;
        char16_t text; // 0: a sample of a cell's look
        int height;    // 0: a letter sample
        TColor color;
        // Read only in rows where text is 0.
        TCellLook look;
    };
    // Looks for the four rows that no single character can show. Each starts from TCellLook's
    // defaults; the last two set Mark and Own alike and differ in one flag, Pending or
    // ColumnsOnly.
    TCellLook inherited;
    inherited.Inherited = true;
    TCellLook locked;
    locked.Locked = true;
    TCellLook pending;
    pending.Mark = true;
    pending.Own = true;
    pending.Pending = true;
    TCellLook columns;
    columns.Mark = true;
    columns.Own = true;
    columns.ColumnsOnly = true;
    // Three kinds of row: a letter has height 0, like u'S'; a symbol has a height, like u'2' at
    // -16; a look has text 0. The lower-case letters are keys and not what is shown: u'u' appears
    // as "Us".
    const TEntry entries[] = {
        {"Text3DPanel14", "select ", "Text3DPanel15", u'S', 0, clBlue, {}},
        {"Text3DPanel16", "insert ", "Text3DPanel17", u'I', 0, clBlue, {}},
        {"Text3DPanel18", " update ", "Text3DPanel19", u'U', 0, clRed, {}},
        {"Text3DPanel20", "delete ", "Text3DPanel21", u'D', 0, clRed, {}},
        {"Text3DPanel22", "integrity ", "Text3DPanel23", u'R', 0, clGreen, {}},
        {"Text3DPanel24", "execute ", "Text3DPanel25", u'X', 0, clBlue, {}},
        {"Text3DPanel44", "usage ", "Text3DPanel45", u'u', 0, clTeal, {}},
        {"Text3DPanel29", "can grant ", "Text3DPanel30", u'G', 0, clPurple, {}},
        {"Text3DPanel40", "granted ", "lb_grant", 0xFC, -15, clLime, {}},
        {"Text3DPanel42", "readonly ", "Text3DPanel41", 0xFC, -15, clGray, {}},
        {"Text3DPanel46", "via role ", "Text3DPanel47", 0, 0, clBlue, inherited},
        {"Text3DPanel48", "not yours ", "Text3DPanel49", 0, 0, clBlue, locked},
        {"Text3DPanel50", "to apply ", "Text3DPanel51", 0, 0, clBlue, pending},
        {"Text3DPanel52", "columns ", "Text3DPanel53", 0, 0, clBlue, columns},
        // The roles' and the metadata's pages.
        {"Text3DPanel64", "member ", "Text3DPanel65", u'm', 0, clBlue, {}},
        {"Text3DPanel66", "default ", "Text3DPanel67", u'f', 0, clTeal, {}},
        {"Text3DPanel68", "admin ", "Text3DPanel69", u'a', 0, clPurple, {}},
        {"Text3DPanel70", "create ", "Text3DPanel71", u'c', 0, clBlue, {}},
        {"Text3DPanel72", "alter any ", "Text3DPanel73", u'l', 0, clRed, {}},
        {"Text3DPanel74", "drop any ", "Text3DPanel75", u'o', 0, clRed, {}},
        {"Text3DPanel26", "table ", "Text3DPanel27", u'2', -16, clYellow, {}},
        {"Text3DPanel54", "view ", "Text3DPanel55", u'$', -16, clYellow, {}},
        {"Text3DPanel39", "procedure ", "lb_proc", 0xF0, -16, clFuchsia, {}},
        {"Text3DPanel56", "function ", "Text3DPanel57", 0xE8, -16, clAqua, {}},
        {"Text3DPanel58", "package ", "Text3DPanel59", u'0', -16, clBlue, {}},
        {"Text3DPanel60", "sequence ", "Text3DPanel61", 0x81, -16, clLime, {}},
        {"Text3DPanel62", "exception ", "Text3DPanel63", u'M', -16, clRed, {}},
        {"Text3DPanel76", "role ", "Text3DPanel77", u'J', -16, clBlue, {}},
        {"Text3DPanel78", "metadata ", "Text3DPanel79", u'4', -16, clOlive, {}},
    };
    int top = 0;
    for (const TEntry& e : entries) {
        TText3DPanel* holder =
            CaptionPanel(entriesPanel, e.holder, 0, top, 85, 21, QString::fromLatin1(e.caption), clBlue);
        holder->SetBevelOuter(TClassicPanel::bvLowered);
        holder->SetAlignment(Qt::AlignRight);
        // Tested before the height, because rows with a look have height 0 as well and would
        // otherwise be taken for letters.
        if (e.text == 0) {
            Make<TLookSample>(holder, e.sample, 2, 2, 21, 17)->SetLook(e.look);
        } else {
            // The two-letter heads of the grid's columns, keyed by a lower-case letter.
            static const std::pair<char16_t, const char*> heads[] = {{u'u', "Us"}, {u'm', "Mb"}, {u'f', "Df"},
                                                                     {u'a', "Ad"}, {u'c', "Cr"}, {u'l', "Al"},
                                                                     {u'o', "Dr"}};
            // A character that is no key is shown as it is: u'S' gives "S", while u'm' gives "Mb".
            // Symbol rows pass through the search too, but Glyph is given the character itself and
            // not this text.
            QString text(QChar(e.text));
            for (const auto& [key, head] : heads) {
                if (key == e.text)
                    text = QString::fromLatin1(head);
            }
            TText3DPanel* sample =
                e.height == 0 ? CaptionPanel(holder, e.sample, 2, 2, 21, 17, text, e.color)
                              : Glyph(holder, e.sample, 2, 2, 21, 17, QChar(e.text), e.height, e.color);
            // One side is a std::string so that the characters are compared; two plain char
            // pointers would be compared by address.
            if (e.sample == std::string("lb_grant"))
                lb_grant = sample;
            else if (e.sample == std::string("lb_proc"))
                lb_proc = sample;
        }
        // 21 for the holder and 3 for the gap.
        top += 24;
    }
    // Takes off the gap after the last entry: 29 rows give 29 * 24 - 3 = 693, more than the 261 in
    // view, so the bar is needed at the classic size. The size is set by hand because a
    // QScrollArea, unless told otherwise, leaves its widget's size alone.
    entriesPanel->resize(85, top - 3);
    Legend->setWidget(entriesPanel);
    // When no bar is needed, a strip of 95 - 85 = 10 beside the entries belongs to the viewport.
    // It shows this colour only because the viewport is told to fill its background.
    QPalette legendGround = Legend->palette();
    legendGround.setColor(QPalette::Window, ColorToQColor(clBtnFace));
    Legend->setPalette(legendGround);
    Legend->viewport()->setAutoFillBackground(true);

    struct TAction
    {
        const char* button;
        int left;
        int width;
        const char* caption;
        const char* hint;
        const char* glyphPanel;
        char16_t glyph;
        TColor glyphColor;
        TColor disableColor;
        TColor detectColor;
        TButton3D** member;
    };
    const TAction actions[] = {
        {"Button3D1", 8, 77, "grant sel ", "grant the selected privileges", "Text3DPanel31", 0xFC, clLime,
         clLime, clLime, &Button3D1},
        {"Button3D2", 92, 81, "revoke sel ", "revoke the selected privileges", "Text3DPanel32", 0xFB, clRed,
         clRed, clBlack, &Button3D2},
        {"Button3D4", 180, 77, "reload ", "drop the changes and read the privileges again", "Text3DPanel34",
         0xF1, clRed, clBlue, clBlack, &Button3D4},
        {"Button3D3", 264, 77, "apply ", "write the changes to the database", "Text3DPanel33", u'<', clLime,
         clYellow, clBlack, &Button3D3},
    };
    int i = 0;
    for (const TAction& a : actions) {
        TButton3D* button = FlatButton(GroupBox3, a.button, a.left, 304, a.width, 21,
                                       QString::fromLatin1(a.caption), QString::fromLatin1(a.hint));
        button->SetFont(Font(-11, clBlack));
        button->SetAlignment(Qt::AlignRight);
        button->SetDetectColor(clRed);
        button->SetCapShadow(clWhite);
        button->SetCapShadowDX(1);
        button->SetDetectMouse(true);
        // A child of the button, so it comes along when LayOut moves the button. The right-aligned
        // caption leaves the left end to it.
        TText3DPanel* glyph = Glyph(button, a.glyphPanel, 2, 2, 21, 17, QChar(a.glyph), -15, a.glyphColor);
        glyph->SetBevelOuter(TClassicPanel::bvLowered);
        // From here on the table's colours replace the clBlack and clGray that CaptionPanel set
        // within Glyph.
        glyph->SetDetectColor(a.detectColor);
        glyph->SetDisableColor(a.disableColor);
        glyph->SetEnabled(false);
        *a.member = button;
        // i moves in step with the table, so the shadow made for this button gets it as its
        // target.
        buttonShadows[i++]->SetParentPanel(button);
    }

    // --- Bottom area ---
    PicPanel2 = Make<TPicPanel>(this, "PicPanel2", 0, 452, ClassicWidth, 39);
    PicPanel2->SetBevelOuter(TClassicPanel::bvLowered);
    PicPanel2->SetPicture(tile);
    TShadowPanel* shadow9 = Shadow(PicPanel2, "ShadowPanel9");
    Button3D9 = FlatButton(PicPanel2, "Button3D9", 396, 5, 53, 24, QStringLiteral("EXIT"),
                           QStringLiteral("end the program"));
    Button3D9->SetFont(Font(-16, clRed));
    Button3D9->SetBorderStyle(TClassicPanel::bsSingle);
    Button3D9->SetCtl3D(false);
    Button3D9->SetColor(clSilver);
    Button3D9->SetDetectColor(clBlack);
    Button3D9->SetCapShadow(clWhite);
    Button3D9->SetCapShadowDX(1);
    Button3D9->SetDetectMouse(false);
    shadow9->SetParentPanel(Button3D9);
    // What the last action did; shown once there is something to say.
    lb_status = CaptionPanel(PicPanel2, "lb_status", 8, 9, 380, 21, QString(), clBlack);
    lb_status->SetBevelOuter(TClassicPanel::bvNone);
    lb_status->SetBorderStyle(TClassicPanel::bsSingle);
    lb_status->SetCtl3D(false);
    lb_status->SetColor(clWhite);
    lb_status->SetCapShadow(clWhite);
    lb_status->SetCapShadowDX(0);
    lb_status->SetAlignment(Qt::AlignLeft);
    lb_status->setAccessibleName(QStringLiteral("status"));
    lb_status->hide();

    // --- The keyboard's way through the window ---
    QWidget* order[] = {Button3D5,   Button3D6, Button3D7, e_user,    Button3D8, tb_objects, tb_roles,
                        tb_metadata, SG,        Button3D1, Button3D2, Button3D4, Button3D3,  Button3D9};
    // Links each control to the one before it, so 14 controls take 13 calls. Qt needs such a chain
    // to be built from front to back, as here. The two drop-down lists are left out because they
    // take no focus.
    for (std::size_t n = 1; n < sizeof(order) / sizeof(order[0]); ++n)
        setTabOrder(order[n - 1], order[n]);
    // The work starts in the grid; a flat button shows its focus frame only when Tab brings it there.
    SG->setFocus();
}

// Works every place and size out from the classic numbers and not from the last result, so it can
// run any number of times without drift. A window of 560 x 541 gives dx = 100 and dy = 50: the
// grid becomes 433 x 311 and the legend moves from 348 to 448. The numbers repeat those in
// BuildControls, so a change there has to be made here too.
void TForm1::LayOut()
{
    // Everything stays as the classic layout has it at the classic size; beyond it, the room goes
    // to the grid.
    const int dx = std::max(0, width() - ClassicWidth);
    // Not below 0, so a window smaller than the classic size would still get the classic layout.
    const int dy = std::max(0, height() - ClassicHeight);
    PicPanel1->setGeometry(0, 0, ClassicWidth + dx, 101);
    PicPanel3->setGeometry(0, 101, ClassicWidth + dx, 351 + dy);
    PicPanel2->setGeometry(0, 452 + dy, ClassicWidth + dx, 39);
    // Keeps the button at a fixed distance from the right edge: 460 - (396 + 53) = 11.
    Button3D9->move(396 + dx, 5);
    // Grows by as much as the button moves away, so the gap between them stays the same.
    lb_status->resize(380 + dx, 21);
    GroupBox3->resize(445 + dx, 337 + dy);
    // The grid, its name column and the head of that column all grow by dx, while the heads to the
    // right move by dx. Leaving one of them out would put the heads out of line with their
    // columns.
    SG->resize(333 + dx, 261 + dy);
    SG->setColumnWidth(1, 97 + dx);
    Text3DPanel10->resize(97 + dx, 21);
    // The width stays and only the height grows; from dy = 432 on, all 693 pixels of entries fit
    // and the bar is no longer needed.
    Legend->resize(95, 261 + dy);
    // left is the classic edge stored by BuildControls; starting from the current x would add dx
    // again at each call.
    for (const auto& [control, left] : m_rightOfNames)
        control->move(left + dx, control->y());
    // These four keep their x and only go down with the box's lower edge, staying 337 - (304 + 21)
    // = 12 above it.
    for (TButton3D* button : {Button3D1, Button3D2, Button3D4, Button3D3})
        button->move(button->x(), 304 + dy);
}
