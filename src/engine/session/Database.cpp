#include "engine/session/Database.h"

#include "engine/client/FbAttachment.h"
#include "engine/client/FbClient.h"
#include "engine/client/FbDetacher.h"
#include "engine/client/FbStatement.h"
#include "engine/client/FbTransaction.h"
#include "engine/data/Query.h"
#include "engine/session/Alias.h"
#include "engine/session/DatabaseError.h"
#include "engine/session/Session.h"
#include "engine/text/AsciiText.h"
#include "engine/text/WipeOnExit.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Appends one parameter as tag, length byte and text: "ANNA" becomes the tag, 4 and the four
// letters. The length has a single byte, hence the limit of 255, checked before anything is
// appended.
void AddDpbText(std::string& dpb, char tag, const std::string& value, const char* what)
{
    if (value.size() > 255)
        throw EDatabaseError(std::string("The ") + what + " is too long");
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

} // namespace

struct TDatabase::THandles
{
    // Declared so that the transaction is released before the attachment.
    TFbAttachment Attachment;
    TFbTransaction Transaction;
};

TDatabase::TDatabase(std::string name) : m_name(std::move(name)), m_handles(std::make_unique<THandles>()) {}

TDatabase::~TDatabase()
{
    Close();
}

// The first matching name wins and the value is all that follows the first '=', so "X=a=b" yields
// "a=b". A missing name and an empty value both give an empty string.
std::string TDatabase::ParamValue(const std::string& name) const
{
    for (const std::string& line : m_params) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameTextAscii(line.substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return std::string();
}

// Replaces the first match in place, the same line ParamValue would find, and appends a line only
// when there is none.
void TDatabase::SetParamValue(const std::string& name, const std::string& value)
{
    for (std::string& line : m_params) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && SameTextAscii(line.substr(0, eq), name)) {
            line = name + "=" + value;
            return;
        }
    }
    m_params.push_back(name + "=" + value);
}

bool TDatabase::Connected() const
{
    return m_handles->Attachment.Attached();
}

bool TDatabase::InTransaction() const
{
    return m_handles->Transaction.Active();
}

TFbAttachment& TDatabase::Attachment()
{
    return m_handles->Attachment;
}

void TDatabase::Open()
{
    if (!Connected())
        Attach(m_handles->Attachment);
}

void TDatabase::Reopen()
{
    if (!Connected()) {
        Open();
        return;
    }
    TFbAttachment fresh;
    try {
        Attach(fresh);
    } catch (...) {
        Close();
        throw;
    }
    Close(TDetach::Later);
    m_handles->Attachment.Swap(fresh);
}

namespace {

// The client library, loaded at the first connection, tears itself down at exit before the objects
// made earlier go, the session among them: the session's connections are closed first. An attach
// given up on still waits for its server on a thread of its own, and the library's exit handler
// would wait for it up to the connect timeout: with every connection closed, the program ends here.
void CloseAtExit()
{
    FbClient();
    [[maybe_unused]] static const bool registered = (on_exit(
                                                         [](int status, void*) {
                                                             Session().Close();
                                                             if (TFbAttachment::AbandonedCount() > 0) {
                                                                 std::fflush(nullptr);
                                                                 std::_Exit(status);
                                                             }
                                                         },
                                                         nullptr),
                                                     true);
}

} // namespace

void TDatabase::Attach(TFbAttachment& attachment)
{
    const TAlias alias = AliasByName(m_name);
    if (!SameTextAscii(alias.Driver, "INTRBASE"))
        throw EDatabaseError("Cannot connect to database '" + m_name + "': driver " + alias.Driver +
                             " is not supported");

    // Refused before the login is asked: the engine would block on a FIFO's read for ever.
    if (const std::string why = NotADatabaseFile(EmbeddedPath(alias.ServerName)); !why.empty())
        throw EDatabaseError("Cannot connect to database '" + m_name + "': " + why);

    // A character set that cannot be converted fails before the login is asked.
    auto codec = std::make_shared<const TTextCodec>(alias.Charset);

    std::string user = ParamValue("USER NAME");
    if (user.empty())
        user = alias.UserName;
    std::string password;
    const TWipeOnExit wipePassword(password);
    const TLoginHook& login = Session().LoginHook();
    if (!login || !login(m_name, user, password))
        throw ELoginCancelled("Cannot connect to database '" + m_name + "'");

    // Room for the longest parameter block up front, so the password is never left behind in a
    // buffer given up by a reallocation.
    std::string dpb;
    const TWipeOnExit wipeDpb(dpb);
    dpb.reserve(1024);
    dpb += static_cast<char>(isc_dpb_version1);
    // The file name, the user name and the password are the program's own text, UTF-8.
    dpb += static_cast<char>(isc_dpb_utf8_filename);
    dpb += static_cast<char>(0);
    AddDpbText(dpb, isc_dpb_user_name, user, "user name");
    if (!password.empty())
        AddDpbText(dpb, isc_dpb_password, password, "password");
    AddDpbText(dpb, isc_dpb_lc_ctype, alias.Charset, "character set name");
    dpb += static_cast<char>(isc_dpb_sql_dialect);
    dpb += static_cast<char>(1);
    dpb += static_cast<char>(SqlDialect);
    // A server that accepts and never answers is given up on after this, not after the client's
    // default of minutes.
    dpb += static_cast<char>(isc_dpb_connect_timeout);
    dpb += static_cast<char>(4);
    for (int shift = 0; shift < 32; shift += 8)
        dpb += static_cast<char>((static_cast<unsigned>(alias.ConnectTimeout) >> shift) & 0xFF);
    CloseAtExit();
    const auto start = std::chrono::steady_clock::now();
    try {
        attachment.Attach(alias.ServerName, dpb);
    } catch (const EDBEngineError& e) {
        // The client says only "connection rejected" when the server took the connection and
        // then said nothing for the whole timeout.
        if (std::chrono::steady_clock::now() - start < std::chrono::seconds(alias.ConnectTimeout))
            throw;
        throw EDBEngineError("Cannot connect to database '" + m_name + "': " + alias.ServerName +
                                 " did not answer within " + std::to_string(alias.ConnectTimeout) +
                                 " seconds (the alias's CONNECT TIMEOUT).\n" + e.what(),
                             e);
    }
    m_codec = std::move(codec);
    m_lockTimeout = alias.LockTimeout;
    // A local path never holds a colon; every server connection string does (host:path,
    // host/port:path, inet://host/path).
    m_remote = alias.ServerName.find(':') != std::string::npos;
    SetParamValue("USER NAME", user);
}

void TDatabase::Failed(const EDBEngineError& error)
{
    const std::shared_ptr<const TTextCodec> codec = m_codec;
    if (error.ConnectionLost())
        Close();
    if (m_using > 1 || codec == nullptr || codec->Identity())
        throw;
    std::string text;
    try {
        text = codec->FromConnection(error.what());
    } catch (const EDatabaseError&) {
        // Bytes of no character of the set: the server's own text, as it came, tells more.
        throw error;
    }
    throw EDBEngineError(text, error);
}

void TDatabase::Close(const TDetach detach)
{
    DetachQueries(true, false);
    for (TQuery* query : m_queries)
        query->m_database = nullptr;
    m_queries.clear();
    m_handles->Transaction.Release();
    if (detach == TDetach::Later)
        Session().Detacher().DetachLater(m_handles->Attachment);
    else
        m_handles->Attachment.Release();
}

void TDatabase::RequireConnected() const
{
    if (!Connected())
        throw EDatabaseError("Cannot perform this operation on a closed database");
}

void TDatabase::StartTransaction()
{
    RequireConnected();
    if (InTransaction())
        throw EDatabaseError("A transaction is already active on database '" + m_name + "'");
    Using([&] {
        m_handles->Transaction.Start(Attachment().Handle(), TFbTransaction::ReadWriteWaiting(m_lockTimeout));
    });
}

void TDatabase::RequireTransaction() const
{
    RequireConnected();
    if (!InTransaction())
        throw EDatabaseError("No transaction is active on database '" + m_name + "'");
}

// While the explicit transaction is active, own is not started, so callers must work with the
// returned reference.
TFbTransaction& TDatabase::StatementTransaction(TFbTransaction& own, const std::string& tpb)
{
    if (InTransaction())
        return m_handles->Transaction;
    own.Start(Attachment().Handle(), tpb);
    return own;
}

void TDatabase::Commit()
{
    RequireTransaction();
    Using([&] {
        // An error raised while the queries fetch their remaining rows skips the commit below.
        DetachQueries(false, true);
        m_handles->Transaction.Commit();
    });
}

void TDatabase::Rollback()
{
    RequireTransaction();
    Using([&] {
        DetachQueries(false, false);
        m_handles->Transaction.Rollback();
    });
}

void TDatabase::DetachQueries(bool all, bool raiseErrors)
{
    // A copy, because a query that unregisters itself during the loop would invalidate iterators
    // into m_queries.
    const std::vector<TQuery*> queries = m_queries;
    for (TQuery* query : queries) {
        if (all || query->UsesTransaction(&m_handles->Transaction))
            query->DetachCursor(raiseErrors);
    }
}

void TDatabase::RegisterQuery(TQuery* query)
{
    m_queries.push_back(query);
}

void TDatabase::UnregisterQuery(TQuery* query) noexcept
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}
