#pragma once

// The properties of where a layout node sits and how it looks: position and
// size ("Pos"), page margins ("POffset"), alignment with inner margins
// ("Align"), frame lines ("Frame"), paper size ("PageSize"), background
// colours ("BackColor", "BackColorSecondRow") and the picture of a fixed
// drawing ("FileName").
//
// Numbers inside the stored texts are written with "," as the decimal
// separator and two decimals (1000,00), whatever the user's settings, and
// read back the same way; a part that does not read ends the reading of that
// value silently. Texts shown to the user give lengths in the layout's unit
// with the user's decimal separator.

#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_values.h"

#include "model/zub_multi_sprache.h"

// The decimal text of a stored value: two decimals and "," (1000,00).
QString LayoutFloatToText(double value);
// A number written with "," as the decimal separator (no "." allowed).
bool LayoutTextToFloat(const QString &text, double &value);

class TPrintPropertyPosition : public TPrintPropertyClass<TPrintPropertyPosition, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPosition";
    TPrintPosition Position;

    TPrintPropertyPosition(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void SetPosition(const TPrintPosition &position) { Position.Assign(position); }
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    // "x;y;width;height;placement;autoheight;maxheight;minheight" at <p>.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintPropertyOffset : public TPrintPropertyClass<TPrintPropertyOffset, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyOffset";
    TPrintOffset Offset;

    // Starts from the inherited margins.
    TPrintPropertyOffset(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void SetOffset(const TPrintOffset &offset) { Offset.Assign(offset); }
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    // Each margin still at the ancestor's old value takes the new one.
    void PropagateChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty) override;
    // "backx;backy;frontx;fronty" at <p>.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintPropertyAlign : public TPrintPropertyClass<TPrintPropertyAlign, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyAlign";
    // The nine positions row by row, 0 top left to 8 bottom right.
    quint8 Align = 0;
    // X, Y, Width, Height: the left, top, right and bottom inner margins.
    TPrintPosition Margins;

    TPrintPropertyAlign(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // 0 left, 2 centre, 1 right: the engine's code.
    virtual int GetHorzAlign() const;
    // 0 top, 2 middle, 1 bottom: the engine's code.
    virtual int GetVertAlign() const;
    bool HasMargins() const;
    void SetAlign(quint8 align) { Align = align; }
    void SetMargins(double left, double top, double right, double bottom);

    // A source of another class is ignored.
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Align == 0 && !HasMarginValues(); }
    // "align;left;top;right;bottom" at <p>.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;

private:
    bool HasMarginValues() const;
};

class TPrintPropertyFrame : public TPrintPropertyClass<TPrintPropertyFrame, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyFrame";
    TPrintFrame Frame;

    TPrintPropertyFrame(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override;
    // "kind;l;lw;t;tw;r;rw;b;bw;linewidth" at <p>; nine-part texts of older
    // layouts have no line width.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintPropertyPageSize : public TPrintPropertyClass<TPrintPropertyPageSize, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPageSize";
    TPageSizeValue PageSize;

    // A4, or the inherited paper kind.
    TPrintPropertyPageSize(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // A source of another class is ignored.
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    // Not written while equal to the inherited property.
    bool NotStored() const override;
    // A page size still equal to the ancestor's old one takes the new one.
    void PropagateChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty) override;
    // <p>\Typ, <p>\Height, <p>\Width.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintPropertyColor : public TPrintPropertyClass<TPrintPropertyColor, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyColor";
    bool Transparent = true;
    // A Windows colour value (0x00BBGGRR or a system colour).
    int Color = 0xFFFFFF;

    TPrintPropertyColor(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // A source that is no colour is ignored.
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Transparent; }
    // "transparent,colour" at <p>.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;

protected:
    QString ColorText() const;
    void ReadColorText(const QString &text);
    QString ColorDisplayText() const;
};

// The second colour of alternating table rows.
class TPrintPropertyColorSecondRow
    : public TPrintPropertyClass<TPrintPropertyColorSecondRow, TPrintPropertyColor>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyColorSecondRow";
    bool IsActive = false;

    TPrintPropertyColorSecondRow(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return !IsActive; }
    // <p>\IsActive and the colour text at <p>\Value.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// Where the picture of a fixed drawing comes from.
enum TPrintGraphicSource : quint8 {
    gsFile = 0, // FileName, or with a UserLanguage one file per language in Files
    gsControlFile = 1, // the control-file value of the key FileName
    gsMainDrawing = 2, // the drawing of the main assembly
    gsPlugin = 3, // the value a plug-in supplies under the name FileName
};

class TPrintPropertyGraphic : public TPrintPropertyClass<TPrintPropertyGraphic, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyGraphic";
    QString FileName;
    // A file name per language code.
    TZubMultiSprache Files;
    qint32 UserLanguage = 0;
    // The file dialog's filter; set by the owner, not stored.
    QString FileFilter;
    quint8 SourceTyp = gsFile;

    TPrintPropertyGraphic(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    bool IsSingleFile() const { return UserLanguage == 0; }
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};
