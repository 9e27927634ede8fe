#pragma once

// What the catalogue reads ask of the plug-in manager: the value of a plug-in
// column (a layout field whose name stands in square brackets). The plug-in
// layer implements it and hands it to the reads; without one, plug-in columns
// stay empty.

#include <QString>

class TNavigationPath;
class TZubRecord;

class IZubColumnPlugins
{
public:
    virtual ~IZubColumnPlugins() = default;
    // Every loaded plug-in that offers the column call is asked; the last one
    // that answers wins. Empty when none answers or without a record.
    virtual void GetColumnValue(const QString &table, const QString &field, QString &value,
        const QString &language, const TNavigationPath &path, const TZubRecord *record)
        = 0;
};
