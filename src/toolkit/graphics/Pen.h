#pragma once

#include "toolkit/graphics/Color.h"

// Outline of canvas figures: one pixel wide.
class TPen
{
public:
    TColor Color() const { return m_color; }
    void SetColor(TColor color) { m_color = color; }

private:
    TColor m_color = clBlack;
};
