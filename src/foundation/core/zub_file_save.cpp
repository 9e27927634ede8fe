#include "foundation/core/zub_file_save.h"

#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace
{

[[noreturn]] void RaiseSaveError(const QString &fileName, const TSaveResult &result)
{
    throw QKException(TranslateMarkedText(u"!!Datei %1 kann nicht geschrieben werden: %2"_s)
                          .arg(fileName, result.errorText));
}

} // namespace

bool SaveFileOrRaise(const QString &fileName, const TSaveWriter &write)
{
    const TSaveResult result = SaveFileAtomically(fileName, write);
    if (result.Cancelled())
        return false;
    if (!result.Ok())
        RaiseSaveError(fileName, result);
    return true;
}

void SaveFileOrRaise(const QString &fileName, const QByteArray &bytes)
{
    const TSaveResult result = SaveFileAtomically(fileName, bytes);
    if (!result.Ok())
        RaiseSaveError(fileName, result);
}
