#pragma once

// Strips of small pictures in front of a line of text, and the calculators
// that decide which pictures a block head or a material line of the
// substitution display gets: the anchor, the shopping basket, the
// related-information marker and the pictures plug-ins offer for a set item.

#include "viewers/zub_icon_containers.h"
#include "viewers/zub_image_pos_rec.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class TAPIPluginManager;

class TStueckRowIcons
{
public:
    // Clear, then a copy of every record.
    void SetIcons(const QList<TImagePosRec> &icons);
    // Drops the strip bitmap and the pictures.
    void Clear();
    int Count() const { return int(m_icons.size()); }
    // The largest right edge of a picture; 0 when empty.
    int Width() const;
    // The last picture whose range [x, x + width) holds the offset; -1 when
    // none.
    int IconAtX(int x) const;
    // Empty, or -1, for an index outside.
    QByteArray GetIconName(int index) const;
    int GetIconPluginIndex(int index) const;
    const TImagePosRec &Icon(int index) const { return m_icons.at(index); }

    // The strip composed once and then returned unchanged until the pictures
    // change: as wide as the right edge of the last picture, as high as the
    // tallest, 24 bits per pixel.
    const QImage &GetBitmap(
        bool hidden, bool selected, const QColor &selectedColor, const QColor &normalColor);
    // Paints the pictures on the background colour into the target; nothing
    // for an empty strip or with hidden set.
    void PaintStrip(bool hidden, bool selected, QImage &target, const QColor &selectedColor,
        const QColor &normalColor) const;

private:
    QList<TImagePosRec> m_icons;
    QImage m_bitmap;
    bool m_bitmapBuilt = false;
};

// The kinds of row pictures a hidden-kind list names.
namespace SubstIconKind
{
inline constexpr quint8 RelatedInfo = 1;
inline constexpr quint8 Basket = 2;
inline constexpr quint8 Anchor = 3;
inline constexpr quint8 Plugin = 8;
} // namespace SubstIconKind

class TIconCalculatorBase
{
public:
    TIconCalculatorBase() = default;
    virtual ~TIconCalculatorBase() = default;
    TIconCalculatorBase(const TIconCalculatorBase &) = delete;
    TIconCalculatorBase &operator=(const TIconCalculatorBase &) = delete;

    // Kinds that are not added (empty for the substitution display).
    TQKIconOrderList HiddenKinds;
    int ColumnWidth = 56;

    // ColumnWidth = (number of flags set) x width of "ImgBaugruppe" + 8.
    void Configure(bool first, bool second);
    // A shared picture of the container, 2 pixels after the previous one;
    // raises "Invalid parts list icon: " with the name when there is none.
    void AddNamedIcon(const QString &name);
    // An owned picture without name, right after the previous one.
    void AddPluginIcon(const QImage &picture, int pluginIndex);
    bool IsHidden(quint8 kind, int pluginIcon = -1) const;
    // The pictures collected go to the strip; the calculator starts empty.
    void HandTo(TStueckRowIcons &target);
    void Reset() { m_icons.clear(); }

protected:
    TIconContainerPictureList m_pictures;
    QList<TImagePosRec> m_icons;
    bool m_first = false;
    bool m_second = false;
};

class TIconCalculatorSubstitution : public TIconCalculatorBase
{
public:
    using TPluginSource = std::function<TAPIPluginManager *()>;

    // Configure(false, true); the plug-in pictures come from the manager the
    // source answers (none without one).
    void Init(TPluginSource plugins);
    // "ImgAnker", "ImgShopBasket" and "ImgRelatedInfo" for the flags set.
    void CalcSetIcons(bool anchor, bool basket, TStueckRowIcons &target, bool relatedInfo);
    // "ImgRelatedInfo" when the flag is set, then every plug-in picture that
    // applies to the set item.
    void CalcItemIcons(const QString &setNr, const QString &setVer, const QString &lfdnr,
        bool relatedInfo, TStueckRowIcons &target);
    TAPIPluginManager *Plugins() const { return m_plugins ? m_plugins() : nullptr; }

private:
    TPluginSource m_plugins;
};
