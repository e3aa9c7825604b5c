/*
 * Builds searching, replacing and copying on the virtual list operations, so concrete lists share
 * them. Comparison goes through QString, because case folding beyond ASCII needs characters, not
 * UTF-8 bytes.
 */
#include "toolkit/core/Strings.h"

#include "toolkit/core/UnicodeText.h"

#include <QString>

bool SameText(const std::string& a, const std::string& b)
{
    return TextToQString(a).compare(TextToQString(b), Qt::CaseInsensitive) == 0;
}

int TStrings::IndexOf(const std::string& text) const
{
    // Among entries differing only in case, the lowest index wins.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Strings(i), text))
            return i;
    return -1;
}

void TStrings::Assign(const std::vector<std::string>& texts)
{
    Clear();
    for (const std::string& text : texts)
        Add(text);
}

std::vector<std::string> TStrings::ToVector() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < Count(); ++i)
        texts.push_back(Strings(i));
    return texts;
}
