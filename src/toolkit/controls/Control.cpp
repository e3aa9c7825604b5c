/*
 * Keeps a control's state in fields and mirrors it onto a QWidget. Mouse input comes in by one of
 * two ways, from a TControlWidget's own event handlers or from a TControlInput filter on a wrapped
 * widget; both call the Dispatch methods, which convert the position and run the virtual methods
 * and their On... handlers under the application's guard. Painting opens the canvas on a QPainter
 * just for the length of Paint(). A parent change updates both the toolkit parent and the Qt
 * parent, so the two trees stay in step.
 */
#include "toolkit/controls/Control.h"

#include "toolkit/controls/ControlWidget.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/core/Application.h"
#include "toolkit/core/UnicodeText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

TShiftState ShiftOf(const QMouseEvent* event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier)
        shift |= ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= ssCtrl;
    // Qt reports the buttons held after the event: a left press carries ssLeft, while the left
    // release that ends it does not.
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        shift |= ssLeft;
    if (buttons & Qt::RightButton)
        shift |= ssRight;
    if (buttons & Qt::MiddleButton)
        shift |= ssMiddle;
    return shift;
}

// Returns false for a button the toolkit has no name for, such as a side button, and leaves the
// output unset; the callers then drop the event.
bool ButtonOf(Qt::MouseButton qtButton, TMouseButton& button)
{
    switch (qtButton) {
    case Qt::LeftButton:
        button = mbLeft;
        return true;
    case Qt::RightButton:
        button = mbRight;
        return true;
    case Qt::MiddleButton:
        button = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Restores the canvas after a paint, also when the paint throws.
class TPaintSession
{
public:
    TPaintSession(TCanvas& canvas, QPainter& painter) : m_canvas(canvas) { m_canvas.BeginPaint(&painter); }
    ~TPaintSession() { m_canvas.EndPaint(); }
    TPaintSession(const TPaintSession&) = delete;
    TPaintSession& operator=(const TPaintSession&) = delete;

private:
    TCanvas& m_canvas;
};

} // namespace

TControl::TControl(TComponent* owner) : TComponent(owner), m_widget(new TControlWidget(this))
{
    Init();
}

TControl::TControl(TComponent* owner, QWidget* widget, QWidget* inputSource)
    : TComponent(owner), m_widget(widget)
{
    // The filter is a child of the widget it reads and is deleted with it, which turns this
    // QPointer null.
    m_input = new TControlInput(this, inputSource != nullptr ? inputSource : widget);
    Init();
}

void TControl::Init()
{
    // Stays hidden until SetParent() shows it, since a visible widget without a parent is a window
    // of its own.
    m_widget->hide();
    m_font.OnChange = [this](TFont*) { OwnFontChanged(); };
}

TControl::~TControl()
{
    // The widget and the filter forget the control first, so events Qt sends during the deletion
    // below do not reach a half-destroyed object. The cast gives null for a wrapped widget, which
    // has only the filter. If Qt has already deleted the widget along with its parent, the
    // QPointer is null and the final delete does nothing.
    if (auto* own = dynamic_cast<TControlWidget*>(m_widget.data()))
        own->Detach();
    if (m_input)
        m_input->Detach();
    m_font.OnChange = nullptr;
    if (m_parent != nullptr)
        m_parent->RemoveControl(this);
    delete m_widget.data();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (left == m_left && top == m_top && width == m_width && height == m_height)
        return;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    ApplyGeometry();
    if (!(ComponentState() & csLoading))
        Resize();
}

void TControl::ApplyGeometry()
{
    if (!m_widget)
        return;
    // Left and top count from the parent's client area, which begins inside its border: with a
    // border of 2, left 10 puts the widget at 12. A negative size stays in the fields but reaches
    // Qt as 0.
    const int offset = m_parent != nullptr ? m_parent->BorderExtent() : 0;
    m_widget->setGeometry(m_left + offset, m_top + offset, std::max(0, m_width), std::max(0, m_height));
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == m_parent)
        return;
    // The old parent lets go before the new one takes the control, so it is not registered with
    // both at once.
    if (m_parent != nullptr)
        m_parent->RemoveControl(this);
    m_parent = parent;
    if (parent != nullptr) {
        parent->InsertControl(this);
        m_widget->setParent(parent->Widget());
        if (m_parentFont)
            AdoptParentFont();
    } else {
        m_widget->setParent(nullptr);
    }
    // The offset depends on the parent's border, so the widget must be placed again even though
    // left and top are unchanged.
    ApplyGeometry();
    // A widget moved to another parent is hidden by Qt; a child shows with its parent.
    if (parent != nullptr)
        m_widget->setVisible(m_visible);
}

void TControl::SetVisible(bool visible)
{
    m_visible = visible;
    m_widget->setVisible(visible);
}

void TControl::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    m_widget->setEnabled(enabled);
    Invalidate();
}

void TControl::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    ColorChanged();
}

void TControl::SetParentFont(bool parentFont)
{
    m_parentFont = parentFont;
    if (parentFont && m_parent != nullptr)
        AdoptParentFont();
}

void TControl::AdoptParentFont()
{
    if (m_parent == nullptr)
        return;
    // Marks the change as coming from the parent. Without the flag OwnFontChanged() would take it
    // for the control's own and clear m_parentFont, and the control would stop following its
    // parent after the first adoption.
    m_adoptingFont = true;
    m_font.Assign(&m_parent->Font());
    m_adoptingFont = false;
}

void TControl::OwnFontChanged()
{
    if (!m_adoptingFont)
        m_parentFont = false;
    FontChanged();
}

void TControl::SetHint(const std::string& hint)
{
    m_hint = hint;
    UpdateToolTip();
}

void TControl::SetShowHint(bool showHint)
{
    m_showHint = showHint;
    UpdateToolTip();
}

void TControl::UpdateToolTip()
{
    // Qt shows no tip for an empty text, so this also turns a hint off while m_hint keeps it.
    m_widget->setToolTip(m_showHint ? TextToQString(m_hint) : QString());
}

void TControl::SetCursor(TCursor cursor)
{
    m_cursor = cursor;
    // Any value other than crHandPoint is stored, but the widget then shows the cursor inherited
    // from its parent widget.
    if (cursor == crHandPoint)
        m_widget->setCursor(Qt::PointingHandCursor);
    else
        m_widget->unsetCursor();
}

// The text is not passed to the widget; a derived class has to draw it in Paint().
void TControl::SetText(const std::string& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Invalidate();
}

void TControl::BringToFront()
{
    // The widget moves and Resize() runs only when the parent's MoveControl() returns true.
    if (m_parent != nullptr && m_parent->MoveControl(this, true)) {
        m_widget->raise();
        if (!(ComponentState() & csLoading))
            Resize();
    }
}

void TControl::SendToBack()
{
    if (m_parent != nullptr && m_parent->MoveControl(this, false)) {
        m_widget->lower();
        if (!(ComponentState() & csLoading))
            Resize();
    }
}

void TControl::Repaint()
{
    if (m_widget)
        m_widget->repaint();
}

void TControl::Invalidate()
{
    if (m_widget)
        m_widget->update();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (const auto handler = OnMouseDown)
        handler(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (const auto handler = OnMouseUp)
        handler(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (const auto handler = OnMouseMove)
        handler(this, shift, x, y);
}

void TControl::Click()
{
    if (const auto handler = OnClick)
        handler(this);
}

void TControl::DblClick()
{
    if (const auto handler = OnDblClick)
        handler(this);
}

void TControl::Resize()
{
    // A copy, as in every event: the handler may replace the slot while it runs.
    if (const auto handler = OnResize)
        handler(this);
}

void TControl::PaintWidget(QPainter& painter)
{
    Application().Guard([&] {
        // The border is painted in widget coordinates. Then the origin moves inside it and the
        // clip keeps Paint() off it: a width of 100 with a border of 2 leaves a client area 96
        // wide starting at 2. The session opens after that, so the canvas gets a painter already
        // in client coordinates.
        const int border = BorderExtent();
        if (border > 0) {
            PaintBorder(painter);
            painter.translate(border, border);
            painter.setClipRect(QRect(0, 0, ClientWidth(), ClientHeight()));
        }
        TPaintSession session(m_canvas, painter);
        Paint();
    });
}

void TControl::PaintClient(QPainter& painter)
{
    Application().Guard([&] {
        TPaintSession session(m_canvas, painter);
        Paint();
    });
}

TPoint TControl::ClientToScreen(const TPoint& point) const
{
    const int border = BorderExtent();
    const QPoint p = m_widget->mapToGlobal(QPoint(point.X + border, point.Y + border));
    return TPoint{p.x(), p.y()};
}

TPoint TControl::ClientPoint(QMouseEvent* event, QWidget* source) const
{
    // The event's position is relative to source. With a viewport at (2, 2) in a widget whose
    // border is 2, a press at (5, 5) maps to (7, 7) and, less the border, gives (5, 5).
    QPoint p = event->position().toPoint();
    if (source != m_widget.data())
        p = source->mapTo(m_widget.data(), p);
    const int border = BorderExtent();
    return TPoint{p.x() - border, p.y() - border};
}

void TControl::DispatchPress(QMouseEvent* event, QWidget* source)
{
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    const TPoint p = ClientPoint(event, source);
    // With mouse clicks switched off this stays false, and the release raises no Click().
    if (button == mbLeft)
        m_clickPending = m_mouseClicks;
    Application().Guard([&] { MouseDown(button, ShiftOf(event), p.X, p.Y); });
}

void TControl::DispatchRelease(QMouseEvent* event, QWidget* source)
{
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    const TPoint p = ClientPoint(event, source);
    const QPoint local = event->position().toPoint();
    // Qt sends the release to the widget that was pressed even when the mouse has left it. Such a
    // release makes no click but still reaches MouseUp().
    const bool over = source->rect().contains(local);
    // A click is a left press and release over the control; it comes before OnMouseUp.
    if (button == mbLeft && m_clickPending) {
        // Cleared before the handler runs, since a handler that opens a dialog lets further events
        // in, and one press may give only one click.
        m_clickPending = false;
        if (over)
            Application().Guard([&] { Click(); });
    }
    // Has a guard of its own, so an exception handled in the guard around Click() does not hold
    // back the release.
    Application().Guard([&] { MouseUp(button, ShiftOf(event), p.X, p.Y); });
}

void TControl::DispatchMove(QMouseEvent* event, QWidget* source)
{
    const TPoint p = ClientPoint(event, source);
    Application().Guard([&] { MouseMove(ShiftOf(event), p.X, p.Y); });
}

void TControl::DispatchDoubleClick(QMouseEvent* event, QWidget* source)
{
    TMouseButton button;
    if (!ButtonOf(event->button(), button))
        return;
    const TPoint p = ClientPoint(event, source);
    // Qt sends this event in place of the second press. As m_clickPending is not set here, the
    // release after it makes no second click: the whole run is MouseDown, Click, MouseUp,
    // DblClick, MouseDown with ssDouble, MouseUp.
    if (button == mbLeft)
        Application().Guard([&] { DblClick(); });
    Application().Guard([&] { MouseDown(button, ShiftOf(event) | ssDouble, p.X, p.Y); });
}

void TControl::DispatchEnter()
{
    Application().Guard([&] { CMMouseEnter(); });
}

void TControl::DispatchLeave()
{
    Application().Guard([&] { CMMouseLeave(); });
}
