#pragma once

// Small operations on 8-bit code page 1251 text. Positions are 1-based; a blank is code 32 only;
// a character set is a text whose characters form the set.

#include <string>

// Upper-cases a-z and the small Cyrillic letters 224..255 by clearing bit 5; nothing else changes.
std::string UpCaseStr(const std::string& s);
void TrimRightStr(std::string& s);
void TrimLeftStr(std::string& s);
void TrimStr(std::string& s);
// Upper-cased, trimmed, inner runs of blanks squeezed to one.
std::string NormalizeStr(const std::string& s);
void SqueezeSpaces(std::string& s);
// Removes every character of the set; the result keeps at most 255 characters.
void RemoveChars(std::string& s, const std::string& set);
// Advances pos past characters of the set.
void SkipChars(int& pos, const std::string& s, const std::string& set);
// Skips the set, then collects characters up to the next set character or the end.
std::string ExtractToken(int& pos, const std::string& s, const std::string& set);
