#pragma once

// The system's text is 8-bit code page 1251; these are the only crossings to and from Qt's
// Unicode strings.

#include <string>

class QString;

QString Cp1251ToQString(const std::string& text);
// Characters outside code page 1251 become '?'.
std::string QStringToCp1251(const QString& text);
