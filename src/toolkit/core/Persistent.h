#pragma once

#include "toolkit/core/Object.h"

// An object that can take the value of another. Assign asks the source to AssignTo when it does
// not know the source's kind; an assignment neither side knows raises EConvertError
// "Cannot assign a <source class> to a <destination class>".
class TPersistent : public TObject
{
public:
    std::string ClassName() const override { return "TPersistent"; }
    virtual void Assign(const TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest) const;
};
