#pragma once

#include "privileges/Privileges.h"

#include <string>

struct TCatalogDialect;

// The state of the work, kept once: the alias connected to, the user the server runs the
// connection under, and the grantee whose privileges the grid shows. Every login (a reconnect
// too) writes ConnectedUser; the grid's colours, its edits, apply and the captions all read it.
struct TSessionRecord
{
    std::string Alias;
    std::string ConnectedUser;
    // Whether the connected user may grant anything and revoke in anybody's name.
    bool Administrator = false;
    // Whether the server lets the connected user create and drop users (TServerUsers::MayManage).
    bool ManagesUsers = false;
    TGrantee Managed;
    // The catalog dialect of the alias's server; null until the first load.
    const TCatalogDialect* Dialect = nullptr;
};
