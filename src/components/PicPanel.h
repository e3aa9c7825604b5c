#pragma once

#include "toolkit/widgets/ClassicPanel.h"

#include <QImage>

// A panel whose inside (within its bevels) is covered with its picture, repeated from the panel's
// top-left corner. An empty picture covers nothing. Setting the picture does not repaint: the
// tile shows at the next paint.
class TPicPanel : public TClassicPanel
{
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ Picture WRITE SetPicture)

public:
    explicit TPicPanel(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture) { m_picture = picture; }

protected:
    void PaintClient(QPainter& painter) override;

private:
    QImage m_picture;
};
