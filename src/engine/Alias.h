#pragma once

#include <string>
#include <vector>

// One configured database alias. Aliases live in an INI file, one section per alias with the keys
// DRIVER, SERVER NAME, USER NAME and CHARSET; no password is ever kept there.
struct TAlias
{
    std::string Name;
    std::string Driver;
    std::string ServerName;
    std::string UserName;
    std::string Charset = "WIN1251";
};

// $GRANTGRID_ALIASES, else $XDG_CONFIG_HOME/grantgrid/aliases.conf, else
// ~/.config/grantgrid/aliases.conf.
std::string AliasFilePath();
// Read afresh on every call; a missing file holds no aliases. A repeated section is ignored.
std::vector<TAlias> LoadAliases();
// Alias names are compared without ASCII case; a name that is no alias raises "Invalid alias name X".
TAlias AliasByName(const std::string& name);
