#include "ui/zub_app_events.h"

TZubAppEvents &ZubAppEvents()
{
    static TZubAppEvents events;
    return events;
}
