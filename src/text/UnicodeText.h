#pragma once

// The program's text is UTF-8 in std::string; these are the only crossings to and from Qt's
// strings, and the Unicode-aware text operations the model and the window need. Qt Core only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QString;

QString TextToQString(const std::string& text);
std::string QStringToText(const QString& text);

// Every letter in upper case, whatever its script ("ёлка" -> "ЁЛКА").
std::string UpperText(const std::string& text);
// Whether the texts are equal, letters compared without regard to case ("straße", "STRAẞE").
bool SameText(const std::string& a, const std::string& b);
// Whether part occurs in text, letters compared without regard to case.
bool ContainsText(const std::string& text, const std::string& part);
// The positions of texts in ascending order for the eye: by the locale's collation, letters
// compared without regard to case; texts equal that way keep their order, or are in the order of
// before (a strict weak order of positions) when it is given. It is asked about those alone.
std::vector<std::size_t> SortedOrder(const std::vector<std::string>& texts,
                                     const std::function<bool(std::size_t, std::size_t)>& before = {});
