#pragma once

#include "toolkit/core/Persistent.h"

// A kind of image a picture can hold.
class TGraphic : public TPersistent
{
public:
    std::string ClassName() const override { return "TGraphic"; }
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};
