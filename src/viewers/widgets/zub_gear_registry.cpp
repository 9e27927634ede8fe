#include "viewers/widgets/zub_gear_registry.h"

#include "viewers/widgets/zub_gear_pan_window.h"
#include "viewers/widgets/zub_image_viewer_block.h"
#include "viewers/widgets/zub_raster_gear.h"

#include <QList>
#include <QPair>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

std::map<TGearClass, TGearFactory> &Factories()
{
    static std::map<TGearClass, TGearFactory> factories;
    return factories;
}

std::map<TDrawingRenderKind, TDrawingRenderer> &Renderers()
{
    static std::map<TDrawingRenderKind, TDrawingRenderer> renderers;
    return renderers;
}

QList<QPair<QString, std::function<void()>>> &ReleaseRoutines()
{
    static QList<QPair<QString, std::function<void()>>> routines;
    return routines;
}

bool IsBuiltIn(TGearClass gearClass)
{
    return gearClass == TGearClass::Raster || gearClass == TGearClass::Block
        || gearClass == TGearClass::None;
}

} // namespace

void RegisterGearClass(TGearClass gearClass, TGearFactory factory)
{
    if (IsBuiltIn(gearClass))
        return;
    if (factory)
        Factories()[gearClass] = std::move(factory);
    else
        Factories().erase(gearClass);
}

bool IsGearClassRegistered(TGearClass gearClass)
{
    return IsBuiltIn(gearClass) ? gearClass != TGearClass::None : Factories().count(gearClass) > 0;
}

QString GearViewerName(TGearClass gearClass)
{
    switch (gearClass) {
    case TGearClass::Svg:
    case TGearClass::SvgIE9:
        return u"SVG"_s;
    case TGearClass::XvlNew:
    case TGearClass::XvlIE:
        return u"XVL"_s;
    case TGearClass::NewJT:
    case TGearClass::JT:
        return u"JT"_s;
    case TGearClass::IsoView:
    case TGearClass::Cgm:
        return u"CGM"_s;
    case TGearClass::Via3D:
        return u"3DVIA"_s;
    default:
        return QString();
    }
}

QString MissingViewerName(TGearClass gearClass)
{
    switch (gearClass) {
    case TGearClass::XvlNew:
        return u"!!Lattice Player"_s;
    case TGearClass::XvlIE:
        return u"!!XVL Player"_s;
    case TGearClass::NewJT:
    case TGearClass::JT:
        return u"!!JT-Viewer"_s;
    case TGearClass::IsoView:
    case TGearClass::Cgm:
        return u"!!IsoView"_s;
    case TGearClass::Via3D:
        return u"!!SolidWorks Composer Player"_s;
    default:
        return GearClassName(gearClass);
    }
}

TQKImageView *CreateGear(TGearClass gearClass, QWidget *owner, TGearClass *createdClass)
{
    TQKImageView *gear = nullptr;
    TGearClass made = gearClass;
    switch (gearClass) {
    case TGearClass::None:
    case TGearClass::Raster:
        gear = new TQKGearDll(owner);
        made = TGearClass::Raster;
        break;
    case TGearClass::Block:
        gear = new TQKImageViewerBlock(owner);
        break;
    default: {
        const auto found = Factories().find(gearClass);
        if (found != Factories().end())
            gear = found->second(owner);
        if (!gear) {
            // no viewer of this kind exists here: the notice names the viewer
            // to install, without a download (there is none for this platform)
            auto *block = new TQKImageViewerBlock(owner);
            block->ShowMissingViewer(MissingViewerName(gearClass));
            gear = block;
            made = TGearClass::Block;
        }
        break;
    }
    }
    NoteGearCreated(made);
    if (createdClass)
        *createdClass = made;
    return gear;
}

void RegisterDrawingRenderer(TDrawingRenderKind kind, TDrawingRenderer renderer)
{
    if (renderer.toBitmap || renderer.toImageFile)
        Renderers()[kind] = std::move(renderer);
    else
        Renderers().erase(kind);
}

TDrawingRenderer FindDrawingRenderer(TDrawingRenderKind kind)
{
    const auto found = Renderers().find(kind);
    return found == Renderers().end() ? TDrawingRenderer() : found->second;
}

void RegisterViewerResourceRelease(const QString &name, std::function<void()> release)
{
    auto &routines = ReleaseRoutines();
    for (qsizetype i = 0; i < routines.size(); ++i) {
        if (routines[i].first == name) {
            if (release)
                routines[i].second = std::move(release);
            else
                routines.removeAt(i);
            return;
        }
    }
    if (release)
        routines.append({ name, std::move(release) });
}

void ReleaseViewerResources()
{
    const auto routines = ReleaseRoutines();
    for (const auto &routine : routines)
        routine.second();
}
