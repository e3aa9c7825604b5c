#pragma once

#include <string>
#include <vector>

// The Firebird server on 127.0.0.1 that real-login tests use (started by
// scripts/start-firebird-server.sh). SYSDBA's password is read from the package's file; tests
// fail when the file or the server is missing.
std::string SysdbaPassword();
// ISC_USER and ISC_PASSWORD for a client tool run as SYSDBA, so the password stays off its
// command line.
std::vector<std::string> SysdbaEnvironment();
