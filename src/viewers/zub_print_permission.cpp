/*
 * Decides from the configuration; in authoring mode the stored setting is not even read.
 */
#include "viewers/zub_print_permission.h"

#include "config/zub_config.h"

using namespace Qt::StringLiterals;

bool IsPrintAllowed(TZubConfig *config)
{
    if (!config)
        return true;
    return config->IsAuthoringMode() || config->ReadBool(u"VIEWER\\Security\\AllowPrint"_s, true);
}
