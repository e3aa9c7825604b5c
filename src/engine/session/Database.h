#pragma once

#include "engine/session/Alias.h"
#include "engine/session/DBEngineError.h"
#include "engine/text/TextCodec.h"

#include <memory>
#include <string>
#include <vector>

class TFbAttachment;
class TFbTransaction;
class TQuery;

// Whether Close waits for the detach, or leaves it to the session's detacher thread: the engine
// frees the metadata of every relation at a detach, which is much of a login into a large database.
enum class TDetach
{
    Now,
    Later
};

// The session's connection to one alias. Open asks the session's login hook for the user and
// password (the password is wiped once attached and kept nowhere), then attaches with the
// alias's character set in SQL dialect 3.
class TDatabase
{
public:
    explicit TDatabase(std::string name);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    bool Connected() const;
    void Open();
    // Rolls back an open transaction and detaches; open queries keep the rows they hold. With
    // TDetach::Later the connection is closed at return and detached meanwhile; the session's
    // Close waits for it.
    void Close(TDetach detach = TDetach::Now);
    // Close, then Open, so that the login may name another user; a failed login leaves the
    // connection closed. The new connection is made before the old one goes: meanwhile the
    // database stays open on the server (or in the embedded engine), which would otherwise read a
    // large one in anew. The old one is detached on the session's detacher thread.
    void Reopen();

    // One read-committed read-write transaction that every statement under this alias joins
    // until Commit or Rollback. It waits for a lock another transaction holds at most the alias's
    // LOCK TIMEOUT. Before it ends, queries reading from it fetch their remaining rows.
    void StartTransaction();
    void Commit();
    void Rollback();
    // Runs an operation on the connection; when it fails because the connection is gone, the
    // database is closed before the error goes on, so that the next use connects anew. The
    // server's text reaches the caller in UTF-8. Operations may nest.
    template <class F> auto Using(F&& operation) -> decltype(operation())
    {
        const TNesting nesting(m_using);
        try {
            return operation();
        } catch (const EDBEngineError& e) {
            Failed(e);
        }
    }
    bool InTransaction() const;
    // Whether the connection goes through a server (host:path), not into the embedded engine.
    bool Remote() const { return m_remote; }
    // Converts text between the program (UTF-8) and the character set of the last connection.
    const std::shared_ptr<const TTextCodec>& Codec() const { return m_codec; }

    const std::string& DatabaseName() const { return m_name; }
    // "NAME=value" lines; Open keeps the login's user here as "USER NAME=...".
    std::vector<std::string>& Params() { return m_params; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

private:
    friend class TQuery;

    // The end of Using's failure, called while the error is being handled: closes on a lost
    // connection and raises the error again, its text converted from the connection's character
    // set, in which the server names objects.
    [[noreturn]] void Failed(const EDBEngineError& error);
    struct TNesting
    {
        explicit TNesting(int& depth) : Depth(depth) { ++Depth; }
        ~TNesting() { --Depth; }
        TNesting(const TNesting&) = delete;
        TNesting& operator=(const TNesting&) = delete;
        int& Depth;
    };
    // Asks the login hook and attaches into the given attachment.
    void Attach(TFbAttachment& attachment);
    TFbAttachment& Attachment();
    // Where a statement runs: the explicit transaction when one is active, else own, started here
    // with the parameter block.
    TFbTransaction& StatementTransaction(TFbTransaction& own, const std::string& tpb);
    void RegisterQuery(TQuery* query);
    void UnregisterQuery(TQuery* query) noexcept;
    void RequireConnected() const;
    void RequireTransaction() const;
    // Lets queries read everything they still need: all of them, or those on the explicit
    // transaction.
    void DetachQueries(bool all, bool raiseErrors);
    std::string ParamValue(const std::string& name) const;
    void SetParamValue(const std::string& name, const std::string& value);

    std::string m_name;
    std::vector<std::string> m_params;
    int m_tag = 0;
    // How many Using calls are running: the outermost converts the error's text, once.
    int m_using = 0;
    std::shared_ptr<const TTextCodec> m_codec;
    int m_lockTimeout = TAlias().LockTimeout;
    bool m_remote = false;
    // The client's attachment and explicit transaction.
    struct THandles;
    std::unique_ptr<THandles> m_handles;
    std::vector<TQuery*> m_queries;
};
