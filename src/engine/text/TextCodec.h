#pragma once

#include <memory>
#include <string>

// The program's text is UTF-8; a connection speaks the character set its alias names (UTF8 by
// default). This converts between the two where they differ. Nothing is ever replaced: a
// character the other side cannot carry is an error that names it.
class TTextCodec
{
public:
    // Firebird's name of the connection's character set (UTF8, WIN1251, ISO8859_1, ...).
    // Throws EDatabaseError for one this program cannot convert.
    explicit TTextCodec(const std::string& charset);
    ~TTextCodec();
    TTextCodec(const TTextCodec&) = delete;
    TTextCodec& operator=(const TTextCodec&) = delete;

    // UTF-8 (or NONE, which carries bytes as they are) on both sides: no conversion.
    bool Identity() const { return m_toConnection == nullptr; }
    // UTF8 or UNICODE_FSS: the connection carries the catalog's names as the very bytes Firebird
    // keeps them in (NONE carries bytes too, but of no known character set).
    bool Unicode() const { return m_unicode; }

    std::string ToConnection(const std::string& utf8) const;
    std::string FromConnection(const std::string& text) const;

private:
    struct TIconv;

    std::string m_charset;
    bool m_unicode = false;
    std::unique_ptr<TIconv> m_toConnection;
    std::unique_ptr<TIconv> m_fromConnection;
};
