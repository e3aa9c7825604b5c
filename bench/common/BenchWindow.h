#pragma once

// The program's main window for a benchmark: started as the executable starts it, offscreen unless
// a screen is asked for, with every dialog answered by script: logins as SYSDBA (the password from
// $ISC_PASSWORD, which embedded databases do not check); any other prompt fails the benchmark.

#include "BenchSupport.h"

#include "components/Text3DPanel.h"
#include "editor/Form1.h"
#include "editor/StartUp.h"
#include "support/ScriptedDialogs.h"
#include "text/UnicodeText.h"

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <memory>
#include <string>

class TBenchWindow
{
public:
    TBenchWindow(int& argc, char** argv)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        StartUp(argc, argv);
        auto dialogs = std::make_unique<TScriptedDialogs>();
        m_dialogs = dialogs.get();
        SetDialogs(std::move(dialogs));
        m_form = std::make_unique<TForm1>();
        m_form->show();
        Paint();
    }
    ~TBenchWindow()
    {
        m_form.reset();
        SetDialogs(nullptr);
    }
    TBenchWindow(const TBenchWindow&) = delete;
    TBenchWindow& operator=(const TBenchWindow&) = delete;

    TForm1& Form() { return *m_form; }

    // As the administrator chooses in a list; a choice of alias logs in.
    void Choose(QComboBox* combo, const std::string& text)
    {
        if (combo == m_form->cb_alias) {
            const char* password = std::getenv("ISC_PASSWORD");
            m_dialogs->QueueLogin("SYSDBA", password != nullptr ? password : "");
        }
        // Regardless of case, as the program matches aliases and names.
        const int index = combo->findText(TextToQString(text), Qt::MatchFixedString);
        Expect(index >= 0, "no item " + text);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        CheckQuiet();
    }

    // Nothing was asked but logins, and no error shown.
    void CheckQuiet() const
    {
        for (const TScriptedDialogs::TPrompt& prompt : m_dialogs->Prompts())
            Expect(prompt.Kind == TScriptedDialogs::pkLogin && prompt.Answered,
                   "the window said: " + prompt.Text);
    }

    // Lets the window paint what changed.
    static void Paint() { QApplication::processEvents(); }

private:
    TScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<TForm1> m_form;
};
