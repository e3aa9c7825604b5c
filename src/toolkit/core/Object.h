#pragma once

#include <string>

// Root of the toolkit's classes: a virtual destructor and the class name that messages use.
class TObject
{
public:
    virtual ~TObject() = default;
    virtual std::string ClassName() const { return "TObject"; }
};
