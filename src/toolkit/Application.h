#pragma once

#include <exception>
#include <string>

class QApplication;

// The application object: start-up of the Qt side (the QApplication, the fonts) and the guard
// every event handler runs in: an exception ends that handler, its message goes to the dialog
// service's error display, and the event loop goes on.
class TApplication
{
public:
    // Creates the QApplication when none exists and registers the classic fonts; once only.
    void Initialize();
    void Initialize(int& argc, char** argv);
    // Whether "MS Sans Serif" and "Wingdings" could be registered from the installed font files.
    bool FontsRegistered() const { return m_fontsRegistered; }

    void HandleException(const std::string& message) noexcept;

    template <class F> void Guard(F&& handler) noexcept
    {
        try {
            handler();
        } catch (const std::exception& e) {
            HandleException(e.what());
        } catch (...) {
            HandleException("Unknown exception");
        }
    }

    // Runs the event loop until the last window closes or Terminate is called.
    int Run();
    void Terminate();

    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title);

private:
    void RegisterFonts();

    bool m_initialized = false;
    bool m_fontsRegistered = false;
    std::string m_title = "GrantGrid";
};

TApplication& Application();
