#pragma once

// The pictures of field values: a PNG picture that carries its multilingual
// text (the hint of an icon, the text of an enumeration token), compact
// stored copies of pictures and a row of them for one cell, the cache of
// picture elements with their scaled, icon and print variants, and the cache
// of enumerations read from the catalogue with their texts and pictures.
//
// Pictures are held as PNG data, not as decoded images; each size variant
// is made once and kept. Keys, names and tokens are compared exactly.

#include "model/zub_multi_sprache.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// A picture with its multilingual text.
class TQKPng
{
public:
    QImage Image;
    TZubMultiSprache Texts;

    int Width() const { return Image.isNull() ? 0 : Image.width(); }
    int Height() const { return Image.isNull() ? 0 : Image.height(); }
    // Width and height both at least 1.
    bool HasImage() const { return Width() >= 1 && Height() >= 1; }
    // No image, texts cleared.
    void Clear() { Assign(nullptr); }
    // The image and the texts of the source; nullptr clears both.
    void Assign(const TQKPng *source);
};

// One stored picture: its PNG data (empty for none) and its texts.
class TQKPNGData
{
public:
    virtual ~TQKPNGData() = default;

    QByteArray Stream;
    TZubMultiSprache Texts;

    // Loads the data (when there is any) and copies the texts; false for
    // nullptr or data that does not decode.
    bool LoadInto(TQKPng *picture) const;
    // Stores an image wider than 0 as PNG; false otherwise.
    bool StoreImage(const QImage &image);
    // StoreImage, then the texts.
    bool Store(const TQKPng *picture);
    int Width() const;
    int Height() const;
};

// The stored pictures of one cell with their summed and greatest sizes.
class TQKPngs
{
public:
    qint32 MaxWidth = 0;
    qint32 SumHeight = 0;
    qint32 SumWidth = 0;
    qint32 MaxHeight = 0;

    // Appends a copy of the picture (empty data for nullptr); -1 on failure.
    int Add(const TQKPng *picture);
    void Clear();
    int Count() const { return int(m_items.size()); }
    bool LoadItem(int index, TQKPng *picture) const;
    const TQKPNGData *Item(int index) const;

private:
    std::vector<std::unique_ptr<TQKPNGData>> m_items;
};

// A variant of a picture element: empty name for the picture as read,
// "PRINT", "ICON" or a decimal height.
class TPictureElementPngData : public TQKPNGData
{
public:
    QString VariantName;
};

inline constexpr char16_t PrintVariant[] = u"PRINT";
inline constexpr char16_t IconVariant[] = u"ICON";
inline constexpr int IconSize = 16;

// All variants of one picture.
class TPictureElement
{
public:
    QString Key; // the picture name; empty for the picture of an enum entry
    bool PrintLoaded = false; // the print picture has been looked for
    quint32 LastUse = 0; // millisecond tick of the last access
    qint32 Height = 0; // of the base picture
    qint32 Width = 0;

    // Clears the variants and PrintLoaded; the picture becomes the base.
    void SetBase(const TQKPng &picture);
    void AddVariant(const TQKPng &picture, const QString &variantName);
    // Clears the picture, then loads the variants of that name (the last wins).
    void LoadVariant(TQKPng &picture, const QString &variantName) const;
    bool HasVariant(const QString &variantName) const;
    qint64 TotalSize() const;
    int VariantCount() const { return int(m_variants.size()); }
    // Adds the base picture scaled to the height, when that is below the
    // base height; a width of 0 or less keeps the proportion. With
    // onlyIfLarger nothing is scaled unless the base is larger in both
    // directions (the base itself is then added).
    void AddScaledVariant(
        const QString &variantName, int height, int width, bool onlyIfLarger = false);

private:
    std::vector<std::unique_ptr<TPictureElementPngData>> m_variants;
};

// Picture elements by key.
class TPictureElementCache
{
public:
    static constexpr int TrimCount = 20;
    static constexpr qint64 TrimSize = 31457280; // 30 MB

    TPictureElement *Add(const QString &key, const TQKPng &picture);
    void AddPrintVariant(const QString &key, const TQKPng &picture);
    void Delete(const QString &key);
    int IndexOfKey(const QString &key) const;
    bool HasKey(const QString &key) const { return IndexOfKey(key) >= 0; }
    bool IsPrintLoaded(const QString &key) const;
    void SetPrintLoaded(const QString &key);
    qint64 TotalSize() const;
    int Count() const { return int(m_items.size()); }
    TPictureElement *Item(int index) const;
    // While more than 20 elements above 30 MB are held, frees the one used
    // longest ago (the first on ties).
    void Trim();
    // The picture of the key in the asked form (see the source); false for a
    // missing key or an empty picture.
    bool GetPicture(TQKPng &picture, int &height, int &width, bool forPrint, bool asIcon,
        int wantedHeight, const QString &key);

private:
    std::vector<std::unique_ptr<TPictureElement>> m_items;
};

// The cache that the picture-field type holds and hands around.
using TRefPictureList = std::shared_ptr<TPictureElementCache>;

// One token of an enumeration.
class TEnumEntry
{
public:
    QString Token;
    TZubMultiSprache Texts;
    TPictureElement Picture;
    QString ShowIcon = QStringLiteral("0"); // "0" text, "1" picture, "2" both
};

// One enumeration.
class TEnumValue
{
public:
    QString Name;

    int AddEntry();
    int EntryCount() const { return int(m_entries.size()); }
    TEnumEntry *GetEntry(int index) const;
    int IndexOfToken(const QString &token) const;
    bool HasToken(const QString &token) const { return IndexOfToken(token) >= 0; }
    TEnumEntry *FindEntry(const QString &token) const { return GetEntry(IndexOfToken(token)); }
    void Clear();
    qint64 PictureSize() const;
    // Adds a scaled variant of the element's base picture; scales only when
    // the base is larger.
    static void AddScaledVariant(
        TPictureElement &element, const QString &variantName, int width, int height);
    // The entry's picture: the icon, a variant of the height or the base.
    // Only a picture shown without its text ("1") keeps the texts.
    void GetEntryPng(TQKPng &picture, int index, bool asIcon, int height) const;
    void GetEntryPngByToken(TQKPng &picture, const QString &token, bool asIcon, int height) const;

private:
    std::vector<std::unique_ptr<TEnumEntry>> m_entries;
};

class TEnumValueList
{
public:
    // Replaces an enumeration of the same name; -1 on failure.
    int Add(std::unique_ptr<TEnumValue> value);
    TEnumValue *Find(const QString &name) const;
    int IndexOfName(const QString &name) const;
    void Delete(const QString &name);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    qint64 PictureSize() const;

private:
    std::vector<std::unique_ptr<TEnumValue>> m_items;
};

// The enumeration cache: field keys ("TABLE.FIELD") with the names of their
// enumerations, and the enumerations read so far.
class TEnums
{
public:
    std::vector<std::pair<QString, QString>> FieldMap;
    TEnumValueList Values;

    void Clear();
    int IndexOfField(const QString &fieldKey) const;
    bool HasField(const QString &fieldKey) const { return IndexOfField(fieldKey) >= 0; }
    void AddFieldEnum(const QString &fieldKey, const QString &enumName);
    QString EnumNameOfField(const QString &fieldKey) const;
    bool HasEnumValue(const QString &name) const { return Values.IndexOfName(name) >= 0; }
    TEnumValue *GetEnumValue(const QString &name) const { return Values.Find(name); }
    int AddEnumValue(std::unique_ptr<TEnumValue> value) { return Values.Add(std::move(value)); }
    void DeleteEnumValue(const QString &name) { Values.Delete(name); }
    qint64 PictureSize() const { return Values.PictureSize(); }
};

// The enumeration cache shared by the enumeration and set-of-enumeration
// types.
using TRefEnumList = std::shared_ptr<TEnums>;

// Reads BMP, GIF, JPEG, PNG, icon and the other formats Qt reads.
bool LoadPictureDataAsPng(const QByteArray &data, QImage &png);
// "bmp", "tif", "gif", "pcx", "jpg", "png" or "ico" by content; empty for
// fewer than 4 bytes or anything else.
QString DetectPictureDataType(const QByteArray &data);
// One picture of the row side by side, gap pixels between them (2 when
// negative), on the background colour.
QImage CombinePngs(const TQKPngs &row, int gap, const QColor &background);
