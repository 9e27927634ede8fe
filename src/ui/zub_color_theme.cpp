#include "ui/zub_color_theme.h"

#include "foundation/io/zub_big_ini_file.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"

#include <QDir>
#include <QGuiApplication>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

struct TMapEntry {
    const char16_t *key;
    quint32 defaultValue;
};

// The keys and defaults of the colour map file, by index.
const TMapEntry MapEntries[ColorMapSize] = {
    { u"COLOR_SCROLLBAR", 0 },
    { u"COLOR_BACKGROUND", 0 },
    { u"COLOR_ACTIVECAPTION", 0 },
    { u"COLOR_INACTIVECAPTION", 0 },
    { u"COLOR_MENU", 0 },
    { u"COLOR_WINDOW", 0 },
    { u"COLOR_WINDOWFRAME", 0 },
    { u"COLOR_MENUTEXT", 0 },
    { u"COLOR_WINDOWTEXT", 0 },
    { u"COLOR_CAPTIONTEXT", 0 },
    { u"COLOR_ACTIVEBORDER", 0 },
    { u"COLOR_INACTIVEBORDER", 0 },
    { u"COLOR_APPWORKSPACE", 0 },
    { u"COLOR_HIGHLIGHT", 0 },
    { u"COLOR_HIGHLIGHTTEXT", 0 },
    { u"COLOR_BTNFACE", 0 },
    { u"COLOR_BTNSHADOW", 0 },
    { u"COLOR_GRAYTEXT", 0 },
    { u"COLOR_BTNTEXT", 0 },
    { u"COLOR_INACTIVECAPTIONTEXT", 0 },
    { u"COLOR_BTNHIGHLIGHT", 0 },
    { u"COLOR_3DDKSHADOW", 0 },
    { u"COLOR_3DLIGHT", 0 },
    { u"COLOR_INFOTEXT", 0 },
    { u"COLOR_INFOBK", 0 },
    { u"-NOT USED-", 0 },
    { u"COLOR_HOTLIGHT", 0 },
    { u"COLOR_GRADIENTACTIVECAPTION", 0 },
    { u"COLOR_GRADIENTINACTIVECAPTION", 0 },
    { u"COLOR_MENUHILIGHT", 0 },
    { u"COLOR_MENUBAR", 0 },
    { u"COLOR_THEMEMAIN", 0x713800 },
    { u"COLOR_THEMEMAINTEXT", 0xFFFFFF },
    { u"COLOR_HIGHLIGHT2", 0x74E7F9 },
    { u"COLOR_HIGHLIGHT2TEXT", 0x000000 },
    { u"COLOR_EDITCTRLHIGHLIGHT", 0x0000FF },
    { u"COLOR_ERRORINDICATION", 0x0000FF },
    { u"COLOR_HOTLIGHT2", 0x74E7F9 },
    { u"COLOR_HOTLIGHT2TEXT", 0x0000FF },
};

// Where a system colour lives in a palette. Each role is written from one
// index only, so a map read from a palette gives that palette back.
struct TRoleLink {
    int index;
    QPalette::ColorRole role;
    bool readFrom; // the index takes its start colour from this role
};

const TRoleLink RoleLinks[] = {
    { COLOR_SCROLLBAR, QPalette::Midlight, false },
    { COLOR_BACKGROUND, QPalette::Window, false },
    { COLOR_ACTIVECAPTION, QPalette::Highlight, false },
    { COLOR_INACTIVECAPTION, QPalette::Mid, false },
    { COLOR_MENU, QPalette::Window, false },
    { COLOR_WINDOW, QPalette::Base, true },
    { COLOR_WINDOWFRAME, QPalette::Shadow, false },
    { COLOR_MENUTEXT, QPalette::WindowText, false },
    { COLOR_WINDOWTEXT, QPalette::Text, true },
    { COLOR_CAPTIONTEXT, QPalette::HighlightedText, false },
    { COLOR_ACTIVEBORDER, QPalette::Window, false },
    { COLOR_INACTIVEBORDER, QPalette::Window, false },
    { COLOR_APPWORKSPACE, QPalette::Dark, false },
    { COLOR_HIGHLIGHT, QPalette::Highlight, true },
    { COLOR_HIGHLIGHTTEXT, QPalette::HighlightedText, true },
    { COLOR_BTNFACE, QPalette::Button, true },
    { COLOR_BTNFACE, QPalette::Window, true },
    { COLOR_BTNFACE, QPalette::AlternateBase, false },
    { COLOR_BTNSHADOW, QPalette::Dark, true },
    { COLOR_GRAYTEXT, QPalette::PlaceholderText, true },
    { COLOR_BTNTEXT, QPalette::ButtonText, true },
    { COLOR_BTNTEXT, QPalette::WindowText, true },
    { COLOR_INACTIVECAPTIONTEXT, QPalette::WindowText, false },
    { COLOR_BTNHIGHLIGHT, QPalette::Light, true },
    { COLOR_3DDKSHADOW, QPalette::Shadow, true },
    { COLOR_3DLIGHT, QPalette::Midlight, true },
    { COLOR_INFOTEXT, QPalette::ToolTipText, true },
    { COLOR_INFOBK, QPalette::ToolTipBase, true },
    { COLOR_HOTLIGHT, QPalette::Link, true },
    { COLOR_GRADIENTACTIVECAPTION, QPalette::Highlight, false },
    { COLOR_GRADIENTINACTIVECAPTION, QPalette::Mid, true },
    { COLOR_MENUHILIGHT, QPalette::Highlight, false },
    { COLOR_MENUBAR, QPalette::Window, false },
};

QString ResolveThemeFile(const QString &name, const QString &folder)
{
    if (name.indexOf(u'/', 1) >= 0 || name.indexOf(u'\\', 1) >= 0)
        return name;
    QString dir = folder.isEmpty() ? GetProgramDir() : folder;
    while (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
        dir.chop(1);
    return dir + u'/' + name;
}

struct TThemeState {
    TZubColorTheme theme;
    bool loaded = false;
    std::optional<QPalette> previousPalette;
};

TThemeState &ThemeState()
{
    static TThemeState state;
    return state;
}

} // namespace

QColor ColorRefToColor(quint32 colorRef)
{
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

quint32 ColorToColorRef(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

QString ColorMapKey(int index)
{
    if (index < 0 || index >= ColorMapSize)
        return QString();
    return QString::fromUtf16(MapEntries[index].key);
}

quint32 ColorMapDefault(int index)
{
    return index < 0 || index >= ColorMapSize ? 0 : MapEntries[index].defaultValue;
}

TZubColorTheme::TZubColorTheme(const QPalette &system)
{
    for (const TRoleLink &link : RoleLinks)
        if (link.readFrom)
            m_map[size_t(link.index)] = ColorToColorRef(system.color(QPalette::Active, link.role));
    // Colours no palette role stands for: their nearest relatives.
    m_map[COLOR_SCROLLBAR] = m_map[COLOR_3DLIGHT];
    m_map[COLOR_BACKGROUND] = m_map[COLOR_BTNFACE];
    m_map[COLOR_ACTIVECAPTION] = m_map[COLOR_HIGHLIGHT];
    m_map[COLOR_INACTIVECAPTION] = m_map[COLOR_GRADIENTINACTIVECAPTION];
    m_map[COLOR_MENU] = m_map[COLOR_BTNFACE];
    m_map[COLOR_WINDOWFRAME] = m_map[COLOR_3DDKSHADOW];
    m_map[COLOR_MENUTEXT] = m_map[COLOR_BTNTEXT];
    m_map[COLOR_CAPTIONTEXT] = m_map[COLOR_HIGHLIGHTTEXT];
    m_map[COLOR_ACTIVEBORDER] = m_map[COLOR_BTNFACE];
    m_map[COLOR_INACTIVEBORDER] = m_map[COLOR_BTNFACE];
    m_map[COLOR_APPWORKSPACE] = m_map[COLOR_BTNSHADOW];
    m_map[COLOR_INACTIVECAPTIONTEXT] = m_map[COLOR_BTNTEXT];
    m_map[COLOR_GRADIENTACTIVECAPTION] = m_map[COLOR_HIGHLIGHT];
    m_map[COLOR_MENUHILIGHT] = m_map[COLOR_HIGHLIGHT];
    m_map[COLOR_MENUBAR] = m_map[COLOR_BTNFACE];
    // The program's own colours are not the system's: they start with their
    // table defaults.
    for (int i = COLOR_THEMEMAIN; i < ColorMapSize; ++i)
        m_map[size_t(i)] = MapEntries[i].defaultValue;
    for (int i = 0; i < 6; ++i)
        m_programColors[size_t(i)] = ColorRefToColor(m_map[size_t(COLOR_THEMEMAIN + i)]);
}

quint32 TZubColorTheme::GetSysColor(int index) const
{
    if (index < 0 || index >= ColorMapSize)
        return 0;
    return m_map[size_t(index)];
}

QColor TZubColorTheme::ProgramColor(TZubProgramColor color) const
{
    return m_programColors[size_t(color)];
}

bool TZubColorTheme::LoadColorMap(const QString &name, const QString &folder)
{
    const QString path = ResolveThemeFile(name, folder);
    if (!WideFileExists(path))
        return false;
    const TBigIniFile ini(path);
    const QString section = u"Colormap"_s;
    for (int i = 0; i < ColorMapSize; ++i) {
        const quint32 fallback
            = MapEntries[i].defaultValue != 0 ? MapEntries[i].defaultValue : m_map[size_t(i)];
        m_map[size_t(i)] = quint32(ini.ReadInteger(section, ColorMapKey(i), int(fallback)));
    }
    for (int i = 0; i < 6; ++i)
        m_programColors[size_t(i)] = ColorRefToColor(m_map[size_t(COLOR_THEMEMAIN + i)]);
    m_loaded = true;
    return true;
}

QPalette TZubColorTheme::ThemedPalette(QPalette base) const
{
    for (const TRoleLink &link : RoleLinks) {
        // Only the roles an index owns are written.
        if (!link.readFrom)
            continue;
        const QColor color = SysColor(link.index);
        base.setColor(QPalette::Active, link.role, color);
        base.setColor(QPalette::Inactive, link.role, color);
        if (link.role != QPalette::Text && link.role != QPalette::WindowText
            && link.role != QPalette::ButtonText)
            base.setColor(QPalette::Disabled, link.role, color);
    }
    base.setColor(QPalette::All, QPalette::AlternateBase, SysColor(COLOR_BTNFACE));
    const QColor gray = SysColor(COLOR_GRAYTEXT);
    for (QPalette::ColorRole role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        base.setColor(QPalette::Disabled, role, gray);
    return base;
}

TZubColorTheme &ColorTheme()
{
    return ThemeState().theme;
}

bool LoadTheme(const QString &folder)
{
    TThemeState &state = ThemeState();
    if (state.loaded)
        return false;
    const QPalette current = QGuiApplication::palette();
    TZubColorTheme theme(current);
    if (!theme.LoadColorMap(u"QKTheme.ini"_s, folder))
        return false;
    state.theme = theme;
    state.loaded = true;
    state.previousPalette = current;
    QGuiApplication::setPalette(state.theme.ThemedPalette(current));
    return true;
}

void UnloadTheme()
{
    TThemeState &state = ThemeState();
    if (state.previousPalette)
        QGuiApplication::setPalette(*state.previousPalette);
    state.previousPalette.reset();
    state.theme = TZubColorTheme(QGuiApplication::palette());
    state.loaded = false;
}

QColor ProgramColor(TZubProgramColor color)
{
    return ColorTheme().ProgramColor(color);
}
