#pragma once

#include "toolkit/graphics/ClassicFont.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class TAccModel;

// How a privilege cell looks: the classic mark with its shadow in the colour of its grantor, and
// what the grid adds to it.
struct TCellLook
{
    bool Selected = false;
    // A check mark: the connected user's (lime) or another grantor's (gray).
    bool Mark = false;
    bool Own = false;
    // No direct grant, but the privilege through a role or PUBLIC: a hollow check in LetterColor.
    bool Inherited = false;
    // The connected user may not grant it here: a dotted background.
    bool Locked = false;
    // Apply writes this cell: a red corner.
    bool Pending = false;
    // Held on some columns only: a dot beside the check.
    bool ColumnsOnly = false;
    TColor LetterColor = clBlue;
};

// Paints a privilege cell's look into its content rectangle (the cell without its lines).
void PaintCellLook(QPainter& painter, const QRect& rect, const TClassicFont& markFont, const TCellLook& look);
// The colour the heads and the legend give a privilege letter.
TColor LetterColor(char letter);

// The privilege grid SG: a table view of the grid's model, laid out as the classic grid (cells of
// 23 x 16 with one-pixel lines, a sunken border) and scrolled by whole rows. One rectangle of
// privilege cells is selected; the kind and name columns are shown, never selected. The view
// keeps no privilege of its own: what a cell shows is the model's answer.
class TPrivilegeGrid : public QTableView
{
    Q_OBJECT

public:
    explicit TPrivilegeGrid(QWidget* parent = nullptr);

    // The current cell; (-1, -1) when there is none.
    int Col() const;
    int Row() const;
    // Makes the cell current and the whole selection, and scrolls it into view.
    void SetCurrent(int col, int row);
    // The selected rectangle of cells, inclusive; the current cell alone when nothing is selected.
    QRect Selection() const;
    void SetSelection(int left, int top, int right, int bottom);
    // The cell under a point of the viewport, as the classic grid gives it: -1 on an axis where the
    // point lies beyond the cells.
    void CellAt(const QPoint& point, int& col, int& row) const;
    // Where a cell lies in the viewport.
    QRect CellRect(int col, int row) const;
    // How many whole rows the viewport shows.
    int VisibleRows() const;

    // Shows the model: the first privilege cell current. When the model is filled anew the current
    // cell and the first row shown stay where they were, as far as the new rows reach.
    void SetAccModel(TAccModel* model);

signals:
    // A mouse button pressed on the viewport, at a cell (-1 on an axis beyond the cells).
    void MousePressed(Qt::MouseButton button, int col, int row);
    // A double click with the left button.
    void DoubleClicked();
    // Text typed into the grid (letters that type something, no Ctrl or Alt).
    void Typed(const QString& text);
    // The context menu asked for, by the right button, the Menu key or Shift+F10; at a point of the
    // screen.
    void ContextMenuAsked(const QPoint& globalPos, bool byMouse);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint CurrentCellOnScreen() const;

    int m_keptCol = 2;
    int m_keptRow = 0;
    int m_keptTop = 0;
};

// Paints the grid's cells from the model's answers, with the classic pixels: the icon of the
// object's kind, its name on silver, the marks with their shadows in the colour of their grantor,
// a dot for column grants, a red corner where apply will write, yellow where selected, and the
// grid lines.
class TPrivilegeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // iconFont and markFont: the faces of the kind icons and the check marks, as the legend shows
    // them.
    TPrivilegeDelegate(const TClassicFont& textFont, const TClassicFont& iconFont,
                       const TClassicFont& markFont, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Paints one cell of the grid, its lines at the right and bottom edges included.
    void SGDrawCell(QPainter& painter, const QRect& cell, const QModelIndex& index, bool selected) const;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    TClassicFont m_textFont;
    TClassicFont m_iconFont;
    TClassicFont m_markFont;
};
