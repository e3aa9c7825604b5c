/*
 * Creates and drops server users by running SQL through a test database, and looks them up in
 * sec$users. Both classes keep only a reference to that database and use it in their destructors,
 * so it must outlive them.
 */
#include "support/ServerUser.h"

#include "engine/data/Query.h"
#include "engine/text/SqlQuote.h"

#include <random>
#include <unistd.h>

TServerUser::TServerUser(const TTestDatabase& database) : m_database(database)
{
    // The process id keeps parallel test runs apart and the counter keeps users within one run
    // apart, for instance GGTEST_4711_1 and GGTEST_4711_2.
    static int counter = 0;
    m_name = "GGTEST_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    std::random_device random;
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Sixteen characters; % 36 gives 0 to 35, which leaves out the array's closing null.
    for (int i = 0; i < 16; ++i)
        m_password += digits[random() % 36];
    m_database.RunScript("CREATE USER " + QuoteSqlIdentifier(m_name) + " PASSWORD " +
                         QuoteSqlLiteral(m_password) + ";");
}

TServerUser::~TServerUser()
{
    try {
        m_database.RunScript("DROP USER " + QuoteSqlIdentifier(m_name) + ";");
    } catch (...) {
        // A user left behind has a random password and a unique name: harmless.
    }
}

// Only fixes the name; no user is created here.
TDroppedAtEnd::TDroppedAtEnd(const TTestDatabase& database, const std::string& stem)
    : m_database(database), m_name("GGU_" + std::to_string(getpid()) + "_" + stem)
{
}

TDroppedAtEnd::~TDroppedAtEnd()
{
    try {
        m_database.RunScript("DROP USER " + QuoteSqlIdentifier(m_name) + ";");
    } catch (...) {
        // Dropped by the test already, or never created.
    }
}

bool ServerListsUser(const std::string& alias, const std::string& name)
{
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() = {"select count(*) from sec$users where sec$user_name = " + QuoteSqlLiteral(name)};
    query.Open();
    // count(*) without grouping gives exactly one row, so the field can be read without testing
    // for Eof.
    return query.Fields(0).AsInteger() > 0;
}
