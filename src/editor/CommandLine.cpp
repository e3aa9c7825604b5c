/*
 * Turns the arguments into a TCommandLine in two passes. The loop reads one option at a time and
 * stops at the first malformed one; the checks after it judge the combination and pick the action.
 * Rules about combinations wait for the second pass because options may come in any order, so
 * --jobs may stand before the --plan it needs. Each failure returns at once with a single message.
 */
#include "editor/CommandLine.h"

#include "privileges/TypedName.h"

#include <cstdlib>

namespace {

const char* const GranteeOptions = "--user, --role or --grantee";

// An option listed here also needs its own branch in ParseCommandLine: whatever no branch there
// names is read as a grantee option, and GranteeOf takes it for a user unless it is --role or
// --grantee.
bool TakesValue(const std::string& option)
{
    return option == "--alias" || option == "--aliases" || option == "--user" || option == "--role" ||
           option == "--grantee" || option == "--plan" || option == "--apply" ||
           option == "--aliases-matching" || option == "--jobs";
}

// "user, role, procedure, ...": the kinds --grantee takes.
std::string KindWords()
{
    std::string words;
    for (int i = 0; i < GranteeKindCount; ++i)
        words += (i == 0 ? "" : ", ") + GranteeKindWord(GranteeKinds[i].Code);
    return words;
}

// The grantee of a grantee option's value; error says why there is none. The option names the
// kind, so the name may not name one as well.
std::optional<TGrantee> GranteeOf(const std::string& option, const std::string& value, std::string& error)
{
    std::string name = value;
    const TGranteeKind* kind = FindGranteeKind(option == "--role" ? GranteeRole : GranteeUser);
    if (option == "--grantee") {
        // Split at the first colon, so a name may hold further ones: procedure:GET_EMP_PROJ gives
        // the kind word procedure and the name GET_EMP_PROJ. Without a colon there is no kind,
        // which is an error and not a user.
        const auto colon = value.find(':');
        kind = colon == std::string::npos ? nullptr : FindGranteeKindWord(value.substr(0, colon));
        if (kind == nullptr) {
            error = "option --grantee takes KIND:NAME, KIND one of " + KindWords();
            return std::nullopt;
        }
        name = value.substr(colon + 1);
    }
    const TTypedGrantee typed = ParseTypedGrantee(name);
    if (!typed.Error.empty())
        error = "option " + option + ": " + typed.Error;
    else if (typed.KindGiven)
        error = "option " + option + " names the kind itself: write the name alone, or --grantee " +
                GranteeKindWord(typed.Kind) + ":" + TypedNameOf(typed.Name);
    else if (typed.Name.empty())
        error = "option " + option + " needs a name";
    // Text already in error on entry would count as a failure too, so the caller passes an empty
    // string.
    if (!error.empty())
        return std::nullopt;
    // The kind comes from the option; a name that carried a kind of its own was refused above.
    return TGrantee{typed.Name, kind->Code};
}

// Starts from a fresh record, so nothing parsed before the error reaches the caller.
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
    bool all = false;
    bool dryRun = false;
    bool jobsGiven = false;
    // The option as typed, --plan or --apply, for the messages; empty means neither was given,
    // which the checks after the loop rely on.
    std::string desiredOption;
    std::string granteeOption;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool inlineValue = false;
        const auto eq = option.find('=');
        // Only the first equals sign splits, so --aliases=a=b has the value a=b. Arguments without
        // the two dashes stay whole.
        if (option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            inlineValue = true;
        }
        if (TakesValue(option)) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    return Failed("option " + option + " needs a value");
                // The next argument is taken whatever it looks like: --alias --help names an alias
                // "--help". Advancing i keeps it from being read again as an option.
                value = args[++i];
            }
            // Catches both --alias= and an empty argument after --alias.
            if (value.empty())
                return Failed("option " + option + " needs a value");
            if (option == "--alias") {
                line.Alias = value;
                line.Aliases.push_back(value);
            } else if (option == "--aliases") {
                line.AliasFile = value;
            } else if (option == "--plan" || option == "--apply") {
                // Giving the same one twice is refused as well, since there is room for one file
                // only.
                if (!desiredOption.empty())
                    return Failed("only one of --plan and --apply may be given");
                desiredOption = option;
                line.DesiredFile = value;
                line.Apply = option == "--apply";
            } else if (option == "--aliases-matching") {
                line.AliasPattern = value;
            } else if (option == "--jobs") {
                char* end = nullptr;
                const long jobs = std::strtol(value.c_str(), &end, 10);
                // The value is not empty here, so end at the terminator means that all of it was
                // read as a number; 4x stops at the x. A number too big for long comes back as the
                // largest long and fails the range check.
                if (*end != '\0' || jobs < 1 || jobs > 64)
                    return Failed("option --jobs takes a number from 1 to 64");
                line.Jobs = static_cast<int>(jobs);
                jobsGiven = true;
            } else {
                std::string error;
                const std::optional<TGrantee> grantee = GranteeOf(option, value, error);
                if (!grantee)
                    return Failed(error);
                // The first grantee stays in Grantee for the window and --print-grants, while
                // Grantees collects them all for --plan and --apply. Whether more than one is
                // allowed is known only after the loop.
                if (!line.Grantee)
                    line.Grantee = grantee;
                line.Grantees.push_back(*grantee);
                if (granteeOption.empty())
                    granteeOption = option;
            }
        } else if (inlineValue) {
            // Tested before the flags are compared, so --help=1 ends here and does not count as
            // --help.
            return Failed("option " + option + " takes no value");
        } else if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--version") {
            version = true;
        } else if (option == "--print-grants") {
            print = true;
        } else if (option == "--all") {
            all = true;
        } else if (option == "--dry-run") {
            dryRun = true;
        } else {
            return Failed((option.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + option);
        }
    }
    const bool many = line.Aliases.size() > 1 || !line.AliasPattern.empty();
    // These options make sense only with a desired state file. --help and --version skip the
    // check, so they still win over a wrong combination, though not over an option the loop
    // refused.
    if (!help && !version && desiredOption.empty()) {
        if (line.Grantees.size() > 1)
            return Failed(std::string("only one of ") + GranteeOptions + " may be given");
        // One message for the first cause that applies: a pattern, then repeated aliases, then
        // --jobs, then --dry-run.
        if (many || jobsGiven || dryRun)
            return Failed(!line.AliasPattern.empty() ? "--aliases-matching needs --plan or --apply"
                          : many                     ? "--alias more than once needs --plan or --apply"
                          : jobsGiven                ? "--jobs needs --plan or --apply"
                                                     : "--dry-run needs --apply");
    }
    // The order is the precedence: --help beats --version, and both beat --plan, --apply and
    // --print-grants.
    if (help)
        line.Action = TCommandLine::caHelp;
    else if (version)
        line.Action = TCommandLine::caVersion;
    else if (!desiredOption.empty()) {
        if (print || all)
            return Failed(desiredOption + " takes neither --print-grants nor --all");
        if (line.Aliases.empty() && line.AliasPattern.empty())
            return Failed(desiredOption + " needs --alias or --aliases-matching");
        line.Action = TCommandLine::caDesiredState;
        // --apply with --dry-run ends up the same as --plan: the same action with Apply false.
        // --dry-run beside --plan changes nothing.
        line.Apply = line.Apply && !dryRun;
    } else if (all && !print)
        return Failed("--all needs --print-grants");
    else if (print) {
        if (all && line.Grantee)
            return Failed(std::string("--all takes none of ") + GranteeOptions);
        // At most one alias and one grantee can get this far, because the check above refused more
        // without --plan or --apply.
        if (line.Alias.empty() || (!line.Grantee && !all))
            return Failed("--print-grants needs --alias and one of --user, --role, --grantee or --all");
        line.Action = TCommandLine::caPrintGrants;
        line.AllGrantees = all;
    } else if (line.Grantee && line.Alias.empty()) {
        // Without an alias there is no database to look for the grantee in.
        return Failed(granteeOption + " needs --alias");
    }
    // With none of the actions above, Action keeps its default caWindow, and Alias and Grantee,
    // where given, say what to choose at start.
    return line;
}

// Written by hand and tied to the code only by care: the default of 4 repeats TCommandLine::Jobs,
// and the kinds listed for --grantee repeat what KindWords builds from the table. A change to an
// option or its rules needs one here too.
std::string Usage()
{
    return "Usage: grantgrid [OPTION]...\n"
           "See and edit the object privileges of the users of a Firebird database.\n"
           "\n"
           "  --alias NAME      choose this database alias at start (the login prompt shows)\n"
           "  --user NAME       then manage the user NAME (never a role of that name)\n"
           "  --role NAME       then manage the role NAME\n"
           "  --grantee KIND:NAME\n"
           "                    then manage the grantee of that kind: user, role, procedure,\n"
           "                    trigger, view, function or package (procedure:GET_EMP_PROJ)\n"
           "                    A NAME is taken in capitals; \"Name\" in double quotes keeps its\n"
           "                    case and blanks. One of --user, --role and --grantee at most.\n"
           "  --aliases FILE    read the aliases from FILE (as GRANTGRID_ALIASES does)\n"
           "  --print-grants    write the GRANT script of the grantee on --alias to standard\n"
           "                    output and stop, without a window: every grantor's grants\n"
           "                    (GRANTED BY), memberships and metadata privileges, then COMMIT;\n"
           "                    the login comes from ISC_USER and ISC_PASSWORD, else from a\n"
           "                    prompt on the terminal\n"
           "  --all             with --print-grants, instead of a grantee: the script of every\n"
           "                    grantee of the database, less what owners hold on their own\n"
           "                    objects (it comes with the objects)\n"
           "  --plan FILE       print the REVOKE and GRANT statements that make the privileges\n"
           "                    on --alias equal to FILE (a script as --print-grants writes\n"
           "                    it), what the revokes take from others with them, and a line\n"
           "                    per database; of the grantees given with --user, --role or\n"
           "                    --grantee (any number), else of every grantee FILE or the\n"
           "                    database names: one the database holds and FILE lacks loses\n"
           "                    every privilege. Exit status 0 in step, 3 when they differ\n"
           "  --apply FILE      the same plan, written in one transaction per database and\n"
           "                    read back before the commit; --dry-run only plans\n"
           "  --alias NAME      (with --plan, --apply) more than once for several databases\n"
           "  --aliases-matching PATTERN\n"
           "                    (with --plan, --apply) every alias whose name matches PATTERN\n"
           "                    ('PROD_*'), any letter case\n"
           "  --jobs N          databases planned or applied at once, each by a process of\n"
           "                    its own (default 4); one failing leaves the others as made\n"
           "  --help            show this text and stop\n"
           "  --version         show the version and stop\n"
           "\n"
           "Exit status: 0 done, 1 failed, 2 a wrong command line; 3 --plan found differences.\n";
}
