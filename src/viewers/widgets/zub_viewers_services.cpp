#include "viewers/widgets/zub_viewers_services.h"

#include "viewers/svg/widgets/zub_svg_gear.h"
#include "viewers/widgets/zub_offscreen_hotspots.h"
#include "viewers/widgets/zub_picture_export_services.h"

void RegisterViewersServices()
{
    RegisterSvgViewer();
    RegisterPictureExportServices();
    RegisterImageWorkerServices();
}
