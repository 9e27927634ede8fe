/*
 * Fills the folder name into the fixed English message about missing write access.
 */
#include "app/zub_program_names.h"

#include "foundation/text/zub_format.h"

using namespace Qt::StringLiterals;

QString PathNotWritableMessage(const QString &folder)
{
    return WideFormat(u"Path \"%s\" is not available for write access"_s, { folder });
}
