/*
 * Makes a uniquely named folder and deletes it with its contents at the end.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

TTempDir::TTempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp replaces the X's in place, so it needs this
    // writable string.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/grantgrid-test-XXXXXX";
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("Cannot create a temporary folder from " + pattern);
    m_path = pattern;
}

TTempDir::~TTempDir()
{
    // The error_code overload reports failure without throwing, as a destructor must.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void TTempDir::ShareWithServer() const
{
    if (chmod(m_path.c_str(), 0777) != 0)
        throw std::runtime_error("Cannot open " + m_path + " to the server");
}
