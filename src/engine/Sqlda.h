#pragma once

#include <ibase.h>

#include <memory>

// Owns an XSQLDA with room for a given number of variables.
class TSqlda
{
public:
    explicit TSqlda(int capacity = 1);

    // Makes room for at least count variables; the contents are reset.
    void Reserve(int count);

    XSQLDA* Get() { return m_sqlda; }
    XSQLDA* operator->() { return m_sqlda; }
    int Count() const { return m_sqlda->sqld; }
    XSQLVAR& Var(int i) { return m_sqlda->sqlvar[i]; }

private:
    std::unique_ptr<char[]> m_buffer;
    XSQLDA* m_sqlda = nullptr;
};

// Whether a column or parameter of this type holds bytes that are no text: OCTETS columns and
// blobs of any subtype but text. Everything else travels in the connection's character set.
bool IsOctets(short sqlType, short subType);
