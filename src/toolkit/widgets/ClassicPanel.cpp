/*
 * Implements the base panel: its look, its click and what assistive technology sees of it. Setters
 * store a value and request a repaint; paintEvent then draws the border, moves the origin inside
 * it and calls the virtual PaintClient. BorderExtent is the one source for the offset between
 * widget and client coordinates, used in painting, in placing children and in converting mouse
 * points. The accessible interface holds no data of its own and asks the panel's virtual methods.
 */
#include "toolkit/widgets/ClassicPanel.h"

#include "toolkit/graphics/ClassicPaint.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int DefaultWidth = 185;
constexpr int DefaultHeight = 41;

// bvNone would come out as raised here, so PaintClient rules it out before calling.
void BevelColors(TClassicPanel::TBevelCut bevel, TColor& top, TColor& bottom)
{
    top = bevel == TClassicPanel::bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = bevel == TClassicPanel::bvLowered ? clBtnHighlight : clBtnShadow;
}

class TClassicAccessible : public QAccessibleWidget
{
public:
    explicit TClassicAccessible(TClassicPanel* panel) : QAccessibleWidget(panel, panel->AccessibleRole()) {}

    QString text(QAccessible::Text t) const override
    {
        const QString own = QAccessibleWidget::text(t);
        // A name or value set on the widget itself wins; the panel's text only fills those two
        // when they are empty.
        if (!own.isEmpty() || (t != QAccessible::Name && t != QAccessible::Value))
            return own;
        return Panel()->AccessibleText();
    }
    QStringList actionNames() const override
    {
        // A disabled button offers no action at all.
        if (role() == QAccessible::Button)
            return widget()->isEnabled() ? QStringList{pressAction()} : QStringList();
        return QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && role() == QAccessible::Button) {
            Panel()->AccessiblePress();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    TClassicPanel* Panel() const { return static_cast<TClassicPanel*>(widget()); }
};

// The cast also accepts classes derived from the panel; for other objects the null result leaves
// the choice to Qt's remaining factories.
QAccessibleInterface* ClassicAccessibleFactory(const QString&, QObject* object)
{
    if (auto* panel = qobject_cast<TClassicPanel*>(object))
        return new TClassicAccessible(panel);
    return nullptr;
}

} // namespace

TClassicPanel::TClassicPanel(QWidget* parent) : QWidget(parent)
{
    resize(DefaultWidth, DefaultHeight);
}

void TClassicPanel::SetAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TClassicPanel::SetBevelOuter(TBevelCut bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TClassicPanel::SetBevelInner(TBevelCut bevel)
{
    m_bevelInner = bevel;
    update();
}

void TClassicPanel::SetBevelWidth(int width)
{
    m_bevelWidth = width;
    update();
}

void TClassicPanel::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    update();
}

void TClassicPanel::SetBorderWidth(int width)
{
    m_borderWidth = width;
    update();
}

void TClassicPanel::SetCtl3D(bool ctl3D)
{
    m_ctl3D = ctl3D;
    update();
}

void TClassicPanel::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TClassicPanel::SetFont(const TClassicFont& font)
{
    m_font = font;
    update();
}

int TClassicPanel::BorderExtent() const
{
    if (m_borderStyle != bsSingle)
        return 0;
    return m_ctl3D ? 2 : 1;
}

// The offset is read once, at the time of the call, so the parent's border style and Ctl3D must be
// set first. With a 3D single border, client position (8, 8) becomes (10, 10) in the widget; a
// parent that is no classic panel, or none, adds nothing.
void TClassicPanel::Place(QWidget* child, int left, int top, int width, int height)
{
    const auto* panel = qobject_cast<const TClassicPanel*>(child->parentWidget());
    const int offset = panel != nullptr ? panel->BorderExtent() : 0;
    child->setGeometry(left + offset, top + offset, width, height);
}

void TClassicPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int border = BorderExtent();
    if (border > 0) {
        PaintSingleBorder(painter, width(), height(), m_ctl3D);
        painter.translate(border, border);
        // The clip rectangle is in the moved coordinates, so it must follow the translation.
        painter.setClipRect(QRect(0, 0, ClientWidth(), ClientHeight()));
    }
    PaintClient(painter);
}

void TClassicPanel::PaintClient(QPainter& painter)
{
    QRect rect(0, 0, ClientWidth(), ClientHeight());
    TColor top = clBtnHighlight;
    TColor bottom = clBtnShadow;
    if (m_bevelOuter != bvNone) {
        BevelColors(m_bevelOuter, top, bottom);
        Frame3D(painter, rect, top, bottom, m_bevelWidth);
    }
    Frame3D(painter, rect, m_color, m_color, m_borderWidth);
    if (m_bevelInner != bvNone) {
        BevelColors(m_bevelInner, top, bottom);
        Frame3D(painter, rect, top, bottom, m_bevelWidth);
    }
    // Filled last, so rect must by now exclude the frames, or the fill would cover them.
    FillRect(painter, rect, m_color);
}

QPoint TClassicPanel::ClientPoint(const QMouseEvent* event) const
{
    const int border = BorderExtent();
    return event->position().toPoint() - QPoint(border, border);
}

// Mouse events are taken here, so that they never travel on to the parent.
void TClassicPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        m_clickPending = true;
}

void TClassicPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && m_clickPending) {
        // Cleared before the signal, so that a slot finds the press already settled. A double
        // click's second release arrives with the flag still false, as mouseDoubleClickEvent does
        // not set it.
        m_clickPending = false;
        if (rect().contains(event->position().toPoint()))
            emit clicked();
    }
}

void TClassicPanel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TClassicPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void InstallClassicAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(ClassicAccessibleFactory);
        installed = true;
    }
}
