#pragma once

#include <ostream>
#include <string>

// The benchmark's catalog: an embedded Firebird database in code page 1251 with many tables and
// procedures and one user's privilege rows, all granted by SYSDBA. It is built once and kept in
// $XDG_CACHE_HOME/grantgrid-bench (default ~/.cache/grantgrid-bench) under a name that carries
// the generator's version, so a changed generator builds a new file and later runs start at once.
class TBenchCatalog
{
public:
    // Bump whenever the generated contents change.
    static constexpr int GeneratorVersion = 1;

    static constexpr int TableCount = 10000;
    static constexpr int ProcedureCount = 1000;
    // Every table but each 50th gets S, I, U, D and R; every procedure gets X.
    static constexpr int UngrantedEvery = 50;
    static constexpr int GrantedTables = TableCount - TableCount / UngrantedEvery;
    static constexpr int PrivilegeRows = GrantedTables * 5 + ProcedureCount;

    static const char* const User;  // the managed user whose rows are loaded
    static const char* const Alias; // the engine's alias for the database

    TBenchCatalog();

    const std::string& Path() const { return m_path; }
    // Builds the database unless the cache already holds it; true when it was built now.
    bool Prepare(std::ostream& progress) const;
    // Writes an alias file naming the database and points the engine at it ($GRANTGRID_ALIASES).
    void UseAliasFile() const;

    // Names of the generated objects, code page 1251: mostly upper-case ASCII, some in lower
    // case (quoted identifiers) and some Cyrillic, so sorting and transliteration are exercised.
    static std::string TableName(int index);
    static std::string ProcedureName(int index);

private:
    void Build(const std::string& path, std::ostream& progress) const;

    std::string m_dir;
    std::string m_path;
};
