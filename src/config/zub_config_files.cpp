#include "config/zub_config_files.h"

#include "config/config_logging.h"
#include "foundation/io/zub_wide_files.h"
#include "platform/zub_atomic_file.h"

#include <QFileInfo>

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
    TAtomicSaveOptions options;
    options.directWriteFallback = directWriteFallback;
    const TSaveResult saved = SaveFileAtomically(fileName, data, options);
    if (!saved.Ok())
        error = saved.errorText;
    return saved.Ok();
}

} // namespace zubconfig
