#pragma once

// Colour theming: an installation gives the program its own colours with the
// file "QKTheme.ini" beside the program. Its section "Colormap" redefines the
// system colours every window asks for (COLOR_BTNFACE, COLOR_WINDOW, ...) and
// eight colours of the program's own (COLOR_THEMEMAIN, ...). Values are
// Windows colour values, 0x00BBGGRR, in decimal or after "0x" in hexadecimal.
//
// The system colours here are the roles of a QPalette: the map starts from the
// application's palette, and a loaded map becomes the palette of the
// application (with the Fusion style, which draws from the palette alone; the
// widgets library does that part). Without a colour map file nothing changes.

#include <QColor>
#include <QPalette>
#include <QString>

#include <array>

// The size of the colour map: the Windows system colours 0 to 30 and the
// program's own colours 31 to 38.
inline constexpr int ColorMapSize = 39;

enum TZubSysColor {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
    COLOR_THEMEMAIN = 31,
    COLOR_THEMEMAINTEXT = 32,
    COLOR_HIGHLIGHT2 = 33,
    COLOR_HIGHLIGHT2TEXT = 34,
    COLOR_EDITCTRLHIGHLIGHT = 35,
    COLOR_ERRORINDICATION = 36,
    COLOR_HOTLIGHT2 = 37,
    COLOR_HOTLIGHT2TEXT = 38,
};

// The six program colours other windows use as ordinary colours.
enum TZubProgramColor {
    clThemeMain,
    clThemeMainText,
    clHighlight2,
    clHighlight2Text,
    clEditCtrlHighlight,
    clErrorIndication,
};

// Windows colour values (0x00BBGGRR) and colours.
QColor ColorRefToColor(quint32 colorRef);
quint32 ColorToColorRef(const QColor &color);

// The key of a map index in the colour map file; empty outside 0 to 38.
QString ColorMapKey(int index);
// The table default of a map index (0 = none).
quint32 ColorMapDefault(int index);

class TZubColorTheme
{
public:
    // The map filled from the palette (the program's own colours take their
    // table defaults).
    explicit TZubColorTheme(const QPalette &system = QPalette());

    // The colour value of an index, 0x00BBGGRR: the map's entry for 0 to 38;
    // other indices are none of the map's and answer 0, as the system does
    // for a colour it does not know.
    quint32 GetSysColor(int index) const;
    QColor SysColor(int index) const { return ColorRefToColor(GetSysColor(index)); }
    QColor ProgramColor(TZubProgramColor color) const;

    // Reads the colour map file; a name without a folder is taken from the
    // folder given (the program's folder by default). False, and nothing
    // changed, when no file exists there; a file that cannot be read raises.
    bool LoadColorMap(const QString &name, const QString &folder = QString());
    bool ColorMapLoaded() const { return m_loaded; }

    // The palette with the map's colours in place of the system colours.
    QPalette ThemedPalette(QPalette base) const;

private:
    std::array<quint32, ColorMapSize> m_map {};
    std::array<QColor, 6> m_programColors;
    bool m_loaded = false;
};

// The program's theme, process-wide, used from the user-interface thread.
TZubColorTheme &ColorTheme();
// Once at start: reads "QKTheme.ini" from the folder (the program's folder by
// default) and, when it exists, makes the themed palette the application's.
// Does nothing after a theme was loaded. True when a colour map was loaded.
bool LoadTheme(const QString &folder = QString());
// Puts the palette back as it was before LoadTheme and forgets the map.
void UnloadTheme();
// Shorthand for ColorTheme().ProgramColor().
QColor ProgramColor(TZubProgramColor color);
