/*
 * Runs a program to its end through TChildProcess with a limit of ten minutes, returning status
 * and collected output.
 */
#include "support/Command.h"

#include "support/ChildProcess.h"

#include <chrono>

int RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               std::string& output)
{
    TChildProcess child(argv, extraEnv);
    const int status = child.Wait(std::chrono::minutes(10));
    output = child.Output();
    return status;
}
