#pragma once

// The termination signals and the exit status the program ends with on each.

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

struct TSignalCase
{
    const char* Name;
    int Signal;
    int Status;
};

inline const TSignalCase SignalCases[] = {
    {"SIGTERM", SIGTERM, 0},
    {"SIGINT", SIGINT, 130},
};

inline void PrintTo(const TSignalCase& signalCase, std::ostream* out)
{
    *out << signalCase.Name;
}

inline std::string SignalCaseName(const ::testing::TestParamInfo<TSignalCase>& info)
{
    return info.param.Name;
}
