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
