#pragma once

// The query service: statements travel as query scripts, ordered lines of SQL text and
// directive lines, and come back as TxQuery datasets on the session's connection of their alias.
//
// Directives (exact, case-sensitive lines, anywhere in the script):
//   #LIVE          ask for an updatable result
//   #GENID         supply a missing key on post from the connection's key block
//   #ALIAS=name    the alias: characters 8 to 39 of the line as they stand; the last one wins
// Every other line, the empty one included, is SQL. Until TableName is known, each SQL line is
// searched for "FROM" (any case, even inside a word) and the word after it becomes TableName.

#include "service/TxQuery.h"

#include <memory>
#include <string>
#include <vector>

// The alias of every new query before its directives, and of the transaction operations given
// an empty alias. Empty unless a caller sets it.
extern std::string DefaultAlias;

// Closes and destroys the query; nothing for none.
void FreeQuery(TxQuery* query);

struct TxQueryDeleter
{
    void operator()(TxQuery* query) const { FreeQuery(query); }
};
using TxQueryPtr = std::unique_ptr<TxQuery, TxQueryDeleter>;

TxQueryPtr CreateQuery(const std::vector<std::string>& lines);
// Opened and on its first row (Eof when there is none).
TxQueryPtr OpenQuery(const std::vector<std::string>& lines);
// Executes the statement and releases the query.
void ExecQuery(const std::vector<std::string>& lines);

// Transaction of the session's database object of the alias (DefaultAlias when empty). No such
// object yet: nothing happens, and statements that follow commit by themselves.
void StartTrans(const std::string& alias);
void CommitTrans(const std::string& alias);
void RollbackTrans(const std::string& alias);
