/*
 * Holds the font settings of page objects and turns them into a QFont that can be drawn on this
 * machine. The font value keeps the settings as given and rebuilds its QFont after each change,
 * replacing a family that is not installed only in the drawn result. The font property adds a row
 * height, takes its starting value from an inherited property and lets changes there flow through
 * part by part. The heading font builds on it with an active flag and stores its font one key
 * level deeper.
 */
#include "print/zub_print_layout_font.h"

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_values.h"

#include "config/zub_config.h"
#include "config/zub_config_font.h"
#include "foundation/system/zub_environment.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_translate.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Drawn in place of a named family that is not installed; the stored name stays unchanged.
const QString FallbackFamily = u"Arial"_s;
// Masks the style on loading and saving, so that other bits in a stored value are dropped.
constexpr quint8 AllStyles = fsBold | fsItalic | fsUnderline | fsStrikeOut;

// The installed families in upper case, sorted; read once, on the first
// rebuild that finds any (none can be listed before the application exists).
const QStringList &InstalledFamilies()
{
    static QStringList families;
    if (families.isEmpty()) {
        GetInstalledFonts(families);
        // Upper case makes the lookup independent of case. It has to happen before sorting, since
        // the binary search needs the order of the converted names.
        for (QString &family : families)
            family = family.toUpper();
        std::sort(families.begin(), families.end());
    }
    return families;
}

bool IsInstalled(const QString &family)
{
    const QStringList &families = InstalledFamilies();
    // The name is converted with the same toUpper as the list; a different conversion would miss
    // entries.
    return std::binary_search(families.begin(), families.end(), family.toUpper());
}

// Without stored keys the property keeps what it holds, for instance the values its constructor
// took from the inherited property.
void ReadFontKeys(TZubConfig &config, const QString &path, TPrintPropertyFont &property)
{
    // Nothing is read, the factor included, without a stored font.
    if (config.ReadSubKeys(TPrintConfigBaseObject::SubPath(path, u"TFont"_s)).isEmpty())
        return;
    TZubFont stored;
    config.ReadFont(path, stored, nullptr);
    QString name = stored.Name;
    // On Windows a leading @ marks the variant of a family for vertical writing; without it the
    // name refers to the ordinary family.
    if (name.startsWith(u'@'))
        name.remove(0, 1);
    TQKPrintFont &font = property.Font;
    font.SetColor(stored.Color);
    font.SetUseSystemFont(
        config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"TFont\\UseSystemFont"_s), false));
    font.SetName(name);
    font.SetSize(stored.Size);
    font.SetStyle(quint8(stored.Style & AllStyles));
    // The current row height is the default, so a missing key leaves it unchanged.
    property.RowHeight = config.ReadFloat(
        TPrintConfigBaseObject::SubPath(path, u"RowHeight"_s), property.RowHeight);
}

// Writes the name that was set, not the family drawn. A layout opened where the font is missing
// therefore keeps its font, and the name is also kept while the system font is in use.
void WriteFontKeys(TZubConfig &config, const QString &path, const TPrintPropertyFont &property)
{
    const TQKPrintFont &font = property.Font;
    TZubFont stored;
    stored.Name = font.Name();
    stored.Size = font.Size();
    stored.Color = font.Color();
    stored.Style = font.Style() & AllStyles;
    config.WriteFont(path, stored);
    config.WriteBool(
        TPrintConfigBaseObject::SubPath(path, u"TFont\\UseSystemFont"_s), font.UseSystemFont());
    config.WriteFloat(TPrintConfigBaseObject::SubPath(path, u"RowHeight"_s), property.RowHeight);
}

} // namespace

// --- the font value --------------------------------------------------------------------

TQKPrintFont::TQKPrintFont()
    : m_name(GetDefaultPrintFontName())
{
    UpdateFont();
}

// The colour is not part of the QFont that UpdateFont builds; it is held beside it in m_color.
void TQKPrintFont::SetColor(int color)
{
    m_color = color;
    UpdateFont();
}

// Keeps the size as given, even 0 or less; the limit is applied only in UpdateFont.
void TQKPrintFont::SetSize(int size)
{
    m_size = size;
    UpdateFont();
}

void TQKPrintFont::SetName(const QString &name)
{
    m_name = name;
    UpdateFont();
}

void TQKPrintFont::SetStyle(quint8 style)
{
    m_style = style;
    UpdateFont();
}

void TQKPrintFont::SetUseSystemFont(bool use)
{
    m_useSystemFont = use;
    UpdateFont();
}

// Sets the members directly and rebuilds once; going through the setters would rebuild the QFont
// for each of them.
void TQKPrintFont::Assign(const TQKPrintFont &other)
{
    m_color = other.m_color;
    m_size = other.m_size;
    m_useSystemFont = other.m_useSystemFont;
    m_name = other.m_name;
    m_style = other.m_style;
    UpdateFont();
}

bool TQKPrintFont::IsEqual(const TQKPrintFont &other) const
{
    if (m_useSystemFont != other.m_useSystemFont || m_color != other.m_color
        || m_size != other.m_size || m_style != other.m_style)
        return false;
    // The flags are known to be equal here. When both use the system font, the names have no
    // effect on drawing and may differ.
    return m_useSystemFont || m_name == other.m_name;
}

// The system font setting wins over the name. Otherwise the name is used if it is installed, in
// any case, or else the fallback family.
QString TQKPrintFont::DrawnFamily() const
{
    if (m_useSystemFont)
        return GetDefaultPrintFontName();
    return IsInstalled(m_name) ? m_name : FallbackFamily;
}

// m_font is derived from the other members, so each method that changes one of them has to end
// with this call, or drawing would use the old font.
void TQKPrintFont::UpdateFont()
{
    QFont font(DrawnFamily());
    // QFont accepts only point sizes above 0, so a size of 0 is drawn as 1 while m_size stays 0.
    font.setPointSize(std::max(1, m_size));
    font.setBold(m_style & fsBold);
    font.setItalic(m_style & fsItalic);
    font.setUnderline(m_style & fsUnderline);
    font.setStrikeOut(m_style & fsStrikeOut);
    m_font = font;
}

// --- the font property -------------------------------------------------------------------

TPrintPropertyFont::TPrintPropertyFont(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    EditKind = pekDialog;
    // A missing inherited property, or one of another class, leaves the defaults in place.
    if (const auto *inherited = dynamic_cast<const TPrintPropertyFont *>(FindInheritedProperty())) {
        Font.Assign(inherited->Font);
        RowHeight = inherited->RowHeight;
    }
}

void TPrintPropertyFont::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyFont *>(&source);
    // WrongSourceClass must not return, because the next statement uses the pointer. The field
    // list properties, by contrast, ignore a foreign source.
    if (!other)
        WrongSourceClass(source);
    Font.Assign(other->Font);
    RowHeight = other->RowHeight;
}

// Another class counts as different here, and the row heights have to match exactly.
bool TPrintPropertyFont::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyFont *>(&other);
    return same && same->RowHeight == RowHeight && Font.IsEqual(same->Font);
}

// Without an inherited property the font is stored, as there is nothing it could be restored from.
// IsEqual is virtual, so a heading font also compares its active flag.
bool TPrintPropertyFont::NotStored() const
{
    const TPrintProperty *inherited = FindInheritedProperty();
    return inherited && IsEqual(*inherited);
}

// Each part that still has the old inherited value follows the new one; parts set differently
// stay. If the inherited font goes from Arial 10 to Arial 12, an own font of Arial 10 bold becomes
// Arial 12 bold.
void TPrintPropertyFont::PropagateChange(
    const TPrintProperty &newProperty, const TPrintProperty &oldProperty)
{
    // The state before the change is needed at the end, so that the children can compare their own
    // values with it.
    const std::unique_ptr<TPrintProperty> before = Clone();
    const auto *newValue = dynamic_cast<const TPrintPropertyFont *>(&newProperty);
    const auto *oldValue = dynamic_cast<const TPrintPropertyFont *>(&oldProperty);
    if (newValue && oldValue) {
        const TQKPrintFont &oldFont = oldValue->Font;
        const TQKPrintFont &newFont = newValue->Font;
        // Only a complete match takes over the system font setting; the steps below do not touch
        // it.
        if (Font.IsEqual(oldFont))
            Font.Assign(newFont);
        // Names are compared only when neither font uses the system font, since otherwise the name
        // is not the one drawn.
        if (!oldFont.UseSystemFont() && !Font.UseSystemFont() && Font.Name() == oldFont.Name())
            Font.SetName(newFont.Name());
        if (Font.Color() == oldFont.Color())
            Font.SetColor(newFont.Color());
        if (Font.Size() == oldFont.Size())
            Font.SetSize(newFont.Size());
        if (Font.Style() == oldFont.Style())
            Font.SetStyle(newFont.Style());
        if (RowHeight == oldValue->RowHeight)
            RowHeight = newValue->RowHeight;
    }
    PropagateToChildren(*before);
}

void TPrintPropertyFont::LoadFromConfig(TZubConfig &config, const QString &path)
{
    ReadFontKeys(config, path, *this);
}

void TPrintPropertyFont::SaveToConfig(TZubConfig &config, const QString &path)
{
    WriteFontKeys(config, path, *this);
}

QString TPrintPropertyFont::DisplayText() const
{
    QStringList styles;
    // The bit number is also the index passed to GetFontStyleName, so its order has to match the
    // style bits.
    for (int bit = 0; bit < 4; ++bit) {
        if (Font.Style() & (1 << bit))
            styles.append(TranslateW(GetFontStyleName(bit)));
    }
    // the system font by that name, so that the text reads as a font
    QString text = (Font.UseSystemFont() ? TranslateW(u"!!Systemschrift"_s) : Font.Name()) + u"  "_s
        + QString::number(Font.Size()) + u"  "_s
        + (styles.isEmpty() ? TranslateW(u"!!Normal"_s) : styles.join(u'+'));
    // A factor of 1 is not shown; another one follows in brackets with the decimal sign of the
    // default locale, so 1.5 may read as (1,5).
    if (RowHeight != 1) {
        text += u" ("_s + QLocale().toString(RowHeight, 'g', QLocale::FloatingPointShortest) + u')';
    }
    return text;
}

// --- the heading font ------------------------------------------------------------------------

TPrintPropertyFontHeadline::TPrintPropertyFontHeadline(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // The font's own constructor looked for a plain font of that key.
    if (const auto *inherited
        = dynamic_cast<const TPrintPropertyFontHeadline *>(FindInheritedProperty())) {
        // While the base constructor ran, the object was not yet a heading font, so the lookup is
        // repeated here. IsActive is not taken over.
        Font.Assign(inherited->Font);
        RowHeight = inherited->RowHeight;
    }
}

// A plain font is accepted as a source: font and row height are copied and IsActive stays as it
// is.
void TPrintPropertyFontHeadline::Assign(const TPrintProperty &source)
{
    TPrintPropertyFont::Assign(source);
    if (const auto *other = dynamic_cast<const TPrintPropertyFontHeadline *>(&source))
        IsActive = other->IsActive;
}

// Against a plain font the flag is ignored and only the font and row height decide.
bool TPrintPropertyFontHeadline::IsEqual(const TPrintProperty &other) const
{
    const auto *heading = dynamic_cast<const TPrintPropertyFontHeadline *>(&other);
    if (heading && heading->IsActive != IsActive)
        return false;
    return TPrintPropertyFont::IsEqual(other);
}

void TPrintPropertyFontHeadline::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // A missing flag key turns the heading font off, whereas missing font keys leave the present
    // font in place.
    IsActive = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"IsActive"_s), false);
    ReadFontKeys(config, TPrintConfigBaseObject::SubPath(path, u"Value"_s), *this);
}

void TPrintPropertyFontHeadline::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"IsActive"_s), IsActive);
    // The font is written even when inactive, so that switching it on again brings back the
    // earlier choice.
    WriteFontKeys(config, TPrintConfigBaseObject::SubPath(path, u"Value"_s), *this);
}

QString TPrintPropertyFontHeadline::DisplayText() const
{
    return IsActive ? TPrintPropertyFont::DisplayText() : TranslateW(u"!!Nicht aktiv"_s);
}
