/*
 * Keeps one hint window for the whole application and an event filter that decides when it appears
 * and goes. ShowHint creates the window on first use and afterwards only refills and moves it. The
 * filter shows the tool tips of widgets and hides any hint, including one that other code showed
 * through ShowHint directly.
 */
#include "toolkit/controls/HintWindow.h"

#include "toolkit/core/UnicodeText.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/graphics/Font.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

constexpr int PaddingX = 3;
constexpr int PaddingY = 2;
// Below the pointer's hot spot, clear of a standard arrow.
constexpr int BelowPointer = 20;

// SetText splits and measures the lines, and paintEvent draws them with the same font and padding,
// so the window's size fits what is drawn.
class THintWidget : public QWidget
{
public:
    THintWidget() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        // Mouse events pass through to the widget below, which the hint may partly cover.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_font = TFont().ToQFont();
    }

    void SetText(const std::string& text)
    {
        m_text = text;
        m_lines = TextToQString(text).split(QLatin1Char('\n'));
        const QFontMetrics metrics(m_font);
        int width = 0;
        for (const QString& line : m_lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // Two lines, the wider 80 pixels, at a line height of 15 give a window of 86 by 34.
        resize(width + 2 * PaddingX, static_cast<int>(m_lines.size()) * metrics.height() + 2 * PaddingY);
        update();
    }

    const std::string& Text() const { return m_text; }
    QRect Area;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ColorToQColor(clInfoBk));
        painter.setPen(ColorToQColor(clBlack));
        // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's size,
        // hence the smaller rectangle.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(ColorToQColor(clInfoText));
        painter.setFont(m_font);
        const QFontMetrics metrics(m_font);
        // Text is placed by its baseline, so the first line starts one ascent below the padding.
        int y = PaddingY + metrics.ascent();
        for (const QString& line : m_lines) {
            painter.drawText(PaddingX, y, line);
            y += metrics.height();
        }
    }

private:
    QFont m_font;
    std::string m_text;
    QStringList m_lines;
};

// The QPointer turns null if the window is deleted, and ShowHint then makes a new one.
QPointer<THintWidget>& Hint()
{
    static QPointer<THintWidget> hint;
    return hint;
}

class THintHandler : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // Without a tool tip of its own the widget still gets the event; that is how the grid
            // comes to show hints for its cells.
            if (widget == nullptr || widget->toolTip().isEmpty())
                return false;
            const auto* help = static_cast<QHelpEvent*>(event);
            ShowHint(help->globalPos(), QStringToText(widget->toolTip()),
                     QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
            // Stops the event, so Qt does not show its own tool tip as well.
            return true;
        }
        case QEvent::MouseMove:
            // Area is global, so it is compared with the cursor's global position. An empty area
            // has no bounds to leave and is passed over.
            if (HintVisible() && !Hint()->Area.isEmpty() && !Hint()->Area.contains(QCursor::pos()))
                HideHint();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::ApplicationDeactivate:
            // The event itself goes on to its widget; only the hint is hidden.
            HideHint();
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void ShowHint(const QPoint& globalPos, const std::string& text, const QRect& area)
{
    if (text.empty()) {
        HideHint();
        return;
    }
    // Qt asks again at every pause of the pointer; the same hint of the same place stays as it is.
    if (HintVisible() && Hint()->Area == area && Hint()->Text() == text)
        return;
    if (Hint().isNull())
        Hint() = new THintWidget;
    THintWidget& hint = *Hint();
    hint.SetText(text);
    hint.Area = area;
    QPoint at = globalPos + QPoint(0, BelowPointer);
    // Where no screen lies under the pointer, the position below it is used as it is.
    if (const QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect space = screen->availableGeometry();
        // With space from 0 to 1919, a hint 100 wide at x 1900 moves to 1820. One wider than the
        // screen starts at the left edge.
        at.setX(std::max(space.left(), std::min(at.x(), space.right() + 1 - hint.width())));
        // With the last usable row at 1039, a hint 20 high for a pointer at y 1030 would end at
        // 1070, so it goes above, to 1008.
        if (at.y() + hint.height() > space.bottom() + 1)
            at.setY(globalPos.y() - hint.height() - 2);
    }
    hint.move(at);
    hint.show();
    hint.raise();
}

void HideHint()
{
    if (!Hint().isNull())
        Hint()->hide();
}

bool HintVisible()
{
    return !Hint().isNull() && Hint()->isVisible();
}

std::string HintText()
{
    return HintVisible() ? Hint()->Text() : std::string();
}

QWidget* HintWidget()
{
    return Hint().data();
}

void InstallHintHandler()
{
    static THintHandler* handler = nullptr;
    // Before the application object exists nothing is installed, and a later call can still do it.
    if (handler == nullptr && qApp != nullptr) {
        handler = new THintHandler;
        handler->setParent(qApp);
        qApp->installEventFilter(handler);
    }
}
