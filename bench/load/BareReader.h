#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What one bare load saw: row counts and a checksum over every value read.
struct TBareLoad
{
    int Objects = 0;
    int Privileges = 0;
    std::uint64_t Checksum = 0;
};

// The baseline: the plain Firebird client on an attachment of its own, running the statements
// the catalog reader runs (the very text it sends) and reading the columns it reads, as text and
// integers, with nothing of the engine, the query service or the model in between.
class TBareReader
{
public:
    // Attaches embedded as SYSDBA in UTF8, dialect 3, like the engine's aliases by default.
    explicit TBareReader(const std::string& path);

    // The objects, then the user's privilege rows, in one read-only read-committed transaction.
    TBareLoad Load(const std::string& user);
    // What an administrator would write instead: the objects of each kind by name, then every
    // column of the user's rows, the user a parameter, sorted on the server.
    TBareLoad LoadPlain(const std::string& user);

    ~TBareReader();

private:
    // The client's attachment and the row buffer, kept out of this header as the engine keeps them.
    struct TParts;
    std::unique_ptr<TParts> m_parts;
};
