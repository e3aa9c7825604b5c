#pragma once

#include <string>
#include <utility>
#include <vector>

// What the program remembers between runs, as text by key, in grantgrid/grantgrid.conf under the
// XDG config folder ($XDG_CONFIG_HOME, else ~/.config). Never a password.
std::string ReadSetting(const std::string& key);
// Several keys in one writing of the file.
void WriteSettings(const std::vector<std::pair<std::string, std::string>>& values);
