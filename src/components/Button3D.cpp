#include "components/Button3D.h"

TButton3D::TButton3D(TComponent* owner) : TText3DPanel(owner)
{
    OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        ButtonMouseDown(sender, button, shift, x, y);
    };
    OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        ButtonMouseUp(sender, button, shift, x, y);
    };
    OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
        ButtonMouseMove(sender, shift, x, y);
    };
    SetHeight(21);
    SetWidth(73);
    m_capShadowDX = 2;
}

void TButton3D::ButtonMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    m_pressOffset = 1;
    Repaint();
}

void TButton3D::ButtonMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    if (m_pressOffset == 1) {
        m_pressOffset = 0;
        Repaint();
    }
}

void TButton3D::ButtonMouseMove(TObject*, TShiftState, int x, int y)
{
    const bool outside = x < 0 || y < 0 || x > Width() || y > Height();
    if (outside && m_pressOffset == 1) {
        m_pressOffset = 0;
        Repaint();
    }
}
