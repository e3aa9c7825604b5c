/*
 * Hooks key generation, stamping and display formats into the engine query's post and open events.
 * The constructor puts the handlers into the base query's slots, and each handler calls the user's
 * one last, so a user's BeforePost already sees the stamped fields and the generated key. AutoSQL,
 * key generation and GetLastID need TableName set beforehand and look keys up under this query's
 * alias.
 */
#include "service/TxQuery.h"

#include "engine/session/DatabaseError.h"
#include "engine/text/AsciiText.h"
#include "engine/text/DateTimeNumber.h"
#include "service/DBxServc.h"
#include "service/StrProcs.h"

#include <chrono>
#include <ctime>

namespace {

constexpr std::size_t MaxFormatLength = 255;

// The current local date and time as a date-time number.
double NowDateTime()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    const long long days =
        DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + DaysFrom18991230To19700101;
    const double time = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) + ms / 1000.0;
    // The whole part counts days and the fraction is the time of day: noon adds 43200 / 86400 =
    // 0.5.
    return static_cast<double>(days) + time / 86400;
}

// The greatest key of the table, 0 when it holds none. The alias line is written even for the
// empty alias, which then names no database rather than DefaultAlias.
int TableMaxKey(const std::string& tableName, const std::string& alias)
{
    const std::string column = GetKeyField(tableName, alias);
    TxQueryPtr max = OpenQuery({"select max(" + column + ") from " + tableName, "#ALIAS=" + alias});
    // An aggregate without grouping returns one row even for an empty table, so the field is read
    // without testing Eof.
    return max->Fields(0).AsInteger();
}

} // namespace

TxQuery::TxQuery()
{
    // The TQuery:: prefix matters: the plain names mean this class's own slots, which the handlers
    // themselves call.
    TQuery::BeforePost = [this](TQuery& dataSet) { HandleBeforePost(dataSet); };
    TQuery::AfterPost = [this](TQuery& dataSet) { HandleAfterPost(dataSet); };
    TQuery::AfterOpen = [this](TQuery& dataSet) { HandleAfterOpen(dataSet); };
}

TxQuery::~TxQuery() = default;

void TxQuery::SetAutoSQL(bool value)
{
    m_autoSQL = value;
    // Text already present is left alone, and setting false removes nothing written earlier; the
    // flag changes in both cases.
    if (!value || !SQL().empty())
        return;
    // The key is looked up first, so a failed lookup leaves the SQL text as it was.
    const std::string key = GetKeyField(m_tableName, DatabaseName());
    SQL().push_back("select * from " + m_tableName);
    SQL().push_back("where " + key + "=:id");
    Params(0).SetDataType(ftInteger);
}

void TxQuery::HandleBeforePost(TQuery& dataSet)
{
    if (m_autoTimeStamp) {
        const double now = NowDateTime();
        for (int i = 0; i < FieldCount(); ++i) {
            TField& field = Fields(i);
            if (SameTextAscii(field.FieldName(), "Time_Stamp") ||
                SameTextAscii(field.FieldName(), "TimeStamp"))
                field.SetAsFloat(now);
        }
    }
    for (int i = 0; i < FieldCount(); ++i) {
        TField& field = Fields(i);
        if (SameTextAscii(field.FieldName(), "UserID"))
            field.SetAsInteger(GetDBLogin(DatabaseName()));
    }
    TField& key = Fields(0);
    // Only an empty text counts as a missing key, so a key of 0 is kept. Under siNone and siTrigID
    // the field stays empty.
    if (key.AsString().empty()) {
        if (m_autoGenID == siGenID) {
            key.SetAsInteger(NextGenID(m_tableName, DatabaseName()));
        } else if (m_autoGenID == siMax) {
            // Added as long long because int would overflow before the check: 2147483647 gives
            // 2147483648 and the error. An empty table gives 0 + 1 = 1.
            const long long next = TableMaxKey(m_tableName, DatabaseName()) + 1LL;
            if (next > INT_MAX)
                throw EDatabaseError("Table " + m_tableName + " holds the greatest key " +
                                     std::to_string(next - 1) + ": there is no next one");
            key.SetAsInteger(static_cast<int>(next));
        }
    }
    if (BeforePost)
        BeforePost(dataSet);
}

void TxQuery::HandleAfterPost(TQuery& dataSet)
{
    // The key is worked out before RetrieveID closes the query, while the posted record is still
    // current. If its first field is still empty, the greatest key stands in for it.
    if (m_autoRetrieve)
        RetrieveID(Fields(0).AsString().empty() ? GetLastID() : GetID());
    if (AfterPost)
        AfterPost(dataSet);
}

void TxQuery::HandleAfterOpen(TQuery& dataSet)
{
    for (const std::string& line : m_fmtList) {
        int pos = 1;
        SkipChars(pos, line, " ");
        const std::string name = ExtractToken(pos, line, " ");
        SkipChars(pos, line, " ");
        // The format is the rest of the line with its inner blanks: "Sum  # ##0" gives "# ##0"
        // from position 6. After a name alone pos is one past the end, which substr accepts, and
        // the format is empty.
        std::string format = line.substr(static_cast<std::size_t>(pos - 1), MaxFormatLength);
        TrimStr(format);
        if (name.empty())
            continue;
        // The search goes on after a match, so fields sharing a name all get the format, and a
        // later line for the same name overrides an earlier one.
        for (int i = 0; i < FieldCount(); ++i) {
            TField& field = Fields(i);
            if (!SameTextAscii(field.FieldName(), name))
                continue;
            switch (field.DataType()) {
            case ftDate:
            case ftTime:
            case ftDateTime:
            case ftFloat:
            case ftCurrency:
                field.SetDisplayFormat(format);
                break;
            default:
                break;
            }
        }
    }
    if (AfterOpen)
        AfterOpen(dataSet);
}

int TxQuery::GetID()
{
    return Fields(0).AsInteger();
}

int TxQuery::GetLastID()
{
    // For user number 2 this looks only at keys 2000001 to 2999999, so greater keys from other
    // blocks do not count.
    if (m_autoGenID == siGenID || m_autoGenID == siTrigID)
        return LastGenID(m_tableName, DatabaseName());
    return TableMaxKey(m_tableName, DatabaseName());
}

bool TxQuery::FindID(int key)
{
    if (key == NoKeyID)
        return false;
    const TControlsDisabled disabled(*this);
    for (First(); !Eof(); Next()) {
        // Returning before Next leaves the query on the match; with duplicate keys the first row
        // in the query's order wins.
        if (GetID() == key)
            return true;
    }
    First();
    return false;
}

bool TxQuery::RetrieveID(int key)
{
    if (key == NoKeyID)
        return false;
    const TControlsDisabled disabled(*this);
    Close();
    // Opening raises the after-open event again, so the display formats are reapplied and the
    // user's AfterOpen runs before the record is searched for.
    Open();
    return FindID(key);
}
