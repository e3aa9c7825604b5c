#pragma once

#include "privileges/Privileges.h"

#include <optional>
#include <string>

class TForm1;

// What the program does before its window exists: the application object with the classic fonts,
// the termination signals and the login prompt. The executable and the start-up
// benchmark share it.
void StartUp(int& argc, char** argv);
// Opens the window on the alias asked for on the command line (the login prompt shows), then on
// the grantee. Where the alias is none of the INTRBASE driver, says so, naming the alias file, in a
// box (started from a desktop, nobody sees standard error) and on standard error, and returns false.
bool OpenAskedAlias(TForm1& form, const std::string& alias, const std::optional<TGrantee>& grantee);
