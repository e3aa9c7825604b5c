#pragma once

#include "support/TempDir.h"

#include <string>

// A Firebird database made for one test from an SQL script and dropped at the end. Embedded: a
// plain file path, no server and no password check (a script may CONNECT under any user name,
// who then becomes CURRENT_USER). OnServer: created through 127.0.0.1 as SYSDBA, so the server
// owns the file. Default character set UTF8; scripts are UTF-8.
class TTestDatabase
{
public:
    enum TPlace
    {
        Embedded,
        OnServer
    };

    TTestDatabase(const TTempDir& dir, const std::string& script, TPlace place = Embedded,
                  const std::string& fileName = "test.fdb");
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const std::string& Path() const { return m_path; }
    // What an alias's SERVER NAME holds to reach this database.
    std::string ConnectionString() const;
    // A CONNECT statement for a script that goes on as another user (the password matters only
    // on the server).
    std::string ConnectAs(const std::string& user, const std::string& password = std::string()) const;
    // Runs SQL with isql as SYSDBA (a CONNECT inside changes the user); throws with isql's output
    // on the first failing statement. Embedded databases must not be open in this process then.
    void RunScript(const std::string& sql) const;

private:
    void RunIsql(const std::string& script) const;

    const TTempDir& m_dir;
    TPlace m_place;
    std::string m_path;
};
