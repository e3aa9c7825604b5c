#pragma once

#include "toolkit/graphics/Graphic.h"

#include <string>

// A graphic of a kind the toolkit does not know, for the errors of assigning one.
class TOtherGraphic : public TGraphic
{
public:
    std::string ClassName() const override { return "TOtherGraphic"; }
    bool Empty() const override { return false; }
    int Width() const override { return 1; }
    int Height() const override { return 1; }
};
