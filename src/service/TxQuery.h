#pragma once

#include "engine/data/Query.h"
#include "service/SelIDType.h"

#include <climits>
#include <string>
#include <vector>

// The key value that FindID and RetrieveID treat as no key at all.
constexpr int NoKeyID = INT_MIN;

// The system's dataset: the engine's query with automation on post and on open. The base
// query's notifications run this class's handlers, which end by calling the user's handlers of
// the same names declared here.
//
// Before a post: fields named Time_Stamp or TimeStamp get the local date and time (AutoTimeStamp),
// fields named UserID the connection's user number (GetDBLogin), and a first field without value
// a key by AutoGenID: siGenID from the connection's key block (NextGenID), siMax the table's
// greatest key plus 1; siTrigID leaves it to a server trigger. After a post, AutoRetrieve reads
// the rows again and finds the posted record. After opening, each FmtList line "FIELD format"
// sets the display format of the date-time, float and currency fields of that name. Field names
// are matched without ASCII case. The key of a record is its first field, as an integer.
class TxQuery : public TQuery
{
public:
    TxQuery();
    ~TxQuery() override;

    TSelIDType AutoGenID() const { return m_autoGenID; }
    void SetAutoGenID(TSelIDType value) { m_autoGenID = value; }
    bool AutoTimeStamp() const { return m_autoTimeStamp; }
    void SetAutoTimeStamp(bool value) { m_autoTimeStamp = value; }
    bool AutoSQL() const { return m_autoSQL; }
    // Setting it true on a query without SQL text writes "select * from <TableName>" and
    // "where <key column>=:id" (id an integer parameter); TableName must be set first.
    void SetAutoSQL(bool value);
    bool AutoRetrieve() const { return m_autoRetrieve; }
    void SetAutoRetrieve(bool value) { m_autoRetrieve = value; }
    // The table the query is about: sniffed from the script or set by the user.
    const std::string& TableName() const { return m_tableName; }
    void SetTableName(const std::string& value) { m_tableName = value; }
    // Display-format lines "FIELD format" applied on open.
    std::vector<std::string>& FmtList() { return m_fmtList; }
    const std::vector<std::string>& FmtList() const { return m_fmtList; }

    // The user's handlers; they hide the base query's slots, which belong to the automation.
    TDataSetNotifyEvent BeforePost;
    TDataSetNotifyEvent AfterPost;
    TDataSetNotifyEvent AfterOpen;

    // The key of the current record.
    int GetID();
    // The key taken to be the last one added: under siGenID and siTrigID the greatest in the
    // connection's block (LastGenID), otherwise the greatest in the table.
    int GetLastID();
    // Moves to the record with the key and returns true; when there is none, moves to the first
    // record and returns false. NoKeyID returns false and does not move.
    bool FindID(int key);
    // Closes and opens the query, then FindID. NoKeyID returns false and reads nothing.
    bool RetrieveID(int key);

private:
    // The automation, run by the base query's notifications; each ends with the user's handler.
    void HandleBeforePost(TQuery& dataSet);
    void HandleAfterPost(TQuery& dataSet);
    void HandleAfterOpen(TQuery& dataSet);

    TSelIDType m_autoGenID = siNone;
    bool m_autoTimeStamp = true;
    bool m_autoSQL = false;
    bool m_autoRetrieve = false;
    std::string m_tableName;
    std::vector<std::string> m_fmtList;
};
