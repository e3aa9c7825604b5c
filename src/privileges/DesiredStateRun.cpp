/*
 * Carries out a grant script against one or more databases and reports one status for the run.
 * RunDesiredState parses the file before it opens a database, gathers the distinct aliases, then
 * takes one of two paths. A single alias given without a pattern is planned or applied in this
 * process. Otherwise the program starts itself again once per alias, reads the children's output
 * through pipes in a poll loop and prints the texts in alias order. Parent and child share no
 * state beyond arguments, environment, pipe and exit status, so the exit codes and the ": failed:
 * " line are a protocol between them.
 */
#include "privileges/DesiredStateRun.h"

#include "engine/session/Alias.h"
#include "engine/text/AsciiText.h"
#include "privileges/CatalogReader.h"
#include "privileges/DesiredPlan.h"
#include "privileges/DesiredState.h"
#include "privileges/TypedName.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

extern char** environ;

namespace {

std::string Changes(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " change" : " changes");
}

// One database in this process.
int RunOne(const TDesiredRun& run, const std::string& alias, const std::vector<TDesiredGrant>& grants,
           std::ostream& out)
{
    // Also the prefix Reap looks for in a child's text, so both must build it with ShownName.
    const std::string name = ShownName(alias);
    try {
        const TDesiredStateWriter writer(alias);
        const TDesiredPlan plan =
            run.Apply ? writer.Apply(grants, run.Grantees) : writer.Plan(grants, run.Grantees);
        out << DesiredPlanText(alias, plan);
        if (plan.Statements.empty()) {
            out << name << ": in step\n";
            return InStepStatus;
        }
        out << name << ": " << Changes(plan.Statements.size()) << (run.Apply ? " applied" : " planned")
            << '\n';
        // After applying, the database matches the file, so changes made still count as in step;
        // only a plan with statements reports drift.
        return run.Apply ? InStepStatus : DriftStatus;
    } catch (const std::exception& e) {
        std::string message = e.what();
        // An exception text may span lines; joined with spaces it stays the one result line of
        // this database.
        std::replace(message.begin(), message.end(), '\n', ' ');
        out << name << ": failed: " << message << '\n';
        return FailedStatus;
    }
}

std::string SelfPath()
{
    char path[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. The
    // link gives the running binary whatever the working directory or argv[0].
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        throw std::runtime_error(std::string("cannot find the program itself: ") + std::strerror(errno));
    return std::string(path, static_cast<std::size_t>(length));
}

// A plain record with no destructor: Spawn fills in the process and pipe, and RunMany must close
// Output and call Reap exactly once for each child before dropping it.
struct TChild
{
    std::string Alias;
    // Its place among the aliases given.
    std::size_t Index = 0;
    pid_t Pid = -1;
    int Output = -1;
    std::string Text;
};

// The program again on one alias, its standard output and error into a pipe, its login in env.
TChild Spawn(const std::string& program, const std::vector<std::string>& args,
             const std::vector<std::string>& env, const std::string& alias)
{
    int pipeEnds[2];
    // Close-on-exec keeps these ends out of children started later. A sibling holding the write
    // end would delay end of file here until it ended too; the dup2 copies on 1 and 2 do not carry
    // the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as standard input, a child that tries to read gets end of file instead of
    // competing for the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    // The arrays borrow the strings' own buffers, so args and env must stay unchanged until
    // posix_spawn returns. Each ends with a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    TChild child;
    child.Alias = alias;
    // posix_spawn returns the error number itself, hence strerror(error) below and not errno.
    const int error = ::posix_spawn(&child.Pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (error != 0) {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    }
    // The parent's write end is closed by now, so reading Output reaches end of file once the
    // child's side is closed.
    child.Output = pipeEnds[0];
    return child;
}

// The child's status as the run counts it; a line of its own where it ended without one.
int Reap(TChild& child)
{
    int status = 0;
    while (::waitpid(child.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == InStepStatus || code == DriftStatus)
            return code;
        // A child that reported its own failure keeps that line; one that ended with another
        // status and no such line gets one, so its database still shows a result.
        if (child.Text.find(ShownName(child.Alias) + ": failed: ") == std::string::npos)
            child.Text +=
                ShownName(child.Alias) + ": failed: ended with exit status " + std::to_string(code) + "\n";
        return FailedStatus;
    }
    child.Text +=
        ShownName(child.Alias) + ": failed: ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
    return FailedStatus;
}

std::vector<std::string> ChildEnvironment(const std::string& user, const std::string& password)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        // Inherited login entries are dropped before the new ones go in, so neither name occurs
        // twice. With an empty user, no ISC_USER is passed at all.
        if (text.rfind("ISC_USER=", 0) != 0 && text.rfind("ISC_PASSWORD=", 0) != 0)
            env.push_back(text);
    }
    if (!user.empty())
        env.push_back("ISC_USER=" + user);
    env.push_back("ISC_PASSWORD=" + password);
    return env;
}

int RunMany(const TDesiredRun& run, const std::vector<std::string>& aliases, std::ostream& out,
            std::ostream& err)
{
    const char* givenUser = std::getenv("ISC_USER");
    const char* givenPassword = std::getenv("ISC_PASSWORD");
    std::string user = givenUser != nullptr ? givenUser : "";
    std::string password = givenPassword != nullptr ? givenPassword : "";
    // Only a missing password leads to the question; a password given without a user name is
    // passed on as it is.
    if (password.empty()) {
        // The login proposed is the first known alias's; one that is unknown fails in its own process.
        for (std::size_t i = 0; user.empty() && i < aliases.size(); ++i) {
            try {
                user = AliasByName(aliases[i]).UserName;
            } catch (const std::exception&) {
            }
        }
        if (!run.AskLogin || !run.AskLogin(std::to_string(aliases.size()) + " databases", user, password)) {
            err << "grantgrid: no login: nothing was done\n";
            return FailedStatus;
        }
        // A process given no password would ask on the terminal, several at once.
        if (password.empty()) {
            err << "grantgrid: an empty password: nothing was done\n";
            return FailedStatus;
        }
    }
    std::vector<std::string> env = ChildEnvironment(user, password);
    std::fill(password.begin(), password.end(), '\0');

    const std::string program = SelfPath();
    // The parsed grants are not handed over: each child gets the file's path and parses it again.
    std::vector<std::string> common = {program, run.Apply ? "--apply" : "--plan", run.File};
    for (const TGrantee& grantee : run.Grantees)
        common.push_back("--grantee=" + GranteeKindWord(grantee.Kind) + ":" + TypedNameOf(grantee.Name));

    int overall = InStepStatus;
    // Failure outranks drift although its number is lower, so a plain maximum would not do:
    // statuses 0, 3, 1, 3 give 1.
    const auto count = [&overall](int status) {
        if (status == FailedStatus || (status == DriftStatus && overall != FailedStatus))
            overall = status;
    };
    // Each database's text waits for those given before it: the log reads in the order given.
    std::vector<std::optional<std::string>> texts(aliases.size());
    std::size_t shown = 0;
    // Stores one database's text and prints as far as there is no gap. If index 2 ends first it is
    // held; index 0 then prints alone, and index 1 prints itself and 2.
    const auto finish = [&](std::size_t index, std::string text) {
        texts[index] = std::move(text);
        for (; shown < texts.size() && texts[shown]; ++shown)
            out << *texts[shown];
        out.flush();
    };
    std::vector<TChild> running;
    std::size_t next = 0;
    // At least one job, since with zero the loop below would start nothing and never end.
    const std::size_t jobs = static_cast<std::size_t>(std::max(1, run.Jobs));
    while (next < aliases.size() || !running.empty()) {
        while (next < aliases.size() && running.size() < jobs) {
            std::vector<std::string> args = common;
            // One alias and no pattern is the case RunDesiredState works on in its own process, so
            // a child does not spawn further ones.
            args.push_back("--alias=" + aliases[next]);
            try {
                running.push_back(Spawn(program, args, env, aliases[next]));
                running.back().Index = next;
            } catch (const std::exception& e) {
                finish(next, ShownName(aliases[next]) + ": failed: " + e.what() + "\n");
                count(FailedStatus);
            }
            ++next;
        }
        // Reached when the last starts all failed; poll with no descriptors and no timeout would
        // wait forever.
        if (running.empty())
            continue;
        std::vector<pollfd> fds;
        // Built anew each round so that fds[i] belongs to running[i].
        for (const TChild& child : running)
            fds.push_back(pollfd{child.Output, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            break;
        // Backwards, because erasing entry i shifts only those after it, which are already
        // handled; the indexes still to come keep matching fds.
        for (std::size_t i = running.size(); i-- > 0;) {
            // Tests for any event, not just POLLIN, since a closed pipe may report only a hang-up.
            if (fds[i].revents == 0)
                continue;
            char buffer[4096];
            // One read per wake-up keeps a talkative child from holding up the others; what
            // remains is reported by the next poll.
            const ssize_t got = ::read(running[i].Output, buffer, sizeof buffer);
            if (got > 0) {
                running[i].Text.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            ::close(running[i].Output);
            // Must come before the text is moved out, because Reap may append the failure line to
            // it.
            const int status = Reap(running[i]);
            finish(running[i].Index, std::move(running[i].Text));
            count(status);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Has work only if the loop was left early: it prints finished texts held back behind a
    // database that has none.
    for (; shown < texts.size(); ++shown)
        if (texts[shown])
            out << *texts[shown];
    for (std::string& entry : env)
        std::fill(entry.begin(), entry.end(), '\0');
    return overall;
}

} // namespace

int RunDesiredState(const TDesiredRun& run, std::ostream& out, std::ostream& err)
{
    std::vector<TDesiredGrant> grants;
    try {
        grants = ParseDesiredState(ReadDesiredStateFile(run.File));
    } catch (const EDesiredStateError& e) {
        err << "grantgrid: " << run.File << ": " << e.what() << "; nothing was "
            << (run.Apply ? "applied" : "planned") << "\n";
        return FailedStatus;
    } catch (const std::exception& e) {
        err << "grantgrid: " << e.what() << '\n';
        return FailedStatus;
    }
    // Alias names are in any letter case: a database named twice is worked on once, never by two
    // transactions at once.
    std::vector<std::string> aliases;
    // Keeps the first spelling given: "employee" followed by "EMPLOYEE" yields one entry,
    // "employee".
    const auto add = [&aliases](const std::string& alias) {
        if (std::none_of(aliases.begin(), aliases.end(),
                         [&alias](const std::string& known) { return SameTextAscii(known, alias); }))
            aliases.push_back(alias);
    };
    for (const std::string& alias : run.Aliases)
        add(alias);
    if (!run.AliasPattern.empty()) {
        std::vector<std::string> all;
        const std::string problems = TCatalogReader::LoadAliases(all);
        // Problems with the alias list are reported but do not end the run; the aliases that were
        // read are still matched.
        if (!problems.empty())
            err << "grantgrid: " << problems << '\n';
        for (const std::string& alias : all) {
            if (::fnmatch(run.AliasPattern.c_str(), alias.c_str(), FNM_CASEFOLD) == 0)
                add(alias);
        }
        if (aliases.empty()) {
            err << "grantgrid: no alias matches " << run.AliasPattern << '\n';
            return FailedStatus;
        }
    }
    // A pattern that matches a single alias still goes through RunMany and a child process.
    const int status = aliases.size() == 1 && run.AliasPattern.empty()
                           ? RunOne(run, aliases.front(), grants, out)
                           : RunMany(run, aliases, out, err);
    // A plan or a log that is lost (a full disk under a scheduled job) must not pass for one in step.
    out.flush();
    // Checked after the flush, as buffered output can fail only then. This failure replaces the
    // databases' own status, but changes already applied stay.
    if (!out) {
        err << "grantgrid: standard output cannot be written: what was "
            << (run.Apply ? "applied" : "planned") << " is not shown\n";
        return FailedStatus;
    }
    return status;
}
