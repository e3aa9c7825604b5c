#pragma once

#include <string>
#include <vector>

// One configured database alias. Aliases live in an INI file, one section per alias with the keys
// DRIVER, SERVER NAME, USER NAME, CHARSET, CONNECT TIMEOUT and LOCK TIMEOUT; no password is ever
// kept there.
struct TAlias
{
    std::string Name;
    std::string Driver;
    std::string ServerName;
    std::string UserName;
    std::string Charset = "UTF8";
    // Seconds a connection waits for the server to answer before it gives up.
    int ConnectTimeout = 15;
    // Seconds a write waits for a lock another transaction holds; 0 gives up at once.
    int LockTimeout = 10;
};

// The largest timeout an alias may set, in seconds.
constexpr int MaxAliasTimeout = 3600;

// What one read of the alias file found.
struct TAliasFile
{
    std::string Path;
    // In file order, each name once (without ASCII case).
    std::vector<TAlias> Aliases;
    // Why the file was not read, or "line N: ..." for each line left out.
    std::vector<std::string> Problems;
    // False when the file is there but was not read; Problems says why.
    bool Read = true;
    // True when no file is at Path (it then holds no aliases).
    bool Missing = false;
    // Tells one state of the file from another (device, inode, size, modification time): the same
    // stamp is the same file unchanged, so its problems need not be told again.
    std::string Stamp;

    // The path and the problems, one a line, for the user; empty when there are none.
    std::string Report() const;
};

// The largest alias file read; anything bigger is refused unread.
constexpr long long MaxAliasFileSize = 4 * 1024 * 1024;

// $GRANTGRID_ALIASES, else $XDG_CONFIG_HOME/grantgrid/aliases.conf, else
// ~/.config/grantgrid/aliases.conf.
std::string AliasFilePath();
// Read afresh on every call; a missing file holds no aliases. A UTF-8 byte-order mark at the start
// is skipped. Only a regular file of at most
// MaxAliasFileSize is read: anything else never blocks, and is reported. A malformed line is left
// out and reported; the keys after a section left out are ignored; a repeated section is left out.
TAliasFile ReadAliasFile();
// Alias names are compared without ASCII case; a name that is no alias raises "Invalid alias name X",
// followed by the file's report when the file was not read, or its path when it does not exist.
TAlias AliasByName(const std::string& name);

// The file that serverName opens in the embedded engine; empty when serverName goes through a
// server ("host:path", "host/port:path", "inet://host/path"), whose paths are the server's and
// cannot be checked here.
std::string EmbeddedPath(const std::string& serverName);
// Why path, when it is there, cannot be an embedded database (a FIFO, a directory, a device);
// empty when the engine may try it. A FIFO would block the engine's first read for ever.
std::string NotADatabaseFile(const std::string& path);
