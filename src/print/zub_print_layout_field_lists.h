#pragma once

// Layout properties that hold an ordered list of data fields without a
// format string: the sort of records, the grouping of the keyword index,
// what a page template adds to the page index and what a section adds to
// the table of contents. The providers fill the fields' values and sort,
// group or index by them.
//
// Stored below the property's key path <p>: one sub-key per field
// <p>\Fields\No1, No2, ... (the grouping keeps its fields one level deeper,
// at <p>\Fields\Fields\No1).

#include "print/zub_print_layout_text_data.h"

#include <memory>
#include <vector>

// The field list the four properties share.
class TPrintPropertyFieldList : public TPrintProperty
{
public:
    using TPrintProperty::TPrintProperty;
    ~TPrintPropertyFieldList() override;

    // Appends; the property owns the field. The new field's index.
    int AddField(std::unique_ptr<TPrintPropertyTextDataField> field);
    void DeleteField(int index);
    void ExchangeFields(int i, int j);
    int GetFieldCount() const { return int(m_fields.size()); }
    // An index outside the list raises the list's index error.
    TPrintPropertyTextDataField *GetField(int index) const;
    // The fields for the provider's FillTextFields.
    std::vector<TPrintPropertyTextDataField *> FieldPointers() const;
    virtual void Clear() { m_fields.clear(); }

    bool UsesField(const QString &field) const override;
    // Clears the property at the first database column the catalogue does
    // not describe and reports it in the error list.
    void ValidateFields(TZubConfig &config, TQKErrorCascade *errors) override;

protected:
    void AssignFields(const TPrintPropertyFieldList &source);
    bool FieldsEqual(const TPrintPropertyFieldList &other) const;
    void LoadFields(TZubConfig &config, const QString &path);
    void SaveFields(TZubConfig &config, const QString &path) const;
    // The display forms joined with ", ".
    QString FieldsDisplayText() const;

private:
    std::vector<std::unique_ptr<TPrintPropertyTextDataField>> m_fields;
};

class TPrintPropertySort : public TPrintPropertyClass<TPrintPropertySort, TPrintPropertyFieldList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertySort";

    // The tables the field chooser offers; not stored.
    QStringList Tables;
    // Whether the field editor offers the higher-level lookup; not stored.
    bool AllowHigherLevel = false;

    TPrintPropertySort(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void SetTables(const QStringList &tables) { Tables = tables; }

    void Assign(const TPrintProperty &source) override;
    // An object of another class counts as equal.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return GetFieldCount() == 0; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override { return FieldsDisplayText(); }
};

class TPrintPropertyGrouping : public TPrintPropertyClass<TPrintPropertyGrouping, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyGrouping";

    bool Enabled = false;
    bool LimitNumValues = false;
    QString Separator = QStringLiteral(", ");
    // Follows the last value kept when values are cut off.
    QString PlaceHolder = QStringLiteral("...");
    qint32 MaxNumValues = 10;
    // The grouping fields; not one of the node's own properties.
    std::unique_ptr<TPrintPropertySort> Sort;

    TPrintPropertyGrouping(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertyGrouping() override;

    void Reset();
    // The values of one group joined by the separator, cut off after
    // MaxNumValues with the placeholder when LimitNumValues is set.
    QString JoinValues(const QStringList &values) const;

    void SetOwner(TPrintConfigBaseObject *owner) override;
    void Assign(const TPrintProperty &source) override;
    // An object of another class counts as equal.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return !Enabled; }
    bool UsesField(const QString &field) const override;
    void ValidateFields(TZubConfig &config, TQKErrorCascade *errors) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintPropertyPageIndexData
    : public TPrintPropertyClass<TPrintPropertyPageIndexData, TPrintPropertyFieldList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPageIndexData";

    bool PageIsInPageIndex = false;
    // The tables the field chooser offers; not stored.
    QStringList Tables;

    TPrintPropertyPageIndexData(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    void SetTables(const QStringList &tables) { Tables = tables; }
    // Frees the fields and clears the flag.
    void Clear() override;

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    // Without fields the flag is not written either.
    bool NotStored() const override { return GetFieldCount() == 0; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

class TPrintPropertyMainIndexData
    : public TPrintPropertyClass<TPrintPropertyMainIndexData, TPrintPropertyFieldList>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyMainIndexData";

    bool SectionIsInIndex = false;

    TPrintPropertyMainIndexData(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    // Frees the fields and clears the flag.
    void Clear() override;

    void Assign(const TPrintProperty &source) override;
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return GetFieldCount() == 0; }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};
