// The alias file as the program reads it: the input becomes the file named by GRANTGRID_ALIASES
// and goes through the public entries only, so the reader behind them may change freely.

#include "engine/session/Alias.h"
#include "engine/session/DatabaseError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A file of this process under $TMPDIR, rewritten for every input and removed at exit.
class TInputFile
{
public:
    TInputFile()
    {
        const char* dir = std::getenv("TMPDIR");
        m_path = std::string(dir && *dir ? dir : "/tmp") + "/grantgrid-fuzz-aliases-XXXXXX";
        const int fd = mkstemp(m_path.data());
        if (fd < 0)
            std::abort();
        close(fd);
        setenv("GRANTGRID_ALIASES", m_path.c_str(), 1);
    }
    ~TInputFile() { std::remove(m_path.c_str()); }
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    void Write(const std::uint8_t* data, std::size_t size) const
    {
        FILE* file = std::fopen(m_path.c_str(), "wb");
        if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
            std::abort();
    }

private:
    std::string m_path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TInputFile input;
    input.Write(data, size);
    const std::vector<TAlias> aliases = ReadAliasFile().Aliases;
    // The lookup reads the file again and compares with every name up to the one asked for.
    if (!aliases.empty()) {
        try {
            AliasByName(aliases.back().Name);
        } catch (const EDatabaseError&) {
        }
    }
    return 0;
}
