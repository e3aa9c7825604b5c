#pragma once

// What a dataset is doing: closed, showing rows, or holding a record being inserted or edited.
enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert
};
