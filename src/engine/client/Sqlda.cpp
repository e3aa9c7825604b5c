/*
 * Manages the XSQLDA block and the storage that input variables point to. TSqldaValues keeps one
 * slot per parameter in parallel arrays, sized once so that the addresses put into the descriptor
 * stay valid. Bind picks the array by the parameter's kind and replaces the described type with
 * that of the value, so the object must live until the statement has run.
 */
#include "engine/client/Sqlda.h"

#include "engine/client/FbBlob.h"
#include "engine/data/Param.h"
#include "engine/session/DatabaseError.h"
#include "engine/text/TextCodec.h"

#include <cstring>

TSqlda::TSqlda(int capacity)
{
    Reserve(capacity);
}

void TSqlda::Reserve(int count)
{
    if (count < 1)
        count = 1;
    // After Reserve(16), Reserve(4) keeps the block; a larger request replaces it, and pointers
    // taken from Get or Var dangle.
    if (m_sqlda && m_sqlda->sqln >= count) {
        m_sqlda->sqld = 0;
        return;
    }
    const std::size_t size = XSQLDA_LENGTH(count);
    m_buffer.reset(new char[size]);
    std::memset(m_buffer.get(), 0, size);
    m_sqlda = reinterpret_cast<XSQLDA*>(m_buffer.get());
    m_sqlda->version = SQLDA_VERSION1;
    m_sqlda->sqln = static_cast<ISC_SHORT>(count);
}

bool IsOctets(short sqlType, short subType)
{
    constexpr short CharsetOctets = 1;
    if (sqlType == SQL_BLOB)
        return subType != isc_blob_text;
    // The low byte of a text subtype is the character set id; the mask drops the collation above
    // it.
    return (sqlType == SQL_TEXT || sqlType == SQL_VARYING) && (subType & 0xFF) == CharsetOctets;
}

TSqldaValues::TSqldaValues(std::size_t count)
    : m_texts(count), m_numbers(count), m_floats(count), m_blobs(count), m_nulls(count, 0)
{
}

void TSqldaValues::Bind(std::size_t i, XSQLVAR& var, const TParam& param, const TTextCodec* codec,
                        isc_db_handle* database, isc_tr_handle* transaction)
{
    // Taken before the cases below overwrite sqltype. The mask drops the nullable bit, so 449
    // becomes 448, SQL_VARYING.
    const short described = var.sqltype & ~1;
    var.sqlind = &m_nulls[i];
    var.sqlscale = 0;
    switch (param.Kind()) {
    case TParam::vkNull:
        m_nulls[i] = -1;
        var.sqltype = SQL_TEXT | 1;
        var.sqllen = 0;
        var.sqldata = reinterpret_cast<ISC_SCHAR*>(&m_numbers[i]);
        break;
    case TParam::vkString:
        m_texts[i] = param.AsString();
        if (codec != nullptr && !IsOctets(described, var.sqlsubtype))
            m_texts[i] = codec->ToConnection(m_texts[i]);
        if (described == SQL_BLOB) {
            m_blobs[i] = TFbBlob::Write(database, transaction, m_texts[i]);
            var.sqltype = SQL_BLOB | 1;
            var.sqllen = sizeof(ISC_QUAD);
            var.sqldata = reinterpret_cast<ISC_SCHAR*>(&m_blobs[i]);
            break;
        }
        // sqllen is a signed 16-bit number, so 32767 bytes after conversion is the limit; blob
        // text has left the switch by now.
        if (m_texts[i].size() > 0x7FFF)
            throw EDatabaseError("Value of parameter '" + param.Name() + "' is too long");
        // The subtype described for a number or date is no character set, so it is cleared before
        // the variable is declared as text.
        if (described != SQL_TEXT && described != SQL_VARYING)
            var.sqlsubtype = 0;
        var.sqltype = SQL_TEXT | 1;
        var.sqllen = static_cast<ISC_SHORT>(m_texts[i].size());
        var.sqldata = m_texts[i].data();
        break;
    case TParam::vkInteger:
        m_numbers[i] = param.AsInteger();
        var.sqltype = SQL_INT64 | 1;
        var.sqllen = sizeof(ISC_INT64);
        var.sqldata = reinterpret_cast<ISC_SCHAR*>(&m_numbers[i]);
        break;
    case TParam::vkFloat:
        m_floats[i] = param.AsFloat();
        var.sqltype = SQL_DOUBLE | 1;
        var.sqllen = sizeof(double);
        var.sqldata = reinterpret_cast<ISC_SCHAR*>(&m_floats[i]);
        break;
    }
}
