/*
 * Turns a script of GRANT statements into a flat list of rows, one for each combination of
 * grantee, object, privilege and column. ReadDesiredStateFile fetches the text; ParseDesiredState
 * splits it all into tokens, cuts these at each semicolon and hands every slice to a
 * TStatementParser, which appends its rows to one shared vector. Parsing takes nothing but the
 * text, so a grantee written without a kind keeps a placeholder kind until GranteeIn looks the
 * name up among a database's objects. The first mistake throws with its line number, so callers
 * get the rows of the whole script or none.
 */
#include "privileges/DesiredState.h"

#include "engine/text/AsciiText.h"
#include "engine/text/SqlScan.h"
#include "privileges/AccList.h"
#include "privileges/ChangeWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// A desired state is a script of statements: far below this.
constexpr off_t MaxFileSize = 64 * 1024 * 1024;
// The longest name any Firebird takes, in characters: a longer one names nothing.
constexpr std::size_t MaxNameLength = 63;

// A token keeps the line it starts on, so a quoted name running over several lines is reported
// where its quote opens.
struct TToken
{
    enum TKind
    {
        Word,   // an unquoted identifier or keyword, in capitals
        Quoted, // a double-quoted identifier, exactly as meant
        Punct,  // ( ) , ;
        // Tokens never produces this kind; it is what the parser's Peek returns past the end of a
        // statement.
        End
    } Kind = End;
    // For a quoted name the outer quotes are gone and doubled ones are folded; comparing it with a
    // keyword needs a check of Kind too, since "SELECT" in quotes is a name.
    std::string Text;
    int Line = 0;
};

// A bare word starts with a letter only; a digit, an underscore or a dollar sign in that place is
// refused by Tokens as an unexpected character.
bool IsWordStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether the text is UTF-8, the program's text: no stray or overlong byte, no surrogate, at most
// U+10FFFF. The server would refuse such a name only once the plan is made.
bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length follows from the lead byte. Continuation bytes (0x80 to 0xBF), 0xC0,
        // 0xC1 and everything above 0xF4 cannot lead, so they get 0 and fail below.
        const std::size_t length = lead < 0x80                    ? 1
                                   : lead >= 0xC2 && lead <= 0xDF ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The shift strips the length marker off the lead byte: for two bytes the mask is 0x1F, so
        // C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
        unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length: the smallest code point that needs that many bytes. E0 80 80 decodes
        // to 0, below 0x800, and is refused as overlong.
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which equals the number of characters only for
// valid UTF-8; Tokens therefore calls IsUtf8 on a quoted name first. A name of 63 two-byte letters
// has 126 bytes and still passes CheckLength.
std::size_t Characters(const std::string& utf8)
{
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void CheckLength(const std::string& name, int line)
{
    if (Characters(name) > MaxNameLength)
        throw EDesiredStateError(line, "a name longer than 63 characters, which Firebird takes at most");
}

// Scans once from left to right. Every branch must move i forward or throw, and every branch that
// steps over a newline must count it or leave it to the first branch, or later errors would name
// the wrong line.
std::vector<TToken> Tokens(const std::string& text)
{
    std::vector<TToken> tokens;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            // Stops on the newline without consuming it, so the main loop counts the line.
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const int start = line;
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/')) {
                if (text[i] == '\n')
                    ++line;
                ++i;
            }
            if (i >= n)
                throw EDesiredStateError(start, "a comment /* is not closed");
            i += 2;
        } else if (c == '"') {
            const int start = line;
            std::string name;
            ++i;
            for (;;) {
                if (i >= n)
                    throw EDesiredStateError(start, "a quoted name is not closed");
                if (text[i] == '"') {
                    // Two quotes in a row stand for one quote inside the name: "a""b" gives a"b. A
                    // single one ends the name.
                    if (i + 1 < n && text[i + 1] == '"') {
                        name += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n')
                    ++line;
                name += text[i++];
            }
            if (name.empty())
                throw EDesiredStateError(start, "an empty quoted name");
            if (!IsUtf8(name))
                throw EDesiredStateError(start, "a quoted name that is not UTF-8 text");
            CheckLength(name, start);
            tokens.push_back(TToken{TToken::Quoted, name, start});
        } else if (IsWordStart(c)) {
            std::string word;
            // Unquoted names are folded to capitals here, so john and JOHN are the same grantee
            // while "john" in quotes is another; the keyword comparisons rely on this as well.
            while (i < n && IsSqlNameChar(text[i]))
                word += UpperAscii(text[i++]);
            CheckLength(word, line);
            tokens.push_back(TToken{TToken::Word, word, line});
        } else if (c == '(' || c == ')' || c == ',' || c == ';') {
            tokens.push_back(TToken{TToken::Punct, std::string(1, c), line});
            ++i;
        } else {
            // The byte is made unsigned first: where char is signed, a byte of 0x80 or more would
            // be negative and the test for it would fail.
            const auto u = static_cast<unsigned char>(c);
            throw EDesiredStateError(line, u >= 0x80 ? "a name outside ASCII must be in double quotes"
                                                     : "unexpected character '" +
                                                           ShownName(std::string(1, c)) + "'");
        }
    }
    return tokens;
}

// Text of a token for a message, its control characters written out.
std::string Shown(const TToken& token)
{
    switch (token.Kind) {
    case TToken::End:
        return "the end of the statement";
    case TToken::Quoted:
        return "the name \"" + ShownName(token.Text) + "\"";
    default:
        return "'" + ShownName(token.Text) + "'";
    }
}

// A metadata class by the words after CREATE, ALTER ANY or DROP ANY.
struct TClassWord
{
    const char* Word;
    const char* Second; // the second word of CHARACTER SET
    std::int32_t Code;
};
// SEQUENCE and GENERATOR share a code, so either spelling gives the same row.
const TClassWord ClassWords[] = {
    {"TABLE", nullptr, 21},     {"VIEW", nullptr, 22},    {"PROCEDURE", nullptr, 23},
    {"FUNCTION", nullptr, 24},  {"PACKAGE", nullptr, 25}, {"SEQUENCE", nullptr, 26},
    {"GENERATOR", nullptr, 26}, {"DOMAIN", nullptr, 27},  {"EXCEPTION", nullptr, 28},
    {"ROLE", nullptr, 29},      {"CHARACTER", "SET", 30}, {"COLLATION", nullptr, 31},
    {"FILTER", nullptr, 32},
};

// The kind words after ON.
struct TObjectWord
{
    const char* Word;
    std::int32_t Code;
};
// A word that is not listed is taken for the object's name: ON VIEW V TO JOHN reads VIEW as the
// object and then fails at V, where TO is expected.
const TObjectWord ObjectWords[] = {
    {"TABLE", ObjTypeRelation},      {"PROCEDURE", ObjTypeProcedure}, {"FUNCTION", ObjTypeFunction},
    {"PACKAGE", ObjTypePackage},     {"SEQUENCE", ObjTypeSequence},   {"GENERATOR", ObjTypeSequence},
    {"EXCEPTION", ObjTypeException},
};

struct TPrivilegeWord
{
    const char* Word;
    char Letter;
    // Whether a column list in parentheses may follow the word.
    bool Columns;
};
const TPrivilegeWord PrivilegeWords[] = {
    {"SELECT", 'S', false},    {"INSERT", 'I', false},  {"UPDATE", 'U', true},         {"DELETE", 'D', false},
    {"REFERENCES", 'R', true}, {"EXECUTE", 'X', false}, {"USAGE", UsageLetter, false},
};

// Gives null for a quoted token, so GRANT "SELECT" TO JOHN goes on to be read as membership of a
// role with that name.
const TPrivilegeWord* FindPrivilegeWord(const TToken& token)
{
    if (token.Kind != TToken::Word)
        return nullptr;
    for (const TPrivilegeWord& word : PrivilegeWords) {
        if (token.Text == word.Word)
            return &word;
    }
    return nullptr;
}

// One privilege named before ON, with its columns if any.
struct TNamedPrivilege
{
    char Letter;
    // Empty means the whole object, which Emit writes as a single row with an empty column.
    std::vector<std::string> Columns;
};

// A recursive-descent parser for one statement, the tokens from begin up to but not including end.
// The range must not be empty, since the constructor reads its first token, and the token vector
// must outlive the parser, which holds a reference to it.
class TStatementParser
{
public:
    TStatementParser(const std::vector<TToken>& tokens, std::size_t begin, std::size_t end)
        : m_tokens(tokens), m_next(begin), m_end(end), m_line(tokens[begin].Line)
    {
    }

    void Parse(std::vector<TDesiredGrant>& out)
    {
        // COMMIT is accepted and adds no rows.
        if (IsWord("COMMIT")) {
            ++m_next;
            if (IsWord("WORK"))
                ++m_next;
            ExpectEnd();
            return;
        }
        if (!IsWord("GRANT"))
            Fail(Shown(Peek()) + " is no GRANT statement: the file holds only the GRANT statements of the "
                                 "desired state (and COMMIT)");
        ++m_next;
        // The words after GRANT choose the form. ALTER and DROP count as metadata privileges only
        // before ANY or DATABASE, so GRANT ALTER TO JOHN means a role named ALTER; CREATE always
        // takes the metadata branch, so a role of that name has to be quoted. Whatever fits
        // neither form is read as a list of roles.
        if (FindPrivilegeWord(Peek()) != nullptr || IsWord("ALL"))
            ObjectGrant(out);
        else if (IsWord("CREATE") ||
                 ((IsWord("ALTER") || IsWord("DROP")) && (IsWord("ANY", 1) || IsWord("DATABASE", 1))))
            MetadataGrant(out);
        else
            MembershipGrant(out);
    }

private:
    const TToken& Peek(std::size_t ahead = 0) const
    {
        // Looking past the statement yields this End token, so the lookahead tests need no bounds
        // check and cannot see into the next statement.
        static const TToken end;
        return m_next + ahead < m_end ? m_tokens[m_next + ahead] : end;
    }
    bool IsWord(const char* word, std::size_t ahead = 0) const
    {
        const TToken& token = Peek(ahead);
        return token.Kind == TToken::Word && token.Text == word;
    }
    bool IsPunct(char c) const { return Peek().Kind == TToken::Punct && Peek().Text[0] == c; }
    bool IsName(std::size_t ahead = 0) const
    {
        const TToken& token = Peek(ahead);
        return token.Kind == TToken::Word || token.Kind == TToken::Quoted;
    }

    [[noreturn]] void Fail(const std::string& message) const
    {
        // At the end of the statement there is no token to take a line from, so the last token
        // before the semicolon gives it.
        throw EDesiredStateError(Peek().Kind == TToken::End ? m_tokens[m_end - 1].Line : Peek().Line,
                                 message);
    }
    void Expect(const char* word)
    {
        if (!IsWord(word))
            Fail(std::string("expected ") + word + ", found " + Shown(Peek()));
        ++m_next;
    }
    void ExpectPunct(char c)
    {
        if (!IsPunct(c))
            Fail(std::string("expected '") + c + "', found " + Shown(Peek()));
        ++m_next;
    }
    void ExpectEnd()
    {
        if (Peek().Kind != TToken::End)
            Fail("unexpected " + Shown(Peek()));
    }
    // Takes any word, keywords included, as well as quoted names; callers must test for the
    // keywords they care about before calling it.
    std::string Name(const char* what)
    {
        if (!IsName())
            Fail(std::string("expected ") + what + ", found " + Shown(Peek()));
        return m_tokens[m_next++].Text;
    }

    // A kind word counts as one where a name follows it: `TO USER JOHN`, but `TO USER` and `TO USER
    // WITH GRANT OPTION` name the user USER; the words that may follow a name are reserved.
    bool IsKindWord(const char* word) const
    {
        return IsWord(word) && IsName(1) && !IsWord("TO", 1) && !IsWord("WITH", 1) && !IsWord("GRANTED", 1) &&
               !IsWord("AS", 1);
    }

    std::vector<TGrantee> Grantees()
    {
        Expect("TO");
        std::vector<TGrantee> grantees;
        for (;;) {
            TGrantee grantee;
            grantee.Kind = GranteeUnnamedKind;
            // Unquoted PUBLIC before a comma or at the end is typed as a user at once and needs no
            // lookup. With a name after it, the word goes through the general branch.
            if (IsWord("PUBLIC") && !IsName(1)) {
                ++m_next;
                grantee = TGrantee{"PUBLIC", GranteeUser};
            } else {
                // With no kind word the placeholder kind stays: TO ROLE R is settled here, while
                // TO R is left for GranteeIn.
                for (int i = 0; i < GranteeKindCount; ++i) {
                    if (IsKindWord(GranteeKinds[i].SqlWord)) {
                        grantee.Kind = GranteeKinds[i].Code;
                        ++m_next;
                        break;
                    }
                }
                grantee.Name = Name("a grantee");
            }
            grantees.push_back(grantee);
            if (!IsPunct(','))
                return grantees;
            ++m_next;
        }
    }

    // WITH GRANT OPTION (WITH ADMIN OPTION for roles) and GRANTED BY, in either order, at the end.
    void Tail(bool membership, bool& option, std::string& grantor)
    {
        // The option is always set, but grantor is written only when the clause is present;
        // callers pass an empty string, which then means that no grantor was named.
        option = false;
        bool named = false;
        while (Peek().Kind != TToken::End) {
            // Each clause is taken once. A second WITH or a second GRANTED BY no longer matches
            // its branch and ends in the error below.
            if (IsWord("WITH") && !option) {
                ++m_next;
                Expect(membership ? "ADMIN" : "GRANT");
                Expect("OPTION");
                option = true;
            } else if ((IsWord("GRANTED") || IsWord("AS")) && !named) {
                if (IsWord("GRANTED")) {
                    ++m_next;
                    Expect("BY");
                } else {
                    ++m_next;
                }
                if (IsWord("USER") && IsName(1))
                    ++m_next;
                grantor = Name("the grantor");
                named = true;
            } else {
                Fail("unexpected " + Shown(Peek()));
            }
        }
    }

    void Emit(const std::vector<TGrantee>& grantees, std::int32_t objType, const std::string& object,
              char letter, const std::vector<std::string>& columns, bool option, const std::string& grantor,
              std::vector<TDesiredGrant>& out) const
    {
        // Writes the cross product: UPDATE (A, B) granted to two grantees makes four rows. All
        // carry the line on which the statement starts, whatever line the privilege stands on.
        // Repeated names are not merged here.
        for (const TGrantee& grantee : grantees) {
            if (columns.empty())
                out.push_back(TDesiredGrant{grantee, objType, object, letter, grantor, "", option, m_line});
            for (const std::string& column : columns)
                out.push_back(
                    TDesiredGrant{grantee, objType, object, letter, grantor, column, option, m_line});
        }
    }

    void ObjectGrant(std::vector<TDesiredGrant>& out)
    {
        std::vector<TNamedPrivilege> privileges;
        for (;;) {
            if (IsWord("ALL")) {
                ++m_next;
                if (IsWord("PRIVILEGES"))
                    ++m_next;
                // ALL is spelled out as five letters before the object's kind is known; each is
                // checked against that kind further down like a privilege named by itself. No
                // column list is accepted after ALL.
                for (const char letter : {'S', 'I', 'U', 'D', 'R'})
                    privileges.push_back(TNamedPrivilege{letter, {}});
            } else {
                const TPrivilegeWord* word = FindPrivilegeWord(Peek());
                if (word == nullptr)
                    Fail("expected a privilege, found " + Shown(Peek()));
                ++m_next;
                TNamedPrivilege privilege{word->Letter, {}};
                if (IsPunct('(')) {
                    if (!word->Columns)
                        Fail(std::string(word->Word) + " takes no columns");
                    ++m_next;
                    for (;;) {
                        privilege.Columns.push_back(Name("a column"));
                        if (!IsPunct(','))
                            break;
                        ++m_next;
                    }
                    ExpectPunct(')');
                }
                privileges.push_back(privilege);
            }
            if (!IsPunct(','))
                break;
            ++m_next;
        }
        Expect("ON");
        // Without a kind word the object is a relation: ON T and ON TABLE T give the same rows.
        std::int32_t objType = ObjTypeRelation;
        for (const TObjectWord& word : ObjectWords) {
            if (IsKindWord(word.Word)) {
                objType = word.Code;
                ++m_next;
                break;
            }
        }
        const std::string object = Name("an object");
        const std::vector<TGrantee> grantees = Grantees();
        bool option = false;
        std::string grantor;
        Tail(false, option, grantor);
        for (const TNamedPrivilege& privilege : privileges) {
            // The check waits until here because the object's kind comes after the privileges in
            // the statement. Rows already emitted for earlier privileges do no harm, since the
            // exception discards the whole vector in ParseDesiredState.
            const TPrivilegeDef* def = FindPrivilege(privilege.Letter, objType);
            if (def == nullptr)
                throw EDesiredStateError(m_line, std::string(FindLetter(privilege.Letter) != nullptr
                                                                 ? FindLetter(privilege.Letter)->Keyword
                                                                 : "USAGE") +
                                                     " does not apply to a " + FindObjectKind(objType)->Name);
            Emit(grantees, objType, object, privilege.Letter, privilege.Columns, option, grantor, out);
        }
    }

    // Reads a list whose items each repeat their verb, such as CREATE TABLE, ALTER ANY VIEW, DROP
    // DATABASE. The grantees and the options at the end apply to every item.
    void MetadataGrant(std::vector<TDesiredGrant>& out)
    {
        struct TNamed
        {
            char Letter;
            std::int32_t Code;
        };
        std::vector<TNamed> privileges;
        for (;;) {
            char letter = CreateLetter;
            if (IsWord("CREATE")) {
                ++m_next;
                if (IsWord("DATABASE"))
                    Fail("CREATE DATABASE is granted in the security database, not in a database");
            } else if (IsWord("ALTER") || IsWord("DROP")) {
                letter = IsWord("ALTER") ? AlterLetter : DropLetter;
                ++m_next;
                // ALTER DATABASE and DROP DATABASE take no ANY and have no class word, so the item
                // is complete here and the loop goes straight to the next comma.
                if (IsWord("DATABASE")) {
                    ++m_next;
                    privileges.push_back(TNamed{letter, ObjTypeDatabaseClass});
                    if (!IsPunct(','))
                        break;
                    ++m_next;
                    continue;
                }
                Expect("ANY");
            } else {
                Fail("expected CREATE, ALTER or DROP, found " + Shown(Peek()));
            }
            const TClassWord* found = nullptr;
            for (const TClassWord& cls : ClassWords) {
                // CHARACTER matches only when SET follows; the first words in the table all
                // differ, so at most one entry fits.
                if (IsWord(cls.Word) && (cls.Second == nullptr || IsWord(cls.Second, 1)))
                    found = &cls;
            }
            if (found == nullptr)
                Fail("expected a class of objects (TABLE, VIEW, PROCEDURE...), found " + Shown(Peek()));
            // CHARACTER SET takes up two tokens, every other class one.
            m_next += found->Second == nullptr ? 1 : 2;
            privileges.push_back(TNamed{letter, found->Code});
            if (!IsPunct(','))
                break;
            ++m_next;
        }
        const std::vector<TGrantee> grantees = Grantees();
        bool option = false;
        std::string grantor;
        Tail(false, option, grantor);
        // The object of such a row is the class's catalog name. The result of FindMetadataClass is
        // used without a null check, so a code added to ClassWords must be known to that function
        // too.
        for (const TNamed& privilege : privileges)
            Emit(grantees, privilege.Code, FindMetadataClass(privilege.Code)->CatalogName, privilege.Letter,
                 {}, option, grantor, out);
    }

    void MembershipGrant(std::vector<TDesiredGrant>& out)
    {
        // DEFAULT is the keyword only when a name other than TO follows: GRANT DEFAULT R TO JOHN
        // makes R a default role, while GRANT DEFAULT TO JOHN grants a role named DEFAULT.
        const bool byDefault = IsWord("DEFAULT") && IsName(1) && !IsWord("TO", 1);
        if (byDefault)
            ++m_next;
        std::vector<std::string> roles;
        for (;;) {
            roles.push_back(Name("a privilege or a role"));
            if (!IsPunct(','))
                break;
            ++m_next;
        }
        const std::vector<TGrantee> grantees = Grantees();
        bool option = false;
        std::string grantor;
        Tail(true, option, grantor);
        for (const std::string& role : roles) {
            Emit(grantees, ObjTypeRole, role, MemberLetter, {}, option, grantor, out);
            // A default role makes two rows for each grantee, the membership and the default mark.
            // The admin option belongs to the membership, so the mark always carries false.
            if (byDefault)
                Emit(grantees, ObjTypeRole, role, DefaultRoleLetter, {}, false, grantor, out);
        }
    }

    const std::vector<TToken>& m_tokens;
    // Index of the next token to read, counted in the whole script's tokens, not from the start of
    // the statement.
    std::size_t m_next;
    // One past the statement's last token, which is the index of its semicolon.
    std::size_t m_end;
    int m_line;
};

} // namespace

std::vector<TDesiredGrant> ParseDesiredState(const std::string& text)
{
    // Checked before the text is split, so that a binary file is refused with a clear message. The
    // line is one more than the number of newlines before the first NUL.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr)
        throw EDesiredStateError(
            1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find('\0'), '\n')),
            "a NUL byte: this is no text");
    const std::vector<TToken> tokens = Tokens(text);
    std::vector<TDesiredGrant> grants;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // Testing the kind as well keeps a quoted name ";" from ending a statement; a semicolon
        // inside a comment never becomes a token at all.
        if (tokens[i].Kind != TToken::Punct || tokens[i].Text != ";")
            continue;
        // A lone ';' says nothing.
        if (i > begin)
            TStatementParser(tokens, begin, i).Parse(grants);
        begin = i + 1;
    }
    // Tokens left after the last semicolon are an error, even a lone COMMIT, so a script cut off
    // in the middle of a statement is not taken for a complete one. Text with no tokens gives an
    // empty list.
    if (begin < tokens.size())
        throw EDesiredStateError(tokens[begin].Line, "the statement does not end with ';'");
    return grants;
}

std::string ReadDesiredStateFile(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error(path + ": " + std::strerror(errno));
    // stat follows symbolic links, so a link to a regular file passes, while a directory, pipe or
    // device is refused before it is opened.
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error(path + ": not a regular file");
    // The limit is checked before anything is loaded into memory; a file of exactly 64 MiB still
    // passes.
    if (info.st_size > MaxFileSize)
        throw std::runtime_error(path + ": larger than 64 MiB, no desired state");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Catches a file that stat could see but that could not be opened: the stream then has its
    // fail bit set without end of file. An empty file is no error here, because inserting nothing
    // sets the fail bit on text, not on in, and an empty string is returned.
    if (!in && !in.eof())
        throw std::runtime_error(path + ": cannot be read");
    return text.str();
}

// Settles a grantee written without a kind: a role if the object list has one of exactly that
// name, else a user. When a user and a role share the name the role wins, so the script must write
// TO USER to mean the user. A kind given in the script is kept.
TGrantee GranteeIn(const TDesiredGrant& grant, const TAccList& objects)
{
    TGrantee grantee = grant.Grantee;
    if (grantee.Kind == GranteeUnnamedKind)
        grantee.Kind = objects.Find(grantee.Name, ObjTypeRole) != nullptr ? GranteeRole : GranteeUser;
    return grantee;
}

// Names a grant's object for a reader, with the plain word "object" where the type has no known
// kind.
std::string ObjectOf(const TDesiredGrant& grant)
{
    const TObjectKind* kind = FindObjectKind(grant.ObjType);
    return std::string(kind != nullptr ? kind->Name : "object") + " " + ShownName(grant.Object);
}
