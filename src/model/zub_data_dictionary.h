#pragma once

// The data dictionary: the catalogue's tables, each with its fields (type,
// size, length class, multilingual and array marks, captions, alias, type
// configuration), its built-in and user indexes and its user options. It is
// created empty and filled by the configuration, which adds the built-in
// tables for the database version, overlays the project file and ends with
// UpdateLengths. Lookups of unknown tables or fields give nothing, false or
// 0 and never raise.

#include "model/zub_field_types.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_type_config.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// Field flags.
namespace FieldFlag
{
inline constexpr quint8 BuiltIn = 0x01; // defined by the program
inline constexpr quint8 FixedSize = 0x02; // size and length class fixed
inline constexpr quint8 FixedType = 0x04; // type fixed
inline constexpr quint8 CaseInsensitive = 0x20;
inline constexpr quint8 Array = 0x40; // values in the array table
inline constexpr quint8 Default = 0x10; // the flags of a new field
} // namespace FieldFlag

// Table flags.
namespace TableFlag
{
inline constexpr quint8 BuiltIn = 0x01;
inline constexpr quint8 InFilter = 0x08; // takes part in the display filter
} // namespace TableFlag

// Length classes: text fields of one kind share one length.
inline constexpr int LengthClassCount = 12;
// The configuration value name of each class (under DATABASE\TABLES).
extern const std::array<QStringView, LengthClassCount> LengthClassValueNames;
// The built-in length of each class.
extern const std::array<int, LengthClassCount> LengthClassDefaults;

// The "!!" caption of a field type, translated ("!!Unbekannt" for an unknown
// number).
QString GetFieldTypeCaption(TZubFeldTyp type);
// ";," for ENUM.E_TOKEN, empty for every other field.
QString GetFieldListSeparators(const QString &table, const QString &field);

class TZubDataBaseField
{
public:
    // Type String, size 50, flags 16, class 0, not multilingual, a string
    // type configuration.
    TZubDataBaseField();
    TZubDataBaseField(const TZubDataBaseField &other);
    TZubDataBaseField &operator=(const TZubDataBaseField &other);
    ~TZubDataBaseField();

    const QString &Name() const { return m_name; }
    // Upper-cased; the alias becomes the name too.
    void SetName(const QString &name);
    const QString &GetAlias() const { return m_alias; }
    // Trimmed.
    void SetAlias(const QString &alias);

    TZubFeldTyp Type() const { return m_type; }
    // A different type replaces the type configuration by a new one of the
    // type's class; the same type keeps it.
    void SetType(TZubFeldTyp type);
    int Size() const { return m_size; }
    // For a price field also sets the integer digits of its configuration to
    // size - decimals - 1.
    void SetSize(int size);
    TTypeConfig *TypeConfig() const { return m_typeConfig.get(); }

    QString BuiltInCaption; // a "!!" text; empty for user fields
    quint8 Flags = FieldFlag::Default;
    quint8 LengthClass = 0;
    bool MultiLanguage = false; // holds a text number of SPRACHE
    TZubMultiSprache UserCaption; // from the project file

    // The built-in caption translated into the language (the current one for
    // an empty language); without one, the user caption of the language; the
    // name when that is empty.
    QString GetCaption(const QString &language = QString()) const;
    // The caption, followed by " (NAME)" when it differs from the name.
    QString GetCaptionWithName(const QString &language = QString()) const;
    // Clears the value and sets the caption of each language.
    void GetCaptions(TZubMultiSprache &value, const QStringList &languages) const;

    bool IsBoolean() const { return m_type == FeldTyp::Boolean; }
    bool IsInteger() const { return m_type == FeldTyp::Integer; }
    bool IsUserField() const { return (Flags & FieldFlag::BuiltIn) == 0; }
    bool IsArray() const { return (Flags & FieldFlag::Array) != 0; }
    bool IsCaseInsensitive() const { return (Flags & FieldFlag::CaseInsensitive) != 0; }

    // Equal name, size, flags, type, class and multilingual mark; without
    // ignoreCaption the built-in captions too.
    bool SameAs(const TZubDataBaseField &other, bool ignoreCaption) const;
    // Copies every setting, the type configuration's settings, the user
    // caption and the alias.
    void Assign(const TZubDataBaseField &other);

private:
    QString m_name;
    QString m_alias;
    TZubFeldTyp m_type = FeldTyp::String;
    int m_size = 50;
    std::unique_ptr<TTypeConfig> m_typeConfig;
};

class TZubDataBaseIndex
{
public:
    QStringList Fields;
    bool Unique = false; // the first unique index of a table is its primary key
    bool Second = false; // kept and copied
};

class TZubDataBaseTableUserOptions
{
public:
    bool UseInUpdate = true;
    bool AllwaysCopy = true;
    bool UseInFilter = false;
};

class TZubDataBaseTable
{
public:
    TZubDataBaseTable() = default;
    TZubDataBaseTable(const TZubDataBaseTable &other);
    TZubDataBaseTable &operator=(const TZubDataBaseTable &other);
    ~TZubDataBaseTable();

    QString Name; // physical table name
    QString Caption; // a "!!" text; empty for tables only the project names
    quint8 Flags = 0;
    quint16 Tag = 0; // kept and copied
    TZubDataBaseTableUserOptions UserOptions;

    // The alias, else the name.
    QString GetAlias() const;
    // Trimmed.
    void SetAlias(const QString &alias);
    // The translated caption, else the name.
    QString GetCaption() const;
    bool IsUserTable() const { return (Flags & TableFlag::BuiltIn) == 0; }

    // Returns the field, now owned by the table.
    TZubDataBaseField *AddField(std::unique_ptr<TZubDataBaseField> field);
    int FieldCount() const { return int(m_fields.size()); }
    // Index errors raise the list's index error.
    TZubDataBaseField *GetField(int index) const;
    // Exact comparisons; nullptr when missing.
    TZubDataBaseField *FindField(const QString &name) const;
    TZubDataBaseField *FindFieldByAlias(const QString &alias) const;
    bool HasField(const QString &name) const { return FindField(name) != nullptr; }
    bool HasMultiLanguageField() const;
    bool HasArrayField() const;

    // Built-in indexes, then user indexes.
    TZubDataBaseIndex *AddIndex(std::unique_ptr<TZubDataBaseIndex> index);
    TZubDataBaseIndex *AddUserIndex(std::unique_ptr<TZubDataBaseIndex> index);
    void ClearUserIndexes() { m_userIndexes.clear(); }
    int BuiltInIndexCount() const { return int(m_indexes.size()); }
    int UserIndexCount() const { return int(m_userIndexes.size()); }
    TZubDataBaseIndex *GetBuiltInIndex(int index) const;
    TZubDataBaseIndex *GetUserIndex(int index) const;
    // Counts and reaches built-in indexes first, then user indexes.
    int IndexCount() const { return BuiltInIndexCount() + UserIndexCount(); }
    TZubDataBaseIndex *GetIndex(int index) const;
    // The first unique index (built-in first); nullptr when none.
    TZubDataBaseIndex *GetPrimaryIndex() const;
    // Its fields; empty when there is none.
    void GetPrimaryKeyFields(QStringList &fields) const;

    // Given, same field count with each pair SameAs, same index counts in
    // both lists with the same field names in the same order.
    bool SameAs(const TZubDataBaseTable *other, bool ignoreCaptions) const;
    // Deep copy of fields, both index lists, user options, flags, tag,
    // caption and alias.
    void Assign(const TZubDataBaseTable &other);

private:
    QString m_alias;
    std::vector<std::unique_ptr<TZubDataBaseField>> m_fields;
    std::vector<std::unique_ptr<TZubDataBaseIndex>> m_indexes;
    std::vector<std::unique_ptr<TZubDataBaseIndex>> m_userIndexes;
};

// Whether the index is the primary index of the table.
bool IsPrimaryIndex(const TZubDataBaseIndex *index, const TZubDataBaseTable *table);

class TZubDataBaseDescription
{
public:
    TZubDataBaseDescription();
    TZubDataBaseDescription(const TZubDataBaseDescription &other);
    TZubDataBaseDescription &operator=(const TZubDataBaseDescription &other);
    ~TZubDataBaseDescription();

    // Class lengths to "not set" (-1), all tables freed.
    void Clear();

    // Appends a table with its alias from the table alias map; table flag
    // InFilter also sets the user option UseInFilter. No duplicate check.
    TZubDataBaseTable *AddTable(
        const QString &name, const QString &caption, quint8 flags, quint16 tag);
    // Appends a field to the table, its alias from the field alias map. A
    // table that is not described raises "Table muß erstellt werden, noch
    // nicht da".
    TZubDataBaseField *AddField(const QString &table, const QString &field,
        const QString &builtInCaption, int size, TZubFeldTyp type, quint8 flags, quint8 lengthClass,
        bool multiLanguage);
    // Appends a built-in index (same error for a missing table).
    TZubDataBaseIndex *AddIndex(const QString &table, const QStringList &fields, bool unique,
        bool ignored = false, bool second = false);
    TZubDataBaseIndex *AddIndexList(const QString &table, const QStringList &fields, bool unique,
        bool ignored = false, bool second = false)
    {
        return AddIndex(table, fields, unique, ignored, second);
    }
    void DeleteTable(int index);

    // Stores the class length and gives it to every field of the class that
    // is not multilingual. Classes outside 0 to 11 are ignored.
    void SetLengthOfClass(int lengthClass, int length);
    // The configured length when above 0; else the largest size of the
    // class's fields that are neither multilingual nor of fixed size; else
    // the class default. 0 for a class outside 0 to 11.
    int GetLengthOfClass(int lengthClass) const;
    // The configured length, -1 when not set.
    int ConfiguredLengthOfClass(int lengthClass) const;
    // Booleans get class 9 and size 1, multilingual fields the text-number
    // length, and the fields of classes 1 to 11 their class length.
    void UpdateLengths();
    // The size of SPRACHE.S_BENENN, else the length of class 2.
    int GetTextLength() const;
    // The size of SPRACHE.S_TEXTNR, else the length of class 1.
    int GetTextNrLength() const;

    // Clears, then copies the class lengths and deep copies of all tables.
    void Assign(const TZubDataBaseDescription &other);

    int TableCount() const { return int(m_tables.size()); }
    // Index errors raise the list's index error.
    TZubDataBaseTable *GetTable(int index) const;
    // Exact comparison with the physical name; nullptr when missing.
    TZubDataBaseTable *FindTable(const QString &name) const;
    bool HasTable(const QString &name) const { return FindTable(name) != nullptr; }
    // The first table whose alias (its name when it has none) equals the text.
    TZubDataBaseTable *FindTableByAlias(const QString &alias) const;
    // The field name is upper-cased when it holds a-z; the table is compared
    // exactly.
    TZubDataBaseField *FindField(const QString &table, const QString &field) const;
    // "TABLE.FIELD", split at the first point; nothing without a point.
    TZubDataBaseField *FindFieldDotted(const QString &tableField) const;

    bool IsMultiLanguage(const QString &table, const QString &field) const;
    bool IsArrayField(const QString &table, const QString &field) const;
    bool IsBlobField(const QString &table, const QString &field) const;
    bool IsIntegerField(const QString &table, const QString &field) const;
    // Type 8 or 11.
    bool IsEnumField(const QString &table, const QString &field) const;
    bool HasBlobField(const QString &table) const;
    // Fields of type 1, 9 or 11.
    int CountMemoLikeFields(const QString &table) const;
    // The field exists and is one of the language fields of documents and
    // chapters.
    bool IsLanguageField(const QString &table, const QString &field) const;
    // Clears the list and, for a known table, fills it with the fields of its
    // primary index.
    void GetKeyFields(const QString &table, QStringList &fields) const;

private:
    TZubDataBaseTable *RequireTable(const QString &table) const;

    std::vector<std::unique_ptr<TZubDataBaseTable>> m_tables;
    std::array<int, LengthClassCount> m_classLengths;
};

// A shared holder of one description; the description lives as long as the
// last reference.
class TRefZubDataBaseDescription
{
public:
    TZubDataBaseDescription *GetDescription() { return &m_description; }
    const TZubDataBaseDescription *GetDescription() const { return &m_description; }

private:
    TZubDataBaseDescription m_description;
};

using IRefZubDataBaseDescription = std::shared_ptr<TRefZubDataBaseDescription>;
