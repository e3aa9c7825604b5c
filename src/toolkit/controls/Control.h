#pragma once

#include "toolkit/controls/ControlInput.h"
#include "toolkit/core/Component.h"
#include "toolkit/core/ToolkitTypes.h"
#include "toolkit/graphics/Canvas.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"

#include <QPointer>
#include <QWidget>

#include <string>

class QMouseEvent;
class QPainter;
class TWinControl;

// A visible control over a QWidget. Position and size are in the parent's client coordinates;
// mouse positions and the canvas in the control's own client coordinates (inside any border).
// Changes of position, size or stacking order made through the setters raise Resize() at once,
// except while the control is being loaded; setting a value equal to the current one raises
// nothing. Every handler started from a Qt event runs inside the application's exception guard.
class TControl : public TComponent
{
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    std::string ClassName() const override { return "TControl"; }

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int left) { SetBounds(left, m_top, m_width, m_height); }
    void SetTop(int top) { SetBounds(m_left, top, m_width, m_height); }
    void SetWidth(int width) { SetBounds(m_left, m_top, width, m_height); }
    void SetHeight(int height) { SetBounds(m_left, m_top, m_width, height); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Thickness of the border drawn outside the client area, on every side.
    virtual int BorderExtent() const { return 0; }
    int ClientWidth() const { return m_width - 2 * BorderExtent(); }
    int ClientHeight() const { return m_height - 2 * BorderExtent(); }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    // A point of the client area (as mouse events give it) on the screen.
    TPoint ClientToScreen(const TPoint& point) const;

    TWinControl* Parent() const { return m_parent; }
    virtual void SetParent(TWinControl* parent);

    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // The control's own enabled state; a disabled parent does not change it.
    bool Enabled() const { return m_enabled; }
    virtual void SetEnabled(bool enabled);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(&font); }
    // While set, the font follows the parent's; changing the font clears it.
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool parentFont);

    const std::string& Hint() const { return m_hint; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return m_showHint; }
    void SetShowHint(bool showHint);
    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    // The window text.
    const std::string& Text() const { return m_text; }
    void SetText(const std::string& text);

    void BringToFront();
    void SendToBack();

    // Paints before returning (when the control is showing).
    void Repaint();
    // Paints at the next paint of the event loop.
    void Invalidate();

    QWidget* Widget() const { return m_widget.data(); }
    TCanvas& Canvas() { return m_canvas; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    // Wraps a widget made by a derived class; mouse input is read from inputSource (the widget
    // itself, or a part of it such as a scroll area's viewport) without taking it from the widget.
    TControl(TComponent* owner, QWidget* widget, QWidget* inputSource);

    virtual void Paint() {}
    virtual void PaintBorder(QPainter&) {}
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    virtual void CMMouseEnter() {}
    virtual void CMMouseLeave() {}
    // Raised after a change of position, size or stacking order; raises OnResize.
    virtual void Resize();
    virtual void FontChanged() { Invalidate(); }
    virtual void ColorChanged() { Invalidate(); }
    // Places the widget again, e.g. after the parent's border changed.
    void ApplyGeometry();
    // Paints the client area on painter (origin at the client's top-left) under the guard, for
    // widgets that paint on a part of themselves.
    void PaintClient(QPainter& painter);
    // Whether a left press and release make a click; off for controls whose click means a choice.
    void SetMouseClicks(bool on) { m_mouseClicks = on; }

private:
    friend class TControlWidget;
    friend class TControlInput;
    friend class TWinControl;

    void Init();
    void PaintWidget(QPainter& painter);
    void DispatchPress(QMouseEvent* event, QWidget* source);
    void DispatchRelease(QMouseEvent* event, QWidget* source);
    void DispatchMove(QMouseEvent* event, QWidget* source);
    void DispatchDoubleClick(QMouseEvent* event, QWidget* source);
    void DispatchEnter();
    void DispatchLeave();
    TPoint ClientPoint(QMouseEvent* event, QWidget* source) const;
    void OwnFontChanged();
    void AdoptParentFont();
    void UpdateToolTip();

    QPointer<QWidget> m_widget;
    QPointer<TControlInput> m_input;
    TCanvas m_canvas;
    TWinControl* m_parent = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_visible = true;
    bool m_enabled = true;
    TColor m_color = clBtnFace;
    TFont m_font;
    bool m_parentFont = true;
    bool m_adoptingFont = false;
    std::string m_hint;
    bool m_showHint = false;
    TCursor m_cursor = crDefault;
    std::string m_text;
    bool m_clickPending = false;
    bool m_mouseClicks = true;
};
