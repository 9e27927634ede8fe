#pragma once

// What the display filter asks of the plug-in manager. The plug-in layer
// implements the interface and hands it to TZubFilter::LoadFromConfig; with
// none bound the filter works without plug-ins. The API global parameters
// (shared with the plug-ins) are read through a reader the plug-in layer
// registers at start-up; until then every name is missing.

#include <QString>
#include <QStringList>

#include <functional>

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

// True when the store holds the name; the list then receives its values.
using TApiGlobalParamReader = std::function<bool(const QString &name, QStringList &values)>;
void SetApiGlobalParamReader(TApiGlobalParamReader reader);
bool GetApiGlobalParam(const QString &name, QStringList &values);
