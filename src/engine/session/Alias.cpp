#include "engine/session/Alias.h"

#include "engine/session/DatabaseError.h"
#include "engine/text/AsciiText.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Beyond these the report would bury its first lines; binary data gives one problem a line.
constexpr std::size_t MaxReportedProblems = 20;

// Strips spaces and tabs only, so that other control characters stay in the line for
// ControlCharacter to find.
std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Reads errno as it stands, so it must be called before anything else can change it.
std::string ErrnoText()
{
    return std::generic_category().message(errno);
}

// Owns a descriptor and closes it on every way out of ReadWholeFile. It cannot be copied, as two
// owners would close the same number twice; a negative one, from a failed open, is left alone.
class TFileHandle
{
public:
    explicit TFileHandle(int fd) : m_fd(fd) {}
    ~TFileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    int Fd() const { return m_fd; }

private:
    int m_fd;
};

const char* FileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

std::string TooLarge(long long size)
{
    return "not read: it is larger than 4 MiB (" + std::to_string(size) + " bytes)";
}

// The whole file, or false with the reason. A missing file is an empty one and sets missing.
// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; only then does fstat tell what was
// opened, and what stamp the file has.
bool ReadWholeFile(const std::string& path, std::string& text, std::string& problem, bool& missing,
                   std::string& stamp)
{
    text.clear();
    const TFileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Fd() < 0) {
        missing = errno == ENOENT;
        // A failed open gets a stamp too, made from the error number, so that a missing file and a
        // forbidden one differ.
        stamp = "error " + std::to_string(errno);
        if (missing)
            return true;
        problem = "not read: cannot open it: " + ErrnoText();
        return false;
    }
    struct stat info;
    if (::fstat(file.Fd(), &info) != 0) {
        problem = "not read: cannot examine it: " + ErrnoText();
        return false;
    }
    // Device and inode tell when another file has taken the path, size and modification time when
    // the same file was written to. The stamp is set before the checks below, so a file they
    // refuse has one as well.
    stamp = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
            std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
            std::to_string(info.st_mtim.tv_nsec);
    if (!S_ISREG(info.st_mode)) {
        problem = std::string("not read: it is ") + FileKind(info.st_mode) + ", not a regular file";
        return false;
    }
    if (info.st_size > MaxAliasFileSize) {
        problem = TooLarge(info.st_size);
        return false;
    }
    // Reading on past the limit tells a file that grew since fstat.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.Fd(), buffer, sizeof buffer);
        // A signal interrupted the call before it read anything, so it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            problem = "not read: cannot read it: " + ErrnoText();
            return false;
        }
        if (got == 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
        if (static_cast<long long>(text.size()) > MaxAliasFileSize) {
            problem = TooLarge(static_cast<long long>(text.size()));
            return false;
        }
    }
}

// Makes the key under which names count as repeats, so that Main and MAIN are the same alias.
std::string FoldedName(std::string name)
{
    for (char& c : name)
        c = UpperAscii(c);
    return name;
}

// The first byte that no text line holds (a control character other than the tab), or -1.
int ControlCharacter(const std::string& line)
{
    for (const char c : line) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
        // characters without this cast.
        const auto code = static_cast<unsigned char>(c);
        if ((code < 0x20 && c != '\t') || code == 0x7F)
            return code;
    }
    return -1;
}

std::string ControlCharacterProblem(int code)
{
    if (code == 0)
        return "it holds a NUL byte";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
    return std::string("it holds the control character ") + hex;
}

// Why a section header "[...]" is no valid one; empty when it is.
std::string SectionProblem(const std::string& header)
{
    if (header.size() < 2 || header.back() != ']')
        return "the section header " + header + " does not end with ]";
    // Spaces inside the brackets do not belong to the name: "[ Main ]" is Main. A bracket left
    // within, as in "[a]b]", is refused.
    const std::string name = Trimmed(header.substr(1, header.size() - 2));
    if (name.find_first_of("[]") != std::string::npos)
        return "the section name " + name + " holds a bracket";
    if (name.empty())
        return "the section header has no name";
    return std::string();
}

class TAliasParser
{
public:
    explicit TAliasParser(TAliasFile& file) : m_file(file) {}

    void Parse(const std::string& text)
    {
        // The UTF-8 byte-order mark some editors write first is no part of the first line.
        std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        int number = 0;
        while (start < text.size()) {
            // A last line without a newline runs to the end of the text; start then lies past the
            // end and the loop stops.
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            start = end + 1;
            ++number;
            // Takes off the carriage return of a CRLF line end. One anywhere else within the line
            // is reported as a control character.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ParseLine(number, line);
        }
        // A line causes one problem at most, so the count is one of lines: 25 bad lines give 20
        // reports and "and 5 more lines left out".
        if (m_unreported > 0)
            m_file.Problems.push_back("and " + std::to_string(m_unreported) + " more lines left out");
    }

private:
    void ParseLine(int number, const std::string& raw)
    {
        const std::string line = Trimmed(raw);
        if (const int code = ControlCharacter(line); code >= 0) {
            // A damaged header still ends the section before it: its keys must not land there.
            if (!line.empty() && line.front() == '[')
                m_current = SkippedSection;
            Problem(number, ControlCharacterProblem(code));
            return;
        }
        if (line.empty() || line.front() == ';' || line.front() == '#')
            return;
        if (line.front() == '[') {
            Section(number, line);
            return;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            Problem(number, "it is no section header, KEY=value line or comment");
            return;
        }
        const std::string key = Trimmed(line.substr(0, eq));
        if (key.empty()) {
            Problem(number, "it has no key before =");
            return;
        }
        if (m_current == NoSection) {
            Problem(number, "it lies outside any section");
            return;
        }
        if (m_current == SkippedSection)
            return;
        TAlias& alias = m_file.Aliases[static_cast<std::size_t>(m_current)];
        const std::string value = Trimmed(line.substr(eq + 1));
        if (SameTextAscii(key, "DRIVER"))
            alias.Driver = value;
        else if (SameTextAscii(key, "SERVER NAME"))
            alias.ServerName = value;
        else if (SameTextAscii(key, "USER NAME"))
            alias.UserName = value;
        else if (SameTextAscii(key, "CHARSET") && !value.empty())
            alias.Charset = value;
        else if (SameTextAscii(key, "CONNECT TIMEOUT"))
            Seconds(number, "CONNECT TIMEOUT", value, 1, alias.ConnectTimeout);
        else if (SameTextAscii(key, "LOCK TIMEOUT"))
            Seconds(number, "LOCK TIMEOUT", value, 0, alias.LockTimeout);
    }

    // A whole number of seconds in [least, MaxAliasTimeout]; anything else keeps the default and is
    // reported, so that a typo never means waiting for ever.
    void Seconds(int number, const char* key, const std::string& value, int least, int& seconds)
    {
        // Five digits at most: more are out of range, and would not fit the number.
        int parsed = 0;
        bool valid = !value.empty() && value.size() <= 5;
        for (std::size_t i = 0; valid && i < value.size(); ++i) {
            if (value[i] < '0' || value[i] > '9')
                valid = false;
            else
                parsed = parsed * 10 + (value[i] - '0');
        }
        if (!valid || parsed < least || parsed > MaxAliasTimeout) {
            Problem(number, std::string(key) + " must be a whole number of seconds from " +
                                std::to_string(least) + " to " + std::to_string(MaxAliasTimeout) +
                                ", not \"" + value + "\"");
            return;
        }
        seconds = parsed;
    }

    void Section(int number, const std::string& line)
    {
        // Set first, so that each early return below leaves the section skipped and its keys
        // cannot reach the alias before it.
        m_current = SkippedSection;
        const std::string problem = SectionProblem(line);
        if (!problem.empty()) {
            Problem(number, problem);
            return;
        }
        TAlias alias;
        alias.Name = Trimmed(line.substr(1, line.size() - 2));
        const auto [first, added] = m_lines.emplace(FoldedName(alias.Name), number);
        if (!added) {
            Problem(number, "the alias " + alias.Name + " repeats that of line " +
                                std::to_string(first->second) + "; its section is left out");
            return;
        }
        // An index is kept and not a pointer, because the vector may move its aliases as it grows.
        m_current = static_cast<long>(m_file.Aliases.size());
        m_file.Aliases.push_back(std::move(alias));
    }

    void Problem(int number, const std::string& text)
    {
        if (m_file.Problems.size() < MaxReportedProblems)
            m_file.Problems.push_back("line " + std::to_string(number) + ": " + text);
        else
            ++m_unreported;
    }

    // Where keys go: an index into the aliases, or one of these.
    static constexpr long NoSection = -1;
    static constexpr long SkippedSection = -2;

    TAliasFile& m_file;
    long m_current = NoSection;
    // Folded name -> line of its section, so a repeat is found at once whatever the file's size.
    std::unordered_map<std::string, int> m_lines;
    std::size_t m_unreported = 0;
};

} // namespace

std::string TAliasFile::Report() const
{
    if (Problems.empty())
        return std::string();
    std::string text = "Alias file " + Path + ":";
    for (const std::string& problem : Problems)
        text += "\n" + problem;
    return text;
}

// GRANTGRID_ALIASES names the file itself and goes first; the other two variables name directories
// to which the rest of the path is added. A variable set to nothing counts as unset, and with none
// of them the path is empty.
std::string AliasFilePath()
{
    std::string path = EnvValue("GRANTGRID_ALIASES");
    if (!path.empty())
        return path;
    const std::string config = EnvValue("XDG_CONFIG_HOME");
    if (!config.empty())
        return config + "/grantgrid/aliases.conf";
    const std::string home = EnvValue("HOME");
    if (!home.empty())
        return home + "/.config/grantgrid/aliases.conf";
    return std::string();
}

TAliasFile ReadAliasFile()
{
    TAliasFile file;
    file.Path = AliasFilePath();
    // Without a path there is nothing to open, and that is not recorded as a problem.
    if (file.Path.empty())
        return file;
    std::string text;
    std::string problem;
    if (!ReadWholeFile(file.Path, text, problem, file.Missing, file.Stamp)) {
        file.Problems.push_back(problem);
        file.Read = false;
        return file;
    }
    TAliasParser(file).Parse(text);
    return file;
}

TAlias AliasByName(const std::string& name)
{
    TAliasFile file = ReadAliasFile();
    for (TAlias& alias : file.Aliases) {
        // The list belongs to this call alone, so the alias can be moved out of it.
        if (SameTextAscii(alias.Name, name))
            return std::move(alias);
    }
    std::string message = "Invalid alias name " + name;
    // The message adds why the file could not be read, or that it does not exist. When it was
    // read, problems with single lines are not mentioned.
    if (!file.Read)
        message += "\n" + file.Report();
    else if (file.Missing)
        message += "\nAlias file " + file.Path + ": it does not exist";
    throw EDatabaseError(message);
}

std::string EmbeddedPath(const std::string& serverName)
{
    if (serverName.find("://") != std::string::npos)
        return std::string();
    // "host:path" and "host/port:path" go through a server; "/data/a:b.fdb" and "./a:b" are files.
    const auto colon = serverName.find(':');
    if (colon == std::string::npos || colon == 0)
        return serverName;
    const std::string head = serverName.substr(0, colon);
    const bool host = head[0] != '/' && head[0] != '.' && head.find('/') == head.rfind('/');
    return host ? std::string() : serverName;
}

std::string NotADatabaseFile(const std::string& path)
{
    struct stat info = {};
    // Follows links: a link to a database file is a database file. What is not there is the
    // engine's to report (or a name of its own databases.conf).
    if (path.empty() || stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode))
        return std::string();
    const char* what = S_ISDIR(info.st_mode)    ? "a directory"
                       : S_ISFIFO(info.st_mode) ? "a FIFO"
                       : S_ISCHR(info.st_mode)  ? "a character device"
                       : S_ISBLK(info.st_mode)  ? "a block device"
                       : S_ISSOCK(info.st_mode) ? "a socket"
                                                : "not a regular file";
    return path + " is " + what + ", not a database file";
}
