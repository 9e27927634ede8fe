// The data dictionary of the configuration object: the shared dictionary and
// its lifetime, reading the built-in description with the project's overrides,
// writing a description back, and the type configuration of each field.

#include "config/zub_dictionary_overrides.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_routines.h"

#include "model/zub_aliases.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "model/zub_type_config.h"
#include "foundation/core/zub_clock.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

// The table flags of a table that only the project file declares.
constexpr quint8 UserTableFlags = 2 | 4;
// The flags of a time-stamp field: built in, fixed size and type, system field.
constexpr quint8 TimeStampFlags = 1 | 2 | 4 | 8;
const QString TimeStampCaption = u"!!Zeitstempel-Feld"_s;

// Splits first and trims afterwards, so "A, B,,C" gives A, B and C. Empty parts are skipped, but a
// part of blanks alone passes the split and ends up as an empty name.
QStringList SplitNames(QStringView list)
{
    QStringList names;
    for (QStringView name : list.split(u',', Qt::SkipEmptyParts))
        names.append(name.trimmed().toString());
    return names;
}

// Keys below TypeConfiguration.
namespace TypeKey
{
// Reading and writing share these texts, and they are what the project file contains. Changing one
// makes stored values unreachable, and the reader then falls back to its default.
constexpr QStringView BoolVisVariant = u"BoolVisVariant";
constexpr QStringView PriceUseDefCurr = u"PriceUseDefCurr";
constexpr QStringView PriceLandCode = u"PriceLandCode";
constexpr QStringView PriceUseOsSettings = u"PriceUseOsSettings";
constexpr QStringView PricePreDecCount = u"PricePreDecCount";
constexpr QStringView PriceDecCount = u"PriceDecCount";
constexpr QStringView PriceDecChar = u"PriceDecChar";
constexpr QStringView PriceShowCurrSymbol = u"PriceShowCurrSymbol";
constexpr QStringView PriceAlignment = u"PriceAlignment";
constexpr QStringView PriceFontBold = u"PriceFontBold";
constexpr QStringView PriceShowAltText = u"PriceShowAltText";
constexpr QStringView UseConfigOrder = u"UseConfigOrder";
// The writer adds a number to this text, giving Pic0, Pic1 and so on. The reader accepts a sub-key
// whose name contains it.
constexpr QStringView Pic = u"Pic";
constexpr QStringView OrderPosition = u"OrderPosition";
constexpr QStringView EnumListBox = u"EnumListBox";
constexpr QStringView SoEnumSeparator = u"SoEnumSeparator";
// This and IsLineBreak are attributes on the SoEnumSeparator key, not keys below it.
constexpr QStringView SeparatorValue = u"Value";
constexpr QStringView SeparatorIsLineBreak = u"IsLineBreak";
constexpr QStringView SoEnumListBox = u"SoEnumListBox";
constexpr QStringView FormatStringDB = u"FormatStringDB";
constexpr QStringView FormatStringDBRegex = u"FormatStringDBRegex";
constexpr QStringView FormatStringVisual = u"FormatStringVisualMultiSprach";
constexpr QStringView CharsToRemove = u"CharsToRemoveAtVisToDBConversion";
constexpr QStringView FormatPairs = u"FormatStringsRegEx";
// Prefix of the numbered keys below FormatStringsRegEx. FormatInDB and FormatVis lie below such a
// numbered key.
constexpr QStringView Format = u"Format";
constexpr QStringView FormatInDB = u"FormatInDB";
constexpr QStringView FormatVis = u"FormatVis";
} // namespace TypeKey

// Characters to remove are stored between two bars.
constexpr QChar CharsBar = u'|';

} // namespace

QString DictionaryTableKey(const QString &table)
{
    return ConfigSubKey(DictionaryKey::Tables.toString(), table);
}

// Gives the path Tables, table, Fields, field. The field name is used as passed in, whereas
// ReadTableDescription looks up the spelling stored in the project file first.
QString DictionaryFieldKey(const QString &table, const QString &field)
{
    return ConfigSubKey(ConfigSubKey(DictionaryTableKey(table), DictionaryKey::Fields), field);
}

// --- the shared dictionary -------------------------------------------------------------

IRefZubDataBaseDescription TZubConfig::GetDataBaseDescriptionRef()
{
    CheckCaches();
    // Without a held dictionary the remembered version describes nothing, so it goes back to 0.
    if (!m_dictionary)
        m_dictionaryVersion = 0;
    // The held dictionary serves on only while the database version is unchanged and its age is
    // within the lifetime; an age of exactly DictionaryLifetimeMs still counts. The doubles are
    // compared exactly, which works because both sides come from GetDatabaseVersion.
    if (m_dictionary && GetDatabaseVersion() == m_dictionaryVersion
        && ClockMs() - m_dictionaryBuiltMs <= DictionaryLifetimeMs)
        return m_dictionary;
    // A new object is built instead of refilling the held one, so a caller still holding an
    // earlier reference does not see its description change underneath it.
    auto reference = std::make_shared<TRefZubDataBaseDescription>();
    ReadDataBaseDescription(*reference->GetDescription(), 0);
    // The clock is read after the build, so the time spent reading does not shorten the lifetime.
    // The members change only once reading has finished.
    m_dictionaryBuiltMs = ClockMs();
    m_dictionaryVersion = GetDatabaseVersion();
    m_dictionary = reference;
    return reference;
}

void TZubConfig::GetDataBaseDescription(TZubDataBaseDescription &description)
{
    // The local reference keeps the shared description alive until Assign has finished. The caller
    // gets the content in its own object, not a reference to the shared one.
    const IRefZubDataBaseDescription shared = GetDataBaseDescriptionRef();
    description.Assign(*shared->GetDescription());
}

// --- reading -------------------------------------------------------------------------------

void TZubConfig::ReadDataBaseDescription(TZubDataBaseDescription &description, double version)
{
    description.Clear();
    const QString tablesKey = DictionaryKey::Tables.toString();
    for (int lengthClass = 0; lengthClass < LengthClassCount; ++lengthClass) {
        // The default of -1 marks a missing attribute. Only a length above 0 is taken over, so a
        // missing, zero or negative one leaves the class as it was after Clear.
        const int length = ReadAttributeInteger(
            tablesKey, LengthClassValueNames[size_t(lengthClass)].toString(), -1);
        if (length > 0)
            description.SetLengthOfClass(lengthClass, length);
    }

    // A version given as a number goes through its text, as a stored one does.
    const double used
        = version != 0 ? QString::number(version, 'g', 15).toDouble() : GetDatabaseVersion();
    // The built-in tables must be there before the project file is read, because the steps below
    // decide by HasTable and by field flags what is new and what may be overridden. A version of 0
    // means the database's own. The 15 digits smooth out rounding noise: 0.1 + 0.2 becomes exactly
    // 0.3.
    FillDefaultDataBaseDescription(description, used);

    // A sub-key with no built-in table of that name declares a user table. It starts without
    // fields; ReadTableDescription adds them. The HasTable check leaves the flags of built-in
    // tables alone.
    for (const QString &name : ReadSubKeys(tablesKey)) {
        if (!description.HasTable(name))
            description.AddTable(name, QString(), UserTableFlags, 0);
    }
    // Runs over built-in and user tables alike, since the project can override fields in both. It
    // must follow the loop above, or the newly added tables would stay without fields.
    for (int i = 0; i < description.TableCount(); ++i)
        ReadTableDescription(*description.GetTable(i));

    // Tables the project declares without a key get the usual one, as far
    // as they have its fields.
    for (const TFallbackKey &fallback : FallbackKeys) {
        // This has to come after the tables are read, because the test below needs the fields and
        // the primary index they have by then. Built-in tables and tables that already have a
        // primary index are left alone.
        const TZubDataBaseTable *table = description.FindTable(fallback.Table.toString());
        if (!table || !table->IsUserTable() || table->GetPrimaryIndex())
            continue;
        QStringList fields = SplitNames(fallback.Fields);
        // Reduces the usual key to the fields that exist: for "A,B" and a table with only B, the
        // index covers B. If nothing remains, the table gets no index.
        fields.removeIf([table](const QString &field) { return !table->HasField(field); });
        if (!fields.isEmpty())
            description.AddIndex(table->Name, fields, true);
    }
    // Comes last because the steps above may still change class lengths, field sizes and length
    // classes.
    description.UpdateLengths();
}

// Lays the project's values over what the table already holds. For size, length class, type and
// multi-language the present value is the default, so a key that is not stored leaves the built-in
// setting in force.
void TZubConfig::ReadTableDescription(TZubDataBaseTable &table)
{
    const QString tableKey = DictionaryTableKey(table.Name);
    const QString fieldsKey = ConfigSubKey(tableKey, DictionaryKey::Fields);

    // The sub-key of each field, found by the field's (upper-case) name.
    QHash<QString, QString> subKeys;
    for (const QString &name : ReadSubKeys(fieldsKey)) {
        const QString folded = FoldFieldName(name);
        // If two stored names fold to the same one, such as Preis and PREIS, the first wins and
        // only its values are read.
        if (!subKeys.contains(folded))
            subKeys.insert(folded, name);
        if (table.HasField(folded))
            continue;
        // A field known only to the project gets just its name and alias here. The loop below
        // treats it like the others and fills in the rest.
        auto field = std::make_unique<TZubDataBaseField>();
        field->SetName(folded);
        field->SetAlias(GetFieldAlias(table.Name, folded));
        table.AddField(std::move(field));
    }

    for (int i = 0; i < table.FieldCount(); ++i) {
        TZubDataBaseField &field = *table.GetField(i);
        // The path uses the spelling found in the file. A field without a sub-key falls back to
        // its own name and still runs through the loop, so its type configuration receives
        // defaults.
        const QString key = ConfigSubKey(fieldsKey, subKeys.value(field.Name(), field.Name()));
        // FixedSize protects the length class along with the size; stored values for either are
        // then ignored.
        if (!(field.Flags & FieldFlag::FixedSize)) {
            field.SetSize(ReadInteger(ConfigSubKey(key, DictionaryKey::Size), field.Size()));
            // The stored integer is narrowed to 8 bits, so only values from 0 to 255 come through
            // unchanged.
            field.LengthClass = quint8(
                ReadInteger(ConfigSubKey(key, DictionaryKey::LengthClass), field.LengthClass));
        }
        const int type = ReadInteger(ConfigSubKey(key, DictionaryKey::Type), field.Type());
        if (!(field.Flags & FieldFlag::FixedType))
            field.SetType(TZubFeldTyp(type));
        // Must follow SetType, since the type decides which configuration is read and which keys
        // are looked up.
        ReadTypeConfiguration(key, field);
        // Fields that hold the same key as a field of another table keep the
        // built-in marks, so that both stay alike.
        if (!IsRelationField(table.Name, field.Name())) {
            field.MultiLanguage
                = ReadBool(ConfigSubKey(key, DictionaryKey::MultiLanguage), field.MultiLanguage);
            // Array and CaseInsensitive can only be switched on here. A stored false leaves a
            // built-in flag set, unlike MultiLanguage above, which a stored value can turn either
            // way.
            if (ReadBool(ConfigSubKey(key, DictionaryKey::Array), false))
                field.Flags |= FieldFlag::Array;
            if (ReadBool(ConfigSubKey(key, DictionaryKey::CaseInsensitive), false))
                field.Flags |= FieldFlag::CaseInsensitive;
        }
        // Stands outside the relation check, so the project can caption a relation field although
        // its marks stay fixed.
        ReadMultiSprache(ConfigSubKey(key, DictionaryKey::Caption), field.UserCaption);
    }

    // User indexes come from the project file alone: read again, not added twice.
    table.ClearUserIndexes();
    const QString indexesKey = ConfigSubKey(tableKey, DictionaryKey::UserIndexes);
    for (const QString &name : ReadSubKeys(indexesKey)) {
        const QString indexKey = ConfigSubKey(indexesKey, name);
        auto index = std::make_unique<TZubDataBaseIndex>();
        // An index without fields is dropped. The sub-key's name is not kept, so the writer is
        // free to number the indexes anew.
        index->Fields = ReadStrings(ConfigSubKey(indexKey, DictionaryKey::IndexFields));
        index->Unique = ReadBool(ConfigSubKey(indexKey, DictionaryKey::IndexUnique), false);
        if (!index->Fields.isEmpty())
            table.AddUserIndex(std::move(index));
    }

    // Built-in tables end here. The time stamp and the user options below belong to tables
    // declared by the project.
    if (!table.IsUserTable())
        return;
    const QString stampName = TimeStampField.toString();
    if (TZubDataBaseField *stamp = table.FindField(stampName)) {
        // Replaces the flags instead of adding to them, so marks the loop above took from the file
        // do not survive. It has to stay after that loop for this reason.
        stamp->Flags = TimeStampFlags;
        // A time stamp written out with its table comes back without its
        // caption; it is the same field.
        if (stamp->BuiltInCaption.isEmpty() && stamp->UserCaption.IsEmpty())
            stamp->BuiltInCaption = TimeStampCaption;
    } else {
        // A user table without a time stamp gets one of size 8. On the next write it is stored
        // like any other field, and the branch above picks it up when read again.
        auto field = std::make_unique<TZubDataBaseField>();
        field->SetName(stampName);
        field->SetAlias(GetFieldAlias(table.Name, stampName));
        field->BuiltInCaption = TimeStampCaption;
        field->SetSize(8);
        field->Flags = TimeStampFlags;
        field->LengthClass = 0;
        table.AddField(std::move(field));
    }
    const QString optionsKey = ConfigSubKey(tableKey, DictionaryKey::UserOptions);
    // Without stored options a user table takes part in updates and copying but not in the filter.
    // The key texts, including the spelling of AllwaysCopy, must match those in
    // WriteTableDescription.
    table.UserOptions.UseInFilter = ReadBool(ConfigSubKey(optionsKey, u"UseInFilter"), false);
    table.UserOptions.UseInUpdate = ReadBool(ConfigSubKey(optionsKey, u"UseInUpdate"), true);
    table.UserOptions.AllwaysCopy = ReadBool(ConfigSubKey(optionsKey, u"AllwaysCopy"), true);
    // The option is mirrored in the table flags. It only sets the flag; a false option leaves the
    // flags as they are.
    if (table.UserOptions.UseInFilter)
        table.Flags |= TableFlag::InFilter;
}

// Takes the configuration matching the field's type. Where the object is null or of another class,
// dynamic_cast yields null and nothing is read. Missing keys mostly give fixed defaults here, not
// the value the object held before.
void TZubConfig::ReadTypeConfiguration(const QString &fieldKey, TZubDataBaseField &field)
{
    using namespace TypeKey;
    const QString key = ConfigSubKey(fieldKey, DictionaryKey::TypeConfiguration);
    TTypeConfig *config = field.TypeConfig();
    switch (field.Type()) {
    case FeldTyp::Boolean:
        if (auto *boolean = dynamic_cast<TBooleanTypeConfig *>(config))
            boolean->BoolVisVariant = ReadInteger(ConfigSubKey(key, BoolVisVariant), 0);
        break;
    case FeldTyp::Preis:
        if (auto *price = dynamic_cast<TPriceTypeConfig *>(config)) {
            price->PriceUseDefCurr = ReadBool(ConfigSubKey(key, PriceUseDefCurr), true);
            // The country code is looked up in three steps: the field's own value, then the user's
            // setting, then DE.
            price->PriceLandCode = ReadString(
                ConfigSubKey(key, PriceLandCode), ReadString(u"USER\\Preis\\aktlkz"_s, u"DE"_s));
            price->PriceUseOsSettings = ReadBool(ConfigSubKey(key, PriceUseOsSettings), true);
            price->PricePreDecCount = ReadInteger(ConfigSubKey(key, PricePreDecCount), 8);
            price->PriceDecCount = ReadInteger(ConfigSubKey(key, PriceDecCount), 2);
            price->PriceDecChar = ReadString(ConfigSubKey(key, PriceDecChar), u","_s);
            price->PriceShowCurrSymbol = ReadBool(ConfigSubKey(key, PriceShowCurrSymbol), false);
            price->PriceAlignment = quint8(ReadInteger(ConfigSubKey(key, PriceAlignment), 2));
            price->PriceFontBold = ReadBool(ConfigSubKey(key, PriceFontBold), false);
            price->PriceShowAltText = ReadBool(ConfigSubKey(key, PriceShowAltText), false);
        }
        break;
    case FeldTyp::Zusatzgrafik:
        if (auto *pictures = dynamic_cast<TPictureTypeConfig *>(config)) {
            pictures->UseConfigOrder = ReadBool(ConfigSubKey(key, UseConfigOrder), false);
            // AddPicConfig appends, so the list is emptied first; otherwise reading into the same
            // object twice would double the pictures.
            pictures->PicConfigs.Clear();
            for (const QString &name : ReadSubKeys(key)) {
                // UseConfigOrder lies under the same key as the pictures, so the names have to be
                // filtered.
                if (!name.contains(Pic))
                    continue;
                const QString picKey = ConfigSubKey(key, name);
                // A picture without a stored position gets -1, the value the writer takes as a
                // sign to leave it out.
                pictures->AddPicConfig(ReadString(picKey, QString()),
                    ReadAttributeInteger(picKey, OrderPosition.toString(), -1));
            }
        }
        break;
    case FeldTyp::Aufzaehlung:
        if (auto *enumeration = dynamic_cast<TEnumTypeConfig *>(config))
            enumeration->EnumListBox = ReadBool(ConfigSubKey(key, EnumListBox), false);
        break;
    case FeldTyp::Aufzaehlungsliste:
        if (auto *set = dynamic_cast<TSoEnumTypeConfig *>(config)) {
            const QString separatorKey = ConfigSubKey(key, SoEnumSeparator);
            QString separator;
            // The separator is set with line break switched off, and the stored line break state
            // is applied last. Keep this order. If the attribute is missing, the separator stays
            // as it was.
            set->SetLineBreak(false);
            if (ReadAttribute(separatorKey, SeparatorValue.toString(), separator))
                set->SetSeparator(separator);
            set->SetLineBreak(
                ReadAttributeBool(separatorKey, SeparatorIsLineBreak.toString(), false));
            set->SoEnumListBox = ReadBool(ConfigSubKey(key, SoEnumListBox), false);
        }
        break;
    case FeldTyp::String:
        if (auto *format = dynamic_cast<TFormatStringTypeConfig *>(config)) {
            format->Clear();
            format->FormatStringDB = ReadString(ConfigSubKey(key, FormatStringDB), QString());
            format->FormatStringDBRegex
                = ReadString(ConfigSubKey(key, FormatStringDBRegex), QString());
            ReadMultiSprache(
                ConfigSubKey(key, FormatStringVisual), format->FormatStringVisualMultiSprach);
            // One bar is taken off at each end, so blanks at the edges are kept: "| -|" gives a
            // blank and a hyphen. The default "||" gives an empty text, and "|||" leaves one bar
            // as a character to remove.
            QString chars = ReadString(ConfigSubKey(key, CharsToRemove), u"||"_s);
            if (chars.startsWith(CharsBar))
                chars.remove(0, 1);
            // Tests the text already shortened at the front, so a lone "|" becomes empty and is
            // not cut twice.
            if (chars.endsWith(CharsBar))
                chars.chop(1);
            format->SetCharsToRemove(chars);
            const QString pairsKey = ConfigSubKey(key, FormatPairs);
            // The pairs are added in the order ReadSubKeys delivers them; the number in the name
            // is not evaluated.
            for (const QString &name : ReadSubKeys(pairsKey)) {
                const QString pairKey = ConfigSubKey(pairsKey, name);
                TZubMultiSprache visual;
                ReadMultiSprache(ConfigSubKey(pairKey, FormatVis), visual);
                format->AddFormat(ReadString(ConfigSubKey(pairKey, FormatInDB), QString()), visual);
            }
        }
        break;
    case FeldTyp::Datum:
    case FeldTyp::DatumMitUhrzeit:
        // The field's key is not used here: date settings are not stored per field.
        if (auto *date = dynamic_cast<TDateTypeConfig *>(config))
            ReadDateTypeConfig(date);
        break;
    default:
        break;
    }
}

// --- writing ---------------------------------------------------------------------------------

void TZubConfig::WriteDataBaseDescription(TZubDataBaseDescription &description)
{
    // The whole dictionary is written inside one InUpdate call; those in WriteTableDescription and
    // WriteTypeConfiguration nest within it.
    zubconfig::InUpdate(*this, [&] {
        // The version and age tests in GetDataBaseDescriptionRef would not notice changed values,
        // as writing alters neither.
        ClearCaches();
        // Brings the lengths up to date before they are written below. This is why the description
        // is not const.
        description.UpdateLengths();
        const QString tablesKey = DictionaryKey::Tables.toString();
        for (int lengthClass = 0; lengthClass < LengthClassCount; ++lengthClass)
            WriteAttributeInteger(tablesKey, LengthClassValueNames[size_t(lengthClass)].toString(),
                description.GetLengthOfClass(lengthClass));
        // Removes the stored tables so that one no longer in the description does not come back as
        // a user table on the next read. The class lengths are attributes of the Tables key
        // itself.
        DeleteSubKeys(tablesKey);
        for (int i = 0; i < description.TableCount(); ++i)
            WriteTableDescription(*description.GetTable(i));
    });
}

void TZubConfig::WriteTableDescription(const TZubDataBaseTable &table)
{
    zubconfig::InUpdate(*this, [&] {
        const QString tableKey = DictionaryTableKey(table.Name);
        const QString fieldsKey = ConfigSubKey(tableKey, DictionaryKey::Fields);
        // ReadTableDescription creates a field for an unknown sub-key, so a field removed from the
        // table would reappear if its old key stayed.
        DeleteSubKeys(fieldsKey);
        for (int i = 0; i < table.FieldCount(); ++i) {
            const TZubDataBaseField &field = *table.GetField(i);
            const QString key = ConfigSubKey(fieldsKey, field.Name());
            // Values are written for built-in fields too, even where they equal the built-in ones.
            // What the reader treats as fixed, such as the size of a FixedSize field, is stored
            // but ignored on reading.
            WriteInteger(ConfigSubKey(key, DictionaryKey::Size), field.Size());
            WriteInteger(ConfigSubKey(key, DictionaryKey::LengthClass), field.LengthClass);
            WriteInteger(ConfigSubKey(key, DictionaryKey::Type), field.Type());
            WriteTypeConfiguration(key, field);
            WriteMultiSprache(ConfigSubKey(key, DictionaryKey::Caption), field.UserCaption);
            WriteBool(ConfigSubKey(key, DictionaryKey::CaseInsensitive), field.IsCaseInsensitive());
            WriteBool(ConfigSubKey(key, DictionaryKey::MultiLanguage), field.MultiLanguage);
            WriteBool(ConfigSubKey(key, DictionaryKey::Array), field.IsArray());
        }

        const QString indexesKey = ConfigSubKey(tableKey, DictionaryKey::UserIndexes);
        // With three indexes stored and two left, Index2 would otherwise remain and be read as a
        // live index.
        DeleteSubKeys(indexesKey);
        for (int n = 0; n < table.UserIndexCount(); ++n) {
            const TZubDataBaseIndex &index = *table.GetUserIndex(n);
            const QString indexKey = ConfigSubKey(indexesKey, u"Index"_s + QString::number(n));
            WriteStrings(ConfigSubKey(indexKey, DictionaryKey::IndexFields), index.Fields);
            WriteBool(ConfigSubKey(indexKey, DictionaryKey::IndexUnique), index.Unique);
        }

        // Leaves only the lambda, after fields and indexes are written. Built-in tables have no
        // options to store.
        if (!table.IsUserTable())
            return;
        const QString optionsKey = ConfigSubKey(tableKey, DictionaryKey::UserOptions);
        DeleteSubKeys(optionsKey);
        WriteBool(ConfigSubKey(optionsKey, u"UseInUpdate"), table.UserOptions.UseInUpdate);
        WriteBool(ConfigSubKey(optionsKey, u"AllwaysCopy"), table.UserOptions.AllwaysCopy);
        WriteBool(ConfigSubKey(optionsKey, u"UseInFilter"), table.UserOptions.UseInFilter);
    });
}

void TZubConfig::WriteTypeConfiguration(const QString &fieldKey, const TZubDataBaseField &field)
{
    using namespace TypeKey;
    const QString key = ConfigSubKey(fieldKey, DictionaryKey::TypeConfiguration);
    const TTypeConfig *config = field.TypeConfig();
    zubconfig::InUpdate(*this, [&] {
        // Clears values left from an earlier type, for instance price keys of a field that is now
        // Boolean. It also means that whatever is skipped below is absent afterwards and reads
        // back as its default.
        DeleteKey(key);
        switch (field.Type()) {
        case FeldTyp::Boolean:
            if (const auto *boolean = dynamic_cast<const TBooleanTypeConfig *>(config))
                WriteInteger(ConfigSubKey(key, BoolVisVariant), boolean->BoolVisVariant);
            break;
        case FeldTyp::Preis:
            if (const auto *price = dynamic_cast<const TPriceTypeConfig *>(config)) {
                WriteBool(ConfigSubKey(key, PriceUseDefCurr), price->PriceUseDefCurr);
                WriteString(ConfigSubKey(key, PriceLandCode), price->PriceLandCode);
                WriteBool(ConfigSubKey(key, PriceUseOsSettings), price->PriceUseOsSettings);
                WriteInteger(ConfigSubKey(key, PricePreDecCount), price->PricePreDecCount);
                WriteInteger(ConfigSubKey(key, PriceDecCount), price->PriceDecCount);
                WriteString(ConfigSubKey(key, PriceDecChar), price->PriceDecChar);
                WriteBool(ConfigSubKey(key, PriceShowCurrSymbol), price->PriceShowCurrSymbol);
                WriteInteger(ConfigSubKey(key, PriceAlignment), price->PriceAlignment);
                WriteBool(ConfigSubKey(key, PriceFontBold), price->PriceFontBold);
                WriteBool(ConfigSubKey(key, PriceShowAltText), price->PriceShowAltText);
            }
            break;
        case FeldTyp::Zusatzgrafik:
            if (const auto *pictures = dynamic_cast<const TPictureTypeConfig *>(config)) {
                WriteBool(ConfigSubKey(key, UseConfigOrder), pictures->UseConfigOrder);
                // Without a configured order only the flag is stored. The reader then finds no
                // picture keys and leaves the list empty.
                if (!pictures->UseConfigOrder)
                    break;
                for (int n = 0; n < pictures->PicConfigs.Count(); ++n) {
                    const TPicConfig *picture = pictures->PicConfigs.Items(n);
                    // Skipped pictures still use up their number: positions 3, -1 and 5 are stored
                    // as Pic0 and Pic2. The reader does not depend on consecutive numbers.
                    if (picture->OrderPosition == -1)
                        continue;
                    const QString picKey = ConfigSubKey(key, Pic.toString() + QString::number(n));
                    WriteString(picKey, picture->Name);
                    WriteAttributeInteger(picKey, OrderPosition.toString(), picture->OrderPosition);
                }
            }
            break;
        case FeldTyp::Aufzaehlung:
            if (const auto *enumeration = dynamic_cast<const TEnumTypeConfig *>(config))
                WriteBool(ConfigSubKey(key, EnumListBox), enumeration->EnumListBox);
            break;
        case FeldTyp::Aufzaehlungsliste:
            if (const auto *set = dynamic_cast<const TSoEnumTypeConfig *>(config)) {
                const QString separatorKey = ConfigSubKey(key, SoEnumSeparator);
                WriteString(separatorKey, QString());
                WriteAttribute(separatorKey, SeparatorValue.toString(), set->Separator());
                WriteAttributeBool(
                    separatorKey, SeparatorIsLineBreak.toString(), set->IsLineBreak());
                WriteBool(ConfigSubKey(key, SoEnumListBox), set->SoEnumListBox);
            }
            break;
        case FeldTyp::String:
            if (const auto *format = dynamic_cast<const TFormatStringTypeConfig *>(config)) {
                // An empty format leaves no keys at all, which the reader turns back into a
                // cleared configuration.
                if (!format->HasData())
                    break;
                WriteString(ConfigSubKey(key, FormatStringDB), format->FormatStringDB);
                WriteString(ConfigSubKey(key, FormatStringDBRegex), format->FormatStringDBRegex);
                WriteMultiSprache(
                    ConfigSubKey(key, FormatStringVisual), format->FormatStringVisualMultiSprach);
                // Adds the bars the reader strips. An empty list is stored as "||", the same text
                // the reader uses as its default.
                WriteString(ConfigSubKey(key, CharsToRemove),
                    CharsBar + format->CharsToRemoveAtVisToDBConversion + CharsBar);
                const QString pairsKey = ConfigSubKey(key, FormatPairs);
                for (int n = 0; n < format->FormatCount(); ++n) {
                    // Gives Format0, Format1 and so on, each holding the stored form and the
                    // visible form of one pair, so the two stay together when read back.
                    const QString pairKey
                        = ConfigSubKey(pairsKey, Format.toString() + QString::number(n));
                    WriteString(ConfigSubKey(pairKey, FormatInDB), format->GetFormatInDB(n));
                    WriteMultiSprache(ConfigSubKey(pairKey, FormatVis), *format->GetFormatVis(n));
                }
            }
            break;
        default:
            // Dates take the viewer-wide date settings; other types have none.
            break;
        }
    });
}
