/*
 * Keeps an update's files in a private folder tree and swaps them into the target folder in one
 * step that can be undone. The constructor empties the root and creates "files" for the import to
 * fill; PutInPlace moves each staged file to the same relative path under the target and the file
 * it replaces into "replaced". m_placed records the finished moves: TakeBack undoes them backwards
 * and Keep forgets them. Keep must run after the commit and before destruction, because the
 * destructor takes back whatever is still recorded.
 */
#include "update/zub_update_staging.h"

#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace
{

// Moves a file to its new name, replacing a file there: a rename where both
// lie on the same file system, else a copy beside the target renamed over it.
bool MoveFile(const QString &from, const QString &to)
{
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), error);
    if (!error)
        return true;
    const QString beside = to + u".zub-new"_s;
    // QFile::copy refuses to overwrite, so a copy left by an interrupted run has to go first.
    QFile::remove(beside);
    if (!QFile::copy(from, beside))
        return false;
    std::filesystem::rename(
        QFile::encodeName(beside).constData(), QFile::encodeName(to).constData(), error);
    if (error) {
        QFile::remove(beside);
        return false;
    }
    QFile::remove(from);
    return true;
}

} // namespace

TZubUpdateStaging::TZubUpdateStaging(const QString &stagingFolder, const QString &targetFolder)
    : m_root(NormalizePath(stagingFolder))
    , m_staged(m_root + u"/files"_s)
    , m_replaced(m_root + u"/replaced"_s)
    , m_target(NormalizePath(targetFolder))
{
    QDir(m_root).removeRecursively();
    QDir().mkpath(m_staged);
}

TZubUpdateStaging::~TZubUpdateStaging()
{
    TakeBack();
    QDir(m_root).removeRecursively();
}

bool TZubUpdateStaging::PutInPlace(QString *error)
{
    // The names are collected before the first move, so that the iterator does not walk a tree
    // that is being changed.
    QStringList names;
    QDirIterator it(m_staged, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QDir(m_staged).relativeFilePath(it.next()));
    names.sort();
    for (const QString &name : std::as_const(names)) {
        const QString target = m_target + u'/' + name;
        const bool replaces = QFileInfo(target).isFile();
        if ((replaces && !MoveFile(target, m_replaced + u'/' + name))
            || !MoveFile(m_staged + u'/' + name, target)) {
            // This file is not in m_placed yet, so TakeBack would miss it: an old file already
            // moved aside is brought back here.
            if (replaces && !QFileInfo::exists(target))
                MoveFile(m_replaced + u'/' + name, target);
            TakeBack();
            if (error)
                *error = WideFormat(TranslateW(u"!!Datei %s kann nicht kopiert werden"_s), { target });
            return false;
        }
        m_placed.emplace_back(name, replaces);
    }
    return true;
}

void TZubUpdateStaging::Keep()
{
    m_placed.clear();
    QDir(m_replaced).removeRecursively();
}

void TZubUpdateStaging::TakeBack()
{
    for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it) {
        const QString target = m_target + u'/' + it->first;
        QFile::remove(target);
        if (it->second)
            MoveFile(m_replaced + u'/' + it->first, target);
    }
    m_placed.clear();
}
