#pragma once

#include "toolkit/controls/WinControl.h"

// A frame with a caption at its top left, around child controls.
class TGroupBox : public TWinControl
{
public:
    explicit TGroupBox(TComponent* owner);

    std::string ClassName() const override { return "TGroupBox"; }

    const std::string& Caption() const { return Text(); }
    void SetCaption(const std::string& caption) { SetText(caption); }

protected:
    void Paint() override;
};
