#include "config/zub_config_scratch.h"

#include "config/config_logging.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

QByteArray StoredByWriter(const std::function<void(TZubConfig &scratch)> &write)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        qCWarning(lcConfig).noquote() << "no folder for a scratch configuration:"
                                      << folder.errorString();
        return {};
    }
    const QString file = folder.filePath(u"scratch.cfg"_s);
    {
        TZubConfigExe scratch;
        if (!scratch.OpenConfigFile(file, true))
            return {};
        zubconfig::InUpdate(scratch, [&] { write(scratch); });
    }
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        return {};
    return written.readAll();
}
