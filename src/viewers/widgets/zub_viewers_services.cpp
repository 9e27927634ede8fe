#include "viewers/widgets/zub_viewers_services.h"

#include "viewers/svg/widgets/zub_svg_gear.h"
#include "viewers/widgets/zub_offscreen_hotspots.h"
#include "viewers/widgets/zub_picture_export_services.h"
#include "viewers/zub_icon_containers.h"

#include "catalogue/zub_vis_object.h"

void RegisterViewersServices()
{
    // the catalogue's own assembly and part icons come back whenever the
    // display objects reload
    TVisObject::SetReloadHandler([](TZubConfig &config) { LoadDefaultRowIcons(config); });
    RegisterSvgViewer();
    RegisterPictureExportServices();
    RegisterImageWorkerServices();
}
