/*
 * Reads SYSDBA's password from the file on this machine and hands it on as environment entries for
 * client tools.
 */
#include "support/ServerLogin.h"

#include <fstream>
#include <stdexcept>

std::string SysdbaPassword()
{
    const char* path = "/etc/firebird/3.0/SYSDBA.password";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(std::string("Cannot read ") + path + " (needs root)");
    std::string line, password;
    while (std::getline(in, line)) {
        const std::string key = "ISC_PASSWORD=";
        const auto at = line.find(key);
        // The key must be the first thing on the line after blanks, which skips commented lines
        // such as "# ISC_PASSWORD=". If several lines match, the last one wins.
        if (at != std::string::npos && line.find_first_not_of(" \t") == at)
            password = line.substr(at + key.size());
    }
    // Strips one pair of enclosing quotes: a five-character value "abc" with its quotes becomes
    // abc. The size check keeps a single quote character from counting as a pair.
    if (password.size() >= 2 && password.front() == '"' && password.back() == '"')
        password = password.substr(1, password.size() - 2);
    if (password.empty())
        throw std::runtime_error(std::string("No ISC_PASSWORD in ") + path);
    return password;
}

std::vector<std::string> SysdbaEnvironment()
{
    return {"ISC_USER=SYSDBA", "ISC_PASSWORD=" + SysdbaPassword()};
}
