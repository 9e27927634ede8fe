#pragma once

// The field types of the data-set layer: what a driver reports for a column
// of a result. Only the kinds the drivers tell apart are listed.

enum TFieldType {
    ftUnknown,
    ftString,
    ftWideString,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftDate,
    ftTime,
    ftDateTime,
    ftTimeStamp,
    ftBytes,
    ftVarBytes,
    ftBlob,
    ftMemo,
    ftArray,
};
