#pragma once

#include "toolkit/controls/WinControl.h"
#include "toolkit/forms/MethodTable.h"

#include <cstdint>

enum TPosition
{
    poDesigned,
    poScreenCenter
};

using TBorderIcons = std::uint32_t;
enum TBorderIcon : std::uint32_t
{
    biSystemMenu = 1u << 0,
    biMinimize = 1u << 1,
    biMaximize = 1u << 2,
};

// A top-level window. Its size is the client area; every border style but the sizeable ones
// fixes it. OnCreate runs once all its controls exist (the form loader raises it). Whatever its
// border style, closing the last shown form ends the application's event loop.
class TForm : public TWinControl
{
public:
    explicit TForm(TComponent* owner);

    std::string ClassName() const override { return "TForm"; }

    const std::string& Caption() const { return Text(); }
    void SetCaption(const std::string& caption);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void SetBorderIcons(TBorderIcons icons);
    TPosition Position() const { return m_position; }
    void SetPosition(TPosition position) { m_position = position; }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }

    void SetBounds(int left, int top, int width, int height) override;
    // Showing places the window first (poScreenCenter: centred on the screen).
    void SetVisible(bool visible) override;
    void Close();

    TMethodTable& Methods() { return m_methods; }
    // The owned component of that name and kind; throws Exception when there is none.
    template <class T> T* Field(const std::string& name) const
    {
        T* component = dynamic_cast<T*>(FindComponent(name));
        if (component == nullptr)
            throw Exception("Component " + name + " not found");
        return component;
    }

    // Raises OnCreate inside the exception guard: a failure there is shown, the form stays.
    void DoCreate();
    // A key (Qt's key sequence text, "F5", "Ctrl+S") that runs the handler wherever the focus is
    // in the window, inside the exception guard.
    void AddShortcut(const std::string& keys, TNotifyEvent handler);

    TNotifyEvent OnCreate;

protected:
    void Paint() override;

private:
    void UpdateWindowFlags();
    bool FixedSize() const { return m_borderStyle != bsSizeable && m_borderStyle != bsSizeToolWin; }

    TBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition m_position = poDesigned;
    TMethodTable m_methods;
};
