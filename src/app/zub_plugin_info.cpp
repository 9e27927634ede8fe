/*
 * Gathers plug-in files into a two-level tree of rows and writes such a tree as tab-separated
 * text. LoadedPluginPaths supplies paths, CollectPluginInfo adds the companions found beside each
 * plug-in, and PluginInfoText flattens the rows through AppendRows. Version and description come
 * from functions the caller passes in, either of which may be empty.
 */
#include "app/zub_plugin_info.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/io/zub_folders.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

QStringList LoadedPluginPaths(TAPIPluginManager *manager)
{
    QStringList paths;
    if (!manager)
        return paths;
    const QString folder = manager->PluginFolder();
    for (int i = 0; i < manager->PluginCount(); ++i) {
        // A null entry is left out, so the list can be shorter than PluginCount().
        if (const TPlugin *plugin = manager->GetPlugin(i))
            paths.append(folder + u'/' + QString::fromUtf8(plugin->FileName()));
    }
    return paths;
}

QList<TPluginInfoRow> CollectPluginInfo(const QStringList &pluginPaths, const QString &filter,
    const TFileVersionReader &version, const TFileVersionReader &description)
{
    const auto rowOf = [&](const QString &path) {
        TPluginInfoRow row;
        row.File = QFileInfo(path).fileName();
        row.Text = description ? description(path) : QString();
        if (row.Text.isEmpty())
            row.Text = row.File;
        row.Version = version ? version(path) : QString();
        return row;
    };
    QList<TPluginInfoRow> rows;
    for (const QString &path : pluginPaths) {
        // The filter is compared with the whole path, not with the file name alone.
        if (!filter.isEmpty() && filter.toUpper() != path.toUpper())
            continue;
        TPluginInfoRow top = rowOf(path);
        const QFileInfo info(path);
        QStringList companions;
        // For "abc.so" the pattern is "abc*.so", which also matches the plug-in itself; the loop
        // below leaves that file out.
        ListFiles(companions, info.absolutePath(), info.completeBaseName() + u"*.so"_s);
        companions.sort(Qt::CaseInsensitive);
        QString reference;
        for (const QString &companion : companions) {
            if (QFileInfo(companion).fileName().compare(info.fileName(), Qt::CaseInsensitive) == 0)
                continue;
            TPluginInfoRow child = rowOf(companion);
            // When several names contain "lang_de", the last one in sorted order sets the
            // reference.
            if (child.File.toLower().contains(u"lang_de"_s))
                reference = child.Version;
            top.Children.append(child);
        }
        // Without a German pack there is nothing to compare with.
        const bool hasReference = std::any_of(
            top.Children.cbegin(), top.Children.cend(), [](const TPluginInfoRow &child) {
                return child.File.toLower().contains(u"lang_de"_s);
            });
        // The flags wait until all companions are read, because the German pack may sort behind
        // others: with it at 1.2, a companion at 1.1 is marked and one at 1.2 is not.
        for (TPluginInfoRow &child : top.Children)
            child.Differs = hasReference && child.Version != reference;
        rows.append(top);
    }
    return rows;
}

namespace
{
void AppendRows(QString &text, const QList<TPluginInfoRow> &rows, int level)
{
    for (const TPluginInfoRow &row : rows) {
        // Level 1 gives " + " and level 2 gives " ++ ".
        if (level > 0)
            text += u' ' + QString(level, u'+') + u' ';
        text += row.Text + u'\t' + row.Version + u'\t' + row.File + u"\r\n"_s;
        AppendRows(text, row.Children, level + 1);
    }
}
} // namespace

QByteArray PluginInfoText(const QStringList &captions, const QList<TPluginInfoRow> &rows)
{
    QString text = captions.join(u'\t') + u"\r\n"_s;
    AppendRows(text, rows, 0);
    return WideToCp1252(text);
}
