#pragma once

#include "toolkit/controls/WinControl.h"
#include "toolkit/core/Strings.h"

#include <memory>

class QComboBox;

enum TComboBoxStyle
{
    csDropDown,
    csDropDownList
};

// A drop-down list over QComboBox. OnClick fires when the user chooses an item, never when code
// sets ItemIndex or Text.
class TComboBox : public TWinControl
{
public:
    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    std::string ClassName() const override { return "TComboBox"; }

    TComboBoxStyle Style() const { return m_style; }
    void SetStyle(TComboBoxStyle style);
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);
    TStrings& Items();
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The chosen item's text (or the typed text of csDropDown).
    std::string Text() const;
    // csDropDownList: chooses the item of that text, or none; csDropDown: sets the typed text.
    void SetText(const std::string& text);
    bool DroppedDown() const;
    void SetDroppedDown(bool down);

    QComboBox* Combo() const { return m_combo; }

    void Loaded() override;

protected:
    void FontChanged() override;
    void ColorChanged() override { FontChanged(); }
    void Ctl3DChanged() override;

private:
    class TItems;

    // Makes the Qt combo editable for csDropDown, not for csDropDownList.
    void ApplyStyle();

    QComboBox* m_combo;
    std::unique_ptr<TItems> m_items;
    TComboBoxStyle m_style = csDropDown;
    int m_itemHeight = 13;
};
