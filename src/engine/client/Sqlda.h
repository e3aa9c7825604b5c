#pragma once

#include <ibase.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TParam;
class TTextCodec;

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

// The values an input descriptor's variables point to, each set from a parameter and kept here
// while the statement runs. A value is sent in the form it was set in (text, integer, float or
// NULL); the server converts it to the type it described.
class TSqldaValues
{
public:
    explicit TSqldaValues(std::size_t count);

    // Points var, the variable of slot i, at the parameter's value. Text goes in the connection's
    // character set (codec: null when there is none to convert to), except to OCTETS and binary
    // blobs; text for a blob is written as a new blob of the transaction first.
    void Bind(std::size_t i, XSQLVAR& var, const TParam& param, const TTextCodec* codec,
              isc_db_handle* database, isc_tr_handle* transaction);

private:
    std::vector<std::string> m_texts;
    std::vector<ISC_INT64> m_numbers;
    std::vector<double> m_floats;
    std::vector<ISC_QUAD> m_blobs;
    std::vector<ISC_SHORT> m_nulls;
};
