#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// A grantor or column name kept once for the whole program: a copy is the name's number, and two
// names are the same exactly when their numbers are. A loaded grid holds a row per privilege and
// seven grantors per record, naming a handful of names; four bytes instead of a pointer keep each
// row at 12 bytes and each record small. Single-threaded, like the program.
class TSharedName
{
public:
    TSharedName() = default;
    TSharedName(std::string_view text) : m_index(Intern(text)) {}
    TSharedName(const std::string& text) : TSharedName(std::string_view(text)) {}
    TSharedName(const char* text) : TSharedName(std::string_view(text)) {}

    const std::string& str() const { return m_index != 0 ? *s_names[m_index] : Empty(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return m_index == 0; }

    friend bool operator==(const TSharedName& a, const TSharedName& b) { return a.m_index == b.m_index; }
    friend bool operator!=(const TSharedName& a, const TSharedName& b) { return a.m_index != b.m_index; }
    friend bool operator<(const TSharedName& a, const TSharedName& b) { return a.str() < b.str(); }
    friend bool operator==(const TSharedName& a, const std::string& b) { return a.str() == b; }
    friend bool operator!=(const TSharedName& a, const std::string& b) { return a.str() != b; }
    friend bool operator==(const std::string& a, const TSharedName& b) { return a == b.str(); }
    friend bool operator!=(const std::string& a, const TSharedName& b) { return a != b.str(); }
    friend bool operator==(const TSharedName& a, const char* b) { return a.str() == b; }
    friend bool operator!=(const TSharedName& a, const char* b) { return a.str() != b; }
    friend std::ostream& operator<<(std::ostream& out, const TSharedName& name) { return out << name.str(); }

private:
    static const std::string& Empty();
    // The name's number, 0 for the empty name.
    static std::uint32_t Intern(std::string_view text);

    // The names by number; constant-initialized, so that names made before main are safe.
    static inline const std::string* const* s_names = nullptr;
    std::uint32_t m_index = 0;
};
