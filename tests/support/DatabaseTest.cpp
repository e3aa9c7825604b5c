/*
 * Gives database tests their databases, logins and a few query helpers. MakeDatabase creates a
 * file, registers its alias and accepts a login, so queries can then connect by alias.
 */
#include "support/DatabaseTest.h"

#include "engine/data/Query.h"
#include "engine/session/DatabaseError.h"
#include "engine/session/Session.h"

TDatabaseTest::TDatabaseTest() = default;

TDatabaseTest::~TDatabaseTest()
{
    // Connections close before the database objects are destroyed, since members go after this
    // body.
    Session().Close();
}

TTestDatabase& TDatabaseTest::MakeDatabase(const std::string& alias, const std::string& script)
{
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    m_databases.push_back(
        std::make_unique<TTestDatabase>(Dir, script, TTestDatabase::Embedded, alias + ".fdb"));
    Aliases.Add(alias, m_databases.back()->Path());
    Login.Accept();
    return *m_databases.back();
}

std::string TDatabaseTest::ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    return "(no error)";
}

void DropOtherAttachments(const std::string& alias)
{
    TQuery query;
    query.SetDatabaseName(alias);
    // The query's own connection is left out, or it would cut itself off.
    query.SQL() = {"delete from mon$attachments where mon$attachment_id <> current_connection"};
    query.ExecSQL();
}

std::string TDatabaseTest::CurrentUser(const std::string& alias)
{
    TQuery query;
    query.SetDatabaseName(alias);
    query.SQL() = {"select current_user from rdb$database"};
    query.Open();
    return query.Fields(0).AsString();
}
