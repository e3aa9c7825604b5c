/*
 * Passes the Qt events of a scroll area on to the grid: painting of the border and of the
 * viewport, resizing, scrolling, keys and tool tips. The handlers that use m_grid test it first,
 * because Detach clears it when the grid is destroyed. Resizing, scrolling, keys and the hint text
 * run inside Application().Guard.
 */
#include "toolkit/controls/GridWidget.h"

#include "toolkit/controls/StringGrid.h"
#include "toolkit/core/Application.h"

#include "toolkit/controls/HintWindow.h"
#include "toolkit/core/UnicodeText.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

TGridWidget::TGridWidget(TStringGrid* grid) : m_grid(grid)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The grid fills the whole viewport itself in Paint.
    viewport()->setAutoFillBackground(false);
}

bool TGridWidget::event(QEvent* event)
{
    // The widget's own paint is the border around the viewport and scroll bars.
    if (event->type() == QEvent::Paint) {
        if (m_grid != nullptr) {
            QPainter painter(this);
            m_grid->PaintBorder(painter);
        }
        // Ends here so that the base class does not draw its own frame over the border.
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void TGridWidget::paintEvent(QPaintEvent*)
{
    if (m_grid == nullptr)
        return;
    QPainter painter(viewport());
    m_grid->PaintClient(painter);
}

void TGridWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of rows and columns that fit depends on the viewport's size, so the scroll ranges
    // are worked out again.
    if (m_grid != nullptr)
        Application().Guard([&] { m_grid->UpdateScrollBars(); });
}

// The pixel distances are not used, since the grid scrolls by whole rows and columns. Both bars
// are read as absolute values; the one that did not move leads to the position already set, and
// the grid returns early for it.
void TGridWidget::scrollContentsBy(int, int)
{
    if (m_grid == nullptr)
        return;
    Application().Guard([&] {
        m_grid->ScrollBarMoved(true, verticalScrollBar()->value());
        m_grid->ScrollBarMoved(false, horizontalScrollBar()->value());
    });
}

void TGridWidget::keyPressEvent(QKeyEvent* event)
{
    if (m_grid == nullptr)
        return;
    TShiftState shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (event->modifiers() & Qt::AltModifier)
        shift |= ssAlt;
    const std::string text = QStringToText(event->text());
    Application().Guard([&] { m_grid->KeyDown(event->key(), shift, text); });
    // Taken whether or not the grid did something with the key, so it does not travel on to the
    // parent.
    event->accept();
}

// The viewport's mouse events reach the grid through its input filter; here they are only taken,
// so that they do not travel on to the parent.
void TGridWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TGridWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TGridWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TGridWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

bool TGridWidget::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || m_grid == nullptr)
        return QAbstractScrollArea::viewportEvent(event);
    const QPoint at = static_cast<QHelpEvent*>(event)->pos();
    int col = -1;
    int row = -1;
    // Gives -1 for a column or row where the point hits no cell, and then no hint is asked for.
    m_grid->MouseToCell(at.x(), at.y(), col, row);
    std::string hint;
    if (col >= 0 && row >= 0)
        Application().Guard([&] { hint = m_grid->CellHint(col, row); });
    // A cell without a hint also removes the one still showing for its neighbour.
    if (hint.empty()) {
        HideHint();
        event->ignore();
        return true;
    }
    // Shown until the pointer leaves the cell, so that the next cell shows its own hint.
    const TRect cell = m_grid->CellRect(col, row);
    // ShowHint compares its area with the pointer in global coordinates, so the cell's corner is
    // converted; its size stays the same.
    const TPoint topLeft = m_grid->ClientToScreen(TPoint{cell.Left, cell.Top});
    ShowHint(static_cast<QHelpEvent*>(event)->globalPos(), hint,
             QRect(topLeft.X, topLeft.Y, cell.Width(), cell.Height()));
    return true;
}
