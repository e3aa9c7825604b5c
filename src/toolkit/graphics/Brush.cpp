#include "toolkit/graphics/Brush.h"

void TBrush::SetColor(TColor color)
{
    // Choosing a colour makes the brush solid again, as a clear brush has no colour to show.
    m_color = color;
    m_style = bsSolid;
}
