/*
 * Builds the strips of small pictures in front of a line of text. A calculator collects records in
 * its own list, placing each from the right edge of the one before, and HandTo passes them to a
 * TStueckRowIcons and empties the list for the next line. The strip answers widths, hits and names
 * from its records and composes its bitmap on the first request. Init has to run before
 * CalcItemIcons if plug-in pictures are wanted: without a source Plugins returns null and that
 * loop is skipped.
 */
#include "relatedinfo/zub_subst_row_icons.h"

#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_pictures.h"

#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

// --- TStueckRowIcons ------------------------------------------------------------------------

void TStueckRowIcons::SetIcons(const QList<TImagePosRec> &icons)
{
    // Clear also resets the built flag; without it GetBitmap would go on returning the strip of
    // the former pictures.
    Clear();
    for (const TImagePosRec &icon : icons) {
        TImagePosRec copy = icon;
        // an owned picture gets a copy of its own
        if (copy.SharedPicture == 0 && !copy.Picture.isNull())
            copy.Picture = icon.Picture.copy();
        m_icons.append(copy);
    }
}

void TStueckRowIcons::Clear()
{
    m_bitmap = QImage();
    m_bitmapBuilt = false;
    m_icons.clear();
}

int TStueckRowIcons::Width() const
{
    // The maximum is needed because the last picture need not reach furthest: 40 pixels at 0 and
    // 16 pixels at 10 give 40, not 26.
    int width = 0;
    for (const TImagePosRec &icon : m_icons)
        width = std::max(width, icon.Position + icon.Picture.width());
    return width;
}

int TStueckRowIcons::IconAtX(int x) const
{
    // The search goes on after a hit, so where pictures overlap the later one wins, which is also
    // the one painted on top. With 16-pixel pictures at 0 and 18, the offsets 16 and 17 fall in
    // the gap and give -1.
    int found = -1;
    for (int i = 0; i < m_icons.size(); ++i) {
        const TImagePosRec &icon = m_icons.at(i);
        if (x >= icon.Position && x < icon.Position + icon.Picture.width())
            found = i;
    }
    return found;
}

QByteArray TStueckRowIcons::GetIconName(int index) const
{
    // Plug-in pictures carry no name, so an empty result does not prove that the index was
    // outside.
    return index >= 0 && index < m_icons.size() ? m_icons.at(index).Name : QByteArray();
}

int TStueckRowIcons::GetIconPluginIndex(int index) const
{
    return index >= 0 && index < m_icons.size() ? m_icons.at(index).PluginIconNumber : -1;
}

const QImage &TStueckRowIcons::GetBitmap(
    bool hidden, bool selected, const QColor &selectedColor, const QColor &normalColor)
{
    if (m_bitmapBuilt)
        return m_bitmap;
    // Set before the early returns, so an empty strip is remembered too and yields the null image
    // until the pictures change.
    m_bitmapBuilt = true;
    if (m_icons.isEmpty())
        return m_bitmap;
    int height = 0;
    for (const TImagePosRec &icon : std::as_const(m_icons))
        height = std::max(height, icon.Picture.height());
    const TImagePosRec &last = m_icons.constLast();
    const int width = last.Position + last.Picture.width();
    if (width <= 0 || height <= 0)
        return m_bitmap;
    m_bitmap = QImage(width, height, QImage::Format_RGB888);
    // A new QImage has undefined pixels and PaintStrip returns at once when hidden is set, so the
    // background must be filled in here.
    m_bitmap.fill(selected ? selectedColor : normalColor);
    PaintStrip(hidden, selected, m_bitmap, selectedColor, normalColor);
    return m_bitmap;
}

void TStueckRowIcons::PaintStrip(bool hidden, bool selected, QImage &target,
    const QColor &selectedColor, const QColor &normalColor) const
{
    if (m_icons.isEmpty() || hidden || target.isNull())
        return;
    const QColor background = selected ? selectedColor : normalColor;
    // At least one pixel wide, since a QImage of width 0 is null and cannot be painted on.
    // Pictures taller than the target are cut off at its height.
    QImage work(std::max(1, Width()), target.height(), QImage::Format_ARGB32_Premultiplied);
    work.fill(background);
    {
        QPainter painter(&work);
        // pictures with transparency are drawn over the background
        for (const TImagePosRec &icon : m_icons) {
            if (!icon.Picture.isNull())
                painter.drawImage(QPoint(icon.Position, 0), icon.Picture);
        }
    }
    target.fill(background);
    QPainter painter(&target);
    painter.drawImage(QPoint(0, 0), work);
}

// --- TIconCalculatorBase --------------------------------------------------------------------

void TIconCalculatorBase::Configure(bool first, bool second)
{
    m_first = first;
    m_second = second;
    // With an "ImgBaugruppe" 16 pixels wide, one flag gives 1 x 16 + 8 = 24 and both give 40.
    const int flags = (first ? 1 : 0) + (second ? 1 : 0);
    ColumnWidth = flags * GetNamedPictureWidth(u"ImgBaugruppe"_s) + 8;
}

void TIconCalculatorBase::AddNamedIcon(const QString &name)
{
    // An unknown name and a missing picture both raise before anything is appended, so the list
    // keeps its former records.
    const int index = m_pictures.IconIndex(name);
    const QImage *picture = index < 0 ? nullptr : m_pictures.GetPicture(index);
    if (picture == nullptr)
        throw QKException(u"Invalid parts list icon: "_s + name);
    TImagePosRec icon;
    icon.Name = name.toLatin1();
    icon.Picture = *picture;
    icon.SharedPicture = 1;
    icon.PluginIconNumber = -1;
    if (!m_icons.isEmpty())
        icon.Position = m_icons.constLast().Position + m_icons.constLast().Picture.width() + 2;
    m_icons.append(icon);
}

void TIconCalculatorBase::AddPluginIcon(const QImage &picture, int pluginIndex)
{
    TImagePosRec icon;
    // A null picture has width 0: it still takes an index in the strip, and the next plug-in
    // picture starts at the same position.
    icon.Picture = picture;
    icon.SharedPicture = 0;
    icon.PluginIconNumber = pluginIndex;
    if (!m_icons.isEmpty())
        icon.Position = m_icons.constLast().Position + m_icons.constLast().Picture.width();
    m_icons.append(icon);
}

bool TIconCalculatorBase::IsHidden(quint8 kind, int pluginIcon) const
{
    return HiddenKinds.Contains(kind, pluginIcon);
}

void TIconCalculatorBase::HandTo(TStueckRowIcons &target)
{
    target.SetIcons(m_icons);
    m_icons.clear();
}

// --- TIconCalculatorSubstitution ------------------------------------------------------------

void TIconCalculatorSubstitution::Init(TPluginSource plugins)
{
    Configure(false, true);
    m_plugins = std::move(plugins);
}

void TIconCalculatorSubstitution::CalcSetIcons(
    bool anchor, bool basket, TStueckRowIcons &target, bool relatedInfo)
{
    // Drops records left behind when an earlier run raised in AddNamedIcon and never reached
    // HandTo.
    Reset();
    if (anchor && !IsHidden(SubstIconKind::Anchor))
        AddNamedIcon(u"ImgAnker"_s);
    if (basket && !IsHidden(SubstIconKind::Basket))
        AddNamedIcon(u"ImgShopBasket"_s);
    if (relatedInfo && !IsHidden(SubstIconKind::RelatedInfo))
        AddNamedIcon(u"ImgRelatedInfo"_s);
    HandTo(target);
}

void TIconCalculatorSubstitution::CalcItemIcons(const QString &setNr, const QString &setVer,
    const QString &lfdnr, bool relatedInfo, TStueckRowIcons &target)
{
    Reset();
    if (relatedInfo && !IsHidden(SubstIconKind::RelatedInfo))
        AddNamedIcon(u"ImgRelatedInfo"_s);
    if (TAPIPluginManager *plugins = Plugins()) {
        const int count = plugins->SubstIconCount();
        for (int i = 0; i < count; ++i) {
            // The record keeps the manager's index i, not its place in the strip: if plug-in
            // picture 0 is skipped and no marker precedes, strip index 0 carries number 1.
            if (IsHidden(SubstIconKind::Plugin, i)
                || !plugins->IsSubstIconVisible(i, setNr, setVer, lfdnr))
                continue;
            // a plug-in that gives no picture leaves an empty one
            QImage picture;
            QString hint;
            plugins->GetSubstIconPicture(i, picture, setNr, setVer, lfdnr, hint);
            AddPluginIcon(picture, i);
        }
    }
    HandTo(target);
}
