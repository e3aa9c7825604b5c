#pragma once

#include <ostream>
#include <string>
#include <vector>

// A benchmark catalog: an embedded Firebird database in code page 1251 with many tables and
// procedures and one user's privilege rows, all granted by SYSDBA, the owner. Its size is its
// number of tables; it has a tenth as many procedures, and the user holds S, I, U, D and R on
// every table but each 50th and X on every procedure: five privilege rows per table. It is built
// once and kept in $XDG_CACHE_HOME/grantgrid-bench (default ~/.cache/grantgrid-bench) under a name
// that carries the generator's version and the size, so later runs start at once.
class TBenchCatalog
{
public:
    // Bump whenever the generated contents change: a catalog cached by an older generator is never
    // taken for a current one. 2: the Cyrillic names are sent in UTF-8, the connection's character
    // set (in code page 1251 they failed to transliterate).
    static constexpr int GeneratorVersion = 2;

    // The catalog the benchmarks mostly use: 10,000 tables, 1,000 procedures, 50,000 rows of the
    // user (about 120,000 rows in RDB$USER_PRIVILEGES with the owner's).
    static constexpr int StandardTables = 10000;
    static constexpr int UngrantedEvery = 50;

    static const char* const User; // the managed user whose rows are loaded

    explicit TBenchCatalog(int tables = StandardTables);

    int TableCount() const { return m_tables; }
    int ProcedureCount() const { return m_tables / 10; }
    int GrantedTables() const { return m_tables - m_tables / UngrantedEvery; }
    int PrivilegeRows() const { return GrantedTables() * 5 + ProcedureCount(); }
    // The objects the catalog reader lists: the tables, the procedures and the role RDB$ADMIN,
    // which every database has. The grid adds a record per class of metadata privileges.
    int ListedObjects() const { return TableCount() + ProcedureCount() + 1; }

    const std::string& Path() const { return m_path; }
    // The engine's alias for the database.
    std::string Alias() const;
    // Builds the database unless the cache already holds it; true when it was built now.
    bool Prepare(std::ostream& progress) const;
    // Writes an alias file naming the catalogs' databases and points the engine at it
    // ($GRANTGRID_ALIASES); the file goes when the process ends.
    static void UseAliasFile(const std::vector<TBenchCatalog>& catalogs);

    // Names of the generated objects, in UTF-8: mostly upper-case ASCII, some in lower case
    // (quoted identifiers) and some Cyrillic, so sorting and transliteration are exercised.
    static std::string TableName(int index);
    static std::string ProcedureName(int index);

private:
    void Build(const std::string& path, std::ostream& progress) const;

    int m_tables;
    std::string m_dir;
    std::string m_path;
};

// The folder the benchmarks keep what they build: $XDG_CACHE_HOME/grantgrid-bench.
std::string BenchCacheDirectory();
