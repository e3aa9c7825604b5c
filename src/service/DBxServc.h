#pragma once

// The query service: statements travel as query scripts, ordered lines of SQL text and
// directive lines, and come back as TxQuery datasets on the session's connection of their alias.
//
// Directives (exact, case-sensitive lines, anywhere in the script):
//   #LIVE          ask for an updatable result
//   #GENID         supply a missing key on post from the connection's key block
//   #ALIAS=name    the alias: the whole rest of the line as it stands, never cut; the last one
//                  wins. A name holding a line break or NUL byte raises EDatabaseError.
// Every other line, the empty one included, is SQL. Until TableName is known, each SQL line is
// searched for "FROM" (any case, even inside a word) and the word after it becomes TableName.

#include "service/KeyFieldCache.h"
#include "service/TxQuery.h"

#include <memory>
#include <string>
#include <vector>

// The alias of every new query before its directives, and of the transaction operations given
// an empty alias. Empty unless a caller sets it.
extern std::string DefaultAlias;

// Closes and destroys the query; nothing for none.
void FreeQuery(TxQuery* query);

// A query destroyed closes itself, so its owner needs no deleter of its own.
using TxQueryPtr = std::unique_ptr<TxQuery>;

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

// --- key automation ---------------------------------------------------------------------------
//
// A connection's user number is the Tag of the session's database object of its alias. It owns
// the block of keys base + 1 .. base + 999999, base = number * 1000000, so that connections with
// different numbers generate different keys. Numbers outside -2147 .. 2146 raise an error: their
// blocks would leave the range of 32-bit keys.

// The key column of every table looked up by GetKeyField. Created empty, never emptied.
extern TKeyFieldCache KeyFieldCache;

// The Tag of the last database object of the session named like the alias (ASCII case ignored)
// that holds parameter lines; 0 when there is none.
int GetDBLogin(const std::string& alias);
// The name of the first column of "select * from" the table, from KeyFieldCache when the table
// (ASCII case ignored) was looked up before. An empty alias runs the lookup under DefaultAlias.
std::string GetKeyField(const std::string& tableName, const std::string& alias);
// The greatest key in the block of the alias's user number plus 1, or the block's first key when
// the block holds none. Once the block's last key is used this raises an error naming the table
// and the user number. Keys are read without a lock: two connections with the same number can
// compute the same key.
int NextGenID(const std::string& tableName, const std::string& alias);
// The greatest key in the block, or the block's base when it holds none: NextGenID - 1, also for
// a full block.
int LastGenID(const std::string& tableName, const std::string& alias);
