/*
 * Holds the columns of a basket or order layout, one entry per column with a table-and-field name
 * for each basket item kind, and moves them between the project configuration, the parts-list
 * layout and memory. Reading fills the additional-data blocks first, then the numbered columns,
 * and last lets the data dictionary replace widths and captions marked as standard. Writing stores
 * the full form from database version 4.9 on and, when a key is given for it, an older form with
 * one name per column. Lookups compare keys built from the names, some with a suffix that tells
 * usage columns of the same field apart.
 */
#include "orders/zub_order_fields.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_routines.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_list.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_parts_list_layout.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

// The position of a row must equal its BasketItemKind number: ItemKindName and ItemKindCaption
// index the table by kind, while ItemKindByName returns the number stored in the row. The names
// are also parts of configuration keys, so a renamed kind would no longer find its stored values.
const std::array<TShoppingBasketItem, BasketItemKind::Count> ShoppingBasketItems { {
    { u"Mechanik", u"!!Katalog", BasketItemKind::Mechanik },
    { u"EDocu", u"!!Schaltplan", BasketItemKind::EDocu },
    { u"Kit", u"!!Kit", BasketItemKind::Kit },
    { u"Variant", u"!!Varianten", BasketItemKind::Variant },
} };

namespace
{

// Guards every access to the arrays indexed by kind. A kind outside the range reads as an empty
// text or false, and setting a value for it does nothing.
bool ValidKind(int kind)
{
    return kind >= 0 && kind < BasketItemKind::Count;
}

QString ColumnKey(const QString &key, int n)
{
    // Columns are numbered from 1, while the list in memory counts from 0. For the key "A" and n =
    // 3 this gives "A\Felder\Feld3".
    return key + u"\\Felder\\Feld"_s + QString::number(n);
}

// The parts before and after the first point; both empty without one.
void SplitTableDotField(const QString &name, QString &table, QString &field)
{
    const qsizetype point = name.indexOf(u'.');
    if (point < 0) {
        table.clear();
        field.clear();
        return;
    }
    // Only the first point divides the name: "T.F" gives "T" and "F", while "T.F.X" gives "T" and
    // "F.X".
    table = name.left(point);
    field = name.mid(point + 1);
}

// The settings both stored forms of a column hold.
void WriteCommonSettings(TZubConfig &config, const QString &key, const TStuecklistenFeldTyp &entry)
{
    config.WriteBool(ConfigSubKey(key, u"StdBreite"), entry.StdBreite);
    config.WriteInteger(ConfigSubKey(key, u"Breite"), entry.Breite);
    config.WriteBool(ConfigSubKey(key, u"StdText"), entry.StdText);
    config.WriteMultiSprache(ConfigSubKey(key, u"Text"), entry.Text);
    config.WriteBool(ConfigSubKey(key, u"Verwendungsfeld"), entry.Verwendungsfeld);
    config.WriteBool(ConfigSubKey(key, u"MussFeld"), entry.MussFeld);
    config.WriteBool(ConfigSubKey(key, u"Editing"), entry.Editing);
    config.WriteBool(ConfigSubKey(key, u"Visible"), entry.Visible);
    config.WriteBool(ConfigSubKey(key, u"NoManEdit"), entry.NoManEdit);
    config.WriteBool(ConfigSubKey(key, u"Accumulation"), entry.Accumulation);
    config.WriteInteger(ConfigSubKey(key, u"CharCase"), entry.CharCase);
}

// For a count of 3 the names are Feld1, Feld2 and Feld3, matching the numbers ColumnKey uses. With
// 0 the list is empty.
QStringList ColumnKeyNames(int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names += u"Feld"_s + QString::number(n);
    return names;
}

// The sub-keys P\Felder\Feld1 ... FeldN with the attribute SaveVersion = 2.
void WriteColumnKeys(TZubConfig &config, const QString &key, int count)
{
    const QString fields = ConfigSubKey(key, u"Felder");
    config.WriteAttributeInteger(fields, u"SaveVersion"_s, 2);
    // ReadFromConfig takes the number of columns from these sub-keys, so they have to match the
    // columns written below them.
    config.WriteSubKeys(fields, ColumnKeyNames(count));
}

} // namespace

// --- basket item kinds ---------------------------------------------------------

TTotalColumn ReadTotalColumn(TZubConfig &config, const QString &language)
{
    TStuecklistenFelder extra;
    config.ReadStuecklistenFelder(u"DATABASE\\Zusatzfelder"_s, extra);
    const int at = extra.IndexOfFieldName(u"B_GESAMT"_s);
    // A project without the field B_GESAMT among its additional fields gets an empty,
    // value-initialised result. Otherwise the caption and width are taken while the local layout
    // still holds the field.
    if (at < 0)
        return {};
    const TStuecklistenFeld *total = extra.GetFeld(at);
    return { total->Caption.GetTextWithFallback(language), total->Width };
}

QString ItemKindName(int kind)
{
    return ValidKind(kind) ? QString::fromUtf16(ShoppingBasketItems[size_t(kind)].Name) : QString();
}

QString ItemKindCaption(int kind)
{
    return ValidKind(kind)
        ? TranslateW(QString::fromUtf16(ShoppingBasketItems[size_t(kind)].Caption))
        : QString();
}

// The comparison is exact, including upper and lower case. An unknown name counts as Mechanik, so
// a caller cannot tell it from a real "Mechanik".
int ItemKindByName(const QString &name)
{
    for (const TShoppingBasketItem &item : ShoppingBasketItems) {
        if (name == QStringView(item.Name))
            return item.Number;
    }
    return BasketItemKind::Mechanik;
}

// --- TTypNamen ---------------------------------------------------------------------

void TTypNamen::SetName(int kind, const QString &name)
{
    if (ValidKind(kind))
        m_names[size_t(kind)] = name;
}

QString TTypNamen::GetName(int kind) const
{
    return ValidKind(kind) ? m_names[size_t(kind)] : QString();
}

void TTypNamen::SetMultiLang(int kind, bool multiLang)
{
    if (ValidKind(kind))
        m_multiLang[size_t(kind)] = multiLang;
}

bool TTypNamen::GetMultiLang(int kind) const
{
    return ValidKind(kind) && m_multiLang[size_t(kind)];
}

void TTypNamen::Assign(const TTypNamen *other)
{
    // A null source leaves the names and language flags as they are; it does not clear them.
    if (!other)
        return;
    m_names = other->m_names;
    m_multiLang = other->m_multiLang;
}

// --- TConfigDataFromHigherLevel ----------------------------------------------------

QString TConfigDataFromHigherLevel::GetCode() const
{
    // The parts are joined without separators. Enabled, level 1, type name "X", correction 0 and
    // no path give "11X00"; with an empty type name it is "1100". Type and Delimiter are not part
    // of the code, so settings that differ only in these have the same code. The text goes into
    // column keys, so a changed format also changes what the lookups find.
    return (Enabled ? u"1"_s : u"0"_s) + QString::number(EbenenNo) + TypName
        + QString::number(LevelCorrection) + (IsPath ? u"1"_s : u"0"_s);
}

void TConfigDataFromHigherLevel::ReadFromConfig(TZubConfig &config, const QString &key)
{
    // A missing Type reads as 1, which makes GetKey use the plain ".V" suffix instead of the code.
    Type = quint8(config.ReadInteger(ConfigSubKey(key, u"Type"), 1));
    Enabled = config.ReadBool(ConfigSubKey(key, u"Enabled"), true);
    EbenenNo = config.ReadInteger(ConfigSubKey(key, u"EbenenNo"), 1);
    TypName = config.ReadString(ConfigSubKey(key, u"TypName"), QString());
    LevelCorrection = config.ReadInteger(ConfigSubKey(key, u"LevelCorrection"), 0);
    IsPath = config.ReadBool(ConfigSubKey(key, u"IsPath"), false);
    // a stored empty text gives the zero character, as it always did
    const QString delimiter = config.ReadString(ConfigSubKey(key, u"Delimiter"), u";"_s);
    Delimiter = delimiter.isEmpty() ? QChar(0) : delimiter.at(0);
}

void TConfigDataFromHigherLevel::WriteToConfig(TZubConfig &config, const QString &key) const
{
    config.WriteInteger(ConfigSubKey(key, u"Type"), Type);
    config.WriteBool(ConfigSubKey(key, u"Enabled"), Enabled);
    config.WriteInteger(ConfigSubKey(key, u"EbenenNo"), EbenenNo);
    config.WriteString(ConfigSubKey(key, u"TypName"), TypName);
    config.WriteInteger(ConfigSubKey(key, u"LevelCorrection"), LevelCorrection);
    config.WriteBool(ConfigSubKey(key, u"IsPath"), IsPath);
    // the zero character is kept as the empty text, which reads back as it
    config.WriteString(
        ConfigSubKey(key, u"Delimiter"), Delimiter.isNull() ? QString() : QString(Delimiter));
}

// --- TStuecklistenFeldTyp ----------------------------------------------------------

void TStuecklistenFeldTyp::Assign(const TStuecklistenFeldTyp &other)
{
    if (&other == this)
        return;
    // Each member is copied by hand, so a new member needs its own line here, or the target keeps
    // its old value after an assignment.
    Text.Assign(&other.Text);
    CharCase = other.CharCase;
    Names.Assign(&other.Names);
    Sprache = other.Sprache;
    StdBreite = other.StdBreite;
    Breite = other.Breite;
    StdText = other.StdText;
    Verwendungsfeld = other.Verwendungsfeld;
    Visible = other.Visible;
    InLinksAnzeigen = other.InLinksAnzeigen;
    InFlyerAnzeigen = other.InFlyerAnzeigen;
    InRelatedInfoAnzeigen = other.InRelatedInfoAnzeigen;
    MussFeld = other.MussFeld;
    Editing = other.Editing;
    URLParamName = other.URLParamName;
    InExport = other.InExport;
    NoManEdit = other.NoManEdit;
    Accumulation = other.Accumulation;
    ExportName = other.ExportName;
    AddData = other.AddData;
    ExtendedBaugruppe.Assign(other.ExtendedBaugruppe);
}

// Only Mechanik names get a suffix, and only for a usage column. "T.F" becomes "T.F.V" when the
// type of ExtendedBaugruppe is 1, and otherwise "T.F." with the code, such as "T.F.1100". This
// lets one field appear several times in a list, as itself and with different higher-level
// sources.
QString TStuecklistenFeldTyp::GetKey(int kind, bool withUsageSuffix) const
{
    QString key = Names.GetName(kind);
    if (kind == BasketItemKind::Mechanik && withUsageSuffix && Verwendungsfeld) {
        if (ExtendedBaugruppe.Type != 1)
            key += u'.' + ExtendedBaugruppe.GetCode();
        else
            key += u".V"_s;
    }
    return key;
}

// Unlike GetFieldName, this keeps the usage suffix when asked to: "T.F.V" gives "F.V", where
// GetFieldName gives "F".
QString TStuecklistenFeldTyp::GetFieldKey(int kind, bool withUsageSuffix) const
{
    const QString key = GetKey(kind, withUsageSuffix);
    const qsizetype point = key.indexOf(u'.');
    return point < 0 ? QString() : key.mid(point + 1);
}

QString TStuecklistenFeldTyp::GetFieldName(int kind) const
{
    QString table;
    QString field;
    SplitTableDotField(Names.GetName(kind), table, field);
    return field;
}

QString TStuecklistenFeldTyp::GetTableName(int kind) const
{
    QString table;
    QString field;
    SplitTableDotField(Names.GetName(kind), table, field);
    return table;
}

// The key has two parts divided by "|", first the Mechanik name and then the EDocu name. A usage
// column puts its code behind "&", as in "T.F.V&1100|E.G", so that FindBestMatch can compare the
// field with or without the code. The code is written here even for type 1, where GetKey would
// leave it out.
QString TStuecklistenFeldTyp::GetMatchKey() const
{
    QString key = Names.GetName(BasketItemKind::Mechanik);
    if (Verwendungsfeld)
        key += u".V&"_s + ExtendedBaugruppe.GetCode();
    return key + u'|' + Names.GetName(BasketItemKind::EDocu);
}

bool TStuecklistenFeldTyp::Is(int kind, QStringView table, QStringView field) const
{
    return GetTableName(kind) == table && GetFieldName(kind) == field;
}

// A name without a point also counts as empty, since splitting it gives neither table nor field.
bool TStuecklistenFeldTyp::IsEmptyField(int kind) const
{
    return Is(kind, u"", u"");
}

bool TStuecklistenFeldTyp::IsPriceField(int kind) const
{
    return Is(kind, ZubTable::PREISE, u"P_PREIS");
}

bool TStuecklistenFeldTyp::IsQuantityUnitField(int kind) const
{
    return Is(kind, ZubTable::KATALOG, u"K_MENGEART");
}

// A quantity may come from either of two tables, so callers should not derive the table from a
// true result.
bool TStuecklistenFeldTyp::IsQuantityField(int kind) const
{
    return Is(kind, ZubTable::KATALOG, u"K_MENGE") || Is(kind, ZubTable::EPARTLINK, u"EP_QUANT");
}

// --- additional-data blocks ---------------------------------------------------------

void TAddDataInfo::Assign(const TAddDataInfo &other)
{
    Kind = other.Kind;
    Header.Assign(&other.Header);
}

void TAddDataInfoList::Clear()
{
    m_items.clear();
    // The same default size that ReadFromConfig uses when none is stored.
    FontSize = 12;
    AddDataOCIName.clear();
}

TAddDataInfo *TAddDataInfoList::Add(std::unique_ptr<TAddDataInfo> info)
{
    m_items.push_back(std::move(info));
    return m_items.back().get();
}

// Keeps one block per kind when blocks are added this way: an existing block is returned with its
// header untouched. Add itself does not look for duplicates.
TAddDataInfo *TAddDataInfoList::AddKind(int kind)
{
    if (TAddDataInfo *existing = FindKind(kind))
        return existing;
    auto info = std::make_unique<TAddDataInfo>();
    info->Kind = kind;
    return Add(std::move(info));
}

TAddDataInfo *TAddDataInfoList::FindKind(int kind) const
{
    for (const auto &info : m_items) {
        if (info->Kind == kind)
            return info.get();
    }
    return nullptr;
}

// Raises when the kind has no block, so callers that are not sure should ask FindKind first. The
// result refers to the lines inside the block and is valid only while that block exists.
const QStringList &TAddDataInfoList::GetKindFields(int kind) const
{
    const TAddDataInfo *info = FindKind(kind);
    if (!info)
        throw QKException(u"No additional data of the basket item kind "_s + QString::number(kind));
    return info->Header.Lines;
}

TAddDataInfo *TAddDataInfoList::GetItem(int index) const
{
    if (m_items.empty())
        return nullptr;
    // An index outside the list falls back to the first block. Only an empty list gives nullptr.
    if (index < 0 || index >= Count())
        index = 0;
    return m_items[size_t(index)].get();
}

// --- TStuecklistenFelderTyp ----------------------------------------------------------

int TStuecklistenFelderTyp::Add(std::unique_ptr<TStuecklistenFeldTyp> entry)
{
    m_items.push_back(std::move(entry));
    return Count() - 1;
}

void TStuecklistenFelderTyp::Insert(int index, std::unique_ptr<TStuecklistenFeldTyp> entry)
{
    // An index equal to the count is allowed and appends. The entries are held by pointer, so
    // pointers to other entries stay valid when the list shifts.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    m_items.insert(m_items.begin() + index, std::move(entry));
}

// Removes every entry whose field name matches for this kind, whatever its table, and destroys
// them; pointers to them become invalid.
void TStuecklistenFelderTyp::DeleteByName(const QString &fieldName, int kind)
{
    std::erase_if(
        m_items, [&](const auto &entry) { return entry->GetFieldName(kind) == fieldName; });
}

TStuecklistenFeldTyp *TStuecklistenFelderTyp::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

int TStuecklistenFelderTyp::IndexOf(const TStuecklistenFeldTyp *entry) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_items[size_t(i)].get() == entry)
            return i;
    }
    return -1;
}

void TStuecklistenFelderTyp::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_items.erase(m_items.begin() + index);
}

void TStuecklistenFelderTyp::Assign(const TStuecklistenFelderTyp *other)
{
    // The self check has to come before Clear, which would otherwise empty the source too. A null
    // source leaves no columns.
    if (other == this)
        return;
    Clear();
    if (!other)
        return;
    for (const auto &entry : other->m_items)
        Add(std::make_unique<TStuecklistenFeldTyp>(*entry));
    AddDataInfos.Clear();
    for (int i = 0; i < other->AddDataInfos.Count(); ++i) {
        auto info = std::make_unique<TAddDataInfo>();
        info->Assign(*other->AddDataInfos.GetItem(i));
        AddDataInfos.Add(std::move(info));
    }
}

// A column of the other list is copied when its key is absent here for at least one kind, so a
// known Mechanik name with a new EDocu name still brings in a new column. The copy carries the
// names of all kinds, so the remaining rounds of the inner loop find it and do not add it again.
void TStuecklistenFelderTyp::AddMissing(const TStuecklistenFelderTyp &other)
{
    for (const auto &entry : other.m_items) {
        for (int kind = 0; kind < BasketItemKind::Count; ++kind) {
            if (IndexOfKeyFrom(entry->GetKey(kind, true), kind, 0) < 0)
                Add(std::make_unique<TStuecklistenFeldTyp>(*entry));
        }
    }
}

// With usageOnly, columns that are not usage columns are passed over even when their key fits.
// Without the suffix, "T.F" matches the plain column as well as the usage columns of that field,
// and the first in list order wins.
int TStuecklistenFelderTyp::IndexOfKey(
    const QString &key, int kind, bool usageOnly, bool withUsageSuffix) const
{
    return IndexOfFirst([&](const TStuecklistenFeldTyp &entry) {
        return entry.GetKey(kind, withUsageSuffix) == key && (!usageOnly || entry.Verwendungsfeld);
    });
}

TStuecklistenFeldTyp *TStuecklistenFelderTyp::FindKey(
    const QString &key, int kind, bool usageOnly, bool withUsageSuffix) const
{
    const int index = IndexOfKey(key, kind, usageOnly, withUsageSuffix);
    return index < 0 ? nullptr : m_items[size_t(index)].get();
}

TStuecklistenFeldTyp *TStuecklistenFelderTyp::FindTableField(
    const QString &table, const QString &field, int kind, bool usageOnly) const
{
    return FindKey(table + u'.' + field, kind, usageOnly, false);
}

// Compares with the usage suffix, so "T.F" does not find a Mechanik usage column, whose key is
// "T.F.V" or carries a code. The start index lets a caller go on behind an earlier hit.
int TStuecklistenFelderTyp::IndexOfKeyFrom(const QString &key, int kind, int start) const
{
    return IndexOfFirst(
        [&](const TStuecklistenFeldTyp &entry) { return entry.GetKey(kind, true) == key; }, start);
}

int TStuecklistenFelderTyp::IndexOfTableField(const QString &table, const QString &field, int kind,
    int start, bool withExtra, const QString &extra) const
{
    QString key = table + u'.' + field;
    // The extra text stands for the usage suffix: table "T", field "F" and extra "V" look for
    // "T.F.V".
    if (withExtra)
        key += u'.' + extra;
    return IndexOfKeyFrom(key, kind, start);
}

int TStuecklistenFelderTyp::IndexOfFieldName(const QString &field, int kind, int start) const
{
    return IndexOfFirst(
        [&](const TStuecklistenFeldTyp &entry) { return entry.GetFieldName(kind) == field; },
        start);
}

int TStuecklistenFelderTyp::IndexOfPriceField() const
{
    return IndexOfFirst([](const TStuecklistenFeldTyp &entry) {
        return entry.IsPriceField(BasketItemKind::Mechanik);
    });
}

int TStuecklistenFelderTyp::IndexOfQuantityUnitField() const
{
    return IndexOfFirst([](const TStuecklistenFeldTyp &entry) {
        return entry.IsQuantityUnitField(BasketItemKind::Mechanik);
    });
}

int TStuecklistenFelderTyp::IndexOfQuantityField() const
{
    return IndexOfFirst([](const TStuecklistenFeldTyp &entry) {
        return entry.IsQuantityField(BasketItemKind::Mechanik);
    });
}

bool TStuecklistenFelderTyp::HasAddData() const
{
    return std::any_of(
        m_items.begin(), m_items.end(), [](const auto &entry) { return entry->AddData; });
}

int TStuecklistenFelderTyp::VisibleCount() const
{
    return int(std::count_if(
        m_items.begin(), m_items.end(), [](const auto &entry) { return entry->Visible; }));
}

// Counts visible entries from 0. The countdown runs only for visible ones, because the test stops
// at a hidden entry. With visible, hidden, visible and n = 1, the first entry lowers n to 0, the
// second is skipped and the third is returned. A negative n or one past the last gives nullptr.
TStuecklistenFeldTyp *TStuecklistenFelderTyp::GetVisibleItem(int n) const
{
    for (const auto &entry : m_items) {
        if (entry->Visible && n-- == 0)
            return entry.get();
    }
    return nullptr;
}

int TStuecklistenFelderTyp::ColumnCount(bool withTotalColumn, TZubConfig &config) const
{
    // One column is always added to the visible ones. With 3 visible columns the result is 4, or 5
    // when the total column is asked for and also switched on in the project.
    int count = VisibleCount() + 1;
    if (withTotalColumn && config.ReadBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false))
        ++count;
    return count;
}

void TStuecklistenFelderTyp::HidePriceFields()
{
    for (const auto &entry : m_items) {
        if (entry->IsPriceField(BasketItemKind::Mechanik))
            entry->Visible = false;
    }
}

// The older layout takes a separate way and returns before the dictionary step, so its widths and
// captions stay as that layout gives them. In the newer form the blocks must be read before the
// columns are completed, because CompleteFromDictionary looks only at kinds that have a block.
void TStuecklistenFelderTyp::ReadFromConfig(
    TZubConfig &config, const QString &key, bool oldLayout, bool addAllKinds)
{
    Clear();
    if (oldLayout) {
        ReadOrderFieldsOldLayout(config, key, *this);
        return;
    }
    AddDataInfos.AddDataOCIName
        = config.ReadString(key + u"\\GeneralTypInfo\\AddDataOCIName"_s, QString());
    AddDataInfos.FontSize = config.ReadInteger(key + u"\\GeneralTypInfo\\FontSize"_s, 12);

    const QString typInfo = ConfigSubKey(key, u"TypInfo");
    for (const QString &name : config.ReadSubKeys(typInfo)) {
        const int kind = ItemKindByName(name);
        // Without addAllKinds, only headers of kinds that already have a block are read; the other
        // sub-keys are ignored.
        if (addAllKinds)
            AddDataInfos.AddKind(kind);
        if (TAddDataInfo *info = AddDataInfos.FindKind(kind))
            config.ReadInfoHeader(
                typInfo + u'\\' + ItemKindName(kind) + u'\\', info->Header, QString());
    }

    // the column keys are read by their number, whatever the sub-keys are named
    const int count = int(config.ReadSubKeys(ConfigSubKey(key, u"Felder")).size());
    for (int n = 1; n <= count; ++n) {
        const QString column = ColumnKey(key, n);
        auto entry = std::make_unique<TStuecklistenFeldTyp>();
        for (int kind = 0; kind < BasketItemKind::Count; ++kind)
            entry->SetTypName(
                kind, config.ReadString(column + u"\\TypName\\"_s + ItemKindName(kind), QString()));
        entry->StdBreite = config.ReadBool(ConfigSubKey(column, u"StdBreite"), true);
        entry->Breite = config.ReadInteger(ConfigSubKey(column, u"Breite"), 50);
        entry->StdText = config.ReadBool(ConfigSubKey(column, u"StdText"), true);
        config.ReadMultiSprache(ConfigSubKey(column, u"Text"), entry->Text);
        entry->Verwendungsfeld = config.ReadBool(ConfigSubKey(column, u"Verwendungsfeld"), false);
        entry->MussFeld = config.ReadBool(ConfigSubKey(column, u"MussFeld"), false);
        entry->Editing = config.ReadBool(ConfigSubKey(column, u"Editing"), false);
        entry->Visible = config.ReadBool(ConfigSubKey(column, u"Visible"), true);
        entry->NoManEdit = config.ReadBool(ConfigSubKey(column, u"NoManEdit"), false);
        entry->Accumulation = config.ReadBool(ConfigSubKey(column, u"Accumulation"), false);
        entry->CharCase = config.ReadInteger(ConfigSubKey(column, u"CharCase"), 0);
        entry->URLParamName = config.ReadString(ConfigSubKey(column, u"URLParamName"), QString());
        entry->AddData = config.ReadBool(ConfigSubKey(column, u"AddData"), false);
        entry->InExport = config.ReadBool(ConfigSubKey(column, u"InExport"), false);
        entry->ExportName = config.ReadString(ConfigSubKey(column, u"ExportName"), QString());
        entry->ExtendedBaugruppe.ReadFromConfig(config, ConfigSubKey(column, u"ExtendedBaugruppe"));
        Add(std::move(entry));
    }
    CompleteFromDictionary(config);
}

// Looks up each column once for every kind that has a block, and skips names the dictionary does
// not know. When several kinds have a known field, the last block decides the standard width and
// caption.
void TStuecklistenFelderTyp::CompleteFromDictionary(TZubConfig &config)
{
    // The reference is kept in a variable of its own while the dictionary pointer taken from it is
    // in use.
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = reference ? reference->GetDescription() : nullptr;
    if (!dictionary)
        return;
    const QStringList languages = config.GetViewerLanguages(false);
    for (const auto &entry : m_items) {
        for (int i = 0; i < AddDataInfos.Count(); ++i) {
            const int kind = AddDataInfos.GetItem(i)->Kind;
            const TZubDataBaseField *field
                = dictionary->FindFieldDotted(entry->GetKey(kind, false));
            if (!field)
                continue;
            entry->Names.SetMultiLang(kind, field->MultiLanguage);
            // StdBreite reads as true when it is not stored, so the dictionary normally decides
            // the width. A multilingual field takes the general text length instead of its own
            // size. The stored width, or 50 without one, remains when StdBreite is off or no field
            // is found.
            if (entry->StdBreite)
                entry->Breite = field->MultiLanguage ? dictionary->GetTextLength() : field->Size();
            if (entry->StdText)
                field->GetCaptions(entry->Text, languages);
        }
    }
}

void TStuecklistenFelderTyp::WriteToConfig(
    TZubConfig &config, const QString &key, const QString &oldLayoutKey) const
{
    // The small tolerance lets a version that floating-point arithmetic leaves just under 4.9
    // still count as 4.9, while 4.8 does not. Below that version the full form is not written, and
    // only the older layout may be.
    if (config.GetDatabaseVersion() >= 4.9 - 1e-9) {
        zubconfig::InUpdate(config, [&] {
            config.WriteString(
                key + u"\\GeneralTypInfo\\AddDataOCIName"_s, AddDataInfos.AddDataOCIName);
            config.WriteInteger(key + u"\\GeneralTypInfo\\FontSize"_s, AddDataInfos.FontSize);

            const QString typInfo = ConfigSubKey(key, u"TypInfo");
            QStringList kinds;
            for (int i = 0; i < AddDataInfos.Count(); ++i)
                kinds += ItemKindName(AddDataInfos.GetItem(i)->Kind);
            // The old sub-keys go first, so that a kind whose block has been removed does not come
            // back on the next read.
            config.DeleteSubKeys(typInfo);
            config.WriteSubKeys(typInfo, kinds);
            for (int i = 0; i < AddDataInfos.Count(); ++i) {
                const TAddDataInfo &info = *AddDataInfos.GetItem(i);
                config.WriteInfoHeader(
                    typInfo + u'\\' + ItemKindName(info.Kind) + u'\\', info.Header);
            }

            WriteColumnKeys(config, key, Count());
            for (int n = 1; n <= Count(); ++n) {
                const TStuecklistenFeldTyp &entry = *m_items[size_t(n - 1)];
                const QString column = ColumnKey(key, n);
                // Names are stored without the usage suffix. The suffix is built again after
                // reading from Verwendungsfeld and ExtendedBaugruppe, which are stored on their
                // own.
                for (int kind = 0; kind < BasketItemKind::Count; ++kind)
                    config.WriteString(
                        column + u"\\TypName\\"_s + ItemKindName(kind), entry.GetKey(kind, false));
                WriteCommonSettings(config, column, entry);
                config.WriteString(ConfigSubKey(column, u"URLParamName"), entry.URLParamName);
                config.WriteBool(ConfigSubKey(column, u"AddData"), entry.AddData);
                config.WriteBool(ConfigSubKey(column, u"InExport"), entry.InExport);
                // written only when set; a name cleared since must not come back
                if (!entry.ExportName.isEmpty())
                    config.WriteString(ConfigSubKey(column, u"ExportName"), entry.ExportName);
                else if (config.KeyExists(ConfigSubKey(column, u"ExportName")))
                    config.DeleteKey(ConfigSubKey(column, u"ExportName"));
                entry.ExtendedBaugruppe.WriteToConfig(
                    config, ConfigSubKey(column, u"ExtendedBaugruppe"));
            }
        });
    }
    // Independent of the database version: an empty key is the only thing that turns the older
    // layout off.
    if (!oldLayoutKey.isEmpty())
        WriteOldLayout(config, oldLayoutKey);
}

// Keeps just the Mechanik name and the common settings. The names of other kinds,
// ExtendedBaugruppe, the export settings and the URL parameter name are not part of this form.
void TStuecklistenFelderTyp::WriteOldLayout(TZubConfig &config, const QString &key) const
{
    zubconfig::InUpdate(config, [&] {
        WriteColumnKeys(config, key, Count());
        for (int n = 1; n <= Count(); ++n) {
            const TStuecklistenFeldTyp &entry = *m_items[size_t(n - 1)];
            const QString column = ColumnKey(key, n);
            config.WriteString(
                ConfigSubKey(column, u"Name"), entry.Names.GetName(BasketItemKind::Mechanik));
            WriteCommonSettings(config, column, entry);
        }
    });
}

// Appends to the layout without clearing it first. The target takes only the Mechanik name, so the
// names of the other kinds, AddData and ExtendedBaugruppe do not survive a trip there and back.
void TStuecklistenFelderTyp::ToStuecklistenFelder(TStuecklistenFelder &layout) const
{
    for (const auto &entry : m_items) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(entry->Names.GetName(BasketItemKind::Mechanik));
        field->Language = entry->Sprache;
        field->StdWidth = entry->StdBreite;
        field->Width = entry->Breite;
        field->StdText = entry->StdText;
        field->Caption.Assign(&entry->Text);
        field->Visible = entry->Visible;
        field->UsageKind = entry->Verwendungsfeld ? 1 : 0;
        field->InLinks = entry->InLinksAnzeigen;
        field->InFlyer = entry->InFlyerAnzeigen;
        field->InRelatedInfo = entry->InRelatedInfoAnzeigen;
        field->Mandatory = entry->MussFeld;
        field->Editing = entry->Editing;
        field->MultiLanguage = entry->Names.GetMultiLang(BasketItemKind::Mechanik);
        field->UrlParamName = entry->URLParamName;
        field->InExport = entry->InExport;
        field->NoManEdit = entry->NoManEdit;
        field->Accumulation = entry->Accumulation;
        field->CharCase = entry->CharCase;
        field->ExportName = entry->ExportName;
        layout.Add(std::move(field));
    }
}

// An exact key wins at once, even behind entries that scored before it. Otherwise an equal first
// part gives 15, the same field with another code 12, and an equal second part 10. For
// "T.F.V&1100|E.G", the entry "T.F.V&1200|E.G" gets 12 + 10 = 22 and beats "T.F.V&1100|E.H" with
// 15.
TStuecklistenFeldTyp *TStuecklistenFelderTyp::FindBestMatch(const QString &matchKey) const
{
    QStringList wanted;
    SplitString(wanted, matchKey, u"|"_s);
    TStuecklistenFeldTyp *best = nullptr;
    int bestScore = 0;
    for (const auto &entry : m_items) {
        const QString own = entry->GetMatchKey();
        if (own == matchKey)
            return entry.get();
        QStringList parts;
        SplitString(parts, own, u"|"_s);
        int score = 0;
        const qsizetype count = std::min(wanted.size(), parts.size());
        for (qsizetype j = 0; j < count; ++j) {
            if (wanted[j] == parts[j]) {
                score += j == 0 ? 15 : 10;
            } else if (j == 0) {
                // the same field with another higher-level source
                const QString a = wanted[j].section(u'&', 0, 0);
                // Cutting at "&" leaves "T.F.V" for a usage column and "T.F" for a plain one, so
                // the two never count as the same field here.
                const QString b = parts[j].section(u'&', 0, 0);
                if (a == b)
                    score += 12;
            }
        }
        // Only a higher score replaces the best entry, so the earlier one wins a tie. When nothing
        // scores, the result is nullptr.
        if (score > bestScore) {
            bestScore = score;
            best = entry.get();
        }
    }
    return best;
}

// --- conversions from the parts-list field layout --------------------------------------

void ReadOrderFieldsOldLayout(TZubConfig &config, const QString &key, TStuecklistenFelderTyp &list)
{
    TStuecklistenFelder layout;
    config.ReadStuecklistenFelder(key, layout);
    // the URL parameter names come from the standard level's layout
    const QString levelKey = u"DATABASE\\Stueckliste\\Ebenen\\K"_s
        + config.ReadString(u"DATABASE\\Stueckliste\\StdEbene"_s, QString());
    // With "2" as the standard level, the key ends in "Ebenen\K2". When that key does not exist,
    // the layout keeps its own URL parameter names.
    if (config.KeyExists(levelKey)) {
        TStuecklistenFelder level;
        config.ReadStuecklistenFelder(levelKey, level);
        for (int i = 0; i < level.Count(); ++i) {
            const TStuecklistenFeld &field = *level.GetFeld(i);
            // An empty name must not overwrite one the layout already has.
            if (field.UrlParamName.isEmpty())
                continue;
            const int index = layout.IndexOfTableField(field.GetTableName(), field.GetFieldName());
            if (index >= 0)
                layout.GetFeld(index)->UrlParamName = field.UrlParamName;
        }
    }
    OrderFieldsFromStuecklistenFelder(layout, list);
}

void OrderFieldsFromStuecklistenFelder(
    const TStuecklistenFelder &layout, TStuecklistenFelderTyp &list)
{
    // The Mechanik block has to exist, because CompleteFromDictionary works through the blocks and
    // would pass over these columns without it. An existing block is kept.
    list.AddDataInfos.AddKind(BasketItemKind::Mechanik);
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &field = *layout.GetFeld(i);
        auto entry = std::make_unique<TStuecklistenFeldTyp>();
        entry->SetTypName(BasketItemKind::Mechanik, field.Name());
        entry->Sprache = field.Language;
        entry->StdBreite = field.StdWidth;
        entry->Breite = field.Width;
        entry->StdText = field.StdText;
        entry->Text.Assign(&field.Caption);
        entry->Visible = field.Visible;
        // Any usage kind other than 0 becomes a plain yes. A kind of 2 would therefore come back
        // as 1 from ToStuecklistenFelder.
        entry->Verwendungsfeld = field.UsageKind != 0;
        entry->InLinksAnzeigen = field.InLinks;
        entry->InFlyerAnzeigen = field.InFlyer;
        entry->InRelatedInfoAnzeigen = field.InRelatedInfo;
        entry->MussFeld = field.Mandatory;
        entry->Editing = field.Editing;
        entry->Names.SetMultiLang(BasketItemKind::Mechanik, field.MultiLanguage);
        entry->URLParamName = field.UrlParamName;
        entry->InExport = field.InExport;
        entry->NoManEdit = field.NoManEdit;
        entry->Accumulation = field.Accumulation;
        entry->CharCase = field.CharCase;
        entry->ExportName = field.ExportName;
        list.Add(std::move(entry));
    }
}
