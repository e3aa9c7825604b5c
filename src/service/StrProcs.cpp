/*
 * Edits single-byte text in place or returns a changed copy. The scanning functions share a
 * 1-based position that SkipChars and ExtractToken move forward, so a caller can walk a text token
 * by token with one variable.
 */
#include "service/StrProcs.h"

namespace {

constexpr char Blank = ' ';
constexpr std::size_t MaxRemoveCharsLength = 255;

bool InSet(char c, const std::string& set)
{
    return set.find(c) != std::string::npos;
}

bool PastEnd(int pos, const std::string& s)
{
    // A position below 1 counts as past the end too, which keeps s[pos - 1] inside the text.
    return pos < 1 || static_cast<std::size_t>(pos) > s.size();
}

} // namespace

std::string UpCaseStr(const std::string& s)
{
    std::string result(s);
    for (char& c : result) {
        const unsigned char u = static_cast<unsigned char>(c);
        // The comparison needs the unsigned value, as a plain char may be negative above 127.
        // Clearing bit 5 subtracts 32 here: 97 becomes 65 and 255 becomes 223.
        if ((u >= 'a' && u <= 'z') || u >= 224)
            c = static_cast<char>(u & ~0x20u);
    }
    return result;
}

void TrimRightStr(std::string& s)
{
    while (!s.empty() && s.back() == Blank)
        s.pop_back();
}

void TrimLeftStr(std::string& s)
{
    std::size_t n = 0;
    while (n < s.size() && s[n] == Blank)
        ++n;
    s.erase(0, n);
}

void TrimStr(std::string& s)
{
    TrimRightStr(s);
    TrimLeftStr(s);
}

void SqueezeSpaces(std::string& s)
{
    std::string result;
    result.reserve(s.size());
    for (char c : s) {
        if (c == Blank && !result.empty() && result.back() == Blank)
            continue;
        result.push_back(c);
    }
    s.swap(result);
}

std::string NormalizeStr(const std::string& s)
{
    std::string result = UpCaseStr(s);
    TrimStr(result);
    SqueezeSpaces(result);
    return result;
}

void RemoveChars(std::string& s, const std::string& set)
{
    std::string result;
    for (char c : s) {
        if (InSet(c, set))
            continue;
        if (result.size() < MaxRemoveCharsLength)
            result.push_back(c);
    }
    s.swap(result);
}

void SkipChars(int& pos, const std::string& s, const std::string& set)
{
    while (!PastEnd(pos, s) && InSet(s[pos - 1], set))
        ++pos;
}

std::string ExtractToken(int& pos, const std::string& s, const std::string& set)
{
    // Leaves pos on the character that ended the token or one past the end: "a b" split at blanks
    // gives "a" with pos 2, then "b" with pos 4. An empty result means no token was left.
    SkipChars(pos, s, set);
    std::string token;
    while (!PastEnd(pos, s) && !InSet(s[pos - 1], set)) {
        token.push_back(s[pos - 1]);
        ++pos;
    }
    return token;
}
