#pragma once

#include "support/TestDatabase.h"

#include <string>

// A user of the server's security database with a random password, made through a database on
// the server and dropped again; the name is unique to this process.
class TServerUser
{
public:
    explicit TServerUser(const TTestDatabase& database);
    ~TServerUser();
    TServerUser(const TServerUser&) = delete;
    TServerUser& operator=(const TServerUser&) = delete;

    const std::string& Name() const { return m_name; }
    const std::string& Password() const { return m_password; }

private:
    const TTestDatabase& m_database;
    std::string m_name;
    std::string m_password;
};

// A user of the server that the test itself creates (or means to), named "GGU_<pid>_<stem>" so
// that no other test run uses the name, and dropped when the object ends, however the test ends;
// a user already gone is no error.
class TDroppedAtEnd
{
public:
    TDroppedAtEnd(const TTestDatabase& database, const std::string& stem);
    ~TDroppedAtEnd();
    TDroppedAtEnd(const TDroppedAtEnd&) = delete;
    TDroppedAtEnd& operator=(const TDroppedAtEnd&) = delete;

    const std::string& Name() const { return m_name; }

private:
    const TTestDatabase& m_database;
    std::string m_name;
};

// Whether SEC$USERS lists the name, asked on the alias's connection (which must see every user).
bool ServerListsUser(const std::string& alias, const std::string& name);
