#pragma once

#include "toolkit/graphics/ClassicFont.h"

#include <QGroupBox>

// A group box drawn as the classic platform draws it: an etched frame whose top runs through the
// middle of the title, the title in the box's font and colour, the inside in Color.
class TClassicGroupBox : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)

public:
    explicit TClassicGroupBox(const QString& title, QWidget* parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    const TClassicFont& ClassicFont() const { return m_font; }
    void SetClassicFont(const TClassicFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBtnFace;
    TClassicFont m_font;
};
