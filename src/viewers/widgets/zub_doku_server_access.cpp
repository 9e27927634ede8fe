#include "viewers/widgets/zub_doku_server_access.h"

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
    return g_access;
}
