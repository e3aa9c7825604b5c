/*
 * Converts text between UTF-8 and a connection's character set through a pair of iconv handles,
 * one for each direction. The constructor turns Firebird's charset name into iconv's and opens
 * both handles, or leaves them null where bytes pass through unchanged, which is what Identity()
 * tests. ToConnection and FromConnection then either return the input as it is or run one
 * conversion over the whole text. A failed conversion reports a byte offset, from which the caller
 * builds an EDatabaseError; no partial result gets out.
 */
#include "engine/text/TextCodec.h"

#include "engine/session/DatabaseError.h"
#include "engine/text/AsciiText.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace {

// Firebird's character set names that iconv spells otherwise; the rest it knows by their own name
// with the underscore turned into a dash (ISO8859_1 -> ISO8859-1).
struct TCharsetName
{
    const char* Firebird;
    const char* Iconv;
};
const TCharsetName CharsetNames[] = {
    {"WIN1250", "CP1250"}, {"WIN1251", "CP1251"},      {"WIN1252", "CP1252"},   {"WIN1253", "CP1253"},
    {"WIN1254", "CP1254"}, {"WIN1255", "CP1255"},      {"WIN1256", "CP1256"},   {"WIN1257", "CP1257"},
    {"WIN1258", "CP1258"}, {"DOS437", "CP437"},        {"DOS850", "CP850"},     {"DOS852", "CP852"},
    {"DOS857", "CP857"},   {"DOS860", "CP860"},        {"DOS861", "CP861"},     {"DOS863", "CP863"},
    {"DOS865", "CP865"},   {"DOS866", "CP866"},        {"DOS869", "CP869"},     {"KOI8R", "KOI8-R"},
    {"KOI8U", "KOI8-U"},   {"SJIS_0208", "SHIFT_JIS"}, {"EUCJ_0208", "EUC-JP"}, {"BIG_5", "BIG5"},
    {"GB_2312", "GB2312"}, {"KSC_5601", "EUC-KR"},     {"TIS620", "TIS-620"},   {"CP943C", "CP943"},
    {"ASCII", "ASCII"},
};

// The result is upper case with dashes, and the constructor's comparisons rely on that:
// "unicode_fss" arrives there as "UNICODE-FSS".
std::string IconvName(const std::string& charset)
{
    for (const TCharsetName& name : CharsetNames) {
        if (SameTextAscii(charset, name.Firebird))
            return name.Iconv;
    }
    std::string name = charset;
    for (char& c : name)
        c = c == '_' ? '-' : UpperAscii(c);
    return name;
}

// The code point of the UTF-8 sequence at text[at], or -1 when it is not one.
long CodePointAt(const std::string& text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's high bits give the sequence length: 0xD0 >> 5 is 0x6, so two bytes. A
    // continuation byte (0x80 to 0xBF) matches no case and gives 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size())
        return -1;
    // The mask drops the length bits of the lead byte, and each further byte adds six bits: D0 96
    // gives 0x10, then 0x10 << 6 | 0x16 = 0x416.
    long code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    return code;
}

} // namespace

struct TTextCodec::TIconv
{
    // iconv_open takes the target first and reports failure as -1, not null, so Valid() and the
    // destructor compare with -1.
    TIconv(const std::string& to, const std::string& from) : Handle(iconv_open(to.c_str(), from.c_str())) {}
    ~TIconv()
    {
        if (Handle != reinterpret_cast<iconv_t>(-1))
            iconv_close(Handle);
    }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;
    bool Valid() const { return Handle != reinterpret_cast<iconv_t>(-1); }

    // Converts all of text; on a character it cannot convert, returns false and the byte offset.
    bool Convert(const std::string& text, std::string& out, std::size_t& failedAt) const
    {
        // Puts the handle back in its initial shift state, as an earlier call may have stopped
        // midway. The handle changes although the method is const, so one codec must not convert
        // on two threads at once.
        iconv(Handle, nullptr, nullptr, nullptr, nullptr);
        out.assign(text.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        char* to = out.data();
        std::size_t toLeft = out.size();
        if (iconv(Handle, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
            // iconv leaves its input position at the character it stopped on: 10 bytes with 4 left
            // means offset 6.
            failedAt = text.size() - inLeft;
            return false;
        }
        out.resize(out.size() - toLeft);
        return true;
    }

    iconv_t Handle;
};

TTextCodec::TTextCodec(const std::string& charset) : m_charset(charset)
{
    const std::string name = IconvName(charset);
    m_unicode = name == "UTF8" || name == "UTF-8" || name == "UNICODE-FSS";
    if (m_unicode || name == "NONE" || name.empty())
        return;
    m_toConnection = std::make_unique<TIconv>(name, "UTF-8");
    m_fromConnection = std::make_unique<TIconv>("UTF-8", name);
    if (!m_toConnection->Valid() || !m_fromConnection->Valid())
        throw EDatabaseError("The character set " + charset + " cannot be converted to Unicode");
}

// Defined here because the unique_ptr members need the complete TIconv to delete it.
TTextCodec::~TTextCodec() = default;

std::string TTextCodec::ToConnection(const std::string& utf8) const
{
    if (Identity())
        return utf8;
    std::string out;
    std::size_t failedAt = 0;
    if (m_toConnection->Convert(utf8, out, failedAt))
        return out;
    // Tells the two failures apart: malformed UTF-8 gives -1, while a valid character the charset
    // lacks gives its code point.
    const long code = CodePointAt(utf8, failedAt);
    if (code < 0)
        throw EDatabaseError("The text is not valid UTF-8 at byte " + std::to_string(failedAt + 1));
    char hex[24];
    std::snprintf(hex, sizeof hex, "U+%04lX", code);
    const std::size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    throw EDatabaseError("The character '" + utf8.substr(failedAt, length) + "' (" + hex +
                         ") cannot be carried in the connection's character set " + m_charset);
}

std::string TTextCodec::FromConnection(const std::string& text) const
{
    if (Identity())
        return text;
    std::string out;
    std::size_t failedAt = 0;
    if (m_fromConnection->Convert(text, out, failedAt))
        return out;
    // The cast keeps bytes above 127 from printing as negative numbers where char is signed.
    throw EDatabaseError("The byte " + std::to_string(static_cast<unsigned char>(text[failedAt])) +
                         " is no character of the connection's character set " + m_charset);
}
