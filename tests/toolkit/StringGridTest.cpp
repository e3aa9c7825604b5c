/*
 * Exercises TStringGrid through its geometry, painting, hit testing, selection and scrolling. The
 * fixture sets up a three-row grid whose OnDrawCell handler records each call in Drawn and paints
 * the cell, so a test can check both the calls and the grabbed pixels. Mouse input is sent to the
 * top-level window, which is why cell positions pass through CellCentre and InWindow first, while
 * keys go straight to the grid's widget. A column or row takes its size plus one pixel for the
 * line after it, and the expected coordinates follow from that.
 */
#include "toolkit/controls/StringGrid.h"
#include "support/WidgetTestSupport.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTest>

#include <set>
#include <tuple>

namespace {

// The privilege grid's configuration: 9 columns of 23 (the name column 120), 2 fixed columns,
// no fixed rows, rows of 16, cells painted by the handler only.
class StringGridTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        m_grid = Place<TStringGrid>(8, 40, 333, 261);
        m_grid->SetColCount(9);
        m_grid->SetFixedCols(2);
        m_grid->SetFixedRows(0);
        m_grid->SetDefaultColWidth(23);
        // Set after the default width, so that 120 is the last value given to column 1.
        m_grid->SetColWidths(1, 120);
        m_grid->SetDefaultRowHeight(16);
        m_grid->SetRowCount(3);
        m_grid->SetDefaultDrawing(false);
        m_grid->SetCursor(crHandPoint);
        m_grid->OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
            // Recorded before the early return, so row 2 counts as drawn although it stays
            // unpainted.
            Drawn.insert({col, row, state});
            // Selected cells yellow, others white, fixed silver; row 2 stays unpainted.
            if (row == 2)
                return;
            TCanvas& c = m_grid->Canvas();
            // Fixed is tested first, so a fixed cell would stay silver even if it were selected.
            c.Brush().SetColor((state & gdFixed) ? clSilver : (state & gdSelected) ? clYellow : clWhite);
            c.FillRect(rect);
        };
        QApplication::processEvents();
    }

    TStringGrid& Grid() { return *m_grid; }
    QWindow* Window() { return m_grid->Widget()->window()->windowHandle(); }
    // Client point to window point: the grid's client area starts inside its 2-pixel border.
    QPoint InWindow(int x, int y)
    {
        return m_grid->Widget()->mapTo(m_grid->Widget()->window(), QPoint(x + 2, y + 2));
    }
    QPoint CellCentre(int col, int row)
    {
        // Works for cells in view only. Cell (3, 0) spans x 169 to 192 and y 0 to 16, so its
        // centre is client point (180, 8).
        const TRect r = m_grid->CellRect(col, row);
        return InWindow((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    static bool SameRect(const TGridRect& a, const TGridRect& b)
    {
        return std::tie(a.Left, a.Top, a.Right, a.Bottom) == std::tie(b.Left, b.Top, b.Right, b.Bottom);
    }

    // Column, row and state of the cells drawn. Repeated paints collapse into one entry, but the
    // same cell in another state adds a second.
    std::set<std::tuple<int, int, TGridDrawState>> Drawn;

private:
    TStringGrid* m_grid = nullptr;
};

TEST_F(StringGridTest, CellsLinesAndBackground)
{
    const TRect name = Grid().CellRect(1, 1);
    // Column 0 takes 23 pixels and a line, so column 1 starts at 24 and ends at 24 + 120 = 144.
    // Row 1 starts at 16 + 1 = 17 and ends at 33.
    EXPECT_EQ(std::tie(name.Left, name.Top, name.Right, name.Bottom), std::make_tuple(24, 17, 144, 33));
    const TRect select = Grid().CellRect(2, 0);
    EXPECT_EQ(std::tie(select.Left, select.Right), std::make_tuple(145, 168));

    // Drops what earlier paints recorded, so the counts below belong to the grab alone.
    Drawn.clear();
    const QImage image = Grab(Grid());
    const int o = 2;                                // border
    EXPECT_EQ(At(image, o + 10, o + 5), clSilver);  // fixed cell
    EXPECT_EQ(At(image, o + 23, o + 5), clBlack);   // fixed vertical line
    EXPECT_EQ(At(image, o + 10, o + 16), clBlack);  // fixed horizontal line
    EXPECT_EQ(At(image, o + 150, o + 5), clYellow); // the current cell is selected
    EXPECT_EQ(At(image, o + 150, o + 20), clWhite);
    EXPECT_EQ(At(image, o + 168, o + 20), clSilver); // line between privilege cells
    EXPECT_EQ(At(image, o + 150, o + 40), clWhite);  // row 2 unpainted: the grid's background
    EXPECT_EQ(At(image, o + 150, o + 60), clWhite);  // beyond the last row
    EXPECT_EQ(At(image, 0, 5), clGray);              // sunken border

    EXPECT_EQ(Drawn.count({0, 0, gdFixed}), 1u);
    EXPECT_EQ(Drawn.count({1, 2, gdFixed}), 1u);
    EXPECT_EQ(Drawn.count({2, 0, gdSelected}), 1u);
    EXPECT_EQ(Drawn.count({8, 2, 0u}), 1u);
    // 9 columns by 3 rows make 27, so every cell was drawn, and in one state only.
    EXPECT_EQ(Drawn.size(), 27u);
}

TEST_F(StringGridTest, MouseToCellGivesMinusOnePerAxis)
{
    struct Case
    {
        int x, y, col, row;
    };
    // A line belongs to the cell before it: (23, 16) is still cell (0, 0), and (24, 17) is cell
    // (1, 1). The columns end at 24 + 121 + 7 * 24 = 313 and the rows at 3 * 17 = 51, so x = 320
    // and y = 51 are outside.
    for (const Case& c : {Case{0, 0, 0, 0}, Case{23, 16, 0, 0}, Case{24, 17, 1, 1}, Case{168, 40, 2, 2},
                          Case{320, 10, -1, 0}, Case{30, 51, 1, -1}, Case{320, 200, -1, -1}}) {
        // Neither a valid index here nor -1, so a result that was not written shows up.
        int col = 9;
        int row = 9;
        Grid().MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

TEST_F(StringGridTest, SelectionByDraggingAndShiftArrows)
{
    int downs = 0;
    int clicks = 0;
    Grid().OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    Grid().OnClick = [&](TObject*) { ++clicks; };
    QTest::mousePress(Window(), Qt::LeftButton, {}, CellCentre(3, 0));
    QTest::mouseMove(Window(), CellCentre(5, 1));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, CellCentre(5, 1));
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{3, 0, 5, 1}));
    EXPECT_EQ(downs, 1);
    // The button was released in another cell than it was pressed in, and that makes no click.
    EXPECT_EQ(clicks, 0);

    // Dragging over the fixed columns stops at the first selectable one.
    QTest::mousePress(Window(), Qt::LeftButton, {}, CellCentre(4, 2));
    QTest::mouseMove(Window(), CellCentre(0, 0));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, CellCentre(0, 0));
    // The drag began at (4, 2) and went up and left; the rectangle comes back in order, with the
    // smaller column and row first.
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{2, 0, 4, 2}));

    Grid().SetCurrent(6, 1);
    QTest::keyClick(Grid().Widget(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Grid().Widget(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{6, 1, 7, 2}));
    // The current cell is the moving corner of the selection, while (6, 1) stays as the anchor.
    EXPECT_EQ(Grid().Col(), 7);
    QTest::keyClick(Grid().Widget(), Qt::Key_Left);
    // Without Shift the current cell moves from (7, 2) to (6, 2) and the selection shrinks to it.
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{6, 2, 6, 2}));

    // Without range selection a drag keeps a single cell.
    Grid().SetOptions(Grid().Options() & ~goRangeSelect);
    QTest::mousePress(Window(), Qt::LeftButton, {}, CellCentre(3, 0));
    QTest::mouseMove(Window(), CellCentre(5, 1));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, CellCentre(5, 1));
    // The single selected cell follows the mouse, ending where the button was released.
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{5, 1, 5, 1}));
}

TEST_F(StringGridTest, DoubleClickAndPressOutsideTheCells)
{
    int doubles = 0;
    Grid().OnDblClick = [&](TObject*) { ++doubles; };
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, CellCentre(4, 1));
    EXPECT_EQ(doubles, 1);
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{4, 1, 4, 1}));
    // Below the last row: the selection stays.
    QTest::mouseClick(Window(), Qt::LeftButton, {}, InWindow(150, 100));
    // Three rows of 17 pixels end at 51, so y = 100 meets no cell.
    EXPECT_TRUE(SameRect(Grid().Selection(), TGridRect{4, 1, 4, 1}));
}

TEST_F(StringGridTest, ScrollsByWholeRowsKeepingFixedColumns)
{
    Grid().SetRowCount(100);
    // Lets pending layout and paint events run before the scroll bar's range is read.
    QApplication::processEvents();
    auto* area = static_cast<QAbstractScrollArea*>(Grid().Widget());
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
    // The bar counts rows, not pixels, so 10 makes row 10 the top one.
    area->verticalScrollBar()->setValue(10);
    EXPECT_EQ(Grid().TopRow(), 10);
    // A row scrolled out of view has an empty rectangle.
    EXPECT_EQ(Grid().CellRect(2, 9).Right, 0);
    EXPECT_EQ(Grid().CellRect(0, 10).Top, 0);
    int col = 0;
    int row = 0;
    Grid().MouseToCell(5, 20, col, row);
    // y = 20 lies in the second visible row, which starts at 17, so the result is 10 + 1.
    EXPECT_EQ(row, 11);

    // Moving the current cell below the view scrolls it into view.
    Grid().SetTopRow(0);
    Grid().SetCurrent(2, 0);
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(Grid().Widget(), Qt::Key_Down);
    // Some fifteen rows fit in the view, so row 30 is reached only by scrolling.
    EXPECT_EQ(Grid().Row(), 30);
    EXPECT_GT(Grid().TopRow(), 0);
    const TRect current = Grid().CellRect(2, 30);
    EXPECT_GT(current.Bottom, current.Top);
    // The bar must follow when the grid scrolls itself, not just drive it.
    EXPECT_EQ(area->verticalScrollBar()->value(), Grid().TopRow());
}

} // namespace
