#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class TTerminationSignals;

// The application object: start-up of the Qt side (the QApplication, the fonts) and the guard
// every event handler runs in: an exception ends that handler, its message goes to the dialog
// service's error display, and the event loop goes on.
class TApplication
{
public:
    TApplication();
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates the QApplication when none exists and registers the classic fonts; once only.
    void Initialize();
    void Initialize(int& argc, char** argv);
    // Whether "MS Sans Serif" and "Wingdings" could be registered from the installed font files.
    bool FontsRegistered() const { return m_fontsRegistered; }
    // The font files the program registers with Qt at start.
    static std::vector<std::string> FontFiles();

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

    // Runs the event loop until the last window closes or Exit is called; after an Exit (a signal
    // that came while a start-up dialog was open, before the loop ran) it returns that status at
    // once, so that no process is left running without a window.
    int Run();
    // Ends every running event loop, the modal dialogs' too, so that Run returns the status; until
    // then a dialog opened returns at once, so no close handler can wait for the user. Then closes
    // every window.
    void Exit(int status);
    // Whether Exit was called: the program is ending and asks nothing more.
    bool Exiting() const { return m_exiting; }

    // From here on SIGTERM and SIGINT end the program through the event loop (Exit) instead of
    // at the signal, so that whatever runs after Run still does: SIGTERM, the ordinary request
    // to end, with status 0; SIGINT (Ctrl+C) with 130, the shell's 128 + 2, so that a calling
    // script sees the run was interrupted. Needs Initialize first.
    void HandleTerminationSignals();

    const std::string& Title() const { return m_title; }
    void SetTitle(const std::string& title);

private:
    void RegisterFonts();

    bool m_initialized = false;
    bool m_fontsRegistered = false;
    bool m_exiting = false;
    // Run's loop is running; an Exit outside it (in a start-up dialog) is kept for the next Run.
    bool m_running = false;
    bool m_exitPending = false;
    int m_exitStatus = 0;
    std::string m_title = "GrantGrid";
    std::unique_ptr<TTerminationSignals> m_signals;
};

TApplication& Application();
