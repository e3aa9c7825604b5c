#pragma once

#include <QAbstractScrollArea>

class TStringGrid;

// The grid's widget: a scroll area whose viewport the grid paints, with a sunken border the grid
// draws itself. It takes every mouse event of the viewport so none reaches the parent.
class TGridWidget : public QAbstractScrollArea
{
public:
    explicit TGridWidget(TStringGrid* grid);
    void Detach() { m_grid = nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    TStringGrid* m_grid;
};
