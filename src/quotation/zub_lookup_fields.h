#pragma once

// The dealer's choice lists for the terms of a quote or order (delivery
// terms, transport types): each list has a name, a translatable caption and
// values with a multilingual text and, in lists with keys, a short key. Kept
// in the quotation configuration under QUOTATION\LookupFields; without that
// key the built-in lists serve.

#include "model/zub_multi_sprache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <utility>
#include <vector>

class TZubConfig;
struct TOrderLookupValue;

// The definition of a built-in list.
struct TDefLookupField {
    QString Name;
    QByteArray Caption; // a "!!" text
    bool IsRef = false;
};

// The key of the lists in the quotation configuration.
inline constexpr QStringView LookupFieldsKey = u"QUOTATION\\LookupFields";

class TLookupField
{
public:
    QByteArray Caption; // a "!!" text
    QString Name;
    bool IsRef = false;

    int Count() const { return int(m_keys.size()); }
    // Index errors raise the list's index error.
    QString KeyAt(int index) const;
    void SetKey(int index, const QString &key);
    TZubMultiSprache &TextsAt(int index) const;
    void SetTexts(int index, const TZubMultiSprache &texts);
    void AddValue(const QString &key, std::unique_ptr<TZubMultiSprache> texts);
    // The first value with that key (exact comparison); -1 when none.
    int IndexOfKey(const QString &key) const;
    void DeleteValue(int index);
    void Clear();
    void InitFromDefinition(const TDefLookupField &definition);

    void Load(TZubConfig &config, const QString &key);
    void Save(TZubConfig &config, const QString &key) const;

private:
    void CheckIndex(int index) const;

    QStringList m_keys;
    std::vector<std::unique_ptr<TZubMultiSprache>> m_texts;
};

class TLookupFields
{
public:
    int Count() const { return int(m_fields.size()); }
    // Index errors raise the list's index error.
    TLookupField &Field(int index) const;
    void Clear() { m_fields.clear(); }
    void Delete(int index);
    // The first list of exactly that name, or none.
    TLookupField *FindByName(const QString &name) const;

    // One list per LookupField<i> up to Count (none when Count is missing).
    void Load(TZubConfig &config, const QString &key);
    // In one batch; keys beyond the new count stay.
    void Save(TZubConfig &config, const QString &key) const;
    // One empty list per definition.
    void SetDefinitions(std::span<const TDefLookupField> definitions);
    // The named list's values replaced by the pairs, each source text
    // translated into every language given.
    void FillValues(const QString &listName, std::span<const TOrderLookupValue> values,
        const QStringList &languages);
    // The built-in lists with their built-in values.
    void SetBuiltIn(const QStringList &languages);
    // The quotation configuration's lists, else the built-in ones.
    void LoadOrBuiltIn(TZubConfig &config, const QStringList &languages);

    // The named list's texts in the language, in order (what a combo box of
    // the list offers; none when the list is missing).
    QStringList ComboTexts(const QString &listName, const QString &language) const;
    int IndexOfKey(const QString &listName, const QString &key) const;
    // Empty when the list is missing or the index outside it.
    QString KeyAt(const QString &listName, int index) const;

private:
    std::vector<std::unique_ptr<TLookupField>> m_fields;
};

// The built-in list definitions (delivery terms with keys, transport types
// without).
std::vector<TDefLookupField> DefaultLookupDefinitions();
