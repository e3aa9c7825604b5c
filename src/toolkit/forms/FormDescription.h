#pragma once

#include "toolkit/forms/PropValue.h"

#include <string>
#include <vector>

// A form as data: its own properties and handlers, then its components in creation order (a
// later one lies above an earlier one of the same parent). Property names may be dotted for
// parts of a property ("Font.Color"); handlers are names of the form's methods.
struct TPropDesc
{
    std::string Name;
    TPropValue Value;
};

struct TEventDesc
{
    std::string Event;   // e.g. "OnClick"
    std::string Handler; // a method of the form, e.g. "Button3D3Click"
};

struct TComponentDesc
{
    std::string Kind; // a registered kind, e.g. "TText3DPanel"
    std::string Name;
    std::string Parent; // empty: the form itself
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<TPropDesc> Properties;
    std::vector<TEventDesc> Events;
};

struct TFormDescription
{
    std::vector<TPropDesc> Properties;
    std::vector<TEventDesc> Events;
    std::vector<TComponentDesc> Components;
};
