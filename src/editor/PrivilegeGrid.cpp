#include "editor/PrivilegeGrid.h"

#include "privileges/AccModel.h"
#include "toolkit/graphics/ClassicPaint.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QToolTip>

#include <algorithm>

namespace {

// Cells are 23 x 16 pixels, the name 96 wide; each has a one-pixel line at its right and bottom.
constexpr int CellWidth = 23;
constexpr int NameWidth = 96;
constexpr int RowHeight = 16;
constexpr int Line = 1;
constexpr int ColumnCount = LastPrivilegeCol + 1;

const QChar CheckGlyph(0xFC);

// The icon of each kind of object: a symbol of the icon font and its colour.
struct TKindIcon
{
    std::int32_t ObjType;
    char16_t Glyph;
    TColor Color;
};
const TKindIcon ViewIcon = {ObjTypeRelation, u'$', clYellow}; // spectacles
const TKindIcon KindIcons[] = {
    {ObjTypeRelation, u'2', clYellow},   // a document page
    {ObjTypeProcedure, 0xF0, clFuchsia}, // a white right arrow
    {ObjTypeFunction, 0xE8, clAqua},     // a heavy right arrow
    {ObjTypePackage, u'0', clBlue},      // a folder
    {ObjTypeSequence, 0x81, clLime},     // a circled digit one
    {ObjTypeException, u'M', clRed},     // a bomb
    {ObjTypeRole, u'J', clBlue},         // a smiling face
};
const TKindIcon MetadataIcon = {ObjTypeFirstClass, u'4', clOlive}; // a filing cabinet

const TKindIcon* FindKindIcon(std::int32_t objType)
{
    for (const TKindIcon& icon : KindIcons) {
        if (icon.ObjType == objType)
            return &icon;
    }
    return FindMetadataClass(objType) != nullptr ? &MetadataIcon : nullptr;
}

} // namespace

TColor LetterColor(char letter)
{
    switch (letter) {
    case 'U':
    case 'D':
    case AlterLetter:
    case DropLetter:
        return clRed;
    case 'R':
        return clGreen;
    case UsageLetter:
    case DefaultRoleLetter:
        return clTeal;
    case GrantOptionLetter:
        return clPurple;
    default:
        return clBlue;
    }
}

void PaintCellLook(QPainter& painter, const QRect& rect, const TClassicFont& markFont, const TCellLook& look)
{
    FillRect(painter, rect, look.Selected ? clYellow : clWhite);
    if (look.Locked) {
        // Not the connected user's to grant: a sparse dotted ground, like a control that is off.
        for (int y = rect.top(); y <= rect.bottom(); y += 2)
            for (int x = rect.left(); x <= rect.right(); x += 2)
                FillRect(painter, QRect(x, y, 1, 1), clSilver);
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const QString check(CheckGlyph);
    if (look.Mark) {
        // The glyph drawn twice: its shadow 2 pixels right and down, then the glyph itself.
        DrawText(painter, markFont, clSilver, rect.x() + 4, rect.y() + 2, check);
        DrawText(painter, markFont, look.Own ? clLime : clGray, rect.x() + 2, rect.y(), check);
    } else if (look.Inherited) {
        // Held through a role or PUBLIC: the check hollow, its outline in the letter's colour,
        // without shadow.
        QImage glyph(rect.size(), QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        {
            QPainter ink(&glyph);
            DrawText(ink, markFont, look.LetterColor, 2, 0, check);
        }
        const auto inked = [&glyph](int x, int y) {
            return x >= 0 && y >= 0 && x < glyph.width() && y < glyph.height() &&
                   qAlpha(glyph.pixel(x, y)) != 0;
        };
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (!inked(x, y) &&
                    (inked(x - 1, y) || inked(x + 1, y) || inked(x, y - 1) || inked(x, y + 1)))
                    FillRect(painter, QRect(rect.x() + x, rect.y() + y, 1, 1), look.LetterColor);
    }
    painter.restore();
    const int right = rect.x() + rect.width();
    if (look.Pending) {
        // Edited since the load: apply writes this cell. A red corner, like a note.
        for (int y = 0; y < 4; ++y)
            FillRect(painter, QRect(right - 4 + y, rect.y() + y, 4 - y, 1), clRed);
    }
    if (look.ColumnsOnly) {
        // Held on some columns only: a dot beside the check, shadowed like it.
        FillRect(painter, QRect(rect.x() + 19, rect.y() + 12, 3, 3), clSilver);
        FillRect(painter, QRect(rect.x() + 17, rect.y() + 10, 3, 3), look.Own ? clLime : clGray);
    }
}

TPrivilegeGrid::TPrivilegeGrid(QWidget* parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    verticalHeader()->setDefaultSectionSize(RowHeight + Line);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The frame only reserves the room of the sunken border, which event() paints.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, ColorToQColor(clWindow));
    setPalette(palette);
    viewport()->setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    auto* menuKey =
        new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menuKey, &QShortcut::activated, this,
            [this] { emit ContextMenuAsked(CurrentCellOnScreen(), false); });
}

void TPrivilegeGrid::SetAccModel(TAccModel* model)
{
    setModel(model);
    for (int col = 0; col < ColumnCount; ++col)
        setColumnWidth(col, (col == 1 ? NameWidth : CellWidth) + Line);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_keptCol = std::max(Col(), FirstPrivilegeCol);
        m_keptRow = std::max(Row(), 0);
        m_keptTop = verticalScrollBar()->value();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        updateGeometries();
        const bool autoScrolls = hasAutoScroll();
        setAutoScroll(false);
        SetCurrent(m_keptCol, std::min(m_keptRow, this->model()->rowCount() - 1));
        setAutoScroll(autoScrolls);
        verticalScrollBar()->setValue(m_keptTop);
    });
    SetCurrent(FirstPrivilegeCol, 0);
}

int TPrivilegeGrid::Col() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

int TPrivilegeGrid::Row() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TPrivilegeGrid::SetCurrent(int col, int row)
{
    if (model() == nullptr)
        return;
    col = std::clamp(col, FirstPrivilegeCol, LastPrivilegeCol);
    row = std::clamp(row, 0, model()->rowCount() - 1);
    setCurrentIndex(model()->index(row, col));
}

QRect TPrivilegeGrid::Selection() const
{
    int left = LastPrivilegeCol + 1;
    int top = model() != nullptr ? model()->rowCount() : 0;
    int right = -1;
    int bottom = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        left = std::min(left, range.left());
        top = std::min(top, range.top());
        right = std::max(right, range.right());
        bottom = std::max(bottom, range.bottom());
    }
    left = std::max(left, FirstPrivilegeCol);
    right = std::min(right, LastPrivilegeCol);
    if (left > right || top > bottom)
        return QRect(QPoint(Col(), Row()), QPoint(Col(), Row()));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TPrivilegeGrid::SetSelection(int left, int top, int right, int bottom)
{
    if (model() == nullptr)
        return;
    const int last = model()->rowCount() - 1;
    left = std::clamp(left, FirstPrivilegeCol, LastPrivilegeCol);
    right = std::clamp(right, FirstPrivilegeCol, LastPrivilegeCol);
    top = std::clamp(top, 0, last);
    bottom = std::clamp(bottom, 0, last);
    // The anchor at the first corner, the current cell at the other, as an extension by keys leaves
    // them.
    setCurrentIndex(model()->index(top, left));
    selectionModel()->setCurrentIndex(model()->index(bottom, right), QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(model()->index(top, left), model()->index(bottom, right)),
                             QItemSelectionModel::ClearAndSelect);
}

void TPrivilegeGrid::CellAt(const QPoint& point, int& col, int& row) const
{
    col = point.x() < 0 ? -1 : columnAt(point.x());
    row = point.y() < 0 ? -1 : rowAt(point.y());
}

QRect TPrivilegeGrid::CellRect(int col, int row) const
{
    if (model() == nullptr)
        return QRect();
    return visualRect(model()->index(row, col));
}

int TPrivilegeGrid::VisibleRows() const
{
    return std::max(1, viewport()->height() / (RowHeight + Line));
}

bool TPrivilegeGrid::event(QEvent* event)
{
    // The view's own paint is the sunken border around the viewport and the scroll bar.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        PaintSingleBorder(painter, width(), height(), true);
        return true;
    }
    return QTableView::event(event);
}

void TPrivilegeGrid::mousePressEvent(QMouseEvent* event)
{
    int col = -1;
    int row = -1;
    CellAt(event->position().toPoint(), col, row);
    emit MousePressed(event->button(), col, row);
    // Only the left button chooses cells; the right one opens the menu over the selection as it is.
    if (event->button() == Qt::LeftButton)
        QTableView::mousePressEvent(event);
    else
        event->accept();
}

void TPrivilegeGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
    int col = -1;
    int row = -1;
    CellAt(event->position().toPoint(), col, row);
    emit MousePressed(event->button(), col, row);
    event->accept();
}

void TPrivilegeGrid::keyboardSearch(const QString& search)
{
    if (!search.isEmpty())
        emit Typed(search);
}

QPoint TPrivilegeGrid::CurrentCellOnScreen() const
{
    const QRect cell = visualRect(currentIndex());
    return viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0));
}

void TPrivilegeGrid::contextMenuEvent(QContextMenuEvent* event)
{
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    emit ContextMenuAsked(byMouse ? event->globalPos() : CurrentCellOnScreen(), byMouse);
    event->accept();
}

void TPrivilegeGrid::keyPressEvent(QKeyEvent* event)
{
    // The Menu key opens the menu at the current cell, whether or not the platform makes a context
    // menu event of it.
    if (event->key() == Qt::Key_Menu) {
        emit ContextMenuAsked(CurrentCellOnScreen(), false);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

TPrivilegeDelegate::TPrivilegeDelegate(const TClassicFont& textFont, const TClassicFont& iconFont,
                                       const TClassicFont& markFont, QObject* parent)
    : QStyledItemDelegate(parent), m_textFont(textFont), m_iconFont(iconFont), m_markFont(markFont)
{
}

QSize TPrivilegeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return QSize((index.column() == 1 ? NameWidth : CellWidth) + Line, RowHeight + Line);
}

void TPrivilegeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    painter->save();
    SGDrawCell(*painter, option.rect, index, (option.state & QStyle::State_Selected) != 0);
    painter->restore();
}

void TPrivilegeDelegate::SGDrawCell(QPainter& painter, const QRect& cell, const QModelIndex& index,
                                    bool selected) const
{
    const int col = index.column();
    const bool fixed = col < FirstPrivilegeCol;
    const QRect rect(cell.x(), cell.y(), cell.width() - Line, cell.height() - Line);
    // The lines along the cell's right and bottom edges: black between the fixed cells.
    const TColor line = fixed ? clBlack : clSilver;
    FillRect(painter, QRect(rect.x() + rect.width(), rect.y(), Line, rect.height() + Line), line);
    FillRect(painter, QRect(rect.x(), rect.y() + rect.height(), rect.width() + Line, Line), line);

    const auto* model = static_cast<const TAccModel*>(index.model());
    // The blank row of an empty list stays as the grid's background, selected or not.
    if (!model->HasRecord(index.row())) {
        FillRect(painter, rect, clWindow);
        return;
    }

    // Every glyph is drawn twice, clipped to the cell: its shadow 2 pixels right and down on the
    // cell's background, then the glyph itself.
    const auto glyph = [&](const TClassicFont& font, const QString& text, TColor background, TColor shadow,
                           TColor color) {
        FillRect(painter, rect, background);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        DrawText(painter, font, shadow, rect.x() + 4, rect.y() + 2, text);
        DrawText(painter, font, color, rect.x() + 2, rect.y(), text);
        painter.restore();
    };

    if (col == 0) {
        const TKindIcon* icon = index.data(TAccModel::ViewRole).toBool()
                                    ? &ViewIcon
                                    : FindKindIcon(index.data(TAccModel::KindRole).toInt());
        glyph(m_iconFont, icon != nullptr ? QString(QChar(icon->Glyph)) : QString(), clSilver, clGray,
              icon != nullptr ? icon->Color : clBlack);
        return;
    }
    if (col == 1) {
        FillRect(painter, rect, clSilver);
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        DrawText(painter, m_textFont, m_textFont.Color, rect.x() + 1, rect.y() + 1,
                 index.data(Qt::DisplayRole).toString());
        painter.restore();
        return;
    }

    TCellLook look;
    look.Selected = selected;
    look.Mark = index.data(TAccModel::MarkRole).toBool();
    look.Own = index.data(TAccModel::OwnRole).toBool();
    look.Inherited = index.data(TAccModel::InheritedRole).toBool();
    // G is no privilege of its own to grant: it goes with the letters.
    look.Locked = col != GrantOptionCol && !look.Mark && !look.Inherited &&
                  index.data(TAccModel::AppliesRole).toBool() &&
                  !index.data(TAccModel::EditableRole).toBool();
    look.Pending = index.data(TAccModel::PendingRole).toBool();
    look.ColumnsOnly = index.data(TAccModel::ColumnsOnlyRole).toBool();
    look.LetterColor = LetterColor(static_cast<char>(index.data(TAccModel::LetterRole).toInt()));
    PaintCellLook(painter, rect, m_markFont, look);
}

bool TPrivilegeDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem&,
                                   const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const QString hint = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Shown until the pointer leaves the cell, so that the next cell shows its own hint.
    QToolTip::showText(event->globalPos(), hint, view->viewport(), view->visualRect(index));
    return true;
}
