#pragma once

// Shared by the widget tests: a started application with scripted dialogs, a shown host panel to
// put controls on, and pixel helpers over grab().

#include "support/ScriptedDialogs.h"
#include "toolkit/core/Application.h"
#include "toolkit/graphics/ClassicFont.h"
#include "toolkit/graphics/Color.h"
#include "toolkit/widgets/ClassicPanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline QImage Grab(QWidget* widget)
{
    return widget->grab().toImage();
}

inline TColor At(const QImage& image, int x, int y)
{
    return QColorToColor(image.pixelColor(x, y));
}

// Counts the paints of any widget class.
template <class T> class TCounted : public T
{
public:
    using T::T;
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++Paints;
        T::paintEvent(event);
    }
};

class WidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Application().Initialize(); }

    void SetUp() override
    {
        auto dialogs = std::make_unique<TScriptedDialogs>();
        m_dialogs = dialogs.get();
        SetDialogs(std::move(dialogs));
        m_host = std::make_unique<TClassicPanel>();
        m_host->SetBevelOuter(TClassicPanel::bvNone);
        m_host->SetColor(clTeal);
        m_host->setGeometry(0, 0, 640, 400);
        m_host->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_host.reset();
        SetDialogs(nullptr);
    }

    TScriptedDialogs& Dialogs() { return *m_dialogs; }
    TClassicPanel* Host() { return m_host.get(); }

    // Creates a widget of kind T on the host, placed and shown.
    template <class T> T* Place(int left, int top, int width, int height)
    {
        T* widget = new T(m_host.get());
        widget->setGeometry(left, top, width, height);
        widget->show();
        return widget;
    }

private:
    TScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<TClassicPanel> m_host;
};

// Pixels that text covers when drawn with its top-left corner at (x, y), as Qt draws the font:
// white where the text is, black elsewhere.
inline QImage TextMask(const QString& text, const TClassicFont& font, int x, int y, int width, int height)
{
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.setFont(font.ToQFont());
    painter.setPen(Qt::white);
    painter.drawText(QPoint(x, y + font.Metrics().ascent()), text);
    return mask;
}

inline bool InMask(const QImage& mask, int x, int y)
{
    return mask.pixelColor(x, y) == QColor(Qt::white);
}
