#pragma once

// Shared by the widget tests: a started toolkit with scripted dialogs, a shown host panel to put
// controls on, and pixel helpers over grab().

#include "support/ScriptedDialogs.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/core/Application.h"
#include "toolkit/graphics/Color.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline QImage Grab(TControl& control)
{
    return control.Widget()->grab().toImage();
}

inline TColor At(const QImage& image, int x, int y)
{
    return QColorToColor(image.pixelColor(x, y));
}

// Counts the paints of any control class.
template <class T> class TCounted : public T
{
public:
    using T::T;
    int Paints = 0;

protected:
    void Paint() override
    {
        ++Paints;
        T::Paint();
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
        m_root = std::make_unique<TComponent>(nullptr);
        m_host = new TPanel(m_root.get());
        m_host->SetBevelOuter(bvNone);
        m_host->SetColor(clTeal);
        m_host->SetBounds(0, 0, 640, 400);
        m_host->Show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        m_root.reset();
        SetDialogs(nullptr);
    }

    TScriptedDialogs& Dialogs() { return *m_dialogs; }
    TComponent* Root() { return m_root.get(); }
    TPanel* Host() { return m_host; }

    // Creates a control of kind T owned by the root and placed on the host.
    template <class T> T* Place(int left, int top, int width, int height)
    {
        T* control = new T(m_root.get());
        control->SetParent(m_host);
        control->SetBounds(left, top, width, height);
        return control;
    }

private:
    TScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<TComponent> m_root;
    TPanel* m_host = nullptr;
};

// Pixels that text covers when drawn with its top-left corner at (x, y), as Qt draws the font:
// white where the text is, black elsewhere.
inline QImage TextMask(const std::string& text, const TFont& font, int x, int y, int width, int height)
{
    QImage mask(width, height, QImage::Format_RGB32);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    const QFont qfont = font.ToQFont();
    painter.setFont(qfont);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(x, y + QFontMetrics(qfont).ascent()), QString::fromLatin1(text.c_str()));
    return mask;
}

inline bool InMask(const QImage& mask, int x, int y)
{
    return mask.pixelColor(x, y) == QColor(Qt::white);
}
