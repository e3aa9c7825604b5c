#pragma once

#include <string>
#include <vector>

// Runs a program with the given arguments (no shell), extra "NAME=value" environment entries and
// stdin from /dev/null to its end; returns its exit status (see TChildProcess::Wait) and puts
// stdout and stderr together in output.
int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               std::string& output);
