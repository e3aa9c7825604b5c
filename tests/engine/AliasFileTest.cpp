// The alias file is read only when it is a regular file of sane size, never blocking; every line
// it cannot take is left out and reported by number, and the rest is kept.

#include "engine/session/Alias.h"
#include "engine/session/DatabaseError.h"
#include "engine/session/Session.h"
#include "support/TempDir.h"
#include "support/TestAliases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Each test gets a temporary folder and an alias file in it. A test either fills that file through
// Aliases.Write or points the environment variable at a path of its own with UseFile, then reads
// it back and compares aliases and problems word for word.
class AliasFileTest : public ::testing::Test
{
protected:
    // Points GRANTGRID_ALIASES at the path (TTestAliases puts back what was there).
    static void UseFile(const std::string& path) { setenv("GRANTGRID_ALIASES", path.c_str(), 1); }

    // Returns the message instead of letting the exception out, so a lookup that unexpectedly
    // succeeds shows up as "(no error)" in the comparison. An exception of another type still
    // escapes and fails the test.
    static std::string InvalidAliasError(const std::string& name)
    {
        try {
            AliasByName(name);
        } catch (const EDatabaseError& e) {
            return e.what();
        }
        return "(no error)";
    }

    // Each alias as "NAME DRIVER SERVER".
    static Lines Described(const TAliasFile& file)
    {
        // An empty field keeps its separating space: an alias without a server name gives "B
        // INTRBASE ", and one without a driver gives "A  /db/a.fdb" with two spaces.
        Lines lines;
        for (const TAlias& alias : file.Aliases)
            lines.push_back(alias.Name + " " + alias.Driver + " " + alias.ServerName);
        return lines;
    }

    // Dir has to stay declared before Aliases: members are initialised in declaration order, and
    // Aliases is built from Dir.
    TTempDir Dir;
    TTestAliases Aliases{Dir};
};

struct UnreadCase
{
    const char* name;
    // In the test's folder unless absolute.
    std::string file;
    // Makes what the path names; 0 when that worked.
    std::function<int(const std::string& path)> make;
    // The whole text of the single entry expected in Problems; the test builds the expected report
    // and lookup error from it too.
    std::string problem;
};

// Gives 0 or -1 like the system calls beside it in the table, so it can serve directly as the
// result of a make function.
int WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return out ? 0 : -1;
}

// All rows run in one test and share its folder, so each needs a path of its own. The endings
// after "cannot open it:" are the system's wording for the error, so they depend on the C library.
const UnreadCase UnreadCases[] = {
    {"Fifo", "fifo", [](const std::string& path) { return mkfifo(path.c_str(), 0600); },
     "not read: it is a FIFO, not a regular file"},
    {"DevZero", "/dev/zero", [](const std::string&) { return 0; },
     "not read: it is a character device, not a regular file"},
    {"Directory", "folder", [](const std::string& path) { return mkdir(path.c_str(), 0700); },
     "not read: it is a directory, not a regular file"},
    {"OneByteTooLarge", "large.conf",
     [](const std::string& path) {
         // MaxAliasFileSize + 1 is 4 * 1024 * 1024 + 1 = 4194305 bytes, the smallest size refused.
         // The LargestSize row of LinesCases covers the other side of the limit.
         return WriteFile(path, "[A]\nDRIVER=INTRBASE\n") + truncate(path.c_str(), MaxAliasFileSize + 1);
     },
     "not read: it is larger than 4 MiB (4194305 bytes)"},
    // Opening fails for root too, unlike a file of mode 000.
    {"SymbolicLinkLoop", "loop", [](const std::string& path) { return symlink(path.c_str(), path.c_str()); },
     "not read: cannot open it: Too many levels of symbolic links"},
    {"BelowARegularFile", "plain/aliases.conf",
     [](const std::string& path) { return WriteFile(path.substr(0, path.rfind('/')), "[A]\n"); },
     "not read: cannot open it: Not a directory"},
};

// Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a reader
// that loses its check of the file type may hang here rather than fail an expectation.
TEST_F(AliasFileTest, OnlyARegularFileOfSaneSizeIsRead)
{
    for (const UnreadCase& c : UnreadCases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.file.front() == '/' ? c.file : Dir.File(c.file);
        // A path that could not be made would yield a different problem text, so the test stops
        // here instead of reporting a misleading mismatch.
        ASSERT_EQ(c.make(path), 0);
        UseFile(path);
        const TAliasFile file = ReadAliasFile();
        EXPECT_EQ(file.Path, path);
        EXPECT_FALSE(file.Read);
        EXPECT_TRUE(file.Aliases.empty());
        EXPECT_EQ(file.Problems, Lines{c.problem});
        const std::string report = "Alias file " + path + ":\n" + c.problem;
        EXPECT_EQ(file.Report(), report);
        EXPECT_EQ(Session().ListAliases().Report(), report);
        // When the file was not read, the lookup error carries the report on the lines below it,
        // so the user learns why the alias is unknown.
        EXPECT_EQ(InvalidAliasError("A"), "Invalid alias name A\n" + report);
    }
}

TEST_F(AliasFileTest, AFileOfMode000IsReportedUnreadable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file of mode 000; OnlyARegularFileOfSaneSizeIsRead covers an open "
                        "failure with a symbolic link loop instead";
    const std::string path = Dir.File("locked.conf");
    ASSERT_EQ(WriteFile(path, "[A]\nDRIVER=INTRBASE\n"), 0);
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    UseFile(path);
    const TAliasFile file = ReadAliasFile();
    EXPECT_TRUE(file.Aliases.empty());
    EXPECT_EQ(file.Problems, Lines{"not read: cannot open it: Permission denied"});
}

struct LinesCase
{
    const char* name;
    // A std::string rather than a char pointer, because some rows hold NUL bytes. Those literals
    // need the s suffix, since conversion from a plain literal would stop at the first NUL.
    std::string text;
    Lines aliases; // "NAME DRIVER SERVER"
    Lines problems;
};

// Exactly the largest size read: one alias, then blank lines.
std::string FileOfTheLargestSize()
{
    std::string text = "[A]\nDRIVER=INTRBASE\n";
    // The two lines above take 20 bytes, so 4194284 newlines fill the file up to 4194304 bytes.
    // Blank lines are no problem, so the row expects an empty problem list.
    text.resize(static_cast<std::size_t>(MaxAliasFileSize), '\n');
    return text;
}

const LinesCase LinesCases[] = {
    {"SoundFile",
     "; comment\r\n# comment\r\n\r\n  [ Main ]  \r\nDriver = INTRBASE\r\nSERVER "
     "NAME=/db/m.fdb\r\nPATH=/x\r\n",
     {"Main INTRBASE /db/m.fdb"},
     {}},
    {"NestedSection",
     "[[NESTED]]\nDRIVER=INTRBASE\n[B]\nDRIVER=INTRBASE\n",
     {"B INTRBASE "},
     {"line 1: the section name [NESTED] holds a bracket"}},
    // The keys of a section left out must not land in the section before it.
    {"StrayBracket",
     "[A]\nDRIVER=INTRBASE\nSERVER NAME=/db/a.fdb\n[BROKEN]]\nSERVER NAME=/db/other.fdb\n",
     {"A INTRBASE /db/a.fdb"},
     {"line 4: the section name BROKEN] holds a bracket"}},
    {"UnclosedAndNamelessSections",
     "[OPEN\nDRIVER=INTRBASE\n[  ]\nDRIVER=INTRBASE\n[C]\nDRIVER=INTRBASE\n",
     {"C INTRBASE "},
     {"line 1: the section header [OPEN does not end with ]", "line 3: the section header has no name"}},
    {"NulInAValue",
     "[A]\nDRIVER=INTRBASE\nSERVER NAME=/db/a.fdb\0/etc/passwd\nUSER NAME=SYSDBA\n"s,
     {"A INTRBASE "},
     {"line 3: it holds a NUL byte"}},
    {"NulInASectionHeader",
     "[A]\nSERVER NAME=/db/a.fdb\n[B\0]\nSERVER NAME=/db/b.fdb\n"s,
     {"A  /db/a.fdb"},
     {"line 3: it holds a NUL byte"}},
    {"ControlCharacters",
     "[A]\rDRIVER=INTRBASE\n[B]\nDRIVER=INTR\x01"
     "BASE\nSERVER NAME=/db/b\x7f.fdb\n",
     {"B  "},
     {"line 1: it holds the control character 0x0D", "line 3: it holds the control character 0x01",
      "line 4: it holds the control character 0x7F"}},
    {"LinesThatAreNoKeys",
     "DRIVER=INTRBASE\n[A]\nINTRBASE\n=INTRBASE\nDRIVER=INTRBASE\n",
     {"A INTRBASE "},
     {"line 1: it lies outside any section", "line 3: it is no section header, KEY=value line or comment",
      "line 4: it has no key before ="}},
    {"RepeatedSection",
     "[Alpha]\nDRIVER=STANDARD\n[beta]\nDRIVER=INTRBASE\n[ALPHA]\nDRIVER=INTRBASE\n",
     {"Alpha STANDARD ", "beta INTRBASE "},
     {"line 5: the alias ALPHA repeats that of line 1; its section is left out"}},
    {"LargestSize", FileOfTheLargestSize(), {"A INTRBASE "}, {}},
};

TEST_F(AliasFileTest, MalformedLinesAreLeftOutByNumberAndTheRestKept)
{
    for (const LinesCase& c : LinesCases) {
        SCOPED_TRACE(c.name);
        Aliases.Write(c.text);
        const TAliasFile file = ReadAliasFile();
        // Lines left out do not make the file count as unread; Read is false for the files refused
        // as a whole.
        EXPECT_TRUE(file.Read);
        EXPECT_EQ(Described(file), c.aliases);
        EXPECT_EQ(file.Problems, c.problems);
        // Once the file has been read, an unknown name gets the bare message even if some lines
        // had problems.
        EXPECT_EQ(InvalidAliasError("NOWHERE"), "Invalid alias name NOWHERE") << "lines left out were listed";
    }
}

// Editors on Windows start a UTF-8 file with a byte-order mark: it must not cost the first alias.
TEST_F(AliasFileTest, AByteOrderMarkAtTheStartIsSkipped)
{
    // With the mark kept, the first line would not begin with a bracket, and the section FIRST
    // would be lost along with its keys.
    Aliases.Write(
        "\xEF\xBB\xBF[FIRST]\nDRIVER=INTRBASE\nSERVER NAME=/db/first.fdb\n[SECOND]\nDRIVER=INTRBASE\n");
    const TAliasFile file = ReadAliasFile();
    EXPECT_EQ(Described(file), (Lines{"FIRST INTRBASE /db/first.fdb", "SECOND INTRBASE "}));
    EXPECT_TRUE(file.Problems.empty()) << file.Report();
    EXPECT_EQ(AliasByName("first").ServerName, "/db/first.fdb");
}

// Without the file no alias exists; the message says which file was looked for.
TEST_F(AliasFileTest, AMissingFileIsNamedWhenAnAliasIsAskedFor)
{
    // The folder does not exist either. That still counts as Missing, whereas a path below a
    // regular file is reported as a problem in opening.
    const std::string path = Dir.File("nowhere/aliases.conf");
    UseFile(path);
    const TAliasFile file = ReadAliasFile();
    EXPECT_TRUE(file.Missing);
    EXPECT_TRUE(file.Aliases.empty());
    EXPECT_EQ(InvalidAliasError("DEMO"),
              "Invalid alias name DEMO\nAlias file " + path + ": it does not exist");
}

TEST_F(AliasFileTest, BinaryGarbageGivesNoAliasesAndABoundedReport)
{
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 65536; ++i) {
        // A fixed seed gives the same bytes on every run, and unsigned arithmetic wraps by
        // definition. The top byte is taken because the low bits of such a generator repeat after
        // short periods.
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(state >> 24);
    }
    Aliases.Write(garbage);
    const TAliasFile file = ReadAliasFile();
    EXPECT_TRUE(file.Aliases.empty());
    ASSERT_EQ(file.Problems.size(), 21u) << "twenty lines, then how many more";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(file.Problems.front().rfind("line 1: it holds ", 0), 0u) << file.Problems.front();
    EXPECT_EQ(file.Problems.back().rfind("and ", 0), 0u) << file.Problems.back();
    EXPECT_NE(file.Problems.back().find(" more lines left out"), std::string::npos);
}

TEST_F(AliasFileTest, ManyAliasesAreReadOnceEachWithRepeatsFoundByName)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "[ALIAS_" + std::to_string(i) + "]\nDRIVER=INTRBASE\n";
    text += "[alias_0]\nDRIVER=STANDARD\n";
    Aliases.Write(text);
    const TAliasFile file = Session().ListAliases();
    ASSERT_EQ(file.Aliases.size(), 10000u);
    EXPECT_EQ(file.Aliases.front().Name, "ALIAS_0");
    EXPECT_EQ(file.Aliases.front().Driver, "INTRBASE");
    EXPECT_EQ(file.Aliases[1].Name, "ALIAS_1") << "sorted by name";
    // Names sort as text, so ALIAS_10 comes before ALIAS_2; in file order ALIAS_2 would stand
    // here.
    EXPECT_EQ(file.Aliases[2].Name, "ALIAS_10");
    EXPECT_EQ(file.Problems,
              Lines{"line 20001: the alias alias_0 repeats that of line 1; its section is left out"});
}

} // namespace

// The timeouts bound every wait on the server: a value that is no whole number of seconds in range
// is reported and the default kept, never read as "wait for ever".
TEST_F(AliasFileTest, TimeoutsAreWholeSecondsInRangeOrReportedWithTheDefaultKept)
{
    struct Case
    {
        const char* lines;
        int connect;
        int lock;
        Lines problems;
    };
    // The lower bounds differ: 0 is accepted for the lock timeout but not for the connect timeout.
    // 99999999999 does not fit a 32-bit int and must be reported, not wrapped into some other
    // number. A bad value affects only its own key, and the alias itself stays.
    const Case cases[] = {
        {"", 15, 10, {}},
        {"CONNECT TIMEOUT=3\nLOCK TIMEOUT=0\n", 3, 0, {}},
        {"connect timeout = 3600\nLock Timeout=3600\n", 3600, 3600, {}},
        {"CONNECT TIMEOUT=0\n",
         15,
         10,
         {"line 3: CONNECT TIMEOUT must be a whole number of seconds from 1 to 3600, not \"0\""}},
        {"LOCK TIMEOUT=3601\n",
         15,
         10,
         {"line 3: LOCK TIMEOUT must be a whole number of seconds from 0 to 3600, not \"3601\""}},
        {"LOCK TIMEOUT=-1\nCONNECT TIMEOUT=\n",
         15,
         10,
         {"line 3: LOCK TIMEOUT must be a whole number of seconds from 0 to 3600, not \"-1\"",
          "line 4: CONNECT TIMEOUT must be a whole number of seconds from 1 to 3600, not \"\""}},
        {"CONNECT TIMEOUT=2s\nLOCK TIMEOUT=99999999999\n",
         15,
         10,
         {"line 3: CONNECT TIMEOUT must be a whole number of seconds from 1 to 3600, not \"2s\"",
          "line 4: LOCK TIMEOUT must be a whole number of seconds from 0 to 3600, not \"99999999999\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Aliases.Write("[DB]\nDRIVER=INTRBASE\n"s + c.lines);
        const TAliasFile file = ReadAliasFile();
        // Stops the test before the lines below index an empty list.
        ASSERT_EQ(file.Aliases.size(), 1u);
        EXPECT_EQ(file.Aliases[0].ConnectTimeout, c.connect);
        EXPECT_EQ(file.Aliases[0].LockTimeout, c.lock);
        EXPECT_EQ(file.Problems, c.problems);
    }
}
