/*
 * Gives TCustomPanel the class name TPanel and inherits its constructor unchanged.
 */
#pragma once

#include "toolkit/controls/CustomPanel.h"

// The plain panel.
class TPanel : public TCustomPanel
{
public:
    using TCustomPanel::TCustomPanel;
    std::string ClassName() const override { return "TPanel"; }
};
