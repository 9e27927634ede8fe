#include "catalogue/zub_filter.h"

#include "catalogue/zub_filter_plugins.h"
#include "model/zub_record.h"
#include "catalogue/zub_stored_forms.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/text/zub_wide_strings.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

const QString DefinitionSection = u"DATABASE\\SNRFilter"_s;

QString DefinitionKey(int n)
{
    return DefinitionSection + u"\\Filter"_s + QString::number(n);
}

QString ItemKey(const QString &definition, int i)
{
    return definition + u"\\Filteritems\\Item"_s + QString::number(i);
}

QString StateKey(const QString &section, int n)
{
    return section + u"\\Filter"_s + QString::number(n);
}

// An attribute holding an integer: the default unless it is a valid integer text.
int AttributeInteger(TZubConfig &config, const QString &key, const QString &name, int defaultValue)
{
    const QString text = config.ReadAttribute(key, name);
    return IsIntegerText(text) ? text.toInt() : defaultValue;
}

// Writes go to the plain keys for the time of a save.
class TPlainKeys
{
public:
    explicit TPlainKeys(TZubConfig &config)
        : m_config(config), m_variant(config.Variant), m_writeVariant(config.WriteVariant)
    {
        m_config.Variant.clear();
        m_config.WriteVariant.clear();
        m_config.BeginUpdate();
    }
    ~TPlainKeys()
    {
        m_config.EndUpdate();
        m_config.Variant = m_variant;
        m_config.WriteVariant = m_writeVariant;
    }
    TPlainKeys(const TPlainKeys &) = delete;
    TPlainKeys &operator=(const TPlainKeys &) = delete;

private:
    TZubConfig &m_config;
    QString m_variant;
    QString m_writeVariant;
};

// The number form of a text by kind; nullopt when the text does not fit.
std::optional<qint64> NumberForm(quint8 kind, const QString &text)
{
    bool fits = false;
    switch (kind) {
    case faDatum:
    case faDatentypDatum: fits = IsDateText(text); break;
    case faDatumUhrzeit: fits = IsDateTimeText(text); break;
    default: fits = IsInt64Text(text); break;
    }
    if (!fits)
        return std::nullopt;
    return text.toLongLong();
}

// Runs the values through the test: include stops at the first pass, exclude
// at the first fail; the result is that of the last value tested.
template <class Test> bool Decide(const QStringList &values, bool exclude, Test &&test)
{
    bool result = true;
    for (const QString &value : values) {
        result = test(value);
        if (exclude ? !result : result)
            break;
    }
    return result;
}

QString FieldText(const TZubRecord &record, const QString &name, bool &present)
{
    const TZubField *field = record.FieldByName(name);
    present = field != nullptr;
    return field ? field->Value() : QString();
}

bool NumberSingle(quint8 kind, bool exclude, const TZubFilterItem &item,
    const QStringList &values, const TZubRecord &record)
{
    bool present = false;
    const QString text = FieldText(record, item.Von, present);
    if (!present)
        return true;
    qint64 row = -1;
    if (!text.isEmpty()) {
        const auto number = NumberForm(kind, text);
        if (!number)
            return true;
        row = *number;
    }
    return Decide(values, exclude, [&](const QString &value) {
        const qint64 chosen = NumberForm(kind, value).value_or(-1);
        if (row < 0 || chosen < 0)
            return true;
        return exclude ? row != chosen : row == chosen;
    });
}

// A limit of 0 is open.
bool NumberInRange(qint64 v, qint64 lower, qint64 upper)
{
    if (lower == 0 && upper == 0)
        return true;
    if (lower == 0)
        return v <= upper;
    if (upper == 0)
        return v >= lower;
    if (lower == upper)
        return v == lower;
    if (lower > 0 && upper > 0)
        return lower <= v && v <= upper;
    return true;
}

bool NumberRange(quint8 kind, bool exclude, const TZubFilterItem &item,
    const QStringList &values, const TZubRecord &record)
{
    bool present = false;
    const QString lowerText = FieldText(record, item.Von, present);
    const QString upperText = FieldText(record, item.Bis, present);
    const bool hasLower = !lowerText.isEmpty();
    const bool hasUpper = !upperText.isEmpty();
    if (!hasLower && !hasUpper)
        return true;
    qint64 lower = 0;
    qint64 upper = 0;
    if (hasLower) {
        const auto number = NumberForm(kind, lowerText);
        if (!number)
            return true;
        lower = *number;
    }
    if (hasUpper) {
        const auto number = NumberForm(kind, upperText);
        if (!number)
            return true;
        upper = *number;
    }
    return Decide(values, exclude, [&](const QString &value) {
        const qint64 v = NumberForm(kind, value).value_or(-1);
        if (v < 0)
            return true;
        if (hasLower && hasUpper) {
            const bool inside = NumberInRange(v, lower, upper);
            return exclude ? !inside : inside;
        }
        return hasLower ? v >= lower : v <= upper;
    });
}

// An empty chosen value lets every row pass, whatever the logic; exclude
// inverts the result of the other values.
bool ValueMatch(const QString &x, bool exclude, const QStringList &values)
{
    if (x.isEmpty())
        return true;
    return Decide(values, exclude, [&](const QString &value) {
        if (value.isEmpty())
            return true;
        const bool match = HasWildcards(value)
            ? MatchesMask(x, value + u'*', mcCaseSensitive, true)
            : x == value;
        return exclude ? !match : match;
    });
}

bool TextSingle(quint8 kind, bool exclude, const TZubFilterItem &item, const QStringList &values,
    const TZubRecord &record)
{
    bool present = false;
    QString text = FieldText(record, item.Von, present);
    if (!present)
        return true;
    if (kind == faAufzaehlungsliste)
        text = SoeToSeparated(text, false, false);
    if (text.contains(u',') || text.contains(u';')) {
        text.replace(u',', u';');
        QStringList parts;
        SplitString(parts, text, u";"_s);
        for (const QString &part : std::as_const(parts)) {
            const QString trimmed = part.trimmed();
            if (!trimmed.isEmpty() && ValueMatch(trimmed, exclude, values))
                return true;
        }
        return false;
    }
    return ValueMatch(text, exclude, values);
}

bool TextInRange(const QString &v, const QString &lower, const QString &upper)
{
    if (lower.isEmpty() && upper.isEmpty())
        return true;
    if (lower.isEmpty())
        return WideCompareStr(v, upper) <= 0;
    if (upper.isEmpty())
        return WideCompareStr(v, lower) >= 0;
    if (lower == upper)
        return v == lower;
    return WideCompareStr(lower, v) <= 0 && WideCompareStr(v, upper) <= 0;
}

bool TextRange(quint8 kind, bool exclude, const TZubFilterItem &item, const QStringList &values,
    const TZubRecord &record)
{
    if (kind != faAlphaNumerisch && kind != faBoolean)
        return true;
    bool present = false;
    const QString lower = FieldText(record, item.Von, present);
    const QString upper = FieldText(record, item.Bis, present);
    if (lower.isEmpty() && upper.isEmpty())
        return true;
    return Decide(values, exclude, [&](const QString &v) {
        if (!lower.isEmpty() && !upper.isEmpty()) {
            const bool inside = TextInRange(v, lower, upper);
            return exclude ? !inside : inside;
        }
        return lower.isEmpty() ? WideCompareStr(v, upper) <= 0 : WideCompareStr(v, lower) >= 0;
    });
}

} // namespace

TZubFilter::TZubFilter(QObject *owner) : QObject(owner) { }

TZubFilter::~TZubFilter() = default;

void TZubFilter::Clear()
{
    m_types.clear();
    m_enabled = false;
}

void TZubFilter::LoadFromConfig(
    TZubConfig *config, IZubFilterPlugins *plugins, const QString &stateSection)
{
    m_plugins = plugins;
    const int remembered = m_activeSignature;
    m_activeSignature = 0;
    Clear();
    if (!config)
        return;

    const QString countText = config->ReadAttribute(DefinitionSection, u"Count"_s);
    const int count = IsIntegerText(countText) ? countText.toInt() : 0;
    m_authoringMode = config->IsAuthoringMode();
    m_autoSave = config->ReadBool(u"VIEWER\\CD-Start"_s, false)
        ? config->ReadBool(DefinitionSection + u"\\AutosaveCD"_s, true)
        : true;
    m_modified = false;

    const QString defaultImport = config->GetConfigFileName().isEmpty()
        ? QString()
        : QFileInfo(config->GetConfigFileName()).absolutePath();
    m_importFileName = config->ReadFileName(stateSection + u"\\FilterImport"_s, defaultImport);

    for (int n = 0; n < count; ++n) {
        const QString d = DefinitionKey(n);
        const QString s = StateKey(stateSection, n);
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = config->ReadString(d + u"\\Filtername"_s, QString());
        typ->FilterLogic = quint8(config->ReadInteger(d + u"\\FilterLogic"_s, 0));
        typ->FilterAktiv = config->ReadBool(s + u"\\FilterAktiv"_s, false);
        if (typ->FilterAktiv)
            m_activeSignature += 3 * n + 1;
        typ->FilterHidden = config->ReadBool(s + u"\\FilterHidden"_s, false);
        typ->Art = quint8(AttributeInteger(*config, d, u"Art"_s, 0));
        config->ReadMultiSprache(d + u"\\FilterText"_s, typ->FilterText);
        typ->FilterValue = config->ReadStrings(s + u"\\FilterValue"_s);
        typ->FilterPreValues = config->ReadStrings(s + u"\\FilterPreValues"_s);
        typ->AddPreValues(config->ReadStrings(d + u"\\FilterPreValues"_s));
        typ->FilterLookupValues = config->ReadStrings(s + u"\\FilterLookupValues"_s);
        typ->RemoveInvalidValues(typ->FilterValue);
        typ->RemoveInvalidValues(typ->FilterPreValues);
        typ->RemoveInvalidValues(typ->FilterLookupValues);
        typ->FilterCombo = config->ReadBool(d + u"\\FilterCombo"_s, false);
        typ->FilterComboLookup = config->ReadBool(d + u"\\FilterComboLookup"_s, false);

        const QString itemCountText = config->ReadAttribute(d + u"\\Filteritems"_s, u"Count"_s);
        const int itemCount = IsIntegerText(itemCountText) ? itemCountText.toInt() : 0;
        for (int i = 0; i < itemCount; ++i) {
            const QString key = ItemKey(d, i);
            auto item = std::make_unique<TZubFilterItem>();
            item->Name = config->ReadAttribute(key, u"Name"_s);
            item->Tabelle = config->ReadAttribute(key, u"Tabelle"_s);
            item->Von = config->ReadAttribute(key, u"Von"_s);
            item->Bis = config->ReadAttribute(key, u"Bis"_s);
            config->ReadMultiSprache(key + u"\\FilterText"_s, item->FilterText);
            item->Typ = quint8(AttributeInteger(*config, key, u"Typ"_s, 0));
            item->Art = quint8(AttributeInteger(*config, key, u"Art"_s, 0));
            typ->Items.Add(std::move(item));
        }
        m_types.push_back(std::move(typ));
    }

    m_enabled = !countText.isEmpty() && countText != u"0"_s;
    if (m_activeSignature != remembered)
        Q_EMIT Changed(this);
}

bool TZubFilter::SaveDefinitions(TZubConfig &config)
{
    {
        TPlainKeys plain(config);
        config.DeleteKey(DefinitionSection);
        config.WriteAttributeInteger(DefinitionSection, u"Count"_s, FilterTypCount());
        for (int n = 0; n < FilterTypCount(); ++n) {
            const TZubFilterTyp &typ = *m_types[size_t(n)];
            const QString d = DefinitionKey(n);
            config.WriteString(d + u"\\Filtername"_s, typ.Filtername);
            config.WriteInteger(d + u"\\FilterLogic"_s, typ.FilterLogic);
            config.WriteBool(d + u"\\FilterCombo"_s, typ.FilterCombo);
            config.WriteBool(d + u"\\FilterComboLookup"_s, typ.FilterComboLookup);
            config.WriteStrings(d + u"\\FilterPreValues"_s, typ.FilterPreValues);
            config.WriteMultiSprache(d + u"\\FilterText"_s, typ.FilterText);
            config.WriteAttributeInteger(d, u"Art"_s, typ.Art);
            config.WriteAttributeInteger(d + u"\\Filteritems"_s, u"Count"_s, typ.Items.Count());
            for (int i = 0; i < typ.Items.Count(); ++i) {
                const TZubFilterItem &item = *typ.Items.GetItem(i);
                const QString key = ItemKey(d, i);
                config.WriteAttribute(key, u"Name"_s, item.Name);
                config.WriteMultiSprache(key + u"\\FilterText"_s, item.FilterText);
                config.WriteAttribute(key, u"Tabelle"_s, item.Tabelle);
                config.WriteAttribute(key, u"Von"_s, item.Von);
                config.WriteAttribute(key, u"Bis"_s, item.Bis);
                config.WriteAttributeInteger(key, u"Typ"_s, item.Typ);
                config.WriteAttributeInteger(key, u"Art"_s, item.Art);
            }
        }
    }
    return SaveUserState(config, UserStateSection.toString());
}

bool TZubFilter::SaveUserState(TZubConfig &config, const QString &stateSection)
{
    TPlainKeys plain(config);
    config.DeleteKey(stateSection);
    config.WriteFileName(stateSection + u"\\FilterImport"_s, m_importFileName);
    for (int n = 0; n < FilterTypCount(); ++n) {
        const TZubFilterTyp &typ = *m_types[size_t(n)];
        const QString s = StateKey(stateSection, n);
        config.WriteBool(s + u"\\FilterAktiv"_s, typ.FilterAktiv);
        config.WriteBool(s + u"\\FilterHidden"_s, typ.FilterHidden);
        config.WriteStrings(s + u"\\FilterValue"_s, typ.FilterValue);
        config.WriteStrings(s + u"\\FilterPreValues"_s, typ.FilterPreValues);
        config.WriteStrings(s + u"\\FilterLookupValues"_s, typ.FilterLookupValues);
    }
    // Signed last, over everything written above.
    return config.SignSection(stateSection, stateSection + u'\\' + SignatureKey.toString());
}

bool TZubFilter::VerifyUserState(TZubConfig &config, const QString &stateSection)
{
    return config.CheckSectionSignature(
        stateSection, stateSection + u'\\' + SignatureKey.toString());
}

void TZubFilter::ResetToDefaults(TZubConfig *config, bool resetHidden, bool ignoreLocked)
{
    TZubFilter defaults;
    if (!m_authoringMode && config && config->SetConfigFileDisabled(u"USER"_s, true)) {
        try {
            defaults.LoadFromConfig(config, nullptr, UserStateSection.toString());
        } catch (...) {
            config->SetConfigFileDisabled(u"USER"_s, false);
            throw;
        }
        config->SetConfigFileDisabled(u"USER"_s, false);
    }

    QStringList locked;
    if (!ignoreLocked)
        GetApiGlobalParam(u"LockedFilter"_s, locked);

    for (const auto &typ : m_types) {
        if (locked.contains(typ->Filtername))
            continue;
        if (resetHidden || !typ->FilterHidden)
            typ->FilterAktiv = false;
        const TZubFilterTyp *original = defaults.FindFilterTyp(typ->Filtername);
        if (original && original->FilterAktiv) {
            typ->FilterValue = original->FilterValue;
            typ->FilterAktiv = true;
        }
    }
}

void TZubFilter::ResetAndSave(TZubConfig *config, bool resetHidden, bool ignoreLocked)
{
    if (!m_enabled)
        return;
    ResetToDefaults(config, resetHidden, ignoreLocked);
    if (config)
        SaveUserState(*config, UserStateSection.toString());
}

void TZubFilter::AddFilterTyp(std::unique_ptr<TZubFilterTyp> typ)
{
    m_types.push_back(std::move(typ));
}

TZubFilterTyp *TZubFilter::GetFilterTyp(int index) const
{
    if (index < 0 || index >= FilterTypCount())
        RaiseListIndexError(index);
    return m_types[size_t(index)].get();
}

TZubFilterTyp *TZubFilter::FindFilterTyp(const QString &name) const
{
    for (const auto &typ : m_types)
        if (typ->Filtername == name)
            return typ.get();
    return nullptr;
}

void TZubFilter::GetActiveFilterNames(QStringList &names) const
{
    names.clear();
    for (const auto &typ : m_types)
        if (typ->FilterAktiv && !names.contains(typ->Filtername))
            names.append(typ->Filtername);
}

bool TZubFilter::HasActiveVisibleTypes(bool skipHidden) const
{
    if (!m_enabled)
        return false;
    for (const auto &typ : m_types)
        if (typ->FilterAktiv && !(skipHidden && typ->FilterHidden))
            return true;
    return false;
}

bool TZubFilter::UsesPluginFilter() const
{
    return UsePluginFilters && m_plugins && m_plugins->HasPluginFilter();
}

bool TZubFilter::AllHidden() const
{
    if (!m_enabled)
        return true;
    for (const auto &typ : m_types)
        if (!typ->FilterHidden)
            return false;
    return true;
}

bool TZubFilter::CanCloseWithoutAsking() const
{
    bool someActive = false;
    for (const auto &typ : m_types)
        someActive = someActive || typ->FilterAktiv;
    return !(someActive && m_modified && !m_autoSave);
}

bool TZubFilter::UsesTable(const QString &table) const
{
    for (const auto &typ : m_types)
        for (int i = 0; i < typ->Items.Count(); ++i)
            if (typ->Items.GetItem(i)->Tabelle == table)
                return true;
    return false;
}

bool TZubFilter::RecordPasses(const QString &table, const TZubRecord &record) const
{
    if (!IsActive())
        return true;
    if (table == u"KATALOG"_s) {
        if (record.Value(u"K_VARI"_s) == record.Value(u"K_SACH"_s)
            && record.Value(u"K_VER"_s) == record.Value(u"K_SVER"_s))
            return true;
    }
    if (UsesPluginFilter() && !m_plugins->PluginAcceptsRecord(table, &record))
        return false;
    QStringList names;
    GetActiveFilterNames(names);
    for (const QString &name : std::as_const(names)) {
        const TZubFilterTyp *typ = FindFilterTyp(name);
        if (typ && !TypePasses(*typ, table, record))
            return false;
    }
    return true;
}

bool TZubFilter::TypePasses(
    const TZubFilterTyp &typ, const QString &table, const TZubRecord &record) const
{
    TZubFilteritems items;
    typ.Items.CopyItemsOfTable(items, table);
    if (items.Count() == 0 || typ.FilterValue.isEmpty())
        return true;
    const bool exclude = typ.FilterLogic == 1;
    const bool textKind = typ.Art < 16 && (TextKinds & (1u << typ.Art)) != 0;
    for (int i = 0; i < items.Count(); ++i) {
        const TZubFilterItem &item = *items.GetItem(i);
        bool passes = true;
        if (item.Typ == fiEinzelwerte)
            passes = textKind ? TextSingle(typ.Art, exclude, item, typ.FilterValue, record)
                              : NumberSingle(typ.Art, exclude, item, typ.FilterValue, record);
        else if (item.Typ == fiBereichsgrenzen)
            passes = textKind ? TextRange(typ.Art, exclude, item, typ.FilterValue, record)
                              : NumberRange(typ.Art, exclude, item, typ.FilterValue, record);
        if (!passes)
            return false;
    }
    return true;
}

void TZubFilter::FilterRecords(const QString &table, TZubRecords &records) const
{
    for (int i = records.Count() - 1; i >= 0; --i)
        if (!RecordPasses(table, *records.GetRecord(i)))
            records.Delete(i);
}

void TZubFilter::GetActiveFilterFields(
    TZubConfig &config, QStringList &list, const QStringList *tables) const
{
    list.clear();
    if (!IsActive())
        return;
    IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const auto append = [&](const QString &table, const QString &field) {
        if (field.isEmpty() || !dictionary)
            return;
        const TZubDataBaseTable *known = dictionary->FindTable(table);
        if (!known || !known->HasField(field))
            return;
        if (tables && !tables->contains(table))
            return;
        list.append(table + u'.' + field);
    };
    for (const auto &typ : m_types) {
        if (!typ->FilterAktiv)
            continue;
        for (int i = 0; i < typ->Items.Count(); ++i) {
            const TZubFilterItem &item = *typ->Items.GetItem(i);
            append(item.Tabelle, item.Von);
            if (item.Bis != item.Von)
                append(item.Tabelle, item.Bis);
        }
    }
    if (UsePluginFilters && m_plugins) {
        for (int p = 0; p < m_plugins->PluginCount(); ++p) {
            QStringList lines;
            if (!m_plugins->GetPluginFilterFields(p, lines))
                continue;
            for (const QString &line : std::as_const(lines)) {
                const qsizetype point = line.indexOf(u'.');
                if (point < 0)
                    continue;
                append(line.left(point), line.mid(point + 1));
            }
        }
    }
}

bool TZubFilter::TestsTable(TZubConfig &config, const QString &table) const
{
    if (!IsActive())
        return false;
    QStringList list;
    const QStringList tables { table };
    GetActiveFilterFields(config, list, &tables);
    return !list.isEmpty();
}
