#pragma once

#include <string>

// Comparisons that fold only the ASCII letters: alias, field, parameter and object names are
// matched this way, while every byte above 127 stays as it is.
char UpperAscii(char c);
bool SameTextAscii(const std::string& a, const std::string& b);
// <0, 0 or >0 like strcmp, after folding ASCII letters to upper case.
int CompareTextAscii(const std::string& a, const std::string& b);
