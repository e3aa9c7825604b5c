#pragma once

#include "toolkit/controls/WinControl.h"

class QLineEdit;

// A one-line edit box over QLineEdit. OnChange fires on every change of the text, by the user or
// by code.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TComponent* owner);

    std::string ClassName() const override { return "TEdit"; }

    std::string Text() const;
    void SetText(const std::string& text);
    int MaxLength() const { return m_maxLength; }
    // 0 means no limit.
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);

    QLineEdit* LineEdit() const { return m_edit; }

    TNotifyEvent OnChange;

protected:
    void FontChanged() override;
    void ColorChanged() override { FontChanged(); }
    void Ctl3DChanged() override;

private:
    QLineEdit* m_edit;
    int m_maxLength = 0;
};
