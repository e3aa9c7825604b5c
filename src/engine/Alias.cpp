/*
 * Locates and parses the INI file of database aliases. AliasFilePath picks the path from
 * environment variables, LoadAliases turns the file's sections into a list line by line, and
 * AliasByName searches such a list and raises when nothing matches.
 */
#include "engine/Alias.h"

#include "engine/AsciiText.h"
#include "engine/DatabaseError.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string Trimmed(const std::string& s)
{
    // The carriage return counts as blank because the file is opened in binary mode, where CRLF
    // line ends keep it.
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string EnvValue(const char* name)
{
    // A variable set to nothing comes back like an unset one, so AliasFilePath moves on to its
    // next choice.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

std::string AliasFilePath()
{
    std::string path = EnvValue("GRANTGRID_ALIASES");
    if (!path.empty())
        return path;
    const std::string config = EnvValue("XDG_CONFIG_HOME");
    if (!config.empty())
        return config + "/grantgrid/aliases.conf";
    const std::string home = EnvValue("HOME");
    if (!home.empty())
        return home + "/.config/grantgrid/aliases.conf";
    return std::string();
}

std::vector<TAlias> LoadAliases()
{
    std::vector<TAlias> aliases;
    const std::string path = AliasFilePath();
    if (path.empty())
        return aliases;
    std::ifstream in(path, std::ios::binary);
    // The alias whose section is being read; null before the first section and inside a skipped
    // one, where key lines are dropped. It points into the vector, so it must be set anew after
    // each emplace_back, which may move the elements.
    TAlias* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            const std::string name = Trimmed(line.substr(1, line.size() - 2));
            current = nullptr;
            // A section without a name starts as known and is skipped like a repeated one.
            bool known = name.empty();
            for (const TAlias& a : aliases)
                known = known || SameTextAscii(a.Name, name);
            if (!known) {
                aliases.emplace_back();
                aliases.back().Name = name;
                current = &aliases.back();
            }
            continue;
        }
        // Only the first equals sign splits the line, so a value may contain more of them.
        const auto eq = line.find('=');
        if (!current || eq == std::string::npos)
            continue;
        const std::string key = Trimmed(line.substr(0, eq));
        const std::string value = Trimmed(line.substr(eq + 1));
        if (SameTextAscii(key, "DRIVER"))
            current->Driver = value;
        else if (SameTextAscii(key, "SERVER NAME"))
            current->ServerName = value;
        else if (SameTextAscii(key, "USER NAME"))
            current->UserName = value;
        else if (SameTextAscii(key, "CHARSET") && !value.empty())
            current->Charset = value;
    }
    return aliases;
}

TAlias AliasByName(const std::string& name)
{
    for (TAlias& alias : LoadAliases()) {
        if (SameTextAscii(alias.Name, name))
            return std::move(alias);
    }
    throw EDatabaseError("Invalid alias name " + name);
}
