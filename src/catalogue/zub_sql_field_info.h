#pragma once

// What the SQL text writer asks about a database field: whether the open
// database knows it, its type, its size and whether the database compares
// the column without regard to case. The database object and the drivers
// answer it.

#include <QString>

class IZubFieldInfoProvider
{
public:
    virtual ~IZubFieldInfoProvider() = default;
    // False when the table or the field is missing. fieldType holds the field
    // type number of the data dictionary (0 String, 1 Memo, ...); with
    // inCharacters the size counts characters rather than bytes.
    virtual bool GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType,
        int &size, bool &caseInsensitive, bool inCharacters)
        = 0;
};
