/*
 * Moves an address between its array of texts and three outside forms: order-header columns, an
 * address-book entry in the configuration, and numbered configuration values. The column form and
 * the numbered form both go through AddressFieldOfColumn and so share one numbering; the
 * address-book form goes by field name and is the one that carries AdrAdressId. The list owns its
 * entries and uses TZubBestAdress::Equals to keep duplicates out. Loading a list also wipes its
 * mandatory flags, so LoadMandatory has to run after Load.
 */
#include "orders/zub_order_address.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/containers/zub_maps.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Name is stored data, since it goes into configuration keys and the "type" attribute; the
// captions go through TranslateW.
struct TKindTexts {
    const char16_t *Name;
    const char16_t *Caption;
    const char16_t *RoleCaption;
    const char16_t *Tag;
};
// The rows stand in the order of the AddressKind constants, and OrderHeaderAddresses is indexed by
// the same number, so a new or moved kind has to change in both. Changing a Name cuts off what is
// already stored: the book of kind 1 lies under "USER\BestellAdressen\Absender".
constexpr TKindTexts Kinds[AddressKindCount] = {
    { u"Empfänger", u"!!Empfänger", u"!!Wo wird bestellt", u"Supplier" },
    { u"Absender", u"!!Absender", u"!!Wer bestellt", u"Buyer" },
    { u"Rechnungsempfänger", u"!!Rechnungsempfänger", u"!!Rechnungsempfänger", u"Bill" },
    { u"Lieferadressen", u"!!Lieferadressen", u"!!Lieferadressen", u"Deliver" },
};

struct TFieldTexts {
    const char16_t *Name;
    const char16_t *Caption;
};
// The rows stand in the order of the Adr constants. Name is also part of configuration keys:
// address-book entries use it in upper case ("KNDID"), the mandatory flags as written here
// ("KndID").
constexpr TFieldTexts Fields[AddressFieldCount] = {
    { u"KndID", u"!!Kundennummer" },
    { u"Name", u"!!Firma" },
    { u"Name2", u"!!Name" },
    { u"Contact", u"!!Kontakt / Abteilung" },
    { u"Street", u"!!Straße / Postfach" },
    { u"Zip", u"!!PLZ" },
    { u"City", u"!!Ort" },
    { u"Country", u"!!Land" },
    { u"Phone", u"!!Telefon" },
    { u"Fax", u"!!Fax" },
    { u"Email", u"!!E-Mail" },
    { u"Url", u"!!URL" },
    { u"AdressId", u"!!Adress-ID" },
};

bool IsKind(int kind)
{
    return kind >= 0 && kind < AddressKindCount;
}

bool IsField(int index)
{
    return index >= 0 && index < AddressFieldCount;
}

// The column of number n (1..12) in the kind's group of BEST_H.
QString ColumnName(int kind, int n)
{
    // Kind 0 and n = 12 give "B_EMPF12". An invalid kind has an empty prefix and would leave the
    // bare number, so callers need a kind of 0..3.
    return AddressKindColumnPrefix(kind) + QString::number(n);
}

const QString TypeAttribute = u"type"_s;
const QString CountAttribute = u"Count"_s;

} // namespace

// --- the tables ----------------------------------------------------------------------

QString AddressKindName(int kind)
{
    return IsKind(kind) ? QString::fromUtf16(Kinds[kind].Name) : QString();
}

QString AddressKindTag(int kind)
{
    return IsKind(kind) ? QString::fromUtf16(Kinds[kind].Tag) : QString();
}

QString AddressKindKey(int kind)
{
    return IsKind(kind) ? OrderHeaderAddresses[kind].KeySuffix.toString() : QString();
}

QString AddressKindCaption(int kind, bool asRole, const QString &language)
{
    if (!IsKind(kind))
        return QString();
    return TranslateW(
        QString::fromUtf16(asRole ? Kinds[kind].RoleCaption : Kinds[kind].Caption), language);
}

QString AddressKindColumnPrefix(int kind)
{
    return IsKind(kind) ? OrderHeaderAddresses[kind].ColumnPrefix.toString() : QString();
}

QString AddressFieldName(int index)
{
    return IsField(index) ? QString::fromUtf16(Fields[index].Name) : QString();
}

QString AddressFieldCaption(int index, const QString &language)
{
    return IsField(index) ? TranslateW(QString::fromUtf16(Fields[index].Caption), language)
                          : QString();
}

int AddressFieldIndexByName(const QString &name)
{
    int found = 0;
    for (int i = 0; i < AddressFieldCount; ++i) {
        // The comparison is case-sensitive, so the upper-case form used in the address book does
        // not match. A result of 0 can mean KndID or no match.
        if (name == QStringView(Fields[i].Name))
            found = i;
    }
    return found;
}

int AddressFieldOfColumn(int n)
{
    // A loop over 1..AddressColumnCount visits fields 1..11 and then field 0, so each of the
    // twelve is reached once and AdrAdressId not at all.
    if (n >= 1 && n <= 11)
        return n;
    if (n == 12)
        return AdrKndID;
    if (n == 13)
        return AdrAdressId;
    return -1;
}

bool IsValidEmailAddress(const QString &text)
{
    // This test also turns away the empty text, for which all_of below would be true.
    if (text.count(u'@') != 1)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'@' || u == u'-' || u == u'.' || u == u'_' || (u >= u'a' && u <= u'z')
            || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    });
}

QString DefaultAddressPrefix(int kind)
{
    return OrderDefaultsKey.toString() + AddressKindKey(kind);
}

QString AddressBookKey(int kind)
{
    return u"USER\\BestellAdressen\\"_s + AddressKindName(kind);
}

// --- one address ---------------------------------------------------------------------

QString TZubBestAdress::GetField(int index) const
{
    return IsField(index) ? m_fields[size_t(index)] : QString();
}

void TZubBestAdress::SetField(int index, const QString &text)
{
    if (IsField(index))
        m_fields[size_t(index)] = text;
}

void TZubBestAdress::Clear()
{
    for (QString &field : m_fields)
        field.clear();
}

void TZubBestAdress::Assign(const TZubBestAdress &source)
{
    // Assigning an address to itself changes nothing, so the copying is skipped.
    if (&source == this)
        return;
    Kind = source.Kind;
    for (int i = 0; i < AddressFieldCount; ++i) {
        // The exclusions of the target decide, not those of the source, and ExcludedFields itself
        // is not copied. With bit AdrEmail set here, the old e-mail stays while the other texts
        // are replaced.
        if (!ExcludedFields.test(size_t(i)))
            m_fields[size_t(i)] = source.m_fields[size_t(i)];
    }
}

// Not symmetric: if a excludes AdrPhone and only the phones differ, a.Equals(b) is true and
// b.Equals(a) is false. Kind takes no part in the comparison.
bool TZubBestAdress::Equals(const TZubBestAdress &other) const
{
    for (int i = 0; i < AddressColumnCount; ++i) {
        if (!ExcludedFields.test(size_t(i)) && m_fields[size_t(i)] != other.m_fields[size_t(i)])
            return false;
    }
    return true;
}

bool TZubBestAdress::IsEmpty() const
{
    // The rules of Equals apply: an address with text only in AdrAdressId or in excluded fields
    // counts as empty. Nothing is trimmed, so a single blank in a compared field makes the address
    // non-empty.
    return Equals(TZubBestAdress());
}

int TZubBestAdress::FindMissingMandatoryField(const TBestAdressRecords &list) const
{
    for (int i = 0; i < AddressFieldCount; ++i) {
        if (!list.IsMandatory(i))
            continue;
        const QString &text = m_fields[size_t(i)];
        // An empty e-mail fails here already, because it has no "@". For the other fields text
        // made only of blanks counts as missing.
        if (i == AdrEmail && !IsValidEmailAddress(text))
            return i;
        if (text.trimmed().isEmpty())
            return i;
    }
    return -1;
}

void TZubBestAdress::LoadFromOrderHeader(int kind, const TZubRecord &record)
{
    Kind = quint8(kind);
    // AdrAdressId has no column and keeps its old text, so an object that is used again needs
    // Clear first if that text must not survive.
    for (int n = 1; n <= AddressColumnCount; ++n)
        SetField(AddressFieldOfColumn(n), record.FieldByName(ColumnName(kind, n), true)->Value());
}

void TZubBestAdress::SaveToOrderHeader(TZubDbsBase *database, TZubRecord *record) const
{
    if (database == nullptr || record == nullptr)
        return;
    const QString table = ZubTable::BEST_H.toString();
    for (int n = 1; n <= AddressColumnCount; ++n) {
        const QString column = ColumnName(Kind, n);
        QString value = GetField(AddressFieldOfColumn(n));
        // Only the value for the record is shortened; the address keeps its full text. An address
        // read back from the header may therefore no longer equal the one that was saved.
        if (!database->FitsFieldLength(value, table, column)) {
            QString cut;
            database->TruncateToFieldLength(value, table, cut, true, column);
            value = cut;
        }
        record->SetValue(column, value);
    }
}

void TZubBestAdress::LoadFromConfig(TZubConfig &config, const QString &key)
{
    const QString type = config.ReadAttribute(key, TypeAttribute);
    // A type that matches no kind leaves Kind as it was; for the new objects made in
    // TBestAdressRecords::Load that is AddressKindReceiver.
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        if (type == AddressKindName(kind))
            Kind = quint8(kind);
    }
    for (int i = 0; i < AddressFieldCount; ++i)
        SetField(i, config.ReadString(key + u'\\' + AddressFieldName(i).toUpper(), QString()));
}

void TZubBestAdress::SaveToConfig(TZubConfig &config, const QString &key) const
{
    zubconfig::InUpdate(config, [&] {
        config.WriteAttribute(key, TypeAttribute, AddressKindName(Kind));
        for (int i = 0; i < AddressFieldCount; ++i)
            config.WriteString(key + u'\\' + AddressFieldName(i).toUpper(), GetField(i));
    });
}

void TZubBestAdress::LoadNumbered(TZubConfig &config, int kind, const QString &prefix)
{
    Kind = quint8(kind);
    const QStringList values = ReadNumberedValues(config, prefix, AddressColumnCount);
    // at() needs an index inside the list, so ReadNumberedValues has to deliver at least twelve
    // strings. The last one, at index 11, becomes KndID. AdrAdressId is left untouched.
    for (int n = 1; n <= AddressColumnCount; ++n)
        SetField(AddressFieldOfColumn(n), values.at(n - 1));
}

void TZubBestAdress::SaveNumbered(TZubConfig &config, const QString &prefix) const
{
    zubconfig::InUpdate(config, [&] {
        for (int n = 1; n <= AddressColumnCount; ++n)
            config.WriteString(prefix + QString::number(n), GetField(AddressFieldOfColumn(n)));
    });
}

// --- the address list ------------------------------------------------------------------

TZubBestAdress *TBestAdressRecords::Items(int index) const
{
    // Has to come before the range test, which would raise for -1. A failed IndexOf can thus be
    // passed straight in.
    if (index == -1)
        return nullptr;
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

bool TBestAdressRecords::Add(std::unique_ptr<TZubBestAdress> &address)
{
    if (!address || address->IsEmpty() || Contains(*address))
        return false;
    // The move leaves the caller's pointer null; after a refusal the caller still owns the
    // address.
    m_items.push_back(std::move(address));
    m_modified = true;
    return true;
}

bool TBestAdressRecords::AddCopy(const TZubBestAdress &address)
{
    // The copy constructor takes ExcludedFields along, so they also steer the duplicate test in
    // Add.
    auto copy = std::make_unique<TZubBestAdress>(address);
    return Add(copy);
}

int TBestAdressRecords::IndexOf(const TZubBestAdress &address) const
{
    for (int i = 0; i < Count(); ++i) {
        // The address searched for stands on the left, so its exclusions apply: one that excludes
        // every field but AdrName finds the first entry of that company.
        if (address.Equals(*m_items[size_t(i)]))
            return i;
    }
    return -1;
}

TZubBestAdress *TBestAdressRecords::Find(const TZubBestAdress &address) const
{
    const int index = IndexOf(address);
    return index < 0 ? nullptr : m_items[size_t(index)].get();
}

void TBestAdressRecords::Delete(const TZubBestAdress *entry)
{
    if (entry == nullptr)
        return;
    // The entry is found by its pointer, not by its content, so an equal copy held elsewhere
    // removes nothing. Erasing destroys the address, and pointers to it from Items or Find must
    // not be used afterwards.
    const auto found = std::find_if(
        m_items.begin(), m_items.end(), [entry](const auto &item) { return item.get() == entry; });
    if (found == m_items.end())
        return;
    m_items.erase(found);
    m_modified = true;
}

void TBestAdressRecords::Clear()
{
    m_items.clear();
    m_mandatory.fill(false);
    m_modified = true;
}

void TBestAdressRecords::Assign(const TBestAdressRecords &other)
{
    if (&other == this)
        return;
    Clear();
    for (const auto &entry : other.m_items) {
        // The new entry has no exclusions, so all thirteen texts and the kind arrive. The
        // ExcludedFields of the source entry are not carried over, unlike in AddCopy.
        auto copy = std::make_unique<TZubBestAdress>();
        copy->Assign(*entry);
        m_items.push_back(std::move(copy));
    }
    m_mandatory = other.m_mandatory;
    m_modified = true;
}

bool TBestAdressRecords::IsMandatory(int index) const
{
    return IsField(index) && m_mandatory[size_t(index)];
}

void TBestAdressRecords::SetMandatory(int index, bool flag)
{
    if (IsField(index))
        m_mandatory[size_t(index)] = flag;
}

void TBestAdressRecords::LoadMandatory(TZubConfig &config, const QString &kindName)
{
    m_mandatory.fill(false);
    const QString projectKey = u"DATABASE\\Bestellung\\Pflichtfelder\\"_s + kindName;
    // This is a subkey of the kind's address book, the same path that AddressBookKey builds.
    const QString userKey = u"USER\\BestellAdressen\\"_s + kindName + u"\\Pflichtfelder"_s;
    const auto readFrom = [&](const QString &key) {
        for (int i = 0; i < AddressFieldCount; ++i)
            m_mandatory[size_t(i)] = config.ReadBool(key + u'\\' + AddressFieldName(i), false);
    };
    // The first key that exists decides alone and the sources are not mixed: a project key with
    // only one flag set makes that one field mandatory and the others optional. Without either
    // key, billing and delivery addresses have no mandatory fields.
    if (config.KeyExists(projectKey)) {
        readFrom(projectKey);
    } else if (config.KeyExists(userKey)) {
        readFrom(userKey);
    } else if (kindName == AddressKindName(AddressKindReceiver)) {
        for (int field : { AdrName, AdrStreet, AdrZip, AdrCity })
            m_mandatory[size_t(field)] = true;
    } else if (kindName == AddressKindName(AddressKindSender)) {
        for (int field : { AdrName2, AdrStreet, AdrZip, AdrCity })
            m_mandatory[size_t(field)] = true;
    }
    // Comes last because readFrom covers all thirteen fields and may have set this flag.
    m_mandatory[AdrAdressId] = false;
}

void TBestAdressRecords::Load(TZubConfig &config, const QString &key)
{
    Clear();
    bool ok = false;
    // A missing or non-numeric count leaves ok false, and the list stays empty.
    const int count = config.ReadAttribute(key, CountAttribute).toInt(&ok);
    for (int i = 0; ok && i < count; ++i) {
        auto address = std::make_unique<TZubBestAdress>();
        address->LoadFromConfig(config, key + u"\\ADRESS"_s + QString::number(i));
        Add(address); // an empty or repeated entry is dropped
    }
    // Clear and Add have both set the flag, so it is reset once the list matches the
    // configuration.
    m_modified = false;
}

void TBestAdressRecords::Save(TZubConfig &config, const QString &key)
{
    zubconfig::InUpdate(config, [&] {
        config.WriteAttribute(key, CountAttribute, QString::number(Count()));
        // Entries numbered beyond the new count are not touched here, and Load does not read them:
        // after shrinking from five to three, ADRESS3 and ADRESS4 are ignored.
        for (int i = 0; i < Count(); ++i)
            m_items[size_t(i)]->SaveToConfig(config, key + u"\\ADRESS"_s + QString::number(i));
    });
    // Not reached when the writing raises, so the list then keeps its modified state.
    m_modified = false;
}
