/*
 * Paints the background, then an etched frame made of a dark and a light rectangle one pixel
 * apart, and the caption last, over the frame's top line.
 */
#include "toolkit/controls/GroupBox.h"

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner)
{
    SetBounds(Left(), Top(), 185, 105);
}

void TGroupBox::Paint()
{
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    const int w = ClientWidth();
    const int h = ClientHeight();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());

    // An etched frame whose top runs through the middle of the caption.
    const int top = canvas.TextHeight("0") / 2;
    // In a client area 185 wide the dark verticals stand at x 0 and 183, the light ones at 1 and
    // 184.
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect(Rect(0, top, w - 1, top + 1));
    canvas.FillRect(Rect(0, top, 1, h - 1));
    canvas.FillRect(Rect(w - 2, top, w - 1, h - 1));
    canvas.FillRect(Rect(0, h - 2, w - 1, h - 1));
    canvas.Brush().SetColor(clBtnHighlight);
    canvas.FillRect(Rect(1, top + 1, w - 2, top + 2));
    canvas.FillRect(Rect(1, top + 1, 2, h - 2));
    canvas.FillRect(Rect(w - 1, top, w, h));
    canvas.FillRect(Rect(0, h - 1, w, h));

    if (Caption().empty())
        return;
    // The brush still holds the highlight colour of the frame.
    canvas.Brush().SetColor(Color());
    canvas.TextOut(8, 0, Caption());
}
