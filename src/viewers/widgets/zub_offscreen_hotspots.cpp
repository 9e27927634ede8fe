#include "viewers/widgets/zub_offscreen_hotspots.h"

#include "foundation/io/zub_wide_files.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_environment.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "viewers/svg/zub_svg_convert.h"
#include "viewers/viewers_logging.h"
#include "viewers/widgets/zub_drawing_images.h"
#include "viewers/widgets/zub_gear_registry.h"
#include "viewers/widgets/zub_image_view.h"
#include "viewers/zub_image_worker_client.h"
#include "viewers/zub_viewer_kinds.h"
#include "viewers/zub_xvl_protection.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Deletes the temporary file it names when it goes.
struct TTempFile {
    QString name;
    ~TTempFile()
    {
        if (!name.isEmpty())
            QFile::remove(name);
    }
};

// The file the gear loads: an unprotected copy of an XVL drawing, the
// prepared copy of an SVG drawing, else the drawing itself. A copy is
// named in temp as well.
QString FileToLoad(const QString &drawingFile, const TMapStrToStr &params, TTempFile &temp)
{
    const QString ext = WideExtractFileExt(drawingFile);
    if (IsXvlExt(ext)) {
        temp.name = MakeTempFileName(ext.mid(1));
        if (QFile::copy(drawingFile, temp.name)
            && XvlRemoveProtection(temp.name, params.GetValueDef(kXvlFilePassword.toString()),
                params.GetValueDef(kXvlAccessControlUser.toString()),
                params.GetValueDef(kXvlAccessControlPassword.toString())))
            return temp.name;
        QFile::remove(temp.name);
        temp.name.clear();
        return drawingFile;
    }
    if (IsSvgExt(ext)) {
        QString prepared;
        PrepareSvgFile(drawingFile, prepared);
        if (prepared.isEmpty())
            return drawingFile;
        if (prepared != drawingFile)
            temp.name = prepared;
        return prepared;
    }
    return drawingFile;
}

// The windows a request disabled, enabled again when it ends.
QList<QPointer<QWidget>> &DisabledWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

void SetWindowsBusy(bool busy)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (busy) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && window->isEnabled()) {
                window->setEnabled(false);
                DisabledWindows().append(window);
            }
        }
        return;
    }
    for (const QPointer<QWidget> &window : std::as_const(DisabledWindows())) {
        if (window)
            window->setEnabled(true);
    }
    DisabledWindows().clear();
}

} // namespace

void ReadDrawingHotspotsOffscreen(const QString &drawingFile, THotSpotLinksArray &table,
    const TLinkSource &linkSource, const TMapStrToStr &params)
{
    const TGearChoice choice = GetGearClass(drawingFile);
    if (choice.gearClass == TGearClass::None)
        return;
    TTempFile temp;
    const QString fileToLoad = FileToLoad(drawingFile, params, temp);

    TQKImageView *gear = nullptr;
    QWidget *view = nullptr;
    std::unique_ptr<QWidget> host(CreateViewerHostForm(
        TranslateW(u"!!Laden..."_s), choice.needsVisibleHost,
        [&](QWidget *owner) -> QWidget * {
            gear = CreateGear(choice.gearClass, owner);
            return gear;
        },
        QSize(), &view));
    if (!gear)
        return;
    gear->SetLinkSource(linkSource);
    gear->SetParams(params);
    gear->LoadFromFile(fileToLoad);
    gear->ReadHotspotSources(table);
}

bool CreateDrawingPicture(const QString &drawingFile, const QString &targetFile, QSize &size,
    bool useWorker, bool option)
{
    if (IsViewerDrawingExt(WideExtractFileExt(drawingFile)) && useWorker) {
        const int result = RequestDrawingPicture(drawingFile, targetFile, size, option);
        if (result != 0)
            return result == 2;
    }
    return ConvertDrawingToImageFile(drawingFile, targetFile, std::max(size.width(), size.height()));
}

void RegisterImageWorkerServices()
{
    SetOffscreenHotspotReader(&ReadDrawingHotspotsOffscreen);
    TFormSenCreaterCom::SetBusyHandler(&SetWindowsBusy);
    TFormSenCreaterCom::SetBeforeStartHandler(&ReleaseViewerResources);
}
