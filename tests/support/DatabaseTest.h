#pragma once

#include "support/ScriptedLogin.h"
#include "support/TempDir.h"
#include "support/TestAliases.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Base of the database tests: a temp folder, an alias file of the test's own and a scripted
// login. Every database object of the session is closed and released after each test.
class TDatabaseTest : public ::testing::Test
{
protected:
    TDatabaseTest();
    ~TDatabaseTest() override;

    // Creates an embedded database from the script under the alias, whose login is SYSDBA, and
    // queues one accepted login for it.
    TTestDatabase& MakeDatabase(const std::string& alias, const std::string& script);
    // The message of the EDatabaseError the action raises, or "(no error)".
    static std::string ErrorOf(const std::function<void()>& action);
    // CURRENT_USER of the alias's connection, connecting it first when it is not.
    static std::string CurrentUser(const std::string& alias);

    TTempDir Dir;
    TTestAliases Aliases{Dir};
    TScriptedLogin Login;

private:
    std::vector<std::unique_ptr<TTestDatabase>> m_databases;
};

// Ends every attachment of the alias's database but the one this makes through the alias (a
// second alias of the same file): what a server restart or a dropped network does.
void DropOtherAttachments(const std::string& alias);
