#include "service/TxQuery.h"

TxQuery::TxQuery()
{
    TQuery::BeforePost = [this](TQuery& dataSet) { HandleBeforePost(dataSet); };
    TQuery::AfterPost = [this](TQuery& dataSet) { HandleAfterPost(dataSet); };
    TQuery::AfterOpen = [this](TQuery& dataSet) { HandleAfterOpen(dataSet); };
}

TxQuery::~TxQuery() = default;

void TxQuery::SetAutoSQL(bool value)
{
    m_autoSQL = value;
}

void TxQuery::HandleBeforePost(TQuery& dataSet)
{
    if (BeforePost)
        BeforePost(dataSet);
}

void TxQuery::HandleAfterPost(TQuery& dataSet)
{
    if (AfterPost)
        AfterPost(dataSet);
}

void TxQuery::HandleAfterOpen(TQuery& dataSet)
{
    if (AfterOpen)
        AfterOpen(dataSet);
}
