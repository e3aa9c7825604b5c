/*
 * Points GRANTGRID_ALIASES at a file in the test's folder and keeps the file's full text in
 * memory, so that adding a section means writing everything again.
 */
#include "support/TestAliases.h"

#include <cstdlib>
#include <fstream>

TTestAliases::TTestAliases(const TTempDir& dir) : m_path(dir.File("aliases.conf"))
{
    // Copied into a string because a later setenv may invalidate getenv's pointer. The flag tells
    // a variable that was unset from one that was set but empty.
    if (const char* previous = std::getenv("GRANTGRID_ALIASES")) {
        m_hadPrevious = true;
        m_previous = previous;
    }
    // The empty file exists before the variable names it.
    Write(std::string());
    setenv("GRANTGRID_ALIASES", m_path.c_str(), 1);
}

TTestAliases::~TTestAliases()
{
    if (m_hadPrevious)
        setenv("GRANTGRID_ALIASES", m_previous.c_str(), 1);
    else
        unsetenv("GRANTGRID_ALIASES");
}

void TTestAliases::Add(const std::string& name, const std::string& serverName, const std::string& userName,
                       const std::string& driver, const std::string& charset)
{
    std::string section =
        "[" + name + "]\nDRIVER=" + driver + "\nSERVER NAME=" + serverName + "\nUSER NAME=" + userName + "\n";
    if (!charset.empty())
        section += "CHARSET=" + charset + "\n";
    Write(m_text + section);
}

void TTestAliases::Write(const std::string& text)
{
    m_text = text;
    // The stream closes at the end of the method, so the text is in the file when Write returns.
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out << m_text;
}
