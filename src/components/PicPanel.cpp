#include "components/PicPanel.h"

#include <QPainter>

TPicPanel::TPicPanel(QWidget* parent) : TClassicPanel(parent) {}

void TPicPanel::PaintClient(QPainter& painter)
{
    TClassicPanel::PaintClient(painter);
    if (m_picture.isNull())
        return;
    int inset = 0;
    if (BevelInner() != bvNone)
        ++inset;
    if (BevelOuter() != bvNone)
        ++inset;
    const QRect rect(inset, inset, ClientWidth() - 2 * inset, ClientHeight() - 2 * inset);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The tile's top-left pixel lies at the panel's top-left corner, whatever the rectangle.
    painter.setBrushOrigin(0, 0);
    painter.fillRect(rect, QBrush(m_picture));
}
