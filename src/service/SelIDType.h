#pragma once

// How a dataset supplies a missing key when a record is posted.
enum TSelIDType
{
    siNone = 0,
    siGenID = 1,
    siMax = 2,
    siTrigID = 3
};
