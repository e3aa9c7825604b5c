/*
 * Lays out, paints and drives a grid of text cells in the viewport of a TGridWidget. Positions are
 * not stored but worked out from the column widths, the one row height, the line width, the fixed
 * counts and the first scrolled column and row, m_leftCol and m_topRow. Clicks, drags and movement
 * keys end in MoveCurrent, which clamps the cell, sets the selection's anchor and scrolls. Setters
 * that alter the layout end in Changed, which makes scroll position and scroll bars agree; a
 * change of counts runs ClampState before it.
 */
#include "toolkit/controls/StringGrid.h"

#include "toolkit/controls/GridWidget.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Cells returns a reference, so the text for a missing cell has to outlive the call.
const std::string EmptyText;

} // namespace

// The widget has to exist before the base class is constructed, which takes both it and its
// viewport. The widget only stores the grid's pointer at this point.
TStringGrid::TStringGrid(TComponent* owner) : TStringGrid(owner, new TGridWidget(this)) {}

TStringGrid::TStringGrid(TComponent* owner, TGridWidget* widget)
    : TWinControl(owner, widget, widget->viewport()), m_grid(widget)
{
    // A click on a grid is a choice of cells; the grid has no click of its own.
    SetMouseClicks(false);
    m_colWidths.assign(5, m_defaultColWidth);
    SetColor(clWindow);
    ApplyBorder();
    SetBounds(Left(), Top(), 320, 120);
}

TStringGrid::~TStringGrid()
{
    // Events that still reach the widget after this find no grid and do nothing with it.
    m_grid->Detach();
}

int TStringGrid::BorderExtent() const
{
    return Ctl3D() ? 2 : 1;
}

void TStringGrid::ApplyBorder()
{
    // The frame only reserves the room; the grid paints the border itself.
    m_grid->setFrameStyle(QFrame::Box | QFrame::Plain);
    // As wide as BorderExtent, so the viewport begins just inside the painted border.
    m_grid->setLineWidth(BorderExtent());
}

void TStringGrid::Ctl3DChanged()
{
    ApplyBorder();
    Changed();
}

// The fill covers all of the inside, but the viewport and the scroll bars are child widgets
// painted above it.
void TStringGrid::PaintBorder(QPainter& painter)
{
    PaintSingleBorder(painter);
    // The corner between the two scroll bars.
    if (Ctl3D())
        painter.fillRect(QRect(2, 2, Width() - 4, Height() - 4), ColorToQColor(clBtnFace));
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    // Columns that stay keep their width and new ones get the default. Texts in m_cells are not
    // removed, so those of a dropped column show again when the count grows back.
    m_colWidths.resize(static_cast<std::size_t>(count), m_defaultColWidth);
    // Leaves at least one column that is not fixed: with three fixed columns, a count of 2 brings
    // them down to one.
    m_fixedCols = std::min(m_fixedCols, count - 1);
    ClampState();
    Changed();
}

void TStringGrid::SetRowCount(int count)
{
    m_rowCount = std::max(count, 1);
    m_fixedRows = std::min(m_fixedRows, m_rowCount - 1);
    ClampState();
    Changed();
}

void TStringGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, ColCount() - 1);
    // Scrolling and the current cell start again at the first column that is not fixed.
    m_leftCol = m_col = m_anchorCol = m_fixedCols;
    ClampState();
    Changed();
}

void TStringGrid::SetFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, m_rowCount - 1);
    m_topRow = m_row = m_anchorRow = m_fixedRows;
    ClampState();
    Changed();
}

void TStringGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    // Also replaces widths set for single columns through SetColWidths.
    std::fill(m_colWidths.begin(), m_colWidths.end(), width);
    Changed();
}

void TStringGrid::SetDefaultRowHeight(int height)
{
    // VisibleRows and RowAt divide by row height plus line width, so the height must not fall to
    // 0.
    m_defaultRowHeight = std::max(height, 1);
    Changed();
}

void TStringGrid::SetColWidths(int col, int width)
{
    // A column outside the grid raises std::out_of_range, a negative one too, since it turns into
    // a huge index.
    m_colWidths.at(static_cast<std::size_t>(col)) = width;
    Changed();
}

void TStringGrid::SetGridLineWidth(int width)
{
    m_gridLineWidth = std::max(width, 0);
    Changed();
}

void TStringGrid::SetOptions(TGridOptions options)
{
    m_options = options;
    Changed();
}

void TStringGrid::SetDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    Invalidate();
}

void TStringGrid::SetFixedColor(TColor color)
{
    m_fixedColor = color;
    Invalidate();
}

const std::string& TStringGrid::Cells(int col, int row) const
{
    const auto it = m_cells.find({col, row});
    return it == m_cells.end() ? EmptyText : it->second;
}

void TStringGrid::SetCells(int col, int row, const std::string& text)
{
    // The position is not checked against the counts; a text outside them is kept but not painted.
    m_cells[{col, row}] = text;
    Invalidate();
}

void TStringGrid::SetCurrent(int col, int row)
{
    MoveCurrent(col, row, false);
}

TGridRect TStringGrid::Selection() const
{
    // The anchor is where the selection began and the current cell is its moving end, in any
    // direction. Anchor column 1, row 5 and current column 3, row 2 give columns 1 to 3 and rows 2
    // to 5.
    return TGridRect{std::min(m_col, m_anchorCol), std::min(m_row, m_anchorRow), std::max(m_col, m_anchorCol),
                     std::max(m_row, m_anchorRow)};
}

// The right bottom corner becomes the current cell. Unlike MoveCurrent this neither scrolls nor
// looks at goRangeSelect.
void TStringGrid::SetSelection(const TGridRect& rect)
{
    m_anchorCol = std::clamp(rect.Left, m_fixedCols, ColCount() - 1);
    m_anchorRow = std::clamp(rect.Top, m_fixedRows, m_rowCount - 1);
    m_col = std::clamp(rect.Right, m_fixedCols, ColCount() - 1);
    m_row = std::clamp(rect.Bottom, m_fixedRows, m_rowCount - 1);
    Invalidate();
}

void TStringGrid::SetTopRow(int row)
{
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    // Spares a repaint when the clamped row is already the top one, as after a move of the other
    // scroll bar.
    if (row == m_topRow)
        return;
    m_topRow = row;
    UpdateScrollBars();
    Invalidate();
}

void TStringGrid::SetLeftCol(int col)
{
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    UpdateScrollBars();
    Invalidate();
}

int TStringGrid::ViewWidth() const
{
    return m_grid->viewport()->width();
}

int TStringGrid::ViewHeight() const
{
    return m_grid->viewport()->height();
}

int TStringGrid::FixedWidth() const
{
    int width = 0;
    for (int c = 0; c < m_fixedCols; ++c)
        width += m_colWidths[static_cast<std::size_t>(c)] + m_gridLineWidth;
    return width;
}

int TStringGrid::FixedHeight() const
{
    return m_fixedRows * (m_defaultRowHeight + m_gridLineWidth);
}

int TStringGrid::VisibleRows() const
{
    // Counts only whole rows below the fixed ones: a view of 116 with one fixed row and a step of
    // 25 has (116 - 25) / 25 = 3. At least 1, so that the page keys move even in a tiny view.
    return std::max(1, (ViewHeight() - FixedHeight()) / (m_defaultRowHeight + m_gridLineWidth));
}

int TStringGrid::MaxTopRow() const
{
    // With 10 rows and 3 visible the last top row is 7, which shows rows 7 to 9.
    return std::max(m_fixedRows, m_rowCount - VisibleRows());
}

int TStringGrid::MaxLeftCol() const
{
    // The first column from which every remaining column fits.
    int room = ViewWidth() - FixedWidth();
    // Walks back from the end, taking each width off the room. With five columns, one fixed, each
    // 65 wide with its line, and a room of 200, columns 4, 3 and 2 fit and the result is 2.
    int col = ColCount();
    while (col > m_fixedCols) {
        const int w = m_colWidths[static_cast<std::size_t>(col - 1)] + m_gridLineWidth;
        if (w > room)
            break;
        room -= w;
        --col;
    }
    // When not even the last column fits, col is still ColCount, and the last column is taken.
    return std::min(std::max(col, m_fixedCols), ColCount() - 1);
}

// Left and right (exclusive, with its grid line) of a column as laid out now; right <= left
// when the column is scrolled out of view.
void TStringGrid::ColumnSpan(int col, int& left, int& right) const
{
    // These zeros remain when the loop skips the column as scrolled out.
    left = right = 0;
    int x = 0;
    for (int c = 0; c < ColCount(); ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        const int w = m_colWidths[static_cast<std::size_t>(c)] + m_gridLineWidth;
        if (c == col) {
            left = x;
            right = x + w;
            return;
        }
        x += w;
    }
}

int TStringGrid::ColumnAt(int x) const
{
    if (x < 0)
        return -1;
    int pos = 0;
    for (int c = 0; c < ColCount(); ++c) {
        if (c >= m_fixedCols && c < m_leftCol)
            continue;
        pos += m_colWidths[static_cast<std::size_t>(c)] + m_gridLineWidth;
        // The grid line counts as part of the column on its left.
        if (x < pos)
            return c;
    }
    return -1;
}

int TStringGrid::RowAt(int y) const
{
    if (y < 0)
        return -1;
    const int step = m_defaultRowHeight + m_gridLineWidth;
    if (y < FixedHeight())
        return y / step;
    // With a step of 25, one fixed row and top row 4, y 60 gives 4 + (60 - 25) / 25 = 5.
    const int row = m_topRow + (y - FixedHeight()) / step;
    return row < m_rowCount ? row : -1;
}

std::string TStringGrid::CellHint(int col, int row)
{
    return OnCellHint ? OnCellHint(this, col, row) : std::string();
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const
{
    col = ColumnAt(x);
    row = RowAt(y);
}

TRect TStringGrid::CellRect(int col, int row) const
{
    // Cells outside the grid or scrolled out give an empty rectangle. A cell beyond the right or
    // bottom edge of the view still gets its position, which Paint uses to stop.
    if (col < 0 || col >= ColCount() || row < 0 || row >= m_rowCount)
        return TRect{};
    if (row >= m_fixedRows && row < m_topRow)
        return TRect{};
    int left = 0;
    int right = 0;
    ColumnSpan(col, left, right);
    if (right <= left)
        return TRect{};
    const int step = m_defaultRowHeight + m_gridLineWidth;
    const int top = row < m_fixedRows ? row * step : FixedHeight() + (row - m_topRow) * step;
    // The grid lines are left out on both sides, so the drawn cell does not cover them.
    return Rect(left, top, right - m_gridLineWidth, top + m_defaultRowHeight);
}

void TStringGrid::Paint()
{
    TCanvas& canvas = Canvas();
    const int viewWidth = ViewWidth();
    const int viewHeight = ViewHeight();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(Rect(0, 0, viewWidth, viewHeight));
    const TGridRect selection = Selection();
    const bool focused = m_grid->hasFocus();
    // Silver lines would not show on a silver background.
    const TColor lineColor = ColorToRGB(Color()) == clSilver ? clGray : clSilver;

    for (int row = 0; row < m_rowCount; ++row) {
        if (row >= m_fixedRows && row < m_topRow)
            continue;
        for (int col = 0; col < ColCount(); ++col) {
            const TRect rect = CellRect(col, row);
            // Scrolled out, or of no width.
            if (rect.Right <= rect.Left)
                continue;
            // Columns run left to right, so the rest of the row lies outside as well.
            if (rect.Left >= viewWidth)
                break;
            const bool fixed = col < m_fixedCols || row < m_fixedRows;
            // Grid lines along the cell's right and bottom edges.
            if (m_gridLineWidth > 0) {
                const bool vert = (m_options & (fixed ? goFixedVertLine : goVertLine)) != 0;
                const bool horz = (m_options & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
                canvas.Brush().SetColor(fixed ? clBlack : lineColor);
                // Both lines include the corner where they meet, so it is filled even when only
                // one of them is switched on.
                if (vert)
                    canvas.FillRect(Rect(rect.Right, rect.Top, rect.Right + m_gridLineWidth,
                                         rect.Bottom + m_gridLineWidth));
                if (horz)
                    canvas.FillRect(Rect(rect.Left, rect.Bottom, rect.Right + m_gridLineWidth,
                                         rect.Bottom + m_gridLineWidth));
            }
            TGridDrawState state = 0;
            // A fixed cell is neither selected nor focused.
            if (fixed) {
                state |= gdFixed;
            } else {
                if (col >= selection.Left && col <= selection.Right && row >= selection.Top &&
                    row <= selection.Bottom)
                    state |= gdSelected;
                if (focused && col == m_col && row == m_row)
                    state |= gdFocused;
            }
            // Set again for each cell, because DrawCell changes the font's colour and OnDrawCell
            // may change more.
            canvas.Font().Assign(&Font());
            DrawCell(col, row, rect, state);
        }
        if (CellRect(0, row).Top >= viewHeight)
            break;
    }
}

// OnDrawCell runs after the default drawing, so it can paint over it. With default drawing off,
// the handler finds only the grid's background colour.
void TStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state)
{
    TCanvas& canvas = Canvas();
    if (m_defaultDrawing) {
        TColor background = Color();
        if (state & gdFixed)
            background = m_fixedColor;
        else if (state & gdSelected)
            background = clHighlight;
        canvas.Brush().SetColor(background);
        canvas.Font().SetColor((state & gdSelected) && !(state & gdFixed) ? clHighlightText : Font().Color());
        canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    }
    if (const auto handler = OnDrawCell)
        handler(this, col, row, rect, state);
}

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    m_grid->setFocus();
    if (button == mbLeft && !(shift & ssDouble)) {
        int col = 0;
        int row = 0;
        MouseToCell(x, y, col, row);
        // A miss gives -1, which fails this test as a fixed cell does, since the fixed counts are
        // not below 0.
        if (col >= m_fixedCols && row >= m_fixedRows) {
            MoveCurrent(col, row, (shift & ssShift) != 0);
            m_selecting = true;
        }
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TStringGrid::MouseMove(TShiftState shift, int x, int y)
{
    if (m_selecting && (shift & ssLeft)) {
        // A pointer outside the view counts as being at its edge, so a drag past the border goes
        // on selecting.
        int col = ColumnAt(std::clamp(x, 0, ViewWidth() - 1));
        int row = RowAt(std::clamp(y, 0, ViewHeight() - 1));
        // Inside the view, -1 can only mean the space after the last column, or below the last
        // row.
        if (col < 0)
            col = ColCount() - 1;
        if (row < 0)
            row = m_rowCount - 1;
        // Over the fixed cells the selection stops at the first cell in view that can be selected.
        if (col < m_fixedCols)
            col = m_leftCol;
        if (row < m_fixedRows)
            row = m_topRow;
        // Movement within one cell does not repaint.
        if (col >= m_fixedCols && row >= m_fixedRows && (col != m_col || row != m_row))
            MoveCurrent(col, row, true);
    }
    TWinControl::MouseMove(shift, x, y);
}

void TStringGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft)
        m_selecting = false;
    TWinControl::MouseUp(button, shift, x, y);
}

void TStringGrid::MoveCurrent(int col, int row, bool extend)
{
    // Callers may pass cells outside the grid: the arrow and page keys rely on being held at the
    // first and last cell here.
    m_col = std::clamp(col, m_fixedCols, ColCount() - 1);
    m_row = std::clamp(row, m_fixedRows, m_rowCount - 1);
    // With the anchor on the current cell the selection is that one cell. Otherwise the anchor
    // stays and the selection stretches from it.
    if (!extend || !(m_options & goRangeSelect)) {
        m_anchorCol = m_col;
        m_anchorRow = m_row;
    }
    ScrollInView(m_col, m_row);
    Invalidate();
}

void TStringGrid::KeyDown(int key, TShiftState shift, const std::string& text)
{
    if (OnKeyDown) {
        OnKeyDown(this, key, shift);
        // The key is looked at again after the handler; 0 ends the handling, with no movement and
        // no OnKeyPress.
        if (key == 0)
            return;
    }
    int col = m_col;
    int row = m_row;
    const bool ctrl = (shift & ssCtrl) != 0;
    switch (key) {
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_PageUp:
        row -= VisibleRows();
        break;
    case Qt::Key_PageDown:
        row += VisibleRows();
        break;
    case Qt::Key_Home:
        col = m_fixedCols;
        if (ctrl)
            row = m_fixedRows;
        break;
    case Qt::Key_End:
        col = ColCount() - 1;
        if (ctrl)
            row = m_rowCount - 1;
        break;
    default:
        // Control characters, DEL and combinations with Ctrl or Alt are not typed text. The cast
        // lets first bytes above 0x7F through, which a signed char would make negative.
        if (OnKeyPress && !text.empty() && static_cast<unsigned char>(text[0]) >= ' ' && text[0] != 0x7F &&
            (shift & (ssCtrl | ssAlt)) == 0)
            OnKeyPress(this, text);
        return;
    }
    MoveCurrent(col, row, (shift & ssShift) != 0);
}

// Scrolls no further than needed. With top row 4 and 3 visible rows, row 9 makes row 7 the top
// one, and the view ends with row 9.
void TStringGrid::ScrollInView(int col, int row)
{
    if (row >= m_fixedRows) {
        if (row < m_topRow)
            SetTopRow(row);
        else if (row >= m_topRow + VisibleRows())
            SetTopRow(row - VisibleRows() + 1);
    }
    if (col >= m_fixedCols) {
        if (col < m_leftCol) {
            SetLeftCol(col);
        } else {
            int left = 0;
            int right = 0;
            ColumnSpan(col, left, right);
            // Widths differ, so the view moves one column at a time until the right edge fits. A
            // column wider than the view ends up first, shown from its left edge.
            while (m_leftCol < col && right - m_gridLineWidth > ViewWidth()) {
                SetLeftCol(m_leftCol + 1);
                ColumnSpan(col, left, right);
            }
        }
    }
}

void TStringGrid::ScrollBarMoved(bool vertical, int value)
{
    // UpdateScrollBars is setting the bars from the grid's position; a value taken back in between
    // could overwrite that position.
    if (m_updatingScrollBars)
        return;
    if (vertical)
        SetTopRow(m_fixedRows + value);
    else
        SetLeftCol(m_fixedCols + value);
}

void TStringGrid::UpdateScrollBars()
{
    m_updatingScrollBars = true;
    QScrollBar* vertical = m_grid->verticalScrollBar();
    // The bars count from the first row that is not fixed: with one fixed row and a last top row
    // of 7 the range is 0 to 6, and top row 4 is value 3.
    vertical->setRange(0, MaxTopRow() - m_fixedRows);
    vertical->setPageStep(VisibleRows());
    vertical->setValue(m_topRow - m_fixedRows);
    QScrollBar* horizontal = m_grid->horizontalScrollBar();
    horizontal->setRange(0, MaxLeftCol() - m_fixedCols);
    horizontal->setPageStep(1);
    horizontal->setValue(m_leftCol - m_fixedCols);
    m_updatingScrollBars = false;
}

// Looks only at the counts, not at what fits in the view; Changed narrows the scroll position to
// that afterwards. The fixed counts must already be below the totals, or the clamps would have
// crossed limits.
void TStringGrid::ClampState()
{
    const int lastCol = ColCount() - 1;
    const int lastRow = m_rowCount - 1;
    m_col = std::clamp(m_col, m_fixedCols, lastCol);
    m_row = std::clamp(m_row, m_fixedRows, lastRow);
    m_anchorCol = std::clamp(m_anchorCol, m_fixedCols, lastCol);
    m_anchorRow = std::clamp(m_anchorRow, m_fixedRows, lastRow);
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, lastRow));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, lastCol));
}

void TStringGrid::Changed()
{
    // New ranges may show or hide a scroll bar and so resize the viewport. The limits are
    // therefore worked out after this pass, and the second one gives the bars the clamped
    // position.
    UpdateScrollBars();
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    UpdateScrollBars();
    Invalidate();
}
