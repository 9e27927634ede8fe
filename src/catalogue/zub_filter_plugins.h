#pragma once

// What the display filter asks of the plug-in manager. The plug-in layer
// implements the interface and hands it to TZubFilter::LoadFromConfig; with
// none bound the filter works without plug-ins. The API global parameters
// (shared with the plug-ins) are read through the reader of
// config/zub_api_global_params.h.

#include "config/zub_api_global_params.h"

#include <QString>
#include <QStringList>

class TZubRecord;

class IZubFilterPlugins
{
public:
    virtual ~IZubFilterPlugins() = default;
    // Number of loaded plug-ins; indexes run from 0 below it.
    virtual int PluginCount() = 0;
    // A loaded plug-in announces that it filters rows.
    virtual bool HasPluginFilter() = 0;
    // True without a record; else false at the first plug-in that refuses.
    virtual bool PluginAcceptsRecord(const QString &table, const TZubRecord *record) = 0;
    // The plug-in's filter fields as lines "TABLE.FIELD"; false for an index
    // out of range or a plug-in without the call.
    virtual bool GetPluginFilterFields(int index, QStringList &fields) = 0;
};
