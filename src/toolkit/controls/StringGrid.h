#pragma once

#include "toolkit/controls/WinControl.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TGridWidget;

// A block of cells, inclusive on every side, Left <= Right and Top <= Bottom.
struct TGridRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

using TGridDrawState = std::uint32_t;
enum TGridDrawStateFlag : std::uint32_t
{
    gdSelected = 1u << 0,
    gdFocused = 1u << 1,
    gdFixed = 1u << 2,
};

using TGridOptions = std::uint32_t;
enum TGridOption : std::uint32_t
{
    goFixedVertLine = 1u << 0,
    goFixedHorzLine = 1u << 1,
    goVertLine = 1u << 2,
    goHorzLine = 1u << 3,
    goRangeSelect = 1u << 4,
};

using TDrawCellEvent =
    std::function<void(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state)>;
// The hint of a cell; empty text shows none.
using TCellHintEvent = std::function<std::string(TObject* sender, int col, int row)>;

// A grid of cells that never edits. Fixed columns and rows stay in place; the rest scrolls by
// whole cells. A rectangle of non-fixed cells is selected by dragging or with Shift and the arrow
// keys (goRangeSelect); the current cell always lies in it. With DefaultDrawing off the grid
// paints only its background and its lines, every cell through OnDrawCell.
class TStringGrid : public TWinControl
{
public:
    explicit TStringGrid(TComponent* owner);
    ~TStringGrid() override;

    std::string ClassName() const override { return "TStringGrid"; }

    int ColCount() const { return static_cast<int>(m_colWidths.size()); }
    void SetColCount(int count);
    int RowCount() const { return m_rowCount; }
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return m_defaultColWidth; }
    // Gives every column this width.
    void SetDefaultColWidth(int width);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int ColWidths(int col) const { return m_colWidths.at(static_cast<std::size_t>(col)); }
    void SetColWidths(int col, int width);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions options);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool on);
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor color);

    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, const std::string& text);

    int Col() const { return m_col; }
    int Row() const { return m_row; }
    // Makes (col, row) the current cell and the whole selection.
    void SetCurrent(int col, int row);
    TGridRect Selection() const;
    void SetSelection(const TGridRect& rect);
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);

    // The cell under a client point; -1 on an axis where the point lies beyond the cells.
    void MouseToCell(int x, int y, int& col, int& row) const;
    // The cell's rectangle without its grid lines; empty when the cell is not in view.
    TRect CellRect(int col, int row) const;

    int BorderExtent() const override;

    TDrawCellEvent OnDrawCell;
    // Every key first; then the grid moves its current cell (arrows, Page Up/Down, Home/End, with
    // Ctrl to the first or last row), and other keys that type text go to OnKeyPress.
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    // Asked when the pointer rests on a cell; the hint shows until the pointer leaves the cell.
    TCellHintEvent OnCellHint;
    // The hint of the cell, as OnCellHint gives it; empty without a handler.
    std::string CellHint(int col, int row);

protected:
    void Paint() override;
    virtual void DrawCell(int col, int row, const TRect& rect, TGridDrawState state);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Ctl3DChanged() override;
    void PaintBorder(QPainter& painter) override;

private:
    friend class TGridWidget;

    TStringGrid(TComponent* owner, TGridWidget* widget);

    // Called by the widget.
    void KeyDown(int key, TShiftState shift, const std::string& text);
    void ScrollBarMoved(bool vertical, int value);
    void UpdateScrollBars();
    void ApplyBorder();

    int ViewWidth() const;
    int ViewHeight() const;
    int FixedWidth() const;
    int FixedHeight() const;
    int VisibleRows() const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void ColumnSpan(int col, int& left, int& right) const;
    int ColumnAt(int x) const;
    int RowAt(int y) const;
    void MoveCurrent(int col, int row, bool extend);
    void ScrollInView(int col, int row);
    void ClampState();
    void Changed();

    TGridWidget* m_grid = nullptr;
    std::vector<int> m_colWidths;
    int m_rowCount = 5;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    int m_gridLineWidth = 1;
    TGridOptions m_options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    bool m_defaultDrawing = true;
    TColor m_fixedColor = clBtnFace;
    std::map<std::pair<int, int>, std::string> m_cells;
    int m_col = 1;
    int m_row = 1;
    int m_anchorCol = 1;
    int m_anchorRow = 1;
    int m_topRow = 1;
    int m_leftCol = 1;
    bool m_selecting = false;
    bool m_updatingScrollBars = false;
};
