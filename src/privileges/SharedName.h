#pragma once

#include <ostream>
#include <string>
#include <string_view>

// A grantor or column name kept once for the whole program: a copy is one pointer, and two names
// are the same exactly when their pointers are. A loaded grid holds a row per privilege, naming a
// handful of grantors; this keeps each row small. Single-threaded, like the program.
class TSharedName
{
public:
    TSharedName() : m_text(&Empty()) {}
    TSharedName(std::string_view text) : m_text(&Intern(text)) {}
    TSharedName(const std::string& text) : TSharedName(std::string_view(text)) {}
    TSharedName(const char* text) : TSharedName(std::string_view(text)) {}

    const std::string& str() const { return *m_text; }
    operator const std::string&() const { return *m_text; }
    bool empty() const { return m_text->empty(); }

    friend bool operator==(const TSharedName& a, const TSharedName& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const TSharedName& a, const TSharedName& b) { return a.m_text != b.m_text; }
    friend bool operator<(const TSharedName& a, const TSharedName& b) { return *a.m_text < *b.m_text; }
    friend bool operator==(const TSharedName& a, const std::string& b) { return *a.m_text == b; }
    friend bool operator!=(const TSharedName& a, const std::string& b) { return *a.m_text != b; }
    friend bool operator==(const std::string& a, const TSharedName& b) { return a == *b.m_text; }
    friend bool operator!=(const std::string& a, const TSharedName& b) { return a != *b.m_text; }
    friend bool operator==(const TSharedName& a, const char* b) { return *a.m_text == b; }
    friend bool operator!=(const TSharedName& a, const char* b) { return *a.m_text != b; }
    friend std::ostream& operator<<(std::ostream& out, const TSharedName& name)
    {
        return out << *name.m_text;
    }

private:
    static const std::string& Empty();
    static const std::string& Intern(std::string_view text);

    const std::string* m_text;
};
