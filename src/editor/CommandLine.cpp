#include "editor/CommandLine.h"

namespace {

// Options that take a value, and where the value goes.
std::string* ValueSlot(TCommandLine& line, const std::string& option)
{
    if (option == "--alias")
        return &line.Alias;
    if (option == "--user")
        return &line.User;
    if (option == "--aliases")
        return &line.AliasFile;
    return nullptr;
}

TCommandLine Failed(const std::string& error)
{
    TCommandLine line;
    line.Action = TCommandLine::caError;
    line.Error = error;
    return line;
}

} // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    TCommandLine line;
    bool help = false;
    bool version = false;
    bool print = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool inlineValue = false;
        const auto eq = option.find('=');
        if (option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            inlineValue = true;
        }
        if (std::string* slot = ValueSlot(line, option)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    return Failed("option " + option + " needs a value");
                value = args[++i];
            }
            if (value.empty())
                return Failed("option " + option + " needs a value");
            *slot = value;
        } else if (inlineValue) {
            return Failed("option " + option + " takes no value");
        } else if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--version") {
            version = true;
        } else if (option == "--print-grants") {
            print = true;
        } else {
            return Failed((option.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + option);
        }
    }
    if (help)
        line.Action = TCommandLine::caHelp;
    else if (version)
        line.Action = TCommandLine::caVersion;
    else if (print) {
        if (line.Alias.empty() || line.User.empty())
            return Failed("--print-grants needs --alias and --user");
        line.Action = TCommandLine::caPrintGrants;
    } else if (!line.User.empty() && line.Alias.empty()) {
        return Failed("--user needs --alias");
    }
    return line;
}

std::string Usage()
{
    return "Usage: grantgrid [OPTION]...\n"
           "See and edit the object privileges of the users of a Firebird database.\n"
           "\n"
           "  --alias NAME      choose this database alias at start (the login prompt shows)\n"
           "  --user NAME       then manage this user or role; NAME (procedure) and the like\n"
           "                    name a grantee of another kind, \"Name\" in quotes keeps its case\n"
           "  --aliases FILE    read the aliases from FILE (as GRANTGRID_ALIASES does)\n"
           "  --print-grants    write the GRANT script of --user on --alias to standard output and\n"
           "                    stop, without a window; the login comes from ISC_USER and\n"
           "                    ISC_PASSWORD, else from a prompt on the terminal\n"
           "  --help            show this text and stop\n"
           "  --version         show the version and stop\n"
           "\n"
           "Exit status: 0 done, 1 failed, 2 a wrong command line.\n";
}
