/*
 * Drives a Qt top-level window from a border style, a set of title-bar icons and a position mode.
 * Style and icons are kept in fields and turned into Qt window flags in one place, which the
 * constructor and both setters call. The style also decides whether the size is locked, so a
 * resize lifts the lock, applies the new bounds and locks again.
 */
#include "toolkit/forms/Form.h"

#include "toolkit/core/Application.h"
#include "toolkit/core/UnicodeText.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QWidget>

TForm::TForm(TComponent* owner) : TWinControl(owner)
{
    TWinControl::SetVisible(false);
    SetBounds(Left(), Top(), 320, 240);
    UpdateWindowFlags();
}

void TForm::SetCaption(const std::string& caption)
{
    SetText(caption);
    Widget()->setWindowTitle(TextToQString(caption));
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    UpdateWindowFlags();
    // The bounds stay the same; setting them again makes the size lock follow the new style. Going
    // from bsSizeable to bsDialog fixes the size, the reverse frees it.
    SetBounds(Left(), Top(), Width(), Height());
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    UpdateWindowFlags();
}

void TForm::UpdateWindowFlags()
{
    QWidget* widget = Widget();
    // setWindowFlags hides the widget, so visibility is read first and a shown form is shown again
    // at the end.
    const bool shown = widget->isVisible();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderStyle == bsToolWindow || m_borderStyle == bsSizeToolWin)
        flags |= Qt::Tool;
    if (m_borderStyle == bsNone)
        flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_borderIcons & biSystemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_borderIcons & biMinimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if ((m_borderIcons & biMaximize) && !FixedSize())
        flags |= Qt::WindowMaximizeButtonHint;
    widget->setWindowFlags(flags);
    // Qt leaves tool windows out of "the last window closed"; a form of any border style counts,
    // so the program does not end when a dialog over a tool-window form is closed.
    widget->setAttribute(Qt::WA_QuitOnClose, true);
    if (shown)
        widget->show();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    QWidget* widget = Widget();
    // Unfix first, so the new size can be taken.
    widget->setMinimumSize(0, 0);
    widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    TWinControl::SetBounds(left, top, width, height);
    if (FixedSize())
        widget->setFixedSize(std::max(0, Width()), std::max(0, Height()));
}

void TForm::SetVisible(bool visible)
{
    if (visible && m_position == poScreenCenter) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Centres within the area left free by taskbars: a 320x240 form in a 1920x1040 area at
            // (0, 0) goes to (800, 400). This runs on each SetVisible(true), so showing a moved
            // form centres it again.
            SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2,
                      Width(), Height());
        }
    }
    TWinControl::SetVisible(visible);
}

void TForm::Close()
{
    Widget()->close();
}

void TForm::DoCreate()
{
    Application().Guard([&] {
        // Calls a local copy, so a handler that reassigns OnCreate does not destroy the function
        // being run. An empty slot is skipped.
        if (const auto handler = OnCreate)
            handler(this);
    });
}

void TForm::Paint()
{
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
}

void TForm::AddShortcut(const std::string& keys, TNotifyEvent handler)
{
    auto* shortcut = new QShortcut(QKeySequence(TextToQString(keys)), Widget());
    shortcut->setContext(Qt::WindowShortcut);
    // The guard keeps exceptions from passing through Qt's signal dispatch. The shortcut is a
    // child of the widget and is deleted with it, which also ends the connection.
    QObject::connect(shortcut, &QShortcut::activated, Widget(),
                     [this, handler] { Application().Guard([&] { handler(this); }); });
}
