#pragma once

#include "toolkit/graphics/ClassicFont.h"

#include <QAccessible>
#include <QWidget>

class QPainter;

// The panel of the classic look, the base of the window's own controls. It paints, from the
// outside in: a single border (outside its client area), the outer bevel, a frame of BorderWidth
// in Color, the inner bevel (raised: light top-left, dark bottom-right; lowered the reverse;
// BevelWidth pixels each) and the background in Color; derived panels paint their own content on
// top, in client coordinates. A left press released over the panel is a click.
class TClassicPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    enum TBevelCut
    {
        bvNone,
        bvLowered,
        bvRaised
    };
    Q_ENUM(TBevelCut)
    enum TBorderStyle
    {
        bsNone,
        bsSingle
    };
    Q_ENUM(TBorderStyle)

    // 185 x 41, raised outer bevel, centred, in the button face colour.
    explicit TClassicPanel(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut bevel);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int width);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int width);
    // A single border is a sunken two-pixel edge when set, one black pixel when not.
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool ctl3D);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    const TClassicFont& Font() const { return m_font; }
    void SetFont(const TClassicFont& font);

    // Thickness of the single border, outside the client area, on every side.
    int BorderExtent() const;
    int ClientWidth() const { return width() - 2 * BorderExtent(); }
    int ClientHeight() const { return height() - 2 * BorderExtent(); }
    // Places a child by the client coordinates of its parent, as the classic layout gives them.
    static void Place(QWidget* child, int left, int top, int width, int height);

    // What assistive technology is told: the kind of control, and its text where the accessible
    // name leaves it open.
    virtual QAccessible::Role AccessibleRole() const { return QAccessible::Pane; }
    virtual QString AccessibleText() const { return QString(); }
    // The accessible "press" action; panels that are no buttons have none.
    virtual bool AccessiblePress() { return false; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the client area (origin at its top-left, clipped to it): bevels and background.
    virtual void PaintClient(QPainter& painter);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The second press of a double click makes no click of its own.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A point of a mouse event in client coordinates.
    QPoint ClientPoint(const QMouseEvent* event) const;

private:
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    TBevelCut m_bevelOuter = bvRaised;
    TBevelCut m_bevelInner = bvNone;
    int m_bevelWidth = 1;
    TBorderStyle m_borderStyle = bsNone;
    int m_borderWidth = 0;
    bool m_ctl3D = true;
    TColor m_color = clBtnFace;
    TClassicFont m_font;
    bool m_clickPending = false;
};

// Makes the classic panels known to assistive technology with their roles, texts and actions.
// Once, after the application object exists.
void InstallClassicAccessibility();
