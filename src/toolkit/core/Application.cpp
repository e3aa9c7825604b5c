#include "toolkit/core/Application.h"

#include "text/UnicodeText.h"
#include "toolkit/core/TerminationSignals.h"
#include "toolkit/dialogs/DialogService.h"
#include "toolkit/graphics/ClassicFont.h"
#include "toolkit/widgets/ClassicPanel.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPalette>
#include <QToolTip>

#include <csignal>

namespace {

// Debian's fonts-wine puts these where fontconfig does not look; a fontconfig entry for them picks
// wrong strikes, so they are registered with Qt directly.
const char* const RegisteredFontFiles[] = {
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
    "/usr/share/wine/fonts/wingding.ttf",
};

} // namespace

TApplication::TApplication() = default;

std::vector<std::string> TApplication::FontFiles()
{
    return std::vector<std::string>(std::begin(RegisteredFontFiles), std::end(RegisteredFontFiles));
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    // Qt keeps references to argc and argv for the whole run.
    static int argc = 1;
    static char name[] = "grantgrid";
    static char* argv[] = {name, nullptr};
    Initialize(argc, argv);
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (m_initialized)
        return;
    if (QApplication::instance() == nullptr) {
        // Lives to the end of the process: widgets left over at exit must not outlive it.
        new QApplication(argc, argv);
    }
    QApplication::setApplicationDisplayName(TextToQString(m_title));
    RegisterFonts();
    // Hints in the classic colours and the window's face.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, ColorToQColor(clInfoBk));
    hints.setColor(QPalette::ToolTipText, ColorToQColor(clInfoText));
    QToolTip::setPalette(hints);
    QToolTip::setFont(TClassicFont().ToQFont());
    InstallClassicAccessibility();
    m_initialized = true;
}

void TApplication::RegisterFonts()
{
    bool all = true;
    for (const char* file : RegisteredFontFiles) {
        if (!QFile::exists(QString::fromLatin1(file)) ||
            QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0)
            all = false;
    }
    m_fontsRegistered = all;
}

void TApplication::HandleException(const std::string& message) noexcept
{
    try {
        Dialogs().ShowError(message);
    } catch (...) {
        // The error display itself failed; nothing is left to report it with.
    }
}

int TApplication::Run()
{
    if (m_exitPending) {
        m_exitPending = false;
        return m_exitStatus;
    }
    m_running = true;
    const int status = QApplication::exec();
    m_running = false;
    return status;
}

void TApplication::Exit(int status)
{
    m_exiting = true;
    m_exitStatus = status;
    m_exitPending = !m_running;
    QApplication::exit(status);
    QApplication::closeAllWindows();
}

void TApplication::HandleTerminationSignals()
{
    if (!m_signals)
        m_signals = std::make_unique<TTerminationSignals>(
            [this](int signal) { Exit(signal == SIGINT ? 128 + SIGINT : 0); });
}

void TApplication::SetTitle(const std::string& title)
{
    m_title = title;
    if (QApplication::instance() != nullptr)
        QApplication::setApplicationDisplayName(TextToQString(m_title));
}

TApplication& Application()
{
    static TApplication application;
    return application;
}
