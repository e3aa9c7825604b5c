/*
 * Builds SQL as text and runs it on the alias's connection to list, create and drop server users
 * and to count a user's privilege rows. Reads of the security database first ask OverServer and
 * give an empty answer when embedded. Changes run inside a TTransactionScope, which the statements
 * join through the shared alias, so an exception before Commit undoes them. CountRows supplies the
 * figures that TryRevokeAll compares before and after its trial and that Drop returns.
 */
#include "privileges/ServerUsers.h"

#include "engine/session/DBEngineError.h"
#include "engine/text/SqlQuote.h"
#include "engine/text/WipeOnExit.h"
#include "privileges/AliasScript.h"
#include "privileges/Privileges.h"
#include "service/DBxServc.h"
#include "service/TransactionScope.h"

#include <algorithm>

namespace {

// Rethrows a failure to read, unless it is only that: a lost connection ends the work at hand.
void RethrowIfLost(const EDatabaseError& e)
{
    // Any other database error returns normally, leaving the caller to give its fallback answer.
    // The bare throw needs an exception being handled, so call this only from a catch block.
    const auto* engine = dynamic_cast<const EDBEngineError*>(&e);
    if (engine != nullptr && engine->ConnectionLost())
        throw;
}

// Whether a message would show something of a secret: all of it, or one of its characters beyond
// ASCII, which a message about a character the connection cannot carry names.
bool ShowsSecret(const std::string& text, const std::string& secret)
{
    // An empty text is found in every string, so without this check every message would count as
    // showing the secret.
    if (secret.empty())
        return false;
    if (text.find(secret) != std::string::npos)
        return true;
    for (std::size_t i = 0; i < secret.size();) {
        std::size_t length = 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. For "aé" (61 C3 A9) the first pass
        // takes one byte, the second takes C3 A9 together.
        while (i + length < secret.size() && (static_cast<unsigned char>(secret[i + length]) & 0xC0) == 0x80)
            ++length;
        // ASCII characters are not searched for singly: a lone "a" occurs in nearly any message.
        if (static_cast<unsigned char>(secret[i]) >= 0x80 &&
            text.find(secret.substr(i, length)) != std::string::npos)
            return true;
        i += length;
    }
    return false;
}

} // namespace

bool TServerUsers::OverServer() const
{
    // The context variable is null on an embedded connection, which uses no network protocol.
    TxQueryPtr query = OpenQuery(
        AliasScript({"select rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') from rdb$database"}, m_alias));
    return !query->Fields(0).IsNull();
}

std::vector<std::string> TServerUsers::Names() const
{
    std::vector<std::string> names;
    if (!OverServer())
        return names;
    try {
        // A user of two user managers (Srp, Legacy) has a row for each.
        TxQueryPtr query = OpenQuery(AliasScript({"select distinct sec$user_name from sec$users"}, m_alias));
        for (; !query->Eof(); query->Next())
            names.push_back(query->Fields(0).AsString());
    } catch (const EDatabaseError& e) {
        RethrowIfLost(e);
        // A failure midway also drops the names already read, so a partial list is never returned.
        return {};
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool TServerUsers::MayManage() const
{
    if (!OverServer())
        return false;
    TxQueryPtr query = OpenQuery(
        AliasScript({"select iif(current_user = 'SYSDBA', 1, 0), iif(current_role = 'RDB$ADMIN', 1, 0)",
                     "from rdb$database"},
                    m_alias));
    if (query->Fields(0).AsInteger() != 0)
        return true;
    if (query->Fields(1).AsInteger() == 0)
        return false;
    // Counting copes with several rows for one user: an admin flag in any of them is enough.
    try {
        TxQueryPtr admin = OpenQuery(AliasScript(
            {"select count(*) from sec$users where sec$user_name = current_user and sec$admin"}, m_alias));
        return admin->Fields(0).AsInteger() > 0;
    } catch (const EDatabaseError& e) {
        RethrowIfLost(e);
        return false;
    }
}

void TServerUsers::Create(const std::string& name, const std::string& password) const
{
    // DDL takes no parameters: the password travels as a literal of the statement.
    std::string statement =
        "CREATE USER " + QuoteSqlIdentifier(name) + " PASSWORD " + QuoteSqlLiteral(password);
    // Declared after the statement, so it is destroyed first, while the string still exists, on
    // success and on exception alike.
    const TWipeOnExit wipeStatement(statement);
    try {
        TTransactionScope transaction(m_alias);
        ExecQuery(AliasScript({statement}, m_alias));
        transaction.Commit();
    } catch (const EDatabaseError& e) {
        if (!ShowsSecret(e.what(), password))
            throw;
        const std::string refused =
            "The new user " + name + " was refused; the message is not shown, as it would show the password.";
        // Keeps the engine's error type, so handlers that look for EDBEngineError still recognise
        // it.
        if (const auto* engine = dynamic_cast<const EDBEngineError*>(&e))
            throw EDBEngineError(refused, *engine);
        throw EDatabaseError(refused);
    }
}

TServerUsers::TRowCounts TServerUsers::CountRows(const std::string& name) const
{
    const std::string literal = QuoteSqlLiteral(name);
    // The type condition keeps out a role or other grantee of the same name.
    TxQueryPtr query = OpenQuery(AliasScript(
        {"select (select count(*) from rdb$user_privileges where rdb$user = " + literal +
             " and rdb$user_type = " + std::to_string(GranteeUser) + "),",
         "(select count(*) from rdb$user_privileges),",
         "(select count(*) from rdb$user_privileges where rdb$grantor = " + literal + ") from rdb$database"},
        m_alias));
    return TRowCounts{query->Fields(0).AsInteger(), query->Fields(1).AsInteger(),
                      query->Fields(2).AsInteger()};
}

TRevokeAllTrial TServerUsers::TryRevokeAll(const std::string& name) const
{
    TRevokeAllTrial trial;
    const TRowCounts before = CountRows(name);
    trial.Held = before.Held;
    // Only what the user granted on can go with the user's rows.
    if (before.Held == 0 || before.Granted == 0)
        return trial;
    TTransactionScope transaction(m_alias);
    ExecQuery(AliasScript({"REVOKE ALL ON ALL FROM USER " + QuoteSqlIdentifier(name)}, m_alias));
    const TRowCounts after = CountRows(name);
    // The loss among other grantees' rows: with 100 rows, 5 held, before and 92, 0 held, after, 95
    // - 92 = 3 cascaded. Rows added meanwhile could make it negative, hence the floor of 0.
    trial.Cascaded = std::max(0, (before.All - before.Held) - (after.All - after.Held));
    transaction.Rollback();
    return trial;
}

int TServerUsers::Drop(const std::string& name, bool revokeToo) const
{
    {
        TTransactionScope transaction(m_alias);
        // Firebird finds out whether the user exists only at the commit.
        ExecQuery(AliasScript({"DROP USER " + QuoteSqlIdentifier(name)}, m_alias));
        if (revokeToo)
            ExecQuery(AliasScript({"REVOKE ALL ON ALL FROM USER " + QuoteSqlIdentifier(name)}, m_alias));
        transaction.Commit();
    }
    // Counted once the transaction has ended; without revokeToo this reports the privileges left
    // behind.
    return CountRows(name).Held;
}
