#pragma once

#include "support/TempDir.h"

#include <string>

// An alias file of the test's own: GRANTGRID_ALIASES points at it while this object lives, and
// its previous value comes back afterwards.
class TTestAliases
{
public:
    explicit TTestAliases(const TTempDir& dir);
    ~TTestAliases();
    TTestAliases(const TTestAliases&) = delete;
    TTestAliases& operator=(const TTestAliases&) = delete;

    // Appends one section; an empty charset leaves the key out.
    void Add(const std::string& name, const std::string& serverName, const std::string& userName = "SYSDBA",
             const std::string& driver = "INTRBASE", const std::string& charset = std::string());
    // Adds "KEY=value" lines to the section added last.
    void AddKeys(const std::string& lines) { Write(m_text + lines); }
    // Replaces the whole file with the given text.
    void Write(const std::string& text);

private:
    std::string m_path;
    std::string m_text;
    bool m_hadPrevious = false;
    std::string m_previous;
};
