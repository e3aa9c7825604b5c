/*
 * Generates a benchmark database from nothing but a table count, caches it on disk and names it to
 * the engine through an alias file. Object names are computed from an index, so the pass that
 * creates objects and the pass that grants on them agree without keeping a list. Prepare calls
 * Build only when the cache file is absent, and Build commits the objects before it starts the
 * grants. UseAliasFile writes paths without checking that the databases exist, so Prepare has to
 * come before the first login through an alias.
 */
#include "BenchCatalog.h"

#include "FbExec.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbTransaction.h"
#include "engine/text/SqlQuote.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

const char* const TBenchCatalog::User = "BENCH_USER";

namespace {

const char* const Words[] = {"ACCOUNT", "ORDER", "CUSTOMER", "INVOICE",  "LEDGER", "STOCK",    "PAYMENT",
                             "ENTRY",   "ITEM",  "REGION",   "BRANCH",   "TARIFF", "CONTRACT", "PERSON",
                             "ADDRESS", "DEBT",  "BALANCE",  "CURRENCY", "RATE",   "DOCUMENT", "SUPPLIER"};
constexpr int WordCount = sizeof Words / sizeof Words[0];

// Cyrillic words in UTF-8, the connection's character set: СКЛАД, ТОВАР, СЧЕТ, КЛИЕНТ. At two
// bytes a letter they keep names within 31 bytes.
const char* const CyrillicWords[] = {
    "\xD0\xA1\xD0\x9A\xD0\x9B\xD0\x90\xD0\x94", "\xD0\xA2\xD0\x9E\xD0\x92\xD0\x90\xD0\xA0",
    "\xD0\xA1\xD0\xA7\xD0\x95\xD0\xA2", "\xD0\x9A\xD0\x9B\xD0\x98\xD0\x95\xD0\x9D\xD0\xA2"};
constexpr int CyrillicCount = sizeof CyrillicWords / sizeof CyrillicWords[0];

// Pads to five digits, so 42 becomes 00042 and names of equal words sort by index. The buffer has
// room for the longest int, sign included.
std::string Number(int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%05d", n);
    return buffer;
}

std::string LowerAscii(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// An unset variable and an empty one both come back as an empty string, so callers treat them
// alike.
std::string EnvValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Only computes the path; Prepare and UseAliasFile create the folder before they write to it.
std::string BenchCacheDirectory()
{
    std::string base = EnvValue("XDG_CACHE_HOME");
    if (base.empty()) {
        const std::string home = EnvValue("HOME");
        if (home.empty())
            throw std::runtime_error("Neither XDG_CACHE_HOME nor HOME is set");
        base = home + "/.cache";
    }
    return base + "/grantgrid-bench";
}

// The initialisers run in the order the members are declared, and m_path is built from m_dir, so
// m_dir must stay declared before it. The default size gives catalog-v1-10000.fdb.
TBenchCatalog::TBenchCatalog(int tables)
    : m_tables(tables), m_dir(BenchCacheDirectory()),
      m_path(m_dir + "/catalog-v" + std::to_string(GeneratorVersion) + "-" + std::to_string(tables) + ".fdb")
{
    // The path reaches an alias file line by line; a line break in it would add keys of its own.
    if (m_path.find_first_of("\r\n") != std::string::npos)
        throw std::runtime_error("The cache path holds a line break: " + m_path);
}

// Carries the size, so catalogs of different sizes can stand in one alias file without sharing a
// section name.
std::string TBenchCatalog::Alias() const
{
    return "GRANTGRID_BENCH_" + std::to_string(m_tables);
}

// The trailing index makes each name unique; the words only vary its shape. Index 25 takes word 4
// and word 1 and gives LEDGER_ORDER_00025, index 3 gives invoice_account_00003 in lower case, and
// index 7 gives the fourth Cyrillic word with _00007. Changing any of this changes the generated
// contents.
std::string TBenchCatalog::TableName(int index)
{
    if (index % 25 == 7)
        return std::string(CyrillicWords[index % CyrillicCount]) + "_" + Number(index);
    const std::string name = std::string(Words[index % WordCount]) + "_" +
                             Words[(index / WordCount) % WordCount] + "_" + Number(index);
    return index % 10 == 3 ? LowerAscii(name) : name;
}

// Index 4 takes word 28 % 21 = 7 and gives P_ENTRY_00004. As with tables, the number is what keeps
// names apart.
std::string TBenchCatalog::ProcedureName(int index)
{
    return std::string("P_") + Words[(index * 7) % WordCount] + "_" + Number(index);
}

// A file at m_path counts as a complete catalog and is not opened to check it, which is why Build
// must never write under that name.
bool TBenchCatalog::Prepare(std::ostream& progress) const
{
    if (fs::exists(m_path))
        return false;
    fs::create_directories(m_dir);
    // Built under a name of its own and renamed when complete, so an interrupted build is never
    // taken for a cached one.
    const std::string partial = m_path + "." + std::to_string(getpid()) + ".partial";
    // A process that died earlier may have had the same id and left its partial file, over which
    // CREATE DATABASE would fail.
    fs::remove(partial);
    try {
        Build(partial, progress);
    } catch (...) {
        // The overload with an error code does not throw, so a failed clean-up cannot replace the
        // exception that Build raised.
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
    // Both names are in the same folder, so the rename stays within one file system and puts the
    // finished file in place in one step. If two processes built at once, the later one replaces
    // the earlier one's file.
    fs::rename(partial, m_path);
    return true;
}

void TBenchCatalog::Build(const std::string& path, std::ostream& progress) const
{
    const auto start = std::chrono::steady_clock::now();
    TFbAttachment database;
    {
        // Left unstarted on purpose: CREATE DATABASE runs outside any transaction and fills in the
        // attachment's handle itself.
        TFbTransaction none;
        FbExecImmediate(database, none,
                        "CREATE DATABASE " + QuoteSqlLiteral(path) +
                            " USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251");
    }
    // The connection's character set decides how the names' bytes are read.
    database.Release();
    // Attached in UTF8, the engine converts the UTF-8 names in the statements below to the
    // database's WIN1251.
    database.Attach(path, EmbeddedSysdbaDpb());

    // Objects must be committed before they can be granted on: one transaction for each step.
    TFbTransaction ddl;
    ddl.Start(database.Handle(), TFbTransaction::ReadWrite);
    for (int i = 0; i < TableCount(); ++i)
        FbExecImmediate(database, ddl,
                        "CREATE TABLE " + QuoteSqlIdentifier(TableName(i)) +
                            " (ID INTEGER, NOTE VARCHAR(40))");
    for (int i = 0; i < ProcedureCount(); ++i)
        FbExecImmediate(database, ddl,
                        "CREATE PROCEDURE " + QuoteSqlIdentifier(ProcedureName(i)) +
                            " RETURNS (R INTEGER) AS BEGIN R = 1; SUSPEND; END");
    ddl.Commit();
    progress << "  " << TableCount() << " tables and " << ProcedureCount() << " procedures in "
             << SecondsSince(start) << " s\n";

    const std::string grantee = QuoteSqlIdentifier(User);
    TFbTransaction grants;
    grants.Start(database.Handle(), TFbTransaction::ReadWrite);
    for (int i = 0; i < TableCount(); ++i) {
        // Skips tables 49, 99, 149 and so on, m_tables / 50 in all, which is the number
        // GrantedTables subtracts. The two must change together.
        if (i % UngrantedEvery == UngrantedEvery - 1)
            continue;
        // Five privileges make five rows per table, the factor PrivilegeRows uses: 9,800 granted
        // tables * 5 + 1,000 procedures = 50,000.
        FbExecImmediate(database, grants,
                        "GRANT SELECT, INSERT, UPDATE, DELETE, REFERENCES ON " +
                            QuoteSqlIdentifier(TableName(i)) + " TO " + grantee);
    }
    for (int i = 0; i < ProcedureCount(); ++i)
        FbExecImmediate(database, grants,
                        "GRANT EXECUTE ON PROCEDURE " + QuoteSqlIdentifier(ProcedureName(i)) + " TO " +
                            grantee);
    grants.Commit();
    // Detached before returning, because Prepare renames the file next and no attachment should
    // still hold it under the old name.
    database.Detach();
    progress << "  " << PrivilegeRows() << " privilege rows; built in " << SecondsSince(start) << " s\n";
}

void TBenchCatalog::UseAliasFile(const std::vector<TBenchCatalog>& catalogs)
{
    const std::string dir = BenchCacheDirectory();
    fs::create_directories(dir);
    // The process id keeps benchmarks that run at the same time from overwriting each other's
    // alias file. A second call in one process rewrites the same file, so only the last list of
    // catalogs holds.
    const std::string file = dir + "/aliases-" + std::to_string(getpid()) + ".conf";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const TBenchCatalog& catalog : catalogs)
            out << "[" << catalog.Alias() << "]\nDRIVER=INTRBASE\nSERVER NAME=" << catalog.Path()
                << "\nUSER NAME=SYSDBA\nCHARSET=UTF8\n";
        if (!out)
            throw std::runtime_error("Cannot write " + file);
    }
    setenv("GRANTGRID_ALIASES", file.c_str(), 1);
    // Read at every look-up: it stays until the process ends.
    static std::vector<std::string> written;
    // The list is empty only on the first call, so the handler is registered once. It is
    // registered after the static list is constructed and therefore runs before the list is
    // destroyed. A path listed twice does no harm, as the result of the second remove is ignored.
    if (written.empty())
        std::atexit([] {
            for (const std::string& path : written)
                std::remove(path.c_str());
        });
    written.push_back(file);
}
