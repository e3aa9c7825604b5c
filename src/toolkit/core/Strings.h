#pragma once

#include <string>
#include <vector>

// An ordered list of texts. IndexOf ignores letter case (Latin and Cyrillic).
class TStrings
{
public:
    virtual ~TStrings() = default;
    virtual int Count() const = 0;
    virtual std::string Strings(int index) const = 0;
    virtual int Add(const std::string& text) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;

    // -1 when absent.
    int IndexOf(const std::string& text) const;
    void Assign(const std::vector<std::string>& texts);
    std::vector<std::string> ToVector() const;
};

// Whether two texts are equal regardless of letter case, Latin and Cyrillic.
bool SameText(const std::string& a, const std::string& b);
