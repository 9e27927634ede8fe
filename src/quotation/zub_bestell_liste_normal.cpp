/*
 * Offers the catalogue basket and its order header as named values for printing and builds the
 * default layout that shows them. LoadFieldConfig collects the value names from the basket
 * columns, general fields, addresses, fixed misc fields and plugins, and the group and field lists
 * are cut out of these names. LoadOrder runs it first, then fills the header, basket and
 * addresses, from which GetValue answers. BuildDefaultLayout needs the field configuration but no
 * loaded order; it binds cells and texts to names that GetValue resolves later, at print time.
 */
#include "quotation/zub_bestell_liste_normal.h"

#include "quotation/zub_order_data.h"
#include "quotation/zub_print_bestell.h"
#include "quotation/zub_print_bestell_objects.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_string_utils.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_rules.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_table.h"
#include "ui/zub_translate.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The part of a value name before its first point. BuildBasketColumns and BuildDefaultLayout also
// write some of these names as literals, such as "POS." and "MISC.PRICE", so a renamed group has
// to be changed there too.
const QString PosGroup = u"POS"_s;
const QString AddGroup = u"ADD"_s;
const QString AllGroup = u"ALL"_s;
const QString MiscGroup = u"MISC"_s;
const QString AddData = u"DATA"_s;

struct TBasketMiscField {
    QStringView Name;
    QStringView Caption;
};

// The names are listed in this order. A new entry also needs a branch in MiscValue, which answers
// an unknown name with an empty text.
constexpr TBasketMiscField BasketMiscFields[] = {
    { u"TYPE", u"!!Typ" },
    { u"OFFERX", u"!!Anfrage (X)" },
    { u"ORDERX", u"!!Bestellung (X)" },
    { u"QUOTEX", u"!!Angebot (X)" },
    { u"DELIVDATE", u"!!Lieferdatum" },
    { u"ORDERDATE", u"!!Bestelldatum" },
    { u"SHIPPING", u"!!Versandart" },
    { u"REF", u"!!Betreff" },
    { u"PRICE", u"!!Gesamtpreis Bestellposition" },
    { u"TOTAL-PRICE", u"!!Gesamtpreis Bestellung" },
    { u"CURRENCY", u"!!Währung" },
    { u"POS-NO", u"!!Bestellpositionsnummer" },
};

bool AtLeast49(TZubConfig &config)
{
    // The tolerance lets a 4.9 that floating-point storage made slightly too small still count:
    // 4.8999999999 passes, 4.89 does not.
    return config.GetDatabaseVersion() >= 4.9 - 1e-9;
}

// The column whose lookup name (TABLE.FIELD of a catalogue part, with the
// usage suffix) is the field.
TStuecklistenFeldTyp *FindColumn(const TStuecklistenFelderTyp &layout, const QString &field)
{
    return layout.FindKey(field, BasketItemKind::Mechanik, false, true);
}

void SetCaption(TPrintTableObjectCell &cell, const TZubMultiSprache &caption)
{
    // The old content goes first, so fields left in the cell can't mix with the caption;
    // AddCurrencySuffix relies on this when it counts the fields.
    cell.Text->Clear();
    cell.Text->FormatStringMulti = caption;
    cell.Text->UserLanguage = -1;
}

void CellFrame(TPrintTableObjectCell &cell, bool top, bool bottom)
{
    TPrintFrame &frame = cell.Frame->Frame;
    frame.SetKind(fkCustom);
    // A side that is switched off also gets width 0, so the flag and the width agree.
    frame.Top = { top, top ? 1 : 0 };
    frame.Bottom = { bottom, bottom ? 1 : 0 };
    frame.LineWidth = 1;
}

void HeaderCell(TPrintTableObjectCell &cell)
{
    CellFrame(cell, true, true);
    cell.Align->SetAlign(0);
    cell.Align->SetMargins(10, 10, 10, 10);
    cell.WordWrap->Value = true;
    // Sets one style bit and keeps the others: style 4 becomes 5, and style 1 stays 1.
    cell.Font->Font.SetStyle(quint8(cell.Font->Font.Style() | 1));
}

// The line's price (its price column, else its unit price) times its
// quantity; false when either is no number.
bool LineTotal(const TSimpleSB &basket, const TSimpleEntry &entry, TZubDecimal &total)
{
    QString priceText = basket.GetPriceFieldValue(entry);
    // The unit price steps in for an empty price column only. A price column with text that is no
    // number makes the line fail instead of falling back.
    if (priceText.isEmpty())
        priceText = entry.Fixed.Price;
    TZubDecimal price;
    TZubDecimal quantity;
    if (!TZubDecimal::TryParse(priceText, price)
        || !TZubDecimal::TryParse(entry.Fixed.Quantity, quantity))
        return false;
    // Written on success only; after false the caller's total is unchanged.
    total = price * quantity;
    return true;
}

// The stored form of an amount: four decimals, more where it has them.
QString AmountText(const TZubDecimal &amount)
{
    // An amount of 12.5 has scale 1 and is written with max(4, 1) = 4 decimals, as 12.5000; one
    // with scale 6 keeps its six.
    return amount.ToFixedText(qMax(4, amount.Scale()));
}

} // namespace

QString BasketAddressGroup(int kind)
{
    return AddressKindTag(kind);
}

// Reverses BasketAddressGroup by trying each kind in turn. The -1 for other groups must be tested
// before the result is used as an index into m_addresses.
int BasketAddressKindOfGroup(const QString &group)
{
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        if (AddressKindTag(kind) == group)
            return kind;
    }
    return -1;
}

TZubBestellListeNormal::TZubBestellListeNormal()
{
    // Index and kind are the same number, which lets the other methods index the array directly by
    // kind.
    for (int kind = 0; kind < AddressKindCount; ++kind)
        m_addresses[size_t(kind)].Kind = quint8(kind);
}

TZubBestellListeNormal::~TZubBestellListeNormal() = default;

bool TZubBestellListeNormal::KindIs(QStringView kind) const
{
    // Asks for the column first, so with a header that has no B_ART no kind matches.
    return m_header.HasField(u"B_ART"_s) && m_header.Value(u"B_ART"_s) == kind;
}

// Answers -1 both when the header has no B_ART and when its text is no whole number: " 2 " gives
// 2, an empty text gives -1.
int TZubBestellListeNormal::GetOrderKind()
{
    if (!m_header.HasField(u"B_ART"_s))
        return -1;
    bool valid = false;
    const int kind = m_header.Value(u"B_ART"_s).trimmed().toInt(&valid);
    return valid ? kind : -1;
}

void TZubBestellListeNormal::GetOrderKinds(TBestellTypList &list, TZubConfig &config)
{
    list.clear();
    TBestellTypen kinds;
    kinds.Load(config);
    // Copied because kinds is local to this method; pointers to its items would dangle once it
    // returns.
    for (int i = 0; i < kinds.Count(); ++i)
        list.push_back(std::make_unique<TBestellTyp>(*kinds.GetItem(i)));
}

void TZubBestellListeNormal::LoadFieldConfig(TZubConfig &config)
{
    // Detaches the basket from its database while just the layout is read. LoadOrder sets the
    // database again afterwards, so this method must not run between that and the loading of the
    // entries.
    m_basket.Database = nullptr;
    m_basket.SetConfig(&config);
    m_basket.LoadFieldLayout();
    m_generalFields.Clear();
    config.ReadStuecklistenFelder(u"DATABASE\\BestellfelderAllgemein"_s, m_generalFields);

    // Starts from an empty list, so a second call with another configuration leaves no stale
    // names.
    m_valueNames.clear();
    const auto add = [this](const QString &group, const QString &field) {
        const QString name = group + u'.' + field;
        // A name that turns up twice keeps its first place, which also fixes the order of groups
        // and fields in the lists.
        if (!m_valueNames.contains(name))
            m_valueNames.append(name);
    };
    const TStuecklistenFelderTyp &layout = m_basket.Layout;
    // Columns are named by their Mechanik key whatever kinds of items the basket holds, so that a
    // stored layout fits any order. GetValue changes to the key of the entry's own kind.
    for (int i = 0; i < layout.Count(); ++i)
        add(PosGroup, layout.GetItem(i)->GetKey(BasketItemKind::Mechanik, true));
    // The additional data is offered from database version 4.9 on.
    if (AtLeast49(config))
        add(AddGroup, AddData);
    for (int i = 0; i < m_generalFields.Count(); ++i)
        add(AllGroup, m_generalFields.GetFeld(i)->Name());
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        for (int field = 0; field < AddressFieldCount; ++field)
            add(BasketAddressGroup(kind), AddressFieldName(field));
    }
    for (const TBasketMiscField &misc : BasketMiscFields)
        add(MiscGroup, misc.Name.toString());
    // Added last. A plugin may use the section of a built-in group; its fields then appear in that
    // group, as GetFields compares nothing but the prefix.
    for (const TPluginOrderField &field :
        CollectPluginOrderFields(PluginManager, config.GetViewerLanguage()))
        add(field.Section, field.Name);
}

void TZubBestellListeNormal::LoadOrder(
    const QString &key, TZubConfig &config, quint8, TZubDbsBase *database)
{
    // Has to come first, as it detaches the database and rebuilds the names; the database, plugin
    // manager and entries follow below.
    LoadFieldConfig(config);
    m_header.Clear();
    // The header and the basket entries are read with the same user and key, so both belong to the
    // same order.
    const QString user = config.ReadBool(u"USER\\Bestellung\\BestUseGlobal"_s, false)
        ? QString()
        : GetCurrentUserName(false);
    // A null pointer or a database of another class gives nullptr here. The header then stays
    // cleared and the basket is emptied, so nothing of a previously loaded order is printed.
    auto *catalogue = dynamic_cast<TZubDbs *>(database);
    if (catalogue)
        catalogue->ReadOrderHeader(m_header, user, key);
    m_basket.SetDatabase(catalogue);
    m_basket.SetConfig(&config);
    m_basket.SetPluginManager(PluginManager);
    m_basket.User = user;
    m_basket.SatzId = key;
    // Read again now that the database and the plugin manager are set; LoadFieldConfig read the
    // layout without a database. It must precede Load.
    m_basket.LoadFieldLayout();
    if (catalogue)
        m_basket.Load(user, key);
    else
        m_basket.ClearEntries();
    // Copies out of the header, so it can't run before the header is read. After a cleared header
    // it also removes the addresses of the order before.
    FillAddresses();
}

void TZubBestellListeNormal::FillAddresses()
{
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        TZubBestAdress &address = m_addresses[size_t(kind)];
        address.Clear();
        const QString prefix = AddressKindColumnPrefix(kind);
        // The header's address columns are numbered from 1, so the names run from prefix + "1" to
        // prefix + AddressColumnCount. The number is translated by AddressFieldOfColumn and must
        // not be used as the field index itself.
        for (int n = 1; n <= AddressColumnCount; ++n)
            address.SetField(
                AddressFieldOfColumn(n), m_header.ValueOrEmpty(prefix + QString::number(n)));
    }
}

void TZubBestellListeNormal::GetGroups(QStringList &list, int)
{
    list.clear();
    for (const QString &name : std::as_const(m_valueNames)) {
        // Takes the text before the first point: "ALL.BEST_H.B_ART" belongs to group "ALL".
        const QString group = name.section(u'.', 0, 0);
        if (!list.contains(group))
            list.append(group);
    }
}

void TZubBestellListeNormal::GetFields(const QString &group, QStringList &list, int)
{
    list.clear();
    // The point belongs to the prefix, otherwise a group would also match longer groups that begin
    // with its name. The rest keeps its own points: "ALL.BEST_H.B_ART" gives "BEST_H.B_ART".
    const QString prefix = group + u'.';
    for (const QString &name : std::as_const(m_valueNames)) {
        if (name.startsWith(prefix))
            list.append(name.mid(prefix.size()));
    }
}

// Built-in groups are answered before the plugins are asked, so a plugin that adds fields to one
// of them can't change its caption.
QString TZubBestellListeNormal::GetGroupCaption(const QString &group)
{
    if (group == PosGroup)
        return TranslateW(u"!!Bestellpositionen"_s);
    if (group == AddGroup)
        return TranslateW(u"!!Zusatzdaten"_s);
    if (group == AllGroup)
        return TranslateW(u"!!Allgemeine Bestellfelder"_s);
    if (const int kind = BasketAddressKindOfGroup(group); kind >= 0)
        return AddressKindCaption(kind, false);
    if (group == MiscGroup)
        return TranslateW(u"!!sonstige Bestellfelder"_s);
    QString caption;
    if (PluginManager) {
        for (int index = 0; index < PluginManager->PluginCount(); ++index) {
            for (int no = 0; no < PluginManager->OrderFieldCount(index); ++no) {
                // Declared inside the loop so that each query starts with an empty field and no
                // caption is carried over from the one before.
                TPluginOrderField field;
                PluginManager->GetOrderFieldInfo(index, no, field, GetLanguage());
                // The search doesn't stop at a match: of several captions for the section the last
                // that isn't empty wins.
                if (field.Section == group && !field.ColumnCaption.isEmpty())
                    caption = field.ColumnCaption;
            }
        }
    }
    return caption;
}

QString TZubBestellListeNormal::GetFieldCaption(
    TZubConfig &config, const QString &group, const QString &language, const QString &field)
{
    if (group == PosGroup) {
        const TStuecklistenFeldTyp *column = FindColumn(m_basket.Layout, field);
        return column ? column->Text.GetText(language) : QString();
    }
    if (group == AllGroup) {
        for (int i = 0; i < m_generalFields.Count(); ++i) {
            const TStuecklistenFeld *general = m_generalFields.GetFeld(i);
            if (general->Name() != field)
                continue;
            const QString caption = general->Caption.GetText(language);
            // A general field without a caption of its own in this language takes the one the
            // configuration knows for the full TABLE.FIELD name.
            return caption.isEmpty()
                ? config.GetFieldCaptionByFullName(field, nullptr, false, language)
                : caption;
        }
        return QString();
    }
    if (group == AddGroup && field == AddData)
        return TranslateW(u"!!Zusatzdaten"_s, language);
    if (BasketAddressKindOfGroup(group) >= 0)
        return AddressFieldCaption(AddressFieldIndexByName(field));
    if (group == MiscGroup) {
        for (const TBasketMiscField &misc : BasketMiscFields) {
            if (misc.Name == field)
                return TranslateW(misc.Caption.toString());
        }
        return TranslateW(BasketMiscFields[0].Caption.toString());
    }
    for (const TPluginOrderField &plugin : CollectPluginOrderFields(PluginManager, language)) {
        if (plugin.Section == group && plugin.Name == field)
            return plugin.Caption;
    }
    return QString();
}

// Leads different spellings of a basket column back to the one key that LoadFieldConfig listed, so
// the dialog can find it. Names of other groups and of unknown columns come back unchanged.
QString TZubBestellListeNormal::NormalizeFieldName(const QString &name)
{
    if (!name.startsWith(PosGroup + u'.'))
        return name;
    const TStuecklistenFeldTyp *column = FindColumn(m_basket.Layout, name.mid(PosGroup.size() + 1));
    return column ? PosGroup + u'.' + column->GetKey(BasketItemKind::Mechanik, true) : name;
}

QString TZubBestellListeNormal::FormatPriceText(const QString &value, const QString &dataLanguage)
{
    // Without a formatter the stored form is printed, for example 12.5000. With one, amounts
    // calculated here are shown like the price field PREISE.P_PREIS.
    if (!ValueFormatter)
        return value;
    return ValueFormatter->GetPrintText(u"PREISE"_s, u"P_PREIS"_s, value, dataLanguage);
}

// Most fields come from the header or the configuration and are the same at each position; PRICE
// and POS-NO depend on the position, and TOTAL-PRICE runs over the whole basket.
QString TZubBestellListeNormal::MiscValue(int position, const QString &field, TZubConfig &config,
    const QString &dataLanguage, const QString &interfaceLanguage)
{
    const bool inList = position >= 0 && position < m_basket.Count();
    const QString kind = m_header.ValueOrEmpty(u"B_ART"_s);
    if (field == u"TYPE"_s) {
        QString caption;
        GetOrderKindCaption(config, kind, interfaceLanguage, caption);
        return caption;
    }
    // The three X fields are check boxes of a form: kind 1 marks OFFERX, 0 marks ORDERX and 2
    // marks QUOTEX. At most one is marked, and none when the header has no kind.
    if (field == u"OFFERX"_s)
        return kind == u"1"_s ? u"X"_s : QString();
    if (field == u"ORDERX"_s)
        return kind == u"0"_s ? u"X"_s : QString();
    if (field == u"QUOTEX"_s)
        return kind == u"2"_s ? u"X"_s : QString();
    if (field == u"DELIVDATE"_s)
        return OrderStampAsDate(m_header.ValueOrEmpty(u"B_DATUM"_s));
    if (field == u"ORDERDATE"_s)
        return OrderStampAsDate(m_header.ValueOrEmpty(u"B_BDATUM"_s));
    if (field == u"SHIPPING"_s) {
        const QString shipping = m_header.ValueOrEmpty(u"B_VERSAND"_s);
        // With this setting the header's text is printed as it stands; otherwise it goes through
        // ShippingMethodText, which needs the interface language.
        if (config.ReadBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, false))
            return shipping;
        return ShippingMethodText(config, shipping, interfaceLanguage);
    }
    if (field == u"REF"_s)
        return m_header.ValueOrEmpty(u"B_BETREFF"_s);
    // a position's price is its unit price times its quantity, and the
    // order's total the sum of these, as the basket shows them
    if (field == u"PRICE"_s) {
        if (!inList)
            return QString();
        TZubDecimal total;
        return LineTotal(m_basket, *m_basket.GetItem(position), total)
            ? FormatPriceText(AmountText(total), dataLanguage)
            : QString();
    }
    if (field == u"TOTAL-PRICE"_s) {
        TZubDecimal sum;
        // Tells a basket without a countable line, which prints nothing, from one whose sum is
        // zero, which prints an amount.
        bool any = false;
        for (int i = 0; i < m_basket.Count(); ++i) {
            TZubDecimal total;
            // Lines without a numeric price or quantity are left out and the rest is still summed:
            // 2.50 x 4, a line without a price and 1.25 x 2 give 12.5, passed on as 12.5000.
            if (LineTotal(m_basket, *m_basket.GetItem(i), total)) {
                sum += total;
                any = true;
            }
        }
        return any ? FormatPriceText(AmountText(sum), dataLanguage) : QString();
    }
    if (field == u"CURRENCY"_s)
        return config.GetCurrency();
    // Positions count from 0 inside the program and from 1 on paper.
    if (field == u"POS-NO"_s)
        return QString::number(position + 1);
    return QString();
}

QString TZubBestellListeNormal::GetValue(int position, int, const QString &name, TZubConfig &config,
    TZubDbsBase *, const QString &dataLanguage, const QString &interfaceLanguage,
    QString &typedName)
{
    // Cleared at the start because just the basket columns and general fields set it; a caller
    // that reuses its variable must not keep the name of the previous value.
    typedName.clear();
    QString value;
    // Splits at the first point only, as field names have points too: "ALL.BEST_H.B_REF" gives
    // "ALL" and "BEST_H.B_REF". A name without a point is taken as a group with an empty field.
    const qsizetype point = name.indexOf(u'.');
    const QString group = point < 0 ? name : name.left(point);
    const QString field = point < 0 ? QString() : name.mid(point + 1);
    const bool inList = position >= 0 && position < m_basket.Count();
    // Null outside the list. Header, address and most misc values are still answered then, which
    // texts outside the detail table need.
    const TSimpleEntry *entry = inList ? m_basket.GetItem(position) : nullptr;

    if (group == PosGroup) {
        if (const TStuecklistenFeldTyp *column = FindColumn(m_basket.Layout, field);
            column && entry) {
            // The column is found by its Mechanik key but read by the key of the entry's own kind,
            // so one printed column can show different source fields for different kinds of items.
            value = m_basket.GetFieldValue(*entry, column->GetKey(entry->ItemKind, true));
            typedName = column->GetKey(entry->ItemKind, false);
        }
    } else if (group == AddGroup) {
        if (field == AddData && entry)
            value = entry->Fixed.AddData;
    } else if (group == AllGroup) {
        for (int i = 0; i < m_generalFields.Count(); ++i) {
            if (m_generalFields.GetFeld(i)->Name() != field)
                continue;
            // The header's columns have no table name, so "BEST_H.B_DATUM" is looked up as
            // "B_DATUM".
            const QString column = field.section(u'.', 1);
            if (m_header.HasField(column)) {
                value = m_header.Value(column);
                typedName = field;
            }
        }
    } else if (const int kind = BasketAddressKindOfGroup(group); kind >= 0) {
        value = m_addresses[size_t(kind)].GetField(AddressFieldIndexByName(field));
    } else if (group == MiscGroup) {
        value = MiscValue(position, field, config, dataLanguage, interfaceLanguage);
    }

    // Runs after the built-in groups and overrides them: a plugin field with the same section and
    // name replaces the value, even with an empty answer. If several match, the last one counts.
    if (PluginManager) {
        TZubRecord record;
        // Without an entry the plugin receives an empty record and has just the header to work
        // with.
        if (entry)
            m_basket.EntryToRecord(*entry, record);
        for (const TPluginOrderField &plugin :
            CollectPluginOrderFields(PluginManager, interfaceLanguage)) {
            if (plugin.Section != group || plugin.Name != field)
                continue;
            QString answer;
            PluginManager->GetOrderFieldValue(
                plugin.PluginIndex, plugin.Section, plugin.Name, &record, &m_header, false, answer);
            value = answer;
        }
    }
    return value;
}

// --- the default layout -------------------------------------------------------------------------

void TZubBestellListeNormal::BuildBasketColumns(TPrintTableObject &table,
    const TStuecklistenFelderTyp &layout, const QString &totalField, TZubConfig &config,
    int &lastWidth, int &othersWidth)
{
    const bool total = config.ReadBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false);
    std::vector<const TStuecklistenFeldTyp *> visible;
    bool secondLine = false;
    double widthSum = 0;
    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeldTyp *column = layout.GetItem(i);
        // One column with AddData is enough to give every entry a second body row.
        secondLine = secondLine || column->AddData;
        if (!column->Visible)
            continue;
        visible.push_back(column);
        widthSum += column->Breite;
    }
    // The total column has a fixed width of 200 (20 mm), and the configured columns share the
    // rest: of a table 2600 wide, 2400 remain.
    const double space = table.Pos->Position.Width - (total ? 200 : 0);
    const int columns = int(visible.size()) + (total ? 1 : 0);
    // Going through zero discards the existing columns, so that none of their settings survive in
    // the new ones.
    table.SetColumnCount(0);
    table.SetColumnCount(columns);
    TPrintTableObjectRows &header = *table.GetHeaderRows();
    TPrintTableObjectRows &body = table.GetDataRows();
    header.SetRowCount(1);
    body.SetRowCount(secondLine ? 2 : 1);
    // Scales from a height of 50 at font size 8: size 9 gives 56.25, rounded to 56, and size 10
    // gives 62.5, rounded to 63. The absolute value keeps the height positive for a negative size.
    const int height = int(std::lround(50.0 * std::abs(table.Font->Font.Size()) / 8.0));
    header.GetRow(0)->SetHeight(height);
    for (int r = 0; r < body.GetRowCount(); ++r)
        body.GetRow(r)->SetHeight(height);

    // Writes the width into each row of header and body, as it is stored per cell; a row left out
    // would no longer line up. The row counts must be set before it is called.
    const auto setWidth = [&](int column, int width) {
        for (TPrintTableObjectRows *rows : { &header, &body }) {
            for (int r = 0; r < rows->GetRowCount(); ++r)
                rows->GetCell(column, r)->Width->Value = width;
        }
    };
    lastWidth = 0;
    othersWidth = 0;
    std::vector<int> widths;
    for (size_t c = 0; c < visible.size(); ++c) {
        const TStuecklistenFeldTyp &column = *visible[c];
        const bool price = column.IsPriceField(BasketItemKind::Mechanik);
        TPrintTableObjectCell &head = *header.GetCell(int(c), 0);
        HeaderCell(head);
        SetCaption(head, column.Text);
        if (price) {
            // Must follow SetCaption, which clears the fields and sets the texts that the suffix
            // is appended to.
            AddCurrencySuffix(*head.Text, config, u"MISC.CURRENCY"_s);
            head.Align->SetAlign(2);
        }
        // Shares the space in proportion to the configured widths: with 2400 and widths 60, 80 and
        // 100 the columns get 600, 800 and 1000. Fractions are cut off, so the sum may fall
        // slightly short. If all widths are 0 the space is divided evenly.
        const int width = widthSum > 0 ? int(column.Breite * space / widthSum)
                                       : int(space / std::max<size_t>(visible.size(), 1));
        widths.push_back(width);
        setWidth(int(c), width);
        TPrintTableObjectCell &cell = *body.GetCell(int(c), 0);
        cell.Text->Clear();
        cell.Text->UserLanguage = 0;
        // The line that closes an entry belongs under its last row, so the first row draws it only
        // when there is no second.
        CellFrame(cell, false, body.GetRowCount() == 1);
        if (price)
            cell.Align->SetAlign(2);
        AddDatabaseTextField(*cell.Text, u"POS."_s + column.GetKey(BasketItemKind::Mechanik, true));
        if (body.GetRowCount() == 2) {
            TPrintTableObjectCell &second = *body.GetCell(int(c), 1);
            second.Text->Clear();
            second.Text->UserLanguage = 0;
            CellFrame(second, false, true);
            // The additional data appears below each column flagged for it; the other cells of the
            // second row stay empty but still draw the closing line.
            if (column.AddData)
                AddDatabaseTextField(*second.Text, u"ADD.DATA"_s);
        }
    }
    if (total) {
        // The total column sits behind the visible ones, so its index equals their count.
        const int c = int(visible.size());
        TPrintTableObjectCell &head = *header.GetCell(c, 0);
        HeaderCell(head);
        SetCaption(head, ViewerLanguageTranslations(config, u"!!Summe"_s));
        AddCurrencySuffix(*head.Text, config, u"MISC.CURRENCY"_s);
        head.Align->SetAlign(2);
        widths.push_back(200);
        setWidth(c, 200);
        TPrintTableObjectCell &cell = *body.GetCell(c, 0);
        cell.Text->Clear();
        cell.Text->UserLanguage = 0;
        CellFrame(cell, false, body.GetRowCount() == 1);
        cell.Align->SetAlign(2);
        // The caller names the value; for the basket it is MISC.PRICE, which MiscValue works out
        // for the position of the row.
        AddDatabaseTextField(*cell.Text, totalField);
        if (body.GetRowCount() == 2) {
            TPrintTableObjectCell &second = *body.GetCell(c, 1);
            second.Text->Clear();
            CellFrame(second, false, true);
        }
    }
    // Lets the caller place a sum below the last column: widths 600, 800, 1000 and 200 give
    // lastWidth 200 and othersWidth 2400. Without columns both stay 0.
    if (!widths.empty()) {
        lastWidth = widths.back();
        for (size_t i = 0; i + 1 < widths.size(); ++i)
            othersWidth += widths[i];
    }
}

void TZubBestellListeNormal::AddAddressBlock(
    TPrintConfigBaseObject *band, int kind, const QString &label, double x)
{
    const QString group = BasketAddressGroup(kind);
    AddText(band, x, 400, 550, 50, label, 9, 4);
    double y = 470;
    // Walks the address fields by their numeric order, so the order of the constants is the order
    // of the printed lines.
    for (int field = AdrKndID; field <= AdrEmail; ++field) {
        // The city is printed on the line of the zip code. Skipping it before y is advanced avoids
        // an empty line.
        if (field == AdrCity)
            continue;
        TPrintDataTextObject *text
            = AddDataText(band, x, y, 550, 50, group, AddressFieldName(field), 9, 0, false, true);
        text->Align->SetAlign(6);
        if (field == AdrKndID) {
            text->Font->Font.SetStyle(1);
            // Only the sender shows the customer number. Other kinds keep the emptied, underlined
            // text, so the lines of address blocks side by side stay level.
            if (kind == AddressKindSender)
                SetLabelSuffix(*text, u"!!KdNr:"_s);
            else
                text->Text->Clear();
        } else if (field == AdrZip) {
            // AddDataText has already added the zip code as %1, so the city added next becomes %2.
            text->Text->FormatString = u"%1 %2"_s;
            AddDatabaseTextField(*text->Text, group + u'.' + AddressFieldName(AdrCity));
        } else if (field == AdrPhone) {
            SetLabelSuffix(*text, u"!!Tel:"_s);
        } else if (field == AdrFax) {
            SetLabelSuffix(*text, u"!!Fax:"_s);
        } else if (field == AdrEmail) {
            SetLabelSuffix(*text, u"!!E-Mail:"_s);
        }
        y += 50;
    }
}

// Starts at x 1900, to the right of the third possible address block, which ends at 1300 + 550 =
// 1850.
void TZubBestellListeNormal::AddRecipientBlock(TPrintConfigBaseObject *band)
{
    const QString group = BasketAddressGroup(AddressKindReceiver);
    struct TLine {
        int Field;
        double Y;
        int Size;
        bool Bold;
        QStringView Label;
    };
    // Each line carries its own height on the page, so a line added or removed here doesn't move
    // the others.
    const TLine lines[] = {
        { AdrName, 270, 11, true, {} },
        { AdrName2, 320, 11, true, {} },
        { AdrContact, 375, 10, false, {} },
        { AdrStreet, 425, 10, false, {} },
        { AdrZip, 475, 10, true, {} },
        { AdrPhone, 525, 10, false, u"!!Tel:" },
        { AdrFax, 575, 10, false, u"!!Fax:" },
        { AdrEmail, 625, 10, false, u"!!E-Mail:" },
    };
    for (const TLine &line : lines) {
        TPrintDataTextObject *text = AddDataText(band, 1900, line.Y, 800, 50, group,
            AddressFieldName(line.Field), line.Size, line.Bold ? 1 : 0, false, false);
        if (line.Field == AdrZip) {
            text->Text->FormatString = u"%1 %2"_s;
            AddDatabaseTextField(*text->Text, group + u'.' + AddressFieldName(AdrCity));
        }
        if (!line.Label.isEmpty())
            SetLabelSuffix(*text, line.Label.toString());
    }
}

// Places one row of label and value per field, each 50 high, and returns the y below the last:
// four rows from 1020 end at 1220.
double TZubBestellListeNormal::AddHeaderFields(
    TPrintConfigBaseObject *band, TZubConfig &config, double y)
{
    if (config.ReadBool(u"VIEWER\\MitKennung"_s, false)) {
        AddText(band, 100, y, 450, 50, u"!!Katalogkennung"_s, 9, 5)->Align->SetAlign(6);
        // Built by hand because the value is a print function and AddDataText binds nothing but
        // GROUP.FIELD values.
        auto *identifier = new TPrintDataTextObject(band);
        TPrintPosition position = identifier->Pos->Position;
        position.X = 600;
        position.Y = y;
        position.Width = 1500;
        position.Height = 50;
        identifier->Pos->SetPosition(position);
        identifier->Font->Font.SetSize(9);
        identifier->Align->SetAlign(6);
        identifier->Text->Clear();
        identifier->Text->UserLanguage = 0;
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = tdkFunction;
        field->Value = u"CD_KennungLang"_s;
        identifier->Text->AddField(std::move(field));
        TPrintFrame &frame = identifier->Frame->Frame;
        frame.SetKind(fkCustom);
        frame.Bottom = { true, 1 };
        frame.LineWidth = 1;
        y += 50;
    }
    QStringList fields;
    // Reads the names collected by LoadFieldConfig, which therefore must have run; general fields
    // appear in their configured order.
    GetFields(AllGroup, fields, 0);
    for (const QString &field : std::as_const(fields)) {
        // The order kind is left out here, as the head band already prints it in large type as
        // MISC.TYPE.
        if (field == u"BEST_H.B_ART"_s)
            continue;
        // Created without a caption, because the caption comes from the field and not from a text
        // to translate; it is filled in per language below.
        TPrintDataTextObject *label = AddText(band, 100, y, 450, 50, QString(), 9, 5);
        label->Align->SetAlign(6);
        TZubMultiSprache caption;
        for (const QString &language : config.GetViewerLanguages(false))
            caption.SetText(language, GetFieldCaption(config, AllGroup, language, field));
        label->Text->FormatStringMulti = caption;
        label->NameProperty()->Value = caption.GetText(config.GetViewerLanguage());
        // Both dates and the shipping method are bound to their MISC names so that MiscValue
        // converts them. Bound through ALL they would print the raw header text.
        QString group = MiscGroup;
        QString bound;
        if (field == u"BEST_H.B_DATUM"_s)
            bound = u"DELIVDATE"_s;
        else if (field == u"BEST_H.B_BDATUM"_s)
            bound = u"ORDERDATE"_s;
        else if (field == u"BEST_H.B_VERSAND"_s)
            bound = u"SHIPPING"_s;
        else {
            group = AllGroup;
            bound = field;
        }
        AddDataText(band, 600, y, 1500, 50, group, bound, 9, 0, false, true)->Align->SetAlign(6);
        y += 50;
    }
    return y;
}

void TZubBestellListeNormal::BuildDefaultLayout(TPrintConfigBestell &root)
{
    TZubConfig &config = root.Config();
    // Has to run before nodes are added: the header fields come from the value names and the table
    // columns from the basket layout.
    LoadFieldConfig(config);
    auto *page = new TPrintPage(&root);
    page->UseDataState->Value = false;
    TPrintBand *area = AddBand(page, u"!!Druckbereich"_s, 0, 0, 100, 1900, 1, true, 0, 1900);
    TPrintBand *head = AddBand(area, u"!!Kopfbereich"_s, 0, 0, 100, 100, 1, true, 0, 2100);
    head->BandDataControl->Value = 2;
    AddDataText(head, 100, 130, 1300, 90, MiscGroup, u"TYPE"_s, 18, 0, false, false);
    AddAddressBlock(head, AddressKindSender, u"!!Besteller:"_s, 100);
    const bool delivery = config.ReadBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, false);
    if (delivery)
        AddAddressBlock(head, AddressKindDelivery, u"!!Lieferadresse:"_s, 700);
    // The billing address moves up to the second place at x 700 when there is no delivery address,
    // so no gap is left between the blocks.
    if (config.ReadBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, false))
        AddAddressBlock(head, AddressKindBilling, u"!!Rechnungsadresse:"_s, delivery ? 1300 : 700);
    AddRecipientBlock(head);
    const QString logo = config.ReadFileName(u"DATABASE\\Bestellung\\Logo"_s, QString());
    // If the configured file does not exist, no picture node is created and the layout simply has
    // no logo.
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
        auto *picture = new TPrintStaticDrawingObject(head);
        picture->FileName->FileName = logo;
        picture->Scale->Value = true;
        TPrintPosition position = picture->Pos->Position;
        position.X = 2300;
        position.Y = 140;
        position.Width = 400;
        position.Height = 400;
        picture->Pos->SetPosition(position);
        picture->Align->SetAlign(2);
    }
    AddHeaderFields(head, config, 1020);
    AddPageNumber(page);
    // Keeps a fixed distance of 100 between the head and the detail band; its height does not
    // adapt.
    AddBand(area, u"!!Abstandhalter"_s, 0, 0, 100, 100, 1, false, 0, 100);
    TPrintBand *detail = AddBand(area, u"!!Detail"_s, 0, 0, 100, 100, 1, true, 0, 2100);
    auto *table = new TPrintViewerBestellLstObject(detail);
    // The variable is kept after SetPosition, because the end band below derives its x from the
    // table's left edge.
    TPrintPosition position = table->Pos->Position;
    position.X = 100;
    position.Y = 0;
    position.Width = 2600;
    position.Height = 200;
    position.Placement = ppFree;
    position.AutoHeight = true;
    position.HeightMin = 200;
    position.HeightMax = 3000;
    table->Pos->SetPosition(position);
    int lastWidth = 0;
    int othersWidth = 0;
    // Uses the width just set for the table, so the position must be applied before. The two
    // widths it returns are needed for the end band.
    BuildBasketColumns(*table, m_basket.Layout, u"MISC.PRICE"_s, config, lastWidth, othersWidth);
    // The same setting adds the total column in BuildBasketColumns, so the last column is that
    // column whenever this band exists.
    if (config.ReadBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false)) {
        TPrintBand *end = AddBand(page, u"!!Endbereich"_s, 0, 0, 100, 100, 1, false, 100, 100);
        end->BandDataControl->Value = 3;
        // With the table at 100 and 2400 for the other columns the sum starts at 2500 and is 200
        // wide, exactly below the total column; its caption fills the 500 to the left of it.
        const double totalX = position.X + othersWidth;
        AddText(end, totalX - 500, 50, 500, 50, u"!!Gesamtsumme:"_s, 9, 0)->Align->SetAlign(5);
        AddDataText(end, totalX, 50, lastWidth, 50, MiscGroup, u"TOTAL-PRICE"_s, 9, 0, false, false)
            ->Align->SetAlign(5);
    }
}
