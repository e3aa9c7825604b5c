#pragma once

#include <string>
#include <vector>

// What revoking every privilege of a user in the database would take (see TServerUsers::Drop).
struct TRevokeAllTrial
{
    // The user's own rows.
    int Held = 0;
    // Rows of others that Firebird takes away with them: what the user passed on, resting on them.
    int Cascaded = 0;
};

// The users of the security database of the server behind an alias, as the connected user may see
// and manage them, through SQL on the alias's connection. Over a server only: an embedded engine
// reading the server's security database would hold it, and the server would refuse every login
// meanwhile; an embedded connection sees no users and manages none.
class TServerUsers
{
public:
    explicit TServerUsers(std::string alias) : m_alias(std::move(alias)) {}

    // The names SEC$USERS shows the connected user (every user to SYSDBA and RDB$ADMIN, to anybody
    // else their own), each once, in binary order. Empty when embedded or when the list cannot be
    // read; only a lost connection is thrown.
    std::vector<std::string> Names() const;
    // Whether the server lets the connected user create and drop users: SYSDBA, or a user with
    // RDB$ADMIN in use who holds the admin role of the security database (SEC$ADMIN); Firebird 3
    // asks for both. Never embedded.
    bool MayManage() const;

    // CREATE USER with the password. The statement is run and dropped: nothing keeps or shows it,
    // and a refusal whose text would hold the password is replaced by one that does not.
    void Create(const std::string& name, const std::string& password) const;
    // What Drop with revokeToo would revoke: a trial run in a transaction that is rolled back
    // (only where the user granted something on, which alone can cascade).
    TRevokeAllTrial TryRevokeAll(const std::string& name) const;
    // Drops the user from the server. Firebird leaves the user's privileges in every database;
    // with revokeToo every privilege the user holds in this one, from every grantor, is revoked in
    // the same transaction (REVOKE ALL ON ALL), and what rested on them with it. Both or neither.
    // Returns how many rows the user still holds here afterwards.
    int Drop(const std::string& name, bool revokeToo) const;

private:
    // Whether the connection goes through a server.
    bool OverServer() const;
    struct TRowCounts
    {
        int Held;    // the user's rows
        int All;     // every row
        int Granted; // rows the user granted
    };
    TRowCounts CountRows(const std::string& name) const;

    std::string m_alias;
};
