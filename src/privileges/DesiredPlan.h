#pragma once

#include "privileges/ChangeWriter.h"
#include "privileges/DesiredState.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

// --- Planning -----------------------------------------------------------------------------------

// One catalog row of a grantee, as the grid's model names it: grantee, its kind, object type,
// object, letter, grantor, column ("" for the whole object).
using TStateKey =
    std::tuple<std::string, std::int32_t, std::int32_t, std::string, char, std::string, std::string>;
struct TStateValue
{
    // The grant option; for a membership, the admin option.
    bool Option = false;
    // RDB$GRANT_OPTION was NULL: Firebird 3 ignores a GRANT ... WITH GRANT OPTION on such a row.
    bool OptionNull = false;
};
// Privileges of grantees, a row each: what the catalog holds, or what a desired state asks for.
using TPrivilegeState = std::map<TStateKey, TStateValue>;

// The statements (without ';') that make the covered grantees' rows of current equal to desired,
// revokes before grants: each grantor's grants, grant options and columns exactly. A grantor is
// named (GRANTED BY) unless it is the connected user and nameGrantor is false.
std::vector<std::string> PlanState(const TPrivilegeState& current, const TPrivilegeState& desired,
                                   const std::vector<TGrantee>& covered, const std::string& connectedUser,
                                   bool nameGrantor);
// The row a state key stands for, to be named as DescribeCascade names it.
TCascadeRow StateRow(const TStateKey& key, bool option);

// --- Reading, running ---------------------------------------------------------------------------

// What makes one database's privileges the desired state.
struct TDesiredPlan
{
    // Whose privileges the plan makes equal to the file.
    std::vector<TGrantee> Covered;
    // Covered grantees that hold privileges in the database and that the file does not name: they
    // lose every one.
    std::vector<TGrantee> Absent;
    // In the order they run, without ';'.
    std::vector<std::string> Statements;
    // What Firebird takes away with the revokes beyond the plan's own rows.
    std::vector<TCascadeRow> Cascades;
    // What of the file was left out (grants on system objects, what Firebird makes with an object).
    std::vector<std::string> Notes;
    // Why the statements could not be tried in a transaction rolled back, so the cascades are not
    // known; empty when they were, or needed not be.
    std::string NotTried;
};

// Plans and applies a desired state on the alias's database. Every grantee in only is covered;
// with none, every grantee the file names or that holds privileges in the database. Errors (a
// grant on an object the database lacks, the server's refusals) are exceptions; an apply that
// fails after its transaction started is rolled back and arrives as EApplyFailed.
class TDesiredStateWriter
{
public:
    explicit TDesiredStateWriter(std::string alias) : m_alias(std::move(alias)) {}

    // The plan: where it revokes, it is run in a transaction that is rolled back, to name what
    // Firebird takes away with it (and to grant again what the file keeps that went with it).
    TDesiredPlan Plan(const std::vector<TDesiredGrant>& grants, const std::vector<TGrantee>& only) const;
    // The plan, run in one transaction; the covered grantees' rows are read back before the commit
    // and must equal the file, else it rolls back.
    TDesiredPlan Apply(const std::vector<TDesiredGrant>& grants, const std::vector<TGrantee>& only) const;

private:
    TDesiredPlan Run(const std::vector<TDesiredGrant>& grants, const std::vector<TGrantee>& only,
                     bool apply) const;

    std::string m_alias;
};

// The plan as --plan prints it: comments naming the alias and what the plan revokes from grantees
// absent from the file, the statements a line each with ';', the cascades as comments.
std::string DesiredPlanText(const std::string& alias, const TDesiredPlan& plan);
