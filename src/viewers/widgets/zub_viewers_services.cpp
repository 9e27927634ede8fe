#include "viewers/widgets/zub_viewers_services.h"

#include "viewers/3d/widgets/zub_3d_viewers.h"
#include "viewers/3d/zub_cgm_model.h"
#include "viewers/svg/widgets/zub_svg_gear.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_offscreen_hotspots.h"
#include "viewers/widgets/zub_picture_export_services.h"
#include "viewers/zub_icon_containers.h"
#include "viewers/zub_picture_limit.h"

#include "catalogue/zub_vis_object.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_value_pictures.h"
#include "catalogue/zub_vis_object.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/core/zub_exception.h"

namespace
{

// The viewer's database, or null when it has none.
TZubDbsBase *DatabaseOf(TFormBaseImageViewer &viewer)
{
    try {
        return viewer.GetDbs();
    } catch (const QKException &) {
        return nullptr;
    }
}

TVisObject *DisplayOf(TFormBaseImageViewer &viewer)
{
    try {
        return viewer.GetVisObject();
    } catch (const QKException &) {
        return nullptr;
    }
}

} // namespace

void RegisterViewersServices()
{
    // the catalogue's own assembly and part icons come back whenever the
    // display objects reload
    // and the picture-size rule is read again with them
    TVisObject::SetReloadHandler([](TZubConfig &config) {
        ReadPictureLimit(config);
        LoadDefaultRowIcons(config);
    });
    RegisterSvgViewer();
    // the 3D gears: only for the kinds that have a model reader; here that is
    // our CGM reader, whose object tree the CGM gear draws for .cgm drawings
    // (it is no reader of IsoView's own ISO and ISOZ files, which therefore
    // say that their viewer is not installed)
    RegisterCgmModelProvider();
    Register3DViewers();
    RegisterPictureExportServices();
    RegisterImageWorkerServices();
    // protected drawings are written to temporary files enciphered with the
    // catalogue's H2 password while the catalogue is connected
    TFormBaseImageViewer::SetCryptPasswordSource([](TFormBaseImageViewer &viewer) {
        TZubDbsBase *database = DatabaseOf(viewer);
        return database != nullptr && database->IsConnected() ? GetH2DatabasePassword(*database)
                                                               : QString();
    });
    // the pictures that hints name come from the display object
    TFormBaseImageViewer::SetValuePictureSource(
        [](TFormBaseImageViewer &viewer, const QString &name, int height, QImage &image) {
            TVisObject *display = DisplayOf(viewer);
            TQKPng png;
            if (display != nullptr && display->GetValuePicture(png, name, false, height))
                image = png.Image;
        });
}
