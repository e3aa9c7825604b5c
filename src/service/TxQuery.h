#pragma once

#include "engine/Query.h"
#include "service/SelIDType.h"

#include <string>
#include <vector>

// The system's dataset: the engine's query with automation on post and on open. The base
// query's notifications run this class's handlers, which end by calling the user's handlers of
// the same names declared here.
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

    void HandleBeforePost(TQuery& dataSet);
    void HandleAfterPost(TQuery& dataSet);
    void HandleAfterOpen(TQuery& dataSet);

private:
    TSelIDType m_autoGenID = siNone;
    bool m_autoTimeStamp = true;
    bool m_autoSQL = false;
    bool m_autoRetrieve = false;
    std::string m_tableName;
    std::vector<std::string> m_fmtList;
};
