#pragma once

// Which viewer (gear) shows a drawing. The viewer facade picks a gear class
// by the drawing's file extension; the viewer versions choose between the
// older and the newer XVL and JT viewers. The versions are one table for the
// whole process: the main window fills it at start-up from the project
// configuration, and the image worker receives it as a list text.

#include <QString>

class TZubConfig;

// The gear classes the facade can create. The raster gear and the
// placeholder are always there; the others are made by the viewers that
// register them (see the gear registry of the widgets library).
enum class TGearClass {
    None,
    Raster, // TQKGearDll
    Svg, // TQKSvgGear
    SvgIE9, // TQKSvgIE9Gear (SVG on the browser's own SVG support)
    XvlNew, // TQKXvlGearNew
    XvlIE, // TQKXVLGearIE
    NewJT, // TQKNewJTGear
    JT, // TQKJTGear
    IsoView, // TQKIsoViewGear over IsoView's own files (ISO, ISOZ)
    Cgm, // TQKIsoViewGear over our own CGM reader (.cgm)
    Via3D, // TQK3DViaGear
    Block, // TQKImageViewerBlock
};

// The class name of the gear class ("TQKGearDll", "TQKSvgGear", ...).
QString GearClassName(TGearClass gearClass);
// The SVG gears, which the facade parks instead of freeing them.
bool IsSvgGearClass(TGearClass gearClass);
// The gears that host their own viewer window and therefore take the
// facade's popup menu themselves: the SVG gears, the older JT gear, the
// IsoView gear, the XVL gears and the 3DVIA gear.
bool GearHostsOwnViewer(TGearClass gearClass);

// --- viewer kinds and versions ---------------------------------------------------

// The viewer kinds: index 0 stands for no kind.
inline constexpr int vkNone = 0;
inline constexpr int vkXvl = 1;
inline constexpr int vkJt = 2;
inline constexpr int vkCgm = 3;
inline constexpr int vk3DVia = 4;
inline constexpr int vkCount = 5;

// Version 1 selects the newer viewer of a kind, any other value the older
// one. Every version is 0 at start; kinds outside 0 .. 4 are ignored (and
// read as 0).
void SetViewerVersion(int kind, int version);
int GetViewerVersion(int kind);
// "XVL", "JT", "CGM", "3DVIA"; empty for any other index.
QString GetViewerKindName(int kind);
// One "name=version" entry per named kind in index order, joined by ";"
// ("XVL=1;JT=1;CGM=0;3DVIA=0").
QString GetViewerVersionList();
// The start-up of the main window: XVL from VIEWER\ViewerVersion\XVL and JT
// from VIEWER\ViewerVersion\JT, each an integer with default 1.
void ReadViewerVersions(TZubConfig &config);

// --- gear choice ---------------------------------------------------------------

// The JT gear class for the configured JT version; the placeholder when a
// JT gear of the other class has already run in this process (the two JT
// viewers cannot live in one process: switching needs a restart).
TGearClass GetJtGearClass();
// Notes that a gear of this class was created; only the JT classes count.
void NoteGearCreated(TGearClass gearClass);
// Forgets which JT gear has run (for tests).
void ResetJtGearHistory();

struct TGearChoice {
    TGearClass gearClass = TGearClass::Raster;
    // XV3 and XV2: a caller that runs the gear off-screen must show the
    // gear's host form.
    bool needsVisibleHost = false;
};

// The extension of a file name or a bare extension (".svg", "svg"),
// without its dot and upper-cased; empty when there is none.
QString GearExtension(const QString &fileNameOrExtension);
// The gear class for a file name or a bare extension (letter case does not
// matter): SVG, SVGZ the SVG gear; XV3, XV2 the XVL gear of the XVL version;
// JT as GetJtGearClass; CGM the CGM gear (the IsoView gear over our own
// reader); ISO, ISOZ the IsoView gear of IsoView's own files; SMG the 3DVIA
// gear; anything else the raster gear.
TGearChoice GetGearClass(const QString &fileNameOrExtension);
