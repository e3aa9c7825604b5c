/*
 * Loads one user's privilege rows and the names of the catalog's objects through bare client
 * library calls, folding what it reads into a running checksum. One load sends the catalog
 * reader's own statements, the other plain selects on the system tables. Both open a read-only
 * transaction and pass each statement to Fetch, which binds a single row buffer and hands every
 * row to a callback. The buffer and the name list belong to the reader and are reused, so two
 * loads on one reader must not overlap.
 */
#include "BareReader.h"

#include "FbExec.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbError.h"
#include "engine/client/FbStatement.h"
#include "engine/client/FbTransaction.h"
#include "engine/client/Sqlda.h"
#include "engine/session/DatabaseError.h"
#include "privileges/CatalogDialect.h"
#include "privileges/CatalogReader.h"

#include <cstring>

namespace {

// A statement's lines as the engine sends them: joined with line breaks.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    // The break depends on the text so far, not on the position: "a", "b" gives two lines, while
    // an empty first line leaves no blank one.
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The indicator is read unconditionally, so this suits only columns that Fetch has bound, each of
// which has one.
bool IsNull(const XSQLVAR& var)
{
    return *var.sqlind < 0;
}

// CHAR loses its trailing blanks, as the engine delivers catalog names.
std::string Text(const XSQLVAR& var)
{
    if (IsNull(var))
        return std::string();
    // The lowest bit of sqltype only marks a nullable column; it is masked off to leave the type.
    switch (var.sqltype & ~1) {
    case SQL_TEXT: {
        std::size_t n = static_cast<std::size_t>(var.sqllen);
        while (n > 0 && var.sqldata[n - 1] == ' ')
            --n;
        return std::string(var.sqldata, n);
    }
    // A two-byte length comes before the characters, and trailing blanks are kept here. The length
    // is copied out rather than read through a cast pointer.
    case SQL_VARYING: {
        ISC_USHORT n;
        std::memcpy(&n, var.sqldata, sizeof n);
        return std::string(var.sqldata + 2, n);
    }
    default:
        throw EDatabaseError("Column is no text");
    }
}

// NULL counts as 0. Types other than SMALLINT and INTEGER, BIGINT among them, throw.
int Integer(const XSQLVAR& var)
{
    if (IsNull(var))
        return 0;
    switch (var.sqltype & ~1) {
    case SQL_SHORT: {
        ISC_SHORT v;
        std::memcpy(&v, var.sqldata, sizeof v);
        return v;
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, var.sqldata, sizeof v);
        return v;
    }
    default:
        throw EDatabaseError("Column is no small integer");
    }
}

// Only the length and first byte count, which keeps the cost per value small but forces the text
// to be extracted. From 0, "AB" gives 2 + 65 = 67; mixing in the integer 1 then gives 67 * 31 + 1
// = 2078. Order matters, and overflow wraps harmlessly in the unsigned type.
std::uint64_t Mix(std::uint64_t sum, const std::string& text)
{
    return sum * 31 + text.size() + (text.empty() ? 0 : static_cast<unsigned char>(text[0]));
}

std::uint64_t Mix(std::uint64_t sum, int value)
{
    return sum * 31 + static_cast<std::uint64_t>(value);
}

} // namespace

struct TBareReader::TParts
{
    TFbAttachment Database;
    // Holds the current row of the statement being fetched; the next Fetch overwrites it.
    std::vector<char> Buffer;
    std::vector<std::string> Names;

    // Prepares and runs a select, its one parameter (if any) set to the text given, calling onRow
    // with the filled output description per row; returns the number of rows.
    template <typename OnRow>
    int Fetch(isc_tr_handle* transaction, const std::string& sql, OnRow onRow,
              const std::string* parameter = nullptr);
};

TBareReader::TBareReader(const std::string& path) : m_parts(std::make_unique<TParts>())
{
    m_parts->Database.Attach(path, EmbeddedSysdbaDpb());
}

// Defaulted here, where TParts is complete, as the unique_ptr must be able to delete it.
TBareReader::~TBareReader() = default;

template <typename OnRow>
int TBareReader::TParts::Fetch(isc_tr_handle* transaction, const std::string& sql, OnRow onRow,
                               const std::string* parameter)
{
    ISC_STATUS_ARRAY status;
    TFbStatement statement;
    statement.Allocate(Database.Handle());
    TSqlda output(16);
    if (isc_dsql_prepare(status, transaction, statement.Handle(), 0, sql.c_str(), SqlDialect, output.Get()))
        RaiseDBEngineError(status);
    // Prepare reports the full column count but describes only as many as there was room for, so a
    // wider row is described again.
    if (output.Count() > output->sqln) {
        output.Reserve(output.Count());
        if (isc_dsql_describe(status, statement.Handle(), SqlDialect, output.Get()))
            RaiseDBEngineError(status);
    }

    // One buffer for the row: each column's data, then its indicator, suitably aligned.
    std::size_t size = 0;
    // This pass must use the same arithmetic as the binding pass below. The 2 extra bytes hold the
    // length prefix of a VARCHAR, which sqllen leaves out. For lengths 63 and 2, data starts at 0
    // and 72, the indicators at 66 and 76, and the row ends at 78.
    for (int i = 0; i < output.Count(); ++i) {
        const XSQLVAR& var = output.Var(i);
        size = (size + 7) / 8 * 8 + static_cast<std::size_t>(var.sqllen) + 2;
        size = (size + 1) / 2 * 2 + sizeof(ISC_SHORT);
    }
    // Sized before any address is taken, since growing the vector later would move the columns
    // already bound.
    Buffer.assign(size + 8, 0);
    std::size_t offset = 0;
    for (int i = 0; i < output.Count(); ++i) {
        XSQLVAR& var = output.Var(i);
        offset = (offset + 7) / 8 * 8;
        var.sqldata = Buffer.data() + offset;
        offset += static_cast<std::size_t>(var.sqllen) + 2;
        offset = (offset + 1) / 2 * 2;
        var.sqlind = reinterpret_cast<ISC_SHORT*>(Buffer.data() + offset);
        offset += sizeof(ISC_SHORT);
        // Marks the column nullable whatever was described, so that the engine fills the indicator
        // IsNull reads.
        var.sqltype |= 1;
    }

    TSqlda input(1);
    if (parameter != nullptr) {
        if (isc_dsql_describe_bind(status, statement.Handle(), SqlDialect, input.Get()))
            RaiseDBEngineError(status);
        if (input.Count() != 1)
            throw EDatabaseError("The statement takes " + std::to_string(input.Count()) + " parameters");
        XSQLVAR& var = input.Var(0);
        // The described type is replaced by plain text of the string's own length, so no padding
        // or length prefix is needed. The data is not copied: the string must live until the
        // execute below.
        var.sqltype = SQL_TEXT;
        var.sqlsubtype = 0;
        var.sqllen = static_cast<ISC_SHORT>(parameter->size());
        var.sqldata = const_cast<char*>(parameter->data());
        var.sqlind = nullptr;
    }
    if (isc_dsql_execute(status, transaction, statement.Handle(), SqlDialect,
                         parameter != nullptr ? input.Get() : nullptr))
        RaiseDBEngineError(status);
    int rows = 0;
    for (;;) {
        const ISC_STATUS rc = isc_dsql_fetch(status, statement.Handle(), SqlDialect, output.Get());
        // 100 is the end of the rows, 0 a row, anything else an error.
        if (rc == 100)
            break;
        if (rc)
            RaiseDBEngineError(status);
        // The row's pointers lead into Buffer, so the callback must copy what it keeps and must
        // not call Fetch itself.
        onRow(output);
        ++rows;
    }
    return rows;
}

TBareLoad TBareReader::Load(const std::string& user)
{
    TBareLoad load;
    TFbTransaction transaction;
    transaction.Start(m_parts->Database.Handle(), TFbTransaction::ReadOnly);

    // Names are kept, as the reader keeps them in its records.
    m_parts->Names.clear();
    // Columns are taken by position, a number and then the name, so this depends on the select
    // list of ObjectsStatement.
    load.Objects = m_parts->Fetch(
        transaction.Handle(), Joined(TCatalogReader::ObjectsStatement(Firebird3Dialect)), [&](TSqlda& row) {
            load.Checksum = Mix(load.Checksum, Integer(row.Var(0)));
            m_parts->Names.push_back(Text(row.Var(1)));
        });
    for (const std::string& name : m_parts->Names)
        load.Checksum = Mix(load.Checksum, name);

    // As the reader sends it on a UTF8 connection: the names as bytes.
    const std::string privileges =
        Joined(TCatalogReader::PrivilegesStatement({user, GranteeUser}, Firebird3Dialect, true));
    load.Privileges = m_parts->Fetch(transaction.Handle(), privileges, [&](TSqlda& row) {
        const std::string letters = Text(row.Var(3));
        std::uint64_t sum = Mix(load.Checksum, Text(row.Var(0)));
        sum = Mix(sum, Integer(row.Var(1)));
        sum = Mix(sum, Text(row.Var(2)));
        // A NULL or empty privilege letter is mixed in as a blank.
        sum = Mix(sum, letters.empty() ? ' ' : letters[0]);
        sum = Mix(sum, Integer(row.Var(4)));
        load.Checksum = Mix(sum, Text(row.Var(5)));
    });

    transaction.Commit();
    return load;
}

// Mixes other columns in another order than Load, so its checksum compares only with that of
// another plain load.
TBareLoad TBareReader::LoadPlain(const std::string& user)
{
    TBareLoad load;
    TFbTransaction transaction;
    transaction.Start(m_parts->Database.Handle(), TFbTransaction::ReadOnly);

    m_parts->Names.clear();
    const char* const objects[] = {
        "select rdb$relation_name from rdb$relations where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$procedure_name from rdb$procedures where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$function_name from rdb$functions where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$package_name from rdb$packages where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$generator_name from rdb$generators where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$exception_name from rdb$exceptions where coalesce(rdb$system_flag, 0) = 0 order by 1",
        "select rdb$role_name from rdb$roles order by 1"};
    // Seven statements run one after another, their row counts added up and their names gathered
    // in one list.
    for (const char* sql : objects)
        load.Objects += m_parts->Fetch(transaction.Handle(), sql,
                                       [&](TSqlda& row) { m_parts->Names.push_back(Text(row.Var(0))); });
    for (const std::string& name : m_parts->Names)
        load.Checksum = Mix(load.Checksum, name);

    // Every column, each read as what it is.
    load.Privileges = m_parts->Fetch(
        transaction.Handle(),
        "select * from rdb$user_privileges where rdb$user = ? order by rdb$object_type, rdb$relation_name, "
        "rdb$privilege",
        [&](TSqlda& row) {
            for (int i = 0; i < row.Count(); ++i) {
                const XSQLVAR& var = row.Var(i);
                // Whatever is not text goes to Integer, so a column of a wider numeric type would
                // end the load with its exception.
                const int type = var.sqltype & ~1;
                load.Checksum = type == SQL_TEXT || type == SQL_VARYING ? Mix(load.Checksum, Text(var))
                                                                        : Mix(load.Checksum, Integer(var));
            }
        },
        &user);

    transaction.Commit();
    return load;
}
