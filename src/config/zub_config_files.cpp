#include "config/zub_config_files.h"

#include "config/config_logging.h"
#include "foundation/io/zub_wide_files.h"

#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace zubconfig
{

bool IsReadOnlyFile(const QString &fileName)
{
    const int attributes = WideFileGetAttr(fileName);
    return attributes < 0 || (attributes & faReadOnly) || !QFileInfo(fileName).isWritable();
}

void BackupProjectFile(const QString &fileName, qint64 largerThan)
{
    const QFileInfo info(fileName);
    if (info.suffix().compare(u"qkk"_s, Qt::CaseInsensitive) != 0 || !info.isFile()
        || info.size() <= largerThan)
        return;
    const QString backup = fileName.left(fileName.size() - info.suffix().size()) + u"~qkk"_s;
    if (!WideCopyFile(fileName, backup, false))
        qCDebug(lcConfig) << "backup copy failed:" << backup;
}

bool ReplaceFileContent(
    const QString &fileName, const QByteArray &data, bool directWriteFallback, QString &error)
{
    QSaveFile file(fileName);
    file.setDirectWriteFallback(directWriteFallback);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(data) != data.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zubconfig
