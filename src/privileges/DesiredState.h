#pragma once

#include "privileges/Privileges.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class TAccList;

// A grantee whose kind no word gave (`TO JOHN`): the role of that name if the database has one,
// else a user, as the server takes it.
constexpr std::int32_t GranteeUnnamedKind = -1;

// One privilege the desired state holds: one catalog row, as the grid's model names it.
struct TDesiredGrant
{
    TGrantee Grantee;
    std::int32_t ObjType = ObjTypeRelation;
    // The object's exact name; empty for a metadata class, which ObjType names.
    std::string Object;
    // The grid's letter (S, I, U, D, R, X, A; M or F on a role; C, L or O on a metadata class).
    char Letter = NoPriv;
    // Empty where no GRANTED BY names one: whoever runs it.
    std::string Grantor;
    // The column of a column grant; empty for the whole object.
    std::string Field;
    // The grant option; for a membership, the admin option.
    bool Option = false;
    // Where its statement starts in the text, from 1.
    int Line = 0;
};

// A text that is not a desired state: what and where.
class EDesiredStateError : public std::runtime_error
{
public:
    EDesiredStateError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), m_line(line)
    {
    }
    int Line() const { return m_line; }

private:
    int m_line;
};

// Reads a grant script as --print-grants writes it, and as an administrator edits one: GRANT
// statements of object privileges (on columns too, several privileges and grantees in one), of
// role membership (WITH ADMIN OPTION, GRANT DEFAULT) and of metadata privileges (CREATE TABLE,
// ALTER ANY VIEW, DROP DATABASE...), each WITH GRANT OPTION and GRANTED BY as written; COMMIT.
// Keywords in any letter case, identifiers as dialect 3 takes them, statements over several
// lines, `--` and `/* */` comments. Anything else, or a statement left without its `;`, throws
// EDesiredStateError naming the line of the first such statement: a file only half understood
// is no desired state. A default role yields its membership's row as well, as the catalog holds it.
std::vector<TDesiredGrant> ParseDesiredState(const std::string& text);
// The text of a desired state file: a regular file of at most 64 MiB; std::runtime_error naming
// the file otherwise.
std::string ReadDesiredStateFile(const std::string& path);

// The grant's grantee in the database whose objects are listed: of GranteeUnnamedKind, the role of
// that name where there is one, else the user.
TGrantee GranteeIn(const TDesiredGrant& grant, const TAccList& objects);
// The grant's object as a message names it: "table X", "role R".
std::string ObjectOf(const TDesiredGrant& grant);
