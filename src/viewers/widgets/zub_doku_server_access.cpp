#include "viewers/widgets/zub_doku_server_access.h"

#include "viewers/widgets/viewers_widgets_logging.h"
#include "foundation/core/zub_registry_fault.h"

namespace
{
IDokuServerAccess *g_access = nullptr;
}

void SetDokuServerAccess(IDokuServerAccess *access)
{
    g_access = access;
}

IDokuServerAccess *GetDokuServerAccess()
{
    IsRegistered(g_access, lcViewersWidgets, "the document server for protected drawings");
    return g_access;
}
