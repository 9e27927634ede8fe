#pragma once

// The typed layout properties that hold plain values, option lists and
// small settings records. Each is stored below its key path <p> (the node's
// path, "\" and the key); a missing key reads as the default, a malformed
// text value ends its reading silently, and a value at its default is not
// written where the class says so (NotStored).

#include "print/zub_print_layout_property.h"

#include <QByteArray>

class TQKErrorCascade;

// Text at <p>; not written when empty.
class TPrintPropertyString : public TPrintPropertyClass<TPrintPropertyString, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyString";
    QString Value;

    TPrintPropertyString(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Value.isEmpty(); }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override { return Value; }
};

// Boolean at <p>; reads Default when missing, not written while Value = Default.
class TPrintPropertyBool : public TPrintPropertyClass<TPrintPropertyBool, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyBool";
    bool Value = false;
    bool Default = false;

    TPrintPropertyBool(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // Value and Default from a Boolean property (of this class or a descendant).
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Value == Default; }
    // "!!Nein" (0, false) and "!!Ja" (1, true), translated.
    void GetOptions(QStringList &options) const override;
    void SetOption(int index) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// A Boolean that starts from the same property of the nearest ancestor
// node and follows its changes while it still holds the ancestor's old value.
class TPrintPropertyBoolWithParent
    : public TPrintPropertyClass<TPrintPropertyBoolWithParent, TPrintPropertyBool>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyBoolWithParent";

    TPrintPropertyBoolWithParent(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void PropagateChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty) override;
};

// The shared part of the whole-number properties: integer at <p>, reads
// Default when missing, not written while Value = Default.
class TPrintPropertyNumber : public TPrintProperty
{
public:
    qint32 Value = 0;
    qint32 Default = 0;

    using TPrintProperty::TPrintProperty;
    // Value and Default from a property of the same class.
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Value == Default; }
    void SetValue(int value) override { Value = value; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
};

class TPrintPropertyInteger
    : public TPrintPropertyClass<TPrintPropertyInteger, TPrintPropertyNumber>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyInteger";

    TPrintPropertyInteger(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    QString DisplayText() const override { return QString::number(Value); }
};

// A length in tenth-millimetres, shown in the layout's unit.
class TPrintPropertyDimension
    : public TPrintPropertyClass<TPrintPropertyDimension, TPrintPropertyNumber>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyDimension";

    TPrintPropertyDimension(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // The value in the unit (4 decimals), shortest form, the user's decimal separator.
    QString DisplayText() const override;
};

// The unit system of a layout: integer at <p>, always written.
class TPrintPropertyMassSystem
    : public TPrintPropertyClass<TPrintPropertyMassSystem, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyMassSystem";
    quint8 Value = 0;

    TPrintPropertyMassSystem(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    // "cm" and "inch", untranslated.
    void GetOptions(QStringList &options) const override;
    void SetOption(int index) override { Value = quint8(index); }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// An index into the class's option texts: integer at <p>, reads the current
// value when missing, not written while 0. A value outside the list stays
// as read, is written back unchanged and shows as three blanks.
class TPrintPropertyOptionList : public TPrintProperty
{
public:
    quint8 Value = 0;

    TPrintPropertyOptionList(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // The option texts, untranslated, index 0 first.
    virtual QStringList OptionTexts() const = 0;
    // A source of another class leaves the value unchanged.
    void Assign(const TPrintProperty &source) override;
    // False for a property of another class.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Value == 0; }
    void GetOptions(QStringList &options) const override;
    void SetOption(int index) override { Value = quint8(index); }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// "PrintOnPages" of pages and page objects.
class TPrintPropertySatz : public TPrintPropertyClass<TPrintPropertySatz, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertySatz";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "AutoA3" of pages: read only to convert old layouts.
class TPrintPropertyAutoA3Old
    : public TPrintPropertyClass<TPrintPropertyAutoA3Old, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyAutoA3Old";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "StkPageType" of pages.
class TPrintPropertyStkPageType
    : public TPrintPropertyClass<TPrintPropertyStkPageType, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyStkPageType";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "BandDataControl" of bands.
class TPrintPropertyBandDataControl
    : public TPrintPropertyClass<TPrintPropertyBandDataControl, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyBandDataControl";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "PageAtEnd" of pages.
class TPrintPropertyPageAtEnd
    : public TPrintPropertyClass<TPrintPropertyPageAtEnd, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPageAtEnd";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "NotPrintAsEndPage" of pages.
class TPrintPropertyPageNotPrintAsEndPage
    : public TPrintPropertyClass<TPrintPropertyPageNotPrintAsEndPage, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPageNotPrintAsEndPage";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "Direction" of the parts-picture gallery.
class TPrintPropertyGalleryDirection
    : public TPrintPropertyClass<TPrintPropertyGalleryDirection, TPrintPropertyOptionList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyGalleryDirection";
    using TPrintPropertyClass::TPrintPropertyClass;
    QStringList OptionTexts() const override;
};

// "PageCounter" of sections: text "<Style>;<Restart 1|0>;<StartValue>" at
// <p>, always written.
class TPrintPropertyPageCounter
    : public TPrintPropertyClass<TPrintPropertyPageCounter, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPageCounter";
    bool Restart = false;
    qint32 StartValue = 1;
    quint8 Style = 0; // the page-number styles

    TPrintPropertyPageCounter(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// "FillChar", "TextFillChar": the space beside a text filled with Zeichen at
// the distance Space. <p>\Active, <p>\Zeichen, <p>\Space; not written while off.
class TPrintPropertyFillChar : public TPrintPropertyClass<TPrintPropertyFillChar, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyFillChar";
    bool Active = false;
    double Space = 15; // tenth-millimetres
    QString Zeichen = QStringLiteral(".");

    TPrintPropertyFillChar(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void SetActive(bool active) { Active = active; }
    void SetSpace(double space) { Space = space; }
    void SetChar(const QString &text) { Zeichen = text; }
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return !Active; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// "Option", "TextOption": the rotation of a text, 0 none, 1 to 3 by 90, 180,
// 270 degrees. Text "<Value>;" at <p>; not written while 0.
class TPrintPropertyFlagOption
    : public TPrintPropertyClass<TPrintPropertyFlagOption, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyFlagOption";

    TPrintPropertyFlagOption(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    quint8 Value() const { return m_value; }
    // The option word follows the value.
    void SetFlagValue(quint8 value);
    // "ROT 900", "ROT 1800", "ROT 2700"; empty for no rotation.
    const QString &FlagText() const { return m_flagText; }
    // "[" + FlagText + "]" for the text output; empty without rotation.
    QString GetFlagText() const;

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return m_value == 0; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;

private:
    quint8 m_value = 0;
    QString m_flagText;
};

// "AutoPageSize" of pages: the page prints only for drawings whose size
// class lies above From and at most To (0 = no bound). <p>\From, <p>\To;
// not written while both are 0.
class TPrintPropertyAutoPageSize
    : public TPrintPropertyClass<TPrintPropertyAutoPageSize, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyAutoPageSize";
    quint8 From = 0;
    quint8 To = 0;
    // Set when the key was missing: the page converts its old AutoA3 value.
    bool NeedsConversion = false;

    TPrintPropertyAutoPageSize(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // "DIN A4" (1) to "DIN 4A0" (7); empty otherwise.
    static QString SizeClassName(int sizeClass);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return From == 0 && To == 0; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// "BroschuerenFuellseite" of pages: a filler page of booklet printing
// followed by PagesFollows pages. <p>\Active, <p>\PagesFollows; not written while off.
class TPrintPropertyBroschuerendruck
    : public TPrintPropertyClass<TPrintPropertyBroschuerendruck, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyBroschuerendruck";
    bool Active = false;
    qint32 PagesFollows = 0;

    TPrintPropertyBroschuerendruck(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return !Active; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// "Setup" of the printer-setup device: the name of a printer setup and the
// whole printer setup file in Base64. <p>\Name, <p>\DataB64 (one blank when
// missing); always written.
class TPrintPropertySetup : public TPrintPropertyClass<TPrintPropertySetup, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertySetup";
    QString Name;
    QString DataB64;

    TPrintPropertySetup(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // The bytes of the stored printer setup file. A blank or invalid text
    // means no stored setup: false, with a warning in the error list when
    // one is given. Never raises.
    bool DecodeSetupData(QByteArray &data, TQKErrorCascade *errors) const;

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override { return Name; }
};
