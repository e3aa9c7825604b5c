/*
 * Creates, scripts and drops a Firebird database through the isql-fb tool. All SQL goes through
 * RunIsql, which wraps it in a temporary script file; the callers only put the right CREATE or
 * CONNECT statement in front. The folder is held by reference and is needed until the destructor
 * has run.
 */
#include "support/TestDatabase.h"

#include "engine/text/SqlQuote.h"
#include "support/Command.h"
#include "support/ServerLogin.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

TTestDatabase::TTestDatabase(const TTempDir& dir, const std::string& script, TPlace place,
                             const std::string& fileName)
    : m_dir(dir), m_place(place), m_path(dir.File(fileName))
{
    // Must come before CREATE DATABASE, since the server's own user creates the file in this
    // folder.
    if (m_place == OnServer)
        m_dir.ShareWithServer();
    std::string create = "CREATE DATABASE " + QuoteSqlLiteral(ConnectionString());
    if (m_place == Embedded)
        create += " USER 'SYSDBA'";
    create += " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;\n";
    // One isql run does both: after CREATE DATABASE it is attached to the new database, so the
    // script needs no CONNECT.
    RunIsql(create + script);
}

TTestDatabase::~TTestDatabase()
{
    try {
        if (m_place == OnServer)
            RunScript("DROP DATABASE;");
    } catch (...) {
        // Still attached somewhere: removing the file below is all that is left to do.
    }
    // After a successful DROP DATABASE the file is gone already and the failure of this call is
    // ignored; for an embedded database this is the actual removal.
    std::remove(m_path.c_str());
}

std::string TTestDatabase::ConnectionString() const
{
    return m_place == OnServer ? "127.0.0.1:" + m_path : m_path;
}

std::string TTestDatabase::ConnectAs(const std::string& user, const std::string& password) const
{
    std::string line = "CONNECT " + QuoteSqlLiteral(ConnectionString()) + " USER " + QuoteSqlLiteral(user);
    if (!password.empty())
        line += " PASSWORD " + QuoteSqlLiteral(password);
    return line + ";\n";
}

void TTestDatabase::RunScript(const std::string& sql) const
{
    // On the server isql takes SYSDBA's password from its environment.
    const std::string connect =
        m_place == OnServer ? "CONNECT " + QuoteSqlLiteral(ConnectionString()) + ";\n" : ConnectAs("SYSDBA");
    RunIsql(connect + sql);
}

void TTestDatabase::RunIsql(const std::string& script) const
{
    const std::string file = m_dir.File("script.sql");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "SET NAMES UTF8;\n" << script << "\nCOMMIT;\n";
    }
    std::string output;
    const int status =
        RunCommand({"isql-fb", "-q", "-b", "-i", file},
                   m_place == OnServer ? SysdbaEnvironment() : std::vector<std::string>(), output);
    // Comes before the status check so that the script file is removed on failure too.
    std::remove(file.c_str());
    if (status != 0)
        throw std::runtime_error("isql-fb failed (" + std::to_string(status) + "):\n" + output);
}
