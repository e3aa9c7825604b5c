#pragma once

#include <string>

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when destroyed.
class TTempDir
{
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Lets the Firebird server (user firebird) create and open files here.
    void ShareWithServer() const;

private:
    std::string m_path;
};
