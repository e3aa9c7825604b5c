#pragma once

#include "engine/client/FbStatement.h"
#include "engine/client/FbTransaction.h"
#include "engine/client/Sqlda.h"
#include "engine/data/Query.h"

// The client's side of a query's result: what the header keeps out of sight of the query's users.
struct TQuery::TCursor
{
    TFbStatement Statement;
    TSqlda Output{16};
    // A transaction of the query's own, when its database has no explicit one.
    TFbTransaction OwnTransaction;
    // The one the rows and blobs come from; null once ended.
    TFbTransaction* Transaction = nullptr;
};
