/*
 * Models the catalogue database as a tree of ownership: a description owns its tables, and a table
 * owns its fields and two index lists. Lookups hand out raw pointers into that tree, which stay
 * valid while entries are appended but die when the owner is cleared, assigned to or has the table
 * deleted. Tables must be added before their fields and indexes, because those are attached by
 * table name. Sizes given while filling are provisional: UpdateLengths afterwards brings fields of
 * one length class to one size, using the configured lengths or measuring the fields. Copies are
 * deep at each level, so a copied description can be changed without touching its source.
 */
#include "model/zub_data_dictionary.h"

#include "model/zub_aliases.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "foundation/containers/zub_maps.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The position in this list is the length class number, and LengthClassDefaults uses the same
// positions. An entry inserted or moved in one list must be inserted or moved in the other: class
// 1 is DefaultLenMatNr with 24, class 10 is DefaultLenGUID with 38.
const std::array<QStringView, LengthClassCount> LengthClassValueNames = {
    u"DefaultLenUserDefined",
    u"DefaultLenMatNr",
    u"DefaultLenTextLang",
    u"DefaultLenTextKurz",
    u"DefaultLenIntegerLen",
    u"DefaultLenFileNameLen",
    u"DefaultLenVerLen",
    u"DefaultLenSprkrzl",
    u"DefaultLenLfdnr",
    u"DefaultLenBoolLen",
    u"DefaultLenGUID",
    u"DefaultLenEDocuID",
};

const std::array<int, LengthClassCount> LengthClassDefaults
    = { 50, 24, 50, 10, 10, 50, 5, 3, 5, 1, 38, 50 };

namespace
{

// Must stay the position of DefaultLenBoolLen in LengthClassValueNames, whose default length is 1.
constexpr int BooleanLengthClass = 9;

// Guards the array accesses below: length classes arrive as plain int and index fixed arrays of
// LengthClassCount entries, so 0 to 11 pass and -1 or 12 do not.
bool IsValidClass(int lengthClass)
{
    return lengthClass >= 0 && lengthClass < LengthClassCount;
}

// Indexed by the number of the field type, so the order has to follow the type numbers: entry 8 is
// the enumeration and entry 11 the enumeration list. A new type needs its caption at its own
// position, otherwise it shows as unknown or under another type's caption.
const char16_t *const FieldTypeCaptions[] = {
    u"!!String",
    u"!!Memo",
    u"!!Blob",
    u"!!Boolean",
    u"!!Integer",
    u"!!Float",
    u"!!Preis",
    u"!!Datum",
    u"!!Aufzählung",
    u"!!Zusatzgrafik",
    u"!!Path",
    u"!!Aufzählungsliste",
    u"!!Datum mit Uhrzeit",
};

} // namespace

QString GetFieldTypeCaption(TZubFeldTyp type)
{
    if (type < std::size(FieldTypeCaptions))
        return TranslateW(QString::fromUtf16(FieldTypeCaptions[type]));
    return TranslateW(u"!!Unbekannt"_s);
}

// Both names are compared exactly and nothing is folded here, so a field given as "e_token" gets
// the empty result.
QString GetFieldListSeparators(const QString &table, const QString &field)
{
    return table == ZubTable::ENUM && field == u"E_TOKEN" ? u";,"_s : QString();
}

// ---------------------------------------------------------------------------
// TZubDataBaseField

TZubDataBaseField::TZubDataBaseField()
    : m_typeConfig(CreateTypeConfig(FeldTyp::String))
{
}

// Delegates to the default constructor so that a type configuration exists from the start; Assign
// then replaces it with one of the source's type.
TZubDataBaseField::TZubDataBaseField(const TZubDataBaseField &other)
    : TZubDataBaseField()
{
    Assign(other);
}

TZubDataBaseField &TZubDataBaseField::operator=(const TZubDataBaseField &other)
{
    Assign(other);
    return *this;
}

TZubDataBaseField::~TZubDataBaseField() = default;

// Setting the name overwrites any alias set earlier, so an alias of its own has to be given after
// the name. Folding at this point is what lets the lookups compare names exactly.
void TZubDataBaseField::SetName(const QString &name)
{
    m_name = FoldFieldName(name);
    m_alias = m_name;
}

void TZubDataBaseField::SetAlias(const QString &alias)
{
    m_alias = alias.trimmed();
}

void TZubDataBaseField::SetType(TZubFeldTyp type)
{
    // Keeping the configuration for an unchanged type preserves the settings already made in it; a
    // rebuild would reset them. A real change of type drops the old settings.
    if (type == m_type && m_typeConfig)
        return;
    m_type = type;
    m_typeConfig = CreateTypeConfig(type);
}

void TZubDataBaseField::SetSize(int size)
{
    m_size = size;
    if (m_type != FeldTyp::Preis)
        return;
    // The total size is split between the two digit counts, with one place taken off: size 12 with
    // 2 decimals leaves 12 - 2 - 1 = 9 integer digits. The cast is checked, so a configuration of
    // another class is left alone.
    if (auto *price = dynamic_cast<TPriceTypeConfig *>(m_typeConfig.get()))
        price->PricePreDecCount = size - price->PriceDecCount - 1;
}

// The two caption sources are not chained: once a built-in caption exists the user caption is not
// consulted, even if the translation comes back empty. Both ways end at the field name, so a named
// field always has something to show.
QString TZubDataBaseField::GetCaption(const QString &language) const
{
    QString caption;
    if (!BuiltInCaption.isEmpty())
        caption = TranslateW(BuiltInCaption, language);
    else
        caption = UserCaption.GetText(language.isEmpty() ? GetLanguage() : language);
    return caption.isEmpty() ? m_name : caption;
}

QString TZubDataBaseField::GetCaptionWithName(const QString &language) const
{
    const QString caption = GetCaption(language);
    // A caption equal to the name is mostly the fallback of GetCaption, and repeating it in
    // brackets would give "K_SPRACH (K_SPRACH)". With the caption "Sprache" the result is "Sprache
    // (K_SPRACH)".
    return caption == m_name ? caption : caption + u" ("_s + m_name + u')';
}

void TZubDataBaseField::GetCaptions(TZubMultiSprache &value, const QStringList &languages) const
{
    value.Clear();
    // GetCaption falls back to the field name, so a language without a caption of its own receives
    // the name rather than an empty text.
    for (const QString &language : languages)
        value.SetText(language, GetCaption(language));
}

// Alias, user caption and the settings inside the type configuration do not take part: two price
// fields that differ only in their decimals count as the same.
bool TZubDataBaseField::SameAs(const TZubDataBaseField &other, bool ignoreCaption) const
{
    return m_name == other.m_name && m_size == other.m_size && Flags == other.Flags
        && m_type == other.m_type && LengthClass == other.LengthClass
        && MultiLanguage == other.MultiLanguage
        && (ignoreCaption || BuiltInCaption == other.BuiltInCaption);
}

void TZubDataBaseField::Assign(const TZubDataBaseField &other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_alias = other.m_alias;
    BuiltInCaption = other.BuiltInCaption;
    m_type = other.m_type;
    // A new configuration object is created and the settings are copied into it, since each field
    // is the sole owner of its own. The type is copied first so that the object is of the class
    // that fits the settings.
    m_typeConfig = CreateTypeConfig(other.m_type);
    m_typeConfig->Assign(other.m_typeConfig.get());
    // Written directly instead of through SetSize, which would recompute the integer digits of a
    // price field and overwrite those just copied.
    m_size = other.m_size;
    Flags = other.Flags;
    LengthClass = other.LengthClass;
    MultiLanguage = other.MultiLanguage;
    UserCaption.Assign(&other.UserCaption);
}

// ---------------------------------------------------------------------------
// TZubDataBaseTable

TZubDataBaseTable::TZubDataBaseTable(const TZubDataBaseTable &other)
{
    Assign(other);
}

TZubDataBaseTable &TZubDataBaseTable::operator=(const TZubDataBaseTable &other)
{
    Assign(other);
    return *this;
}

TZubDataBaseTable::~TZubDataBaseTable() = default;

QString TZubDataBaseTable::GetAlias() const
{
    return m_alias.isEmpty() ? Name : m_alias;
}

void TZubDataBaseTable::SetAlias(const QString &alias)
{
    m_alias = alias.trimmed();
}

QString TZubDataBaseTable::GetCaption() const
{
    const QString caption = Caption.isEmpty() ? QString() : TranslateW(Caption);
    return caption.isEmpty() ? Name : caption;
}

// Takes ownership and returns a plain pointer for further setup. The pointer survives later
// additions, because growing the vector moves the owning pointers and not the fields. Duplicate
// names are not checked; FindField then reaches the first one.
TZubDataBaseField *TZubDataBaseTable::AddField(std::unique_ptr<TZubDataBaseField> field)
{
    if (!field)
        throw QKException(u"TZubDataBaseTable.AddField: no field given"_s);
    m_fields.push_back(std::move(field));
    return m_fields.back().get();
}

TZubDataBaseField *TZubDataBaseTable::GetField(int index) const
{
    if (index < 0 || index >= FieldCount())
        RaiseListIndexError(index);
    return m_fields[size_t(index)].get();
}

// Stored names are already folded, but the argument is not folded here: a lower-case name finds
// nothing. TZubDataBaseDescription::FindField folds before it calls this.
TZubDataBaseField *TZubDataBaseTable::FindField(const QString &name) const
{
    for (const auto &field : m_fields) {
        if (field->Name() == name)
            return field.get();
    }
    return nullptr;
}

TZubDataBaseField *TZubDataBaseTable::FindFieldByAlias(const QString &alias) const
{
    for (const auto &field : m_fields) {
        // An empty alias, possible after SetAlias with blanks, makes the field answer to its name.
        // Both branches yield references to members of the field, so no temporary is bound.
        const QString &own = field->GetAlias().isEmpty() ? field->Name() : field->GetAlias();
        if (own == alias)
            return field.get();
    }
    return nullptr;
}

bool TZubDataBaseTable::HasMultiLanguageField() const
{
    // A table without fields gives false, as any_of does on an empty range.
    return std::any_of(
        m_fields.begin(), m_fields.end(), [](const auto &field) { return field->MultiLanguage; });
}

bool TZubDataBaseTable::HasArrayField() const
{
    return std::any_of(
        m_fields.begin(), m_fields.end(), [](const auto &field) { return field->IsArray(); });
}

TZubDataBaseIndex *TZubDataBaseTable::AddIndex(std::unique_ptr<TZubDataBaseIndex> index)
{
    if (!index)
        throw QKException(u"TZubDataBaseTable.AddIndex: no index given"_s);
    m_indexes.push_back(std::move(index));
    return m_indexes.back().get();
}

TZubDataBaseIndex *TZubDataBaseTable::AddUserIndex(std::unique_ptr<TZubDataBaseIndex> index)
{
    if (!index)
        throw QKException(u"TZubDataBaseTable.AddUserIndex: no index given"_s);
    m_userIndexes.push_back(std::move(index));
    return m_userIndexes.back().get();
}

TZubDataBaseIndex *TZubDataBaseTable::GetBuiltInIndex(int index) const
{
    if (index < 0 || index >= BuiltInIndexCount())
        RaiseListIndexError(index);
    return m_indexes[size_t(index)].get();
}

TZubDataBaseIndex *TZubDataBaseTable::GetUserIndex(int index) const
{
    if (index < 0 || index >= UserIndexCount())
        RaiseListIndexError(index);
    return m_userIndexes[size_t(index)].get();
}

// Presents both lists as one numbered sequence. With 2 built-in and 3 user indexes, 0 and 1 are
// built-in, 2 to 4 map to user indexes 0 to 2, and 5 raises the index error. Adding a built-in
// index therefore shifts the numbers of all user indexes.
TZubDataBaseIndex *TZubDataBaseTable::GetIndex(int index) const
{
    if (index >= 0 && index < BuiltInIndexCount())
        return m_indexes[size_t(index)].get();
    if (index >= BuiltInIndexCount() && index < IndexCount())
        return m_userIndexes[size_t(index - BuiltInIndexCount())].get();
    // This call has to leave by exception, since no return value follows it.
    RaiseListIndexError(index);
}

// The primary key is not marked anywhere but derived from the order of the indexes. A unique user
// index counts only if no built-in index is unique, and reordering unique indexes changes the
// primary key.
TZubDataBaseIndex *TZubDataBaseTable::GetPrimaryIndex() const
{
    for (int i = 0; i < IndexCount(); ++i) {
        TZubDataBaseIndex *index = GetIndex(i);
        if (index->Unique)
            return index;
    }
    return nullptr;
}

void TZubDataBaseTable::GetPrimaryKeyFields(QStringList &fields) const
{
    const TZubDataBaseIndex *primary = GetPrimaryIndex();
    // The caller's list is replaced in both cases, so no fields of an earlier table remain in it.
    fields = primary ? primary->Fields : QStringList();
}

bool TZubDataBaseTable::SameAs(const TZubDataBaseTable *other, bool ignoreCaptions) const
{
    // Equal counts are established first because the loop below uses one position for both tables.
    // The comparison is by position, so the same fields in another order make the tables differ.
    if (!other || FieldCount() != other->FieldCount())
        return false;
    for (int i = 0; i < FieldCount(); ++i) {
        if (!m_fields[size_t(i)]->SameAs(*other->m_fields[size_t(i)], ignoreCaptions))
            return false;
    }
    // Generic so that it serves both index lists. Only the field names of each index are compared,
    // in order; the size check keeps b[i] within range.
    const auto sameIndexes = [](const auto &a, const auto &b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i]->Fields != b[i]->Fields)
                return false;
        }
        return true;
    };
    return sameIndexes(m_indexes, other->m_indexes)
        && sameIndexes(m_userIndexes, other->m_userIndexes);
}

void TZubDataBaseTable::Assign(const TZubDataBaseTable &other)
{
    // Needed for correctness, not just speed: on self-assignment the clear calls below would
    // destroy the very fields and indexes about to be copied.
    if (&other == this)
        return;
    Name = other.Name;
    Caption = other.Caption;
    Flags = other.Flags;
    Tag = other.Tag;
    UserOptions = other.UserOptions;
    m_alias = other.m_alias;
    m_fields.clear();
    for (const auto &field : other.m_fields)
        m_fields.push_back(std::make_unique<TZubDataBaseField>(*field));
    m_indexes.clear();
    for (const auto &index : other.m_indexes)
        m_indexes.push_back(std::make_unique<TZubDataBaseIndex>(*index));
    m_userIndexes.clear();
    for (const auto &index : other.m_userIndexes)
        m_userIndexes.push_back(std::make_unique<TZubDataBaseIndex>(*index));
}

// Compares identity, not content: an index of a copied table is not the primary index of the
// original, even with the same fields.
bool IsPrimaryIndex(const TZubDataBaseIndex *index, const TZubDataBaseTable *table)
{
    return index && table && table->GetPrimaryIndex() == index;
}

// ---------------------------------------------------------------------------
// TZubDataBaseDescription

TZubDataBaseDescription::TZubDataBaseDescription()
{
    // The array has no initial values of its own, so it must be filled before use. Any value not
    // above 0 makes GetLengthOfClass measure the fields instead.
    m_classLengths.fill(-1);
}

TZubDataBaseDescription::TZubDataBaseDescription(const TZubDataBaseDescription &other)
    : TZubDataBaseDescription()
{
    Assign(other);
}

TZubDataBaseDescription &TZubDataBaseDescription::operator=(const TZubDataBaseDescription &other)
{
    Assign(other);
    return *this;
}

TZubDataBaseDescription::~TZubDataBaseDescription() = default;

void TZubDataBaseDescription::Clear()
{
    m_classLengths.fill(-1);
    m_tables.clear();
}

// The raising counterpart of FindTable, used while the dictionary is being filled, where a field
// or index without its table must not be dropped silently.
TZubDataBaseTable *TZubDataBaseDescription::RequireTable(const QString &table) const
{
    TZubDataBaseTable *found = FindTable(table);
    if (!found)
        throw QKException(u"Table muß erstellt werden, noch nicht da"_s);
    return found;
}

TZubDataBaseTable *TZubDataBaseDescription::AddTable(
    const QString &name, const QString &caption, quint8 flags, quint16 tag)
{
    auto table = std::make_unique<TZubDataBaseTable>();
    table->Name = name;
    table->Caption = caption;
    table->Flags = flags;
    table->Tag = tag;
    table->SetAlias(GetTableAlias(name));
    if (flags & TableFlag::InFilter)
        table->UserOptions.UseInFilter = true;
    m_tables.push_back(std::move(table));
    return m_tables.back().get();
}

TZubDataBaseField *TZubDataBaseDescription::AddField(const QString &table, const QString &field,
    const QString &builtInCaption, int size, TZubFeldTyp type, quint8 flags, quint8 lengthClass,
    bool multiLanguage)
{
    TZubDataBaseTable *owner = RequireTable(table);
    auto entry = std::make_unique<TZubDataBaseField>();
    entry->SetName(field);
    entry->BuiltInCaption = builtInCaption;
    entry->SetSize(size);
    entry->SetType(type);
    entry->Flags = flags;
    entry->LengthClass = lengthClass;
    entry->MultiLanguage = multiLanguage;
    // Must follow SetName, which resets the alias. The lookup is given the folded name from the
    // entry, not the spelling the caller passed.
    entry->SetAlias(GetFieldAlias(table, entry->Name()));
    return owner->AddField(std::move(entry));
}

TZubDataBaseIndex *TZubDataBaseDescription::AddIndex(
    const QString &table, const QStringList &fields, bool unique, bool, bool second)
{
    TZubDataBaseTable *owner = RequireTable(table);
    auto index = std::make_unique<TZubDataBaseIndex>();
    index->Fields = fields;
    index->Unique = unique;
    index->Second = second;
    return owner->AddIndex(std::move(index));
}

// Frees the table with its fields and indexes, so pointers obtained from them become invalid, and
// the tables behind it move down by one number.
void TZubDataBaseDescription::DeleteTable(int index)
{
    if (index < 0 || index >= TableCount())
        RaiseListIndexError(index);
    m_tables.erase(m_tables.begin() + index);
}

void TZubDataBaseDescription::SetLengthOfClass(int lengthClass, int length)
{
    if (!IsValidClass(lengthClass))
        return;
    // The length is stored as well as applied. Fields added later keep the size they were given
    // until the lengths are applied again, for example by UpdateLengths.
    m_classLengths[size_t(lengthClass)] = length;
    for (const auto &table : m_tables) {
        for (int i = 0; i < table->FieldCount(); ++i) {
            TZubDataBaseField *field = table->GetField(i);
            if (field->LengthClass == lengthClass && !field->MultiLanguage)
                field->SetSize(length);
        }
    }
}

int TZubDataBaseDescription::GetLengthOfClass(int lengthClass) const
{
    if (!IsValidClass(lengthClass))
        return 0;
    const int configured = m_classLengths[size_t(lengthClass)];
    if (configured > 0)
        return configured;
    // Measures the class when nothing is configured: with sizes 10 and 14 in class 3 the result is
    // 14, and with no field that counts it is the default, 10. Multilingual fields are left out
    // because they hold a text number, whose length says nothing about the class.
    int largest = 0;
    for (const auto &table : m_tables) {
        for (int i = 0; i < table->FieldCount(); ++i) {
            const TZubDataBaseField *field = table->GetField(i);
            if (field->LengthClass == lengthClass && !field->MultiLanguage
                && !(field->Flags & FieldFlag::FixedSize))
                largest = std::max(largest, field->Size());
        }
    }
    return largest > 0 ? largest : LengthClassDefaults[size_t(lengthClass)];
}

int TZubDataBaseDescription::ConfiguredLengthOfClass(int lengthClass) const
{
    return IsValidClass(lengthClass) ? m_classLengths[size_t(lengthClass)] : -1;
}

// Brings all field sizes in line in three passes, which build on each other. Running it again
// after adding fields is needed, since AddField takes sizes as given.
void TZubDataBaseDescription::UpdateLengths()
{
    const auto forEachField = [this](const auto &action) {
        for (const auto &table : m_tables) {
            for (int i = 0; i < table->FieldCount(); ++i)
                action(*table->GetField(i));
        }
    };
    // Runs first so that a boolean filed under another class has left it before that class is
    // measured below; otherwise its old size could raise the length of the text fields there.
    forEachField([](TZubDataBaseField &field) {
        if (field.IsBoolean()) {
            field.LengthClass = BooleanLengthClass;
            field.SetSize(1);
        }
    });
    // Read once before the loop, so that all multilingual fields get the same length even if
    // resizing them affected the field it is read from.
    const int textNrLength = GetTextNrLength();
    forEachField([textNrLength](TZubDataBaseField &field) {
        if (field.MultiLanguage)
            field.SetSize(textNrLength);
    });
    // Starts at 1 because class 0 is the class of fields with a size of their own. Including it
    // would level them: user fields of 20 and 80 would both become 80.
    for (int lengthClass = 1; lengthClass < LengthClassCount; ++lengthClass) {
        const int length = GetLengthOfClass(lengthClass);
        forEachField([lengthClass, length](TZubDataBaseField &field) {
            if (field.LengthClass == lengthClass && !field.MultiLanguage)
                field.SetSize(length);
        });
    }
}

int TZubDataBaseDescription::GetTextLength() const
{
    const TZubDataBaseField *field = FindField(ZubTable::SPRACHE.toString(), u"S_BENENN"_s);
    // The fallback covers a description in which SPRACHE or the field is absent. In an empty one
    // without configured lengths this gives the class 2 default, 50.
    return field ? field->Size() : GetLengthOfClass(2);
}

int TZubDataBaseDescription::GetTextNrLength() const
{
    const TZubDataBaseField *field = FindField(ZubTable::SPRACHE.toString(), u"S_TEXTNR"_s);
    return field ? field->Size() : GetLengthOfClass(1);
}

void TZubDataBaseDescription::Assign(const TZubDataBaseDescription &other)
{
    if (&other == this)
        return;
    // Clearing empties the tables of this object, which on self-assignment would also be the
    // source; the check above prevents that.
    Clear();
    m_classLengths = other.m_classLengths;
    for (const auto &table : other.m_tables)
        m_tables.push_back(std::make_unique<TZubDataBaseTable>(*table));
}

// Const covers only the list itself: the returned table can be changed through the pointer, also
// when the description is const.
TZubDataBaseTable *TZubDataBaseDescription::GetTable(int index) const
{
    if (index < 0 || index >= TableCount())
        RaiseListIndexError(index);
    return m_tables[size_t(index)].get();
}

TZubDataBaseTable *TZubDataBaseDescription::FindTable(const QString &name) const
{
    for (const auto &table : m_tables) {
        if (table->Name == name)
            return table.get();
    }
    return nullptr;
}

TZubDataBaseTable *TZubDataBaseDescription::FindTableByAlias(const QString &alias) const
{
    for (const auto &table : m_tables) {
        if (table->GetAlias() == alias)
            return table.get();
    }
    return nullptr;
}

TZubDataBaseField *TZubDataBaseDescription::FindField(
    const QString &table, const QString &field) const
{
    const TZubDataBaseTable *owner = FindTable(table);
    // Only the field name is folded, so "k_sprach" is found while a table name in another case is
    // not.
    return owner ? owner->FindField(FoldFieldName(field)) : nullptr;
}

TZubDataBaseField *TZubDataBaseDescription::FindFieldDotted(const QString &tableField) const
{
    const qsizetype dot = tableField.indexOf(u'.');
    if (dot < 0)
        return nullptr;
    // Only the first point separates: "ENUM.E_TOKEN" gives ENUM and E_TOKEN, and any further point
    // stays in the field name.
    return FindField(tableField.left(dot), tableField.mid(dot + 1));
}

bool TZubDataBaseDescription::IsMultiLanguage(const QString &table, const QString &field) const
{
    const TZubDataBaseField *entry = FindField(table, field);
    return entry && entry->MultiLanguage;
}

bool TZubDataBaseDescription::IsArrayField(const QString &table, const QString &field) const
{
    const TZubDataBaseField *entry = FindField(table, field);
    return entry && entry->IsArray();
}

bool TZubDataBaseDescription::IsBlobField(const QString &table, const QString &field) const
{
    const TZubDataBaseField *entry = FindField(table, field);
    return entry && entry->Type() == FeldTyp::Blob;
}

bool TZubDataBaseDescription::IsIntegerField(const QString &table, const QString &field) const
{
    const TZubDataBaseField *entry = FindField(table, field);
    return entry && entry->Type() == FeldTyp::Integer;
}

bool TZubDataBaseDescription::IsEnumField(const QString &table, const QString &field) const
{
    const TZubDataBaseField *entry = FindField(table, field);
    return entry
        && (entry->Type() == FeldTyp::Aufzaehlung || entry->Type() == FeldTyp::Aufzaehlungsliste);
}

bool TZubDataBaseDescription::HasBlobField(const QString &table) const
{
    const TZubDataBaseTable *owner = FindTable(table);
    if (!owner)
        return false;
    for (int i = 0; i < owner->FieldCount(); ++i) {
        if (owner->GetField(i)->Type() == FeldTyp::Blob)
            return true;
    }
    return false;
}

// An unknown table gives 0, the same as a table without such fields; callers that must tell them
// apart have to ask HasTable.
int TZubDataBaseDescription::CountMemoLikeFields(const QString &table) const
{
    const TZubDataBaseTable *owner = FindTable(table);
    if (!owner)
        return 0;
    int count = 0;
    for (int i = 0; i < owner->FieldCount(); ++i) {
        const TZubFeldTyp type = owner->GetField(i)->Type();
        if (type == FeldTyp::Memo || type == FeldTyp::Zusatzgrafik
            || type == FeldTyp::Aufzaehlungsliste)
            ++count;
    }
    return count;
}

bool TZubDataBaseDescription::IsLanguageField(const QString &table, const QString &field) const
{
    static const QStringList languageFields { u"D_SPRACH"_s, u"K_SPRACH"_s, u"K_DSPRACH"_s,
        u"K_VSPRACH"_s, u"D_VSPRACH"_s, u"D_DSPRACH"_s };
    const TZubDataBaseField *entry = FindField(table, field);
    // Checks the stored name, which is folded, so the upper-case list also matches when the caller
    // passed lower case. A listed name that the table does not have gives false.
    return entry && languageFields.contains(entry->Name());
}

void TZubDataBaseDescription::GetKeyFields(const QString &table, QStringList &fields) const
{
    // Cleared before the lookup, so an unknown table leaves an empty list and not the caller's
    // former content.
    fields.clear();
    if (const TZubDataBaseTable *owner = FindTable(table))
        owner->GetPrimaryKeyFields(fields);
}
