#pragma once

// Small pieces the manager's plug-in calls share: Booleans and records across
// the boundary, pictures handed back to their plug-in, TAB lists of languages
// and texts.

#include "plugins/sdk/zub_plugin_sdk.h"

#include "foundation/containers/zub_null_based_string.h"

#include <QImage>
#include <QString>
#include <QStringList>

class TPlugin;
class TZubMultiSprache;
class TZubRecord;
class TZubRecords;

inline ZubBool ToZubBool(bool value)
{
    return value ? ZUB_TRUE : ZUB_FALSE;
}

// The record as the key/value buffer a plug-in reads; null for no record.
TNullBasedString PluginRecordArgument(const TZubRecord *record);

// A copy of the PNG data (null image for no data or a broken picture); the
// data then go back to the plug-in's release slot 155 when it has one.
QImage TakePluginPng(const TPlugin &plugin, const void *data, int32_t byteCount);

// Clears the text, then adds the TAB-separated languages and texts pairwise
// (a language without a text gets an empty one).
void FillMultiText(TZubMultiSprache &multiText, const QString &languages, const QString &texts);
// Adds the pairs without clearing.
void AddMultiTexts(TZubMultiSprache &multiText, const QString &languages, const QString &texts);

// The text split at CR LF (also a lone CR or LF); a last empty line dropped.
QStringList SplitLines(const QString &text);
// The lines joined with CR LF, each line ended by it.
QString JoinLines(const QStringList &lines);

// Adds the records of a plug-in's record list to the records, then hands the
// list back to the plug-in's release slot 133 (when it has one). A broken
// list is logged; the records read before it stay.
void TakePluginRecordList(const TPlugin &plugin, char16_t **list, TZubRecords &records);
// Reads the changes a plug-in returned (a key/value string) into the record
// and hands the string back to its release slot 66. Null changes leave the
// record as it is.
void TakePluginRecordChanges(const TPlugin &plugin, char16_t *changes, TZubRecord &record);
// Hands a text the plug-in returned back to its release slot 66.
void ReleasePluginText(const TPlugin &plugin, void *text);
