/*
 * Chooses the gear class that shows a file from its extension and from the viewer versions set for
 * each kind. Versions are normally read from the configuration before the first choice, since an
 * unset version is 0 and selects the classes meant for versions other than 1. The JT choice also
 * depends on which JT gear was created first: the creator must report it, and a later choice of
 * the other JT class then yields the block class until the history is reset.
 */
#include "viewers/zub_viewer_kinds.h"

#include "config/zub_config.h"

#include <QStringList>

#include <algorithm>

#include <array>

using namespace Qt::StringLiterals;

namespace
{

// The SVG gear on the browser's own SVG support is never chosen.
constexpr bool kNativeBrowserSvg = false;

// Static storage starts at zero, so a kind that was never set reports version 0.
std::array<int, vkCount> &Versions()
{
    static std::array<int, vkCount> versions {};
    return versions;
}

// The first JT gear class reported by NoteGearCreated, or None while there was none.
TGearClass &JtGearThatRan()
{
    static TGearClass gearClass = TGearClass::None;
    return gearClass;
}

bool IsJtClass(TGearClass gearClass)
{
    return gearClass == TGearClass::NewJT || gearClass == TGearClass::JT;
}

} // namespace

// IsoView and Cgm share one name, so a class cannot be told back from its name.
QString GearClassName(TGearClass gearClass)
{
    switch (gearClass) {
    case TGearClass::None:
        return QString();
    case TGearClass::Raster:
        return u"TQKGearDll"_s;
    case TGearClass::Svg:
        return u"TQKSvgGear"_s;
    case TGearClass::SvgIE9:
        return u"TQKSvgIE9Gear"_s;
    case TGearClass::XvlNew:
        return u"TQKXvlGearNew"_s;
    case TGearClass::XvlIE:
        return u"TQKXVLGearIE"_s;
    case TGearClass::NewJT:
        return u"TQKNewJTGear"_s;
    case TGearClass::JT:
        return u"TQKJTGear"_s;
    case TGearClass::IsoView:
    case TGearClass::Cgm:
        return u"TQKIsoViewGear"_s;
    case TGearClass::Via3D:
        return u"TQK3DViaGear"_s;
    case TGearClass::Block:
        return u"TQKImageViewerBlock"_s;
    }
    return QString();
}

bool IsSvgGearClass(TGearClass gearClass)
{
    return gearClass == TGearClass::Svg || gearClass == TGearClass::SvgIE9;
}

// The two JT classes differ here: JT hosts its own viewer and NewJT does not. Cgm differs from
// IsoView in the same way, although their names are equal.
bool GearHostsOwnViewer(TGearClass gearClass)
{
    switch (gearClass) {
    case TGearClass::Svg:
    case TGearClass::SvgIE9:
    case TGearClass::JT:
    case TGearClass::IsoView:
    case TGearClass::XvlNew:
    case TGearClass::XvlIE:
    case TGearClass::Via3D:
        return true;
    default:
        return false;
    }
}

void SetViewerVersion(int kind, int version)
{
    // Kinds out of range are ignored, and GetViewerVersion answers 0 for them. The test comes
    // before the conversion to size_t, which would turn a negative kind into a huge index.
    if (kind >= 0 && kind < vkCount)
        Versions()[size_t(kind)] = version;
}

int GetViewerVersion(int kind)
{
    if (kind >= 0 && kind < vkCount)
        return Versions()[size_t(kind)];
    return 0;
}

QString GetViewerKindName(int kind)
{
    switch (kind) {
    case vkXvl:
        return u"XVL"_s;
    case vkJt:
        return u"JT"_s;
    case vkCgm:
        return u"CGM"_s;
    case vk3DVia:
        return u"3DVIA"_s;
    default:
        return QString();
    }
}

// Entries follow the kind numbers, such as "JT=1", with semicolons between them. Kinds without a
// name are left out, while a named kind that was never set appears with 0.
QString GetViewerVersionList()
{
    QStringList entries;
    for (int kind = 0; kind < vkCount; ++kind) {
        const QString name = GetViewerKindName(kind);
        if (!name.isEmpty())
            entries.append(name + u'=' + QString::number(GetViewerVersion(kind)));
    }
    return entries.join(u';');
}

// Only XVL and JT are configured; other kinds keep what SetViewerVersion gave them. A missing
// entry counts as 1, which selects XvlNew and NewJT.
void ReadViewerVersions(TZubConfig &config)
{
    SetViewerVersion(vkXvl, config.ReadInteger(u"VIEWER\\ViewerVersion\\XVL"_s, 1));
    SetViewerVersion(vkJt, config.ReadInteger(u"VIEWER\\ViewerVersion\\JT"_s, 1));
}

// If NewJT ran and the version is then set to 2, JT is wanted and the answer is Block; setting the
// version back to 1 gives NewJT again. Asking records nothing, so the history changes only through
// NoteGearCreated and the reset.
TGearClass GetJtGearClass()
{
    const TGearClass wanted = GetViewerVersion(vkJt) == 1 ? TGearClass::NewJT : TGearClass::JT;
    const TGearClass ran = JtGearThatRan();
    if (ran != TGearClass::None && ran != wanted)
        return TGearClass::Block;
    return wanted;
}

void NoteGearCreated(TGearClass gearClass)
{
    // Only the first JT class is kept. Block is not a JT class, so creating the block gear does
    // not disturb the history.
    if (IsJtClass(gearClass) && JtGearThatRan() == TGearClass::None)
        JtGearThatRan() = gearClass;
}

void ResetJtGearHistory()
{
    JtGearThatRan() = TGearClass::None;
}

QString GearExtension(const QString &fileNameOrExtension)
{
    // The last separator of either style counts, so a dot in a folder name is not taken for the
    // extension: "C:\a.b\pump.v2.jt" gives "JT", and "a.b/readme" gives an empty string.
    const qsizetype separator
        = std::max(fileNameOrExtension.lastIndexOf(u'/'), fileNameOrExtension.lastIndexOf(u'\\'));
    const QString name = fileNameOrExtension.mid(separator + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A name without a dot is a bare extension ("svg").
    const QString extension = dot < 0 ? (separator < 0 ? name : QString()) : name.mid(dot + 1);
    return extension.toUpper();
}

TGearChoice GetGearClass(const QString &fileNameOrExtension)
{
    const QString ext = GearExtension(fileNameOrExtension);
    TGearChoice choice;
    if (ext == u"SVG"_s || ext == u"SVGZ"_s) {
        choice.gearClass = kNativeBrowserSvg ? TGearClass::SvgIE9 : TGearClass::Svg;
    } else if (ext == u"XV3"_s || ext == u"XV2"_s) {
        // Any version other than 1, including the unset 0, selects XvlIE. Both XVL classes need a
        // visible host; the other branches leave that field at its default.
        choice.gearClass = GetViewerVersion(vkXvl) == 1 ? TGearClass::XvlNew : TGearClass::XvlIE;
        choice.needsVisibleHost = true;
    } else if (ext == u"JT"_s) {
        choice.gearClass = GetJtGearClass();
    } else if (ext == u"CGM"_s) {
        // our own reader's object tree, drawn by the CGM gear
        choice.gearClass = TGearClass::Cgm;
    } else if (ext == u"ISO"_s || ext == u"ISOZ"_s) {
        choice.gearClass = TGearClass::IsoView;
    } else if (ext == u"SMG"_s) {
        choice.gearClass = TGearClass::Via3D;
    } else {
        // Unknown extensions, and names without one, go to the raster gear, so the result always
        // names a class.
        choice.gearClass = TGearClass::Raster;
    }
    return choice;
}
