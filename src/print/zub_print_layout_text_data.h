#pragma once

// The data-bound text: what a page text, a table cell, a sort key or an index
// entry shows. A list of fields (a database column, a provider function, a
// control-file value, a fixed multilingual text, a part property) and a
// format string that places the field values ("%1", "%2", ...) into one
// text. The print run's provider fills each field's value for the current
// record; ResolveText then builds the printed text.
//
// Printed texts carry every "#" doubled: text objects read names between
// two "#" as inline pictures, and a data value never names one.
//
// Stored below the property's key path <p>: <p>\FormatString (lines),
// <p>\FormatStringMulti, <p>\UserLanguage and one sub-key per field
// <p>\Fields\No1, No2, ... Layouts of an older form keep one value directly
// at <p>\Value with <p>\ValueTyp; they are read, never written.

#include "print/zub_print_layout_property.h"

#include "model/zub_multi_sprache.h"

#include <QStringList>

#include <memory>
#include <vector>

class TQKErrorCascade;

// The sub-keys No1, No2, ... of a folder of stored items in their written
// order (No10 after No9); other names follow in the stored order.
QStringList ReadNumberedSubKeys(TZubConfig &config, const QString &folder);

class TPrintPropertyTextDataField;

// The configuration of the property's layout; none outside a layout.
TZubConfig *OwnerConfig(const TPrintProperty &property);

// Whether a database column of the fields is one the catalogue does not
// describe (plug-in fields "[...]" are not looked up); the first one found
// goes to the error list, when one is given, with the message.
bool ReportMissingColumn(const TPrintProperty &property,
    const std::vector<std::unique_ptr<TPrintPropertyTextDataField>> &fields, TZubConfig &config,
    TQKErrorCascade *errors, const QString &message);

// The kinds of a field.
enum TPrintTextDataKind : quint8 {
    tdkDatabase = 0, // Value: table and column joined by "." ("[...]" a plug-in field)
    tdkFunction = 1, // Value: a function name of the provider
    tdkControlFile = 2, // Value: a key of the control-file values
    tdkFixedText = 3, // Value / ValueMulti: the text
    tdkFormatted = 4, // not a field kind: the editor's mode of several fields
    tdkPartProperty = 5, // Value: the name of a custom part property
};

// The bits of the kinds a node's texts may use.
enum TPrintTextDataKindBits : quint32 {
    tdbDatabase = 0x01,
    tdbFunction = 0x02,
    tdbControlFile = 0x04,
    tdbFixedText = 0x08,
    tdbFormatted = 0x10,
    tdbPartProperty = 0x20,
    tdbAll = 0x3F,
};

// The value filled in for the current record.
class TPrintDatabaseTextValue
{
public:
    QString Text;
    // Table and column joined by "." of the column the value came from;
    // empty for the other kinds.
    QString SourceField;

    void Assign(const TPrintDatabaseTextValue &other) { *this = other; }
    void Clear();
    void SetText(const QString &text);
    void SetTexts(const QString &text, const QString &sourceField);
};

// Where on the navigation path of the current assembly the record is
// found that a field reads instead of the current one.
class TPrintConfigDataFromHigherLevel
{
public:
    enum TTarget : quint8 {
        htNone = 0, // no record: the value stays empty
        htRoot = 1, // the top of the catalogue
        htPathEntry = 2, // the KATALOG row of the path entry Index
        htHeadOfOnlyEntry = 3, // the head row of the one assembly on the path
    };

    bool AusRootKnoten = false;
    // 0 top of the catalogue, 1 installation point, 2 levels up, 3 the
    // assembly of a parts-list type.
    quint8 Type = 0;
    qint32 EbenenNo = 0;
    QString TypeName;
    qint32 TypeCorrection = 0;

    void Assign(const TPrintConfigDataFromHigherLevel &other) { *this = other; }
    bool IsEqual(const TPrintConfigDataFromHigherLevel &other) const;
    bool operator==(const TPrintConfigDataFromHigherLevel &) const = default;

    // The record to read for a path given by the parts-list type (K_EBENE)
    // of each entry, the top-level entry first and the current assembly
    // last. index receives the path entry for htPathEntry. Type 1 gives the
    // parent's entry (its parts-list row leads to the current assembly);
    // type 3 takes the match nearest the top of the catalogue.
    TTarget FindTarget(const QStringList &pathLevels, int &index) const;
};

class TPrintPropertyTextDataField
{
public:
    QString Value;
    TZubMultiSprache ValueMulti;
    // For a fixed text: 0 language-neutral (Value), n the n-th print language.
    qint32 UserLanguage = 0;
    quint8 ValueTyp = tdkDatabase;
    // The language wanted for a database text; empty for the print language.
    QString Sprache;
    TPrintConfigDataFromHigherLevel HigherLevel;
    TPrintDatabaseTextValue DbValue;

    void Assign(const TPrintPropertyTextDataField &other);
    // Value, ValueMulti, kind, Sprache and HigherLevel (not UserLanguage, not DbValue).
    bool IsEqual(const TPrintPropertyTextDataField &other) const;
    bool IsLanguageNeutral() const { return UserLanguage == 0; }
    // Value, or the ValueMulti text of the language (empty when missing).
    QString GetText(const QString &language) const;
    // The editor's short form: "[column (language)]", "{function}", "<key>",
    // "'fixed text'".
    QString GetDisplayText(TZubConfig &config) const;
    void LoadFromConfig(TZubConfig &config, const QString &path);
    void SaveToConfig(TZubConfig &config, const QString &path) const;
};

// The field is the function of the name (tdkFunction).
inline bool IsFunctionField(const TPrintPropertyTextDataField &field, QStringView name)
{
    return field.ValueTyp == tdkFunction && field.Value == name;
}

class TPrintPropertyTextData : public TPrintPropertyClass<TPrintPropertyTextData, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyTextData";

    // The tables whose columns the field chooser offers; not stored.
    QStringList Tables;
    // Language-neutral, may have several lines (CR LF).
    QString FormatString;
    TZubMultiSprache FormatStringMulti;
    // 0 language-neutral, n the n-th print language of the run, -1 no
    // language choice (FormatStringMulti in the print language).
    qint32 UserLanguage = 0;

    TPrintPropertyTextData(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertyTextData() override;

    // Appends; the property owns the field. The new field's index.
    int AddField(std::unique_ptr<TPrintPropertyTextDataField> field);
    void DeleteField(int index);
    void ExchangeFields(int i, int j);
    int GetFieldCount() const { return int(m_fields.size()); }
    // An index outside the list raises the list's index error.
    TPrintPropertyTextDataField *GetField(int index) const;
    // The fields for the provider's FillTextFields.
    std::vector<TPrintPropertyTextDataField *> FieldPointers() const;
    // No fields, no format strings, UserLanguage -1; Tables stay.
    void Clear();
    void SetTables(const QStringList &tables) { Tables = tables; }
    bool IsLanguageNeutral() const { return UserLanguage == 0; }
    bool IsFormatEmpty() const;
    // The printed text from the filled field values, for the run's print
    // languages (none: null) and the current print language.
    QString ResolveText(const QStringList *languages, const QString &language) const;

    // Only from another data-bound text; anything else leaves it unchanged.
    void Assign(const TPrintProperty &source) override;
    // An object of another class counts as equal.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override;
    bool UsesField(const QString &field) const override;
    // Clears the whole text at the first database column the catalogue does
    // not describe (plug-in fields "[...]" are not looked up) and reports it
    // in the error list.
    void ValidateFields(TZubConfig &config, TQKErrorCascade *errors) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
    // The kind bits the owner's texts may use; all without owner.
    virtual quint32 GetAllowedKinds() const;

private:
    // Steps 2 to 5 of the resolution over ready value texts.
    QString PlaceValues(
        const QStringList &values, const QStringList *languages, const QString &language) const;

    std::vector<std::unique_ptr<TPrintPropertyTextDataField>> m_fields;
};
