#pragma once

#include "components/Text3DPanel.h"

// A flat push button: its caption moves one pixel right and down while a mouse button holds it.
// The press feedback lives in the public mouse events; assigning one of them replaces that part.
class TButton3D : public TText3DPanel
{
public:
    explicit TButton3D(TComponent* owner);

    std::string ClassName() const override { return "TButton3D"; }

    void ButtonMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ButtonMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    // Outside means x < 0, y < 0, x > Width or y > Height: Width itself still counts as inside.
    void ButtonMouseMove(TObject* sender, TShiftState shift, int x, int y);
};
