#pragma once

// The facts the plug-in information window shows: per loaded plug-in its
// description, version and file, and below it its companion files (language
// packs and other libraries whose names begin with the plug-in's name). A
// companion whose version differs from that of the German language pack is
// marked.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TAPIPluginManager;

struct TPluginInfoRow {
    QString Text; // the file description (the file name when it has none)
    QString Version;
    QString File;
    bool Differs = false; // a companion of another version than the reference
    QList<TPluginInfoRow> Children;
};

// The version and description of a file.
using TFileVersionReader = std::function<QString(const QString &path)>;

// The full paths of the loaded plug-ins in load order; empty without a
// manager.
QStringList LoadedPluginPaths(TAPIPluginManager *manager);

// The rows for the plug-ins; with a filter only the plug-in of that path
// (compared without regard to case).
QList<TPluginInfoRow> CollectPluginInfo(const QStringList &pluginPaths, const QString &filter,
    const TFileVersionReader &version, const TFileVersionReader &description);

// The saved list: a header line with the captions joined by tabs, then per
// row in tree order its text (below the top level preceded by " ", one "+"
// per level and " "), a tab and the other columns joined by tabs; CR LF line
// ends, in the system code page.
QByteArray PluginInfoText(const QStringList &captions, const QList<TPluginInfoRow> &rows);
