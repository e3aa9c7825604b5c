#include "components/PicPanel.h"

#include "toolkit/graphics/Bitmap.h"

TPicPanel::TPicPanel(TComponent* owner) : TPanel(owner), m_picture(std::make_unique<TPicture>()) {}

void TPicPanel::SetPicture(const TPicture* value)
{
    m_picture->Bitmap().Assign(value);
}

void TPicPanel::Paint()
{
    TPanel::Paint();
    TCanvas& canvas = Canvas();
    TBitmap& tile = m_picture->Bitmap();
    TRect rect = Rect(0, 0, Width(), Height());
    int inset = 0;
    if (BevelInner() != bvNone)
        ++inset;
    if (BevelOuter() != bvNone)
        ++inset;
    rect = Rect(rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset);
    canvas.Brush().SetBitmap(&tile);
    canvas.FillRect(rect);
    // The brush must not keep pointing at the tile once this paint is over.
    canvas.Brush().SetBitmap(nullptr);
}
