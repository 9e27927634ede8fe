/*
 * Describes the tables of the order database as constant data and turns it into a
 * TZubDataBaseDescription or into real tables. OrderTables ties the field and index arrays
 * together, and BuildOrderDataBaseDescription expands them for one version. Both TZubOrderConfig
 * and CreateOrderDatabaseTables go through that function, so description and tables agree as long
 * as both are given the same version. The remaining code holds choice lists for order forms and
 * converts between texts and constants; an unknown value there gives a default or comes back
 * unchanged, not an error.
 */
#include "orders/zub_order_database.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_default_database.h"
#include "model/zub_data_dictionary.h"

using namespace Qt::StringLiterals;

namespace
{

using namespace FeldTyp;

// Used for whole tables: the rows of OrderTables all carry it, and differences between versions
// are made at single columns.
constexpr TDbVersions Always {};
// Stands as the last member of a field row. Seven ORDERITEM columns carry it; the other rows leave
// that member at its default. Code that works with an order database of another version cannot
// take these seven columns for granted.
constexpr TDbVersions From23 { OrderDatabaseVersion23, 0 };
// This and the next two constants give names to plain booleans, so that the rows below can be
// read. Index stands for false in the place of Unique, which means an index that accepts repeated
// values.
constexpr bool No = false;
constexpr bool Unique = true;
constexpr bool Index = false;

// clang-format off

constexpr TDefaultField KEYVALUE_Fields[] = {
    // field      type    size class flags ML  caption
    {u"KV_KEY",   String, 50,  0,    13,   No, u"!!Schlüssel"},
    {u"KV_VALUE", String, 50,  0,    13,   No, u"!!Wert"},
    {u"T_STAMP",  String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// The unique index allows one row per key, so a new value for an existing key has to replace the
// row; a second insert would fail.
constexpr TDefaultIndex KEYVALUE_Indexes[] = {
    {Unique, u"KV_KEY"},
};

// U_ID has the same type, size and class as A_UID in ADDRESS and O_UID in ORDERTAB. A change to
// one of them has to be made in all, or an ID may no longer fit where it is referred to.
constexpr TDefaultField USERTAB_Fields[] = {
    // field       type    size class flags ML  caption
    {u"U_ID",      String, 38,  10,   13,   No, u"!!ID"},
    {u"U_CUSTNO",  String, 50,  2,    13,   No, u"!!Kundennummer"},
    {u"U_COMPANY", String, 50,  2,    13,   No, u"!!Firma"},
    {u"U_NAME",    String, 50,  2,    13,   No, u"!!Name"},
    {u"U_URL",     String, 50,  2,    13,   No, u"!!URL"},
    {u"U_TYPE",    String, 50,  2,    13,   No, u"!!Typ"},
    {u"U_DISGROUP", String, 50, 2,    13,   No, u"!!Rabattgruppe"},
    {u"T_STAMP",   String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Only U_ID has to be unique. Customer number and type are indexed for searching, and the same
// customer number may occur in several rows.
constexpr TDefaultIndex USERTAB_Indexes[] = {
    {Unique, u"U_ID"},
    {Index,  u"U_CUSTNO"},
    {Index,  u"U_TYPE"},
};

// A_ID identifies the address itself and A_UID the customer it belongs to. A_ADRESSID is an
// ordinary text of 50 characters without an index, so nothing here keeps it unique.
constexpr TDefaultField ADDRESS_Fields[] = {
    // field        type    size class flags ML  caption
    {u"A_ID",       String, 38,  10,   13,   No, u"!!ID"},
    {u"A_UID",      String, 38,  10,   13,   No, u"!!Kunden-ID"},
    {u"A_ADRESSID", String, 50,  2,    13,   No, u"!!Adress-ID"},
    {u"A_NAME",     String, 50,  2,    13,   No, u"!!Name"},
    {u"A_CONTACT",  String, 50,  2,    13,   No, u"!!Kontakt"},
    {u"A_STREET",   String, 50,  2,    13,   No, u"!!Straße / Postfach"},
    {u"A_ZIPCODE",  String, 10,  0,    13,   No, u"!!PLZ"},
    {u"A_CITY",     String, 50,  2,    13,   No, u"!!Ort"},
    {u"A_COUNTRY",  String, 50,  2,    13,   No, u"!!Land"},
    {u"A_FAX",      String, 50,  2,    13,   No, u"!!Fax"},
    {u"A_PHONE",    String, 50,  2,    13,   No, u"!!Telefon"},
    {u"A_EMAIL",    String, 50,  2,    13,   No, u"!!E-Mail"},
    {u"T_STAMP",    String, 8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// A_UID is indexed without being unique, so one customer can have several addresses.
constexpr TDefaultIndex ADDRESS_Indexes[] = {
    {Unique, u"A_ID"},
    {Index,  u"A_UID"},
};

// Points in time, currency codes and the conversion factor are kept as text, so they have to be
// converted before any calculation. The columns for the customer, the addresses, the dealer and
// the supplier have the size and class of the ID columns in USERTAB and ADDRESS. These
// descriptions declare no foreign keys, so code that deletes a row there has to look after orders
// that refer to it.
constexpr TDefaultField ORDERTAB_Fields[] = {
    // field        type     size class flags ML  caption
    {u"O_ID",       String,  38,  10,   13,   No, u"!!ID"},
    {u"O_BASEID",   String,  38,  10,   13,   No, u"!!Basis des Angebots/Bestellung"},
    {u"O_DISPID",   String,  24,  1,    13,   No, u"!!Bestellnummer"},
    {u"O_UID",      String,  38,  10,   13,   No, u"!!Kunden-ID"},
    {u"O_BILLID",   String,  38,  10,   13,   No, u"!!Rechnungsadresse"},
    {u"O_DELIVID",  String,  38,  10,   13,   No, u"!!Lieferadresse"},
    {u"O_DEALERID", String,  38,  10,   13,   No, u"!!Händler"},
    {u"O_DEALADR",  String,  38,  10,   13,   No, u"!!Händleradresse"},
    {u"O_SUPPLID",  String,  38,  10,   13,   No, u"!!Lieferant"},
    {u"O_SUPPLADR", String,  38,  10,   13,   No, u"!!Lieferantenadresse"},
    {u"O_ADRDATA",  Blob,    10,  0,    13,   No, u"!!Adressen"},
    {u"O_DIRECT",   Boolean, 1,   9,    13,   No, u"!!Direkter Versand"},
    {u"O_COMMENT",  Memo,    10,  0,    13,   No, u"!!Kommentar"},
    {u"O_CTIME",    String,  15,  0,    13,   No, u"!!Erstellungsdatum"},
    {u"O_CUSER",    String,  50,  2,    13,   No, u"!!Ersteller"},
    {u"O_QFTIME",   String,  15,  0,    13,   No, u"!!Erstellungsdatum Angebot"},
    {u"O_QFUSER",   String,  50,  2,    13,   No, u"!!Ersteller Angebot"},
    {u"O_OFTIME",   String,  15,  0,    13,   No, u"!!Erstellungsdatum Bestellung"},
    {u"O_OFUSER",   String,  50,  2,    13,   No, u"!!Ersteller Bestellung"},
    {u"O_SAVEPAGE", String,  5,   8,    13,   No, u"!!Gespeicherte Wizardseite"},
    {u"O_DETAILS",  Blob,    10,  0,    13,   No, u"!!Details"},
    {u"O_ADDITION", Blob,    10,  0,    13,   No, u"!!Zusatzkosten"},
    {u"O_BASEWKZ",  String,  10,  0,    13,   No, u"!!Basiswährung"},
    {u"O_BASELKZ",  String,  10,  0,    13,   No, u"!!Basis-Länderkürzel"},
    {u"O_USEWKZ",   String,  10,  0,    13,   No, u"!!Verwendete Währung"},
    {u"O_USELKZ",   String,  10,  0,    13,   No, u"!!Verwendetes Länderkennzeichen"},
    {u"O_FACTOR",   String,  10,  0,    13,   No, u"!!Umrechnungsfaktor"},
    {u"O_QDTYPCAL", String,  15,  0,    13,   No, u"!!Rabatt/Aufschlag-Typ bei Angebot"},
    {u"O_QQUANTR",  Boolean, 1,   9,    13,   No, u"!!gerundete Packungsgröße bei Angebot"},
    {u"O_ORTYPCAL", String,  15,  0,    13,   No, u"!!Rabatt/Aufschlag-Typ bei Bestellung"},
    {u"O_OQUANTR",  Boolean, 1,   9,    13,   No, u"!!gerundete Packungsgröße bei Bestellung"},
    {u"T_STAMP",    String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// Only O_ID is unique. The order number O_DISPID is merely indexed, so the database itself accepts
// the same number twice. O_BASEID has no index, unlike the other columns that hold an ID, and a
// search by it cannot use one.
constexpr TDefaultIndex ORDERTAB_Indexes[] = {
    {Unique, u"O_ID"},
    {Index,  u"O_UID"},
    {Index,  u"O_DISPID"},
    {Index,  u"O_DEALERID"},
    {Index,  u"O_DEALADR"},
    {Index,  u"O_BILLID"},
    {Index,  u"O_DELIVID"},
    {Index,  u"O_SUPPLID"},
    {Index,  u"O_SUPPLADR"},
};

// Prices, taxes, discounts and quantities exist twice, once for the quote (OI_Q...) and once for
// the order (OI_O...), in eleven pairs with equal types and sizes. A change to one column of a
// pair belongs in the other as well. The letter after OI_ tells the side and the rest is the
// common name: OI_QQUANTU and OI_OQUANTU are both QUANTU, OI_QUOIPRICE and OI_OUOIPRICE both
// UOIPRICE.
constexpr TDefaultField ORDERITEM_Fields[] = {
    // field          type     size class flags ML  caption
    {u"OI_OID",       String,  38,  10,   13,   No, u"!!ID"},
    {u"OI_LFDNR",     String,  38,  10,   13,   No, u"!!Laufende Nummer"},
    {u"OI_ISQUOTE",   Boolean, 1,   9,    13,   No, u"!!In Quote"},
    {u"OI_ISORDER",   Boolean, 1,   9,    13,   No, u"!!In Order"},
    {u"OI_TYPE",      String,  24,  1,    13,   No, u"!!Bestelltyp", From23},
    {u"OI_KVARI",     String,  24,  1,    13,   No, u"!!Baugruppe"},
    {u"OI_KVER",      String,  5,   6,    13,   No, u"!!Baugruppe Version"},
    {u"OI_KLFDNR",    String,  5,   8,    13,   No, u"!!Laufende Nummer"},
    {u"OI_MATNR",     String,  24,  1,    13,   No, u"!!Material"},
    {u"OI_MVER",      String,  5,   6,    13,   No, u"!!Material Version"},
    {u"OI_DETAILS",   Blob,    10,  0,    13,   No, u"!!Details"},
    {u"OI_SCHEMA",    String,  24,  1,    13,   No, u"!!Schaltplannummer", From23},
    {u"OI_SCHEMAVER", String,  5,   6,    13,   No, u"!!Schaltplannummerversion", From23},
    {u"OI_ITEMTYPE",  String,  1,   9,    13,   No, u"!!Typ", From23},
    {u"OI_ITEMID",    String,  24,  1,    13,   No, u"!!ID Element", From23},
    {u"OI_PARTNO",    String,  24,  1,    13,   No, u"!!Artikelnummer", From23},
    {u"OI_PARTVER",   String,  5,   6,    13,   No, u"!!Artikelnummerversion", From23},
    {u"OI_QITEMPRICE", String, 20,  0,    13,   No, u"!!Einzelpreis (Angebot)"},
    {u"OI_QUOIPRICE", String,  20,  0,    13,   No, u"!!Packungspreis (Angebot)"},
    {u"OI_QITEMTAX",  String,  5,   0,    13,   No, u"!!Steuer (Angebot)"},
    {u"OI_QPACKSIZE", String,  20,  0,    13,   No, u"!!Packungsgröße (Angebot)"},
    {u"OI_QQUANTU",   String,  10,  0,    13,   No, u"!!Menge (Angebot, Eingabe)"},
    {u"OI_QQUANT",    String,  10,  0,    13,   No, u"!!Menge"},
    {u"OI_QQUANTUOI", String,  10,  0,    13,   No, u"!!Menge (Angebot, Packungen)"},
    {u"OI_QDISCOUNT", String,  10,  0,    13,   No, u"!!Rabatt/Aufschlag (Angebot)"},
    {u"OI_QLIMIT",    String,  20,  0,    13,   No, u"!!Grenze (Angebot)"},
    {u"OI_QPRICE",    String,  20,  0,    13,   No, u"!!Preis (Angebot)"},
    {u"OI_QUPRICE",   Boolean, 1,   9,    13,   No, u"!!Benutzerdefinierter Preis (Angebot)"},
    {u"OI_OITEMPRICE", String, 20,  0,    13,   No, u"!!Einzelpreis (Bestellung)"},
    {u"OI_OUOIPRICE", String,  20,  0,    13,   No, u"!!Packungspreis (Bestellung)"},
    {u"OI_OITEMTAX",  String,  5,   0,    13,   No, u"!!Steuer (Bestellung)"},
    {u"OI_OPACKSIZE", String,  20,  0,    13,   No, u"!!Packungsgröße (Bestellung)"},
    {u"OI_OQUANTU",   String,  10,  0,    13,   No, u"!!Menge (Bestellung, Eingabe)"},
    {u"OI_OQUANT",    String,  10,  0,    13,   No, u"!!Menge"},
    {u"OI_OQUANTUOI", String,  10,  0,    13,   No, u"!!Menge (Bestellung, Packungen)"},
    {u"OI_ODISCOUNT", String,  10,  0,    13,   No, u"!!Rabatt/Aufschlag (Bestellung)"},
    {u"OI_OLIMIT",    String,  20,  0,    13,   No, u"!!Grenze (Bestellung)"},
    {u"OI_OPRICE",    String,  20,  0,    13,   No, u"!!Preis (Bestellung)"},
    {u"OI_OUPRICE",   Boolean, 1,   9,    13,   No, u"!!Benutzerdefinierter Preis (Bestellung)"},
    {u"T_STAMP",      String,  8,   0,    15,   No, u"!!Zeitstempel-Feld"},
};
// One index over two columns: item "1" may occur in many orders, but only once in each. OI_LFDNR
// is text, so sorting by it as it stands puts "10" before "2".
constexpr TDefaultIndex ORDERITEM_Indexes[] = {
    {Unique, u"OI_OID, OI_LFDNR"},
};

// A table exists for the rest of the program only through its row here; field and index arrays
// without a row would have no effect. The rows point to the arrays above, which is why those come
// first.
constexpr TDefaultTable OrderTables[] = {
    // table         caption                 flags versions  fields            indexes
    {u"KEYVALUE",  u"!!Key-Value",           1,    Always,   KEYVALUE_Fields,  KEYVALUE_Indexes},
    {u"USERTAB",   u"!!Profil",              1,    Always,   USERTAB_Fields,   USERTAB_Indexes},
    {u"ADDRESS",   u"!!Adressen",            1,    Always,   ADDRESS_Fields,   ADDRESS_Indexes},
    {u"ORDERTAB",  u"!!Bestellangaben",      1,    Always,   ORDERTAB_Fields,  ORDERTAB_Indexes},
    {u"ORDERITEM", u"!!Bestellpositionen",   1,    Always,   ORDERITEM_Fields, ORDERITEM_Indexes},
};

// clang-format on

} // namespace

// DeliveryTermText searches these codes, and DefaultLookupFields offers the same list for
// selection. Removing a code means that an order which still holds it shows the bare code in place
// of the text. The array size is part of the type and has to change together with the number of
// rows.
const std::array<TOrderLookupValue, 13> DeliveryTerms { {
    { u"EXW", u"!!Ex Works (EXW)" },
    { u"FCA", u"!!Free Carrier (FCA)" },
    { u"FAS", u"!!Free Alongside Ship (FAS)" },
    { u"FOB", u"!!Free On Board (FOB)" },
    { u"CFR", u"!!Cost and Freight (CFR)" },
    { u"CIF", u"!!Cost, Insurance and Freight (CIF)" },
    { u"CPT", u"!!Carriage paid to (CPT)" },
    { u"CIP", u"!!Carriage and Insurance paid to (CIP)" },
    { u"DAF", u"!!Delivered at Frontier (DAF)" },
    { u"DES", u"!!Delivered ex Ship (DES)" },
    { u"DEQ", u"!!Delivered ex Quay (DEQ)" },
    { u"DDU", u"!!Delivered duty unpaid (DDU)" },
    { u"DDP", u"!!Delivered Duty Paid (DDP)" },
} };

// DeliveryTermText does not look at this list; it knows the delivery terms only.
const std::array<TOrderLookupValue, 3> DefaultTransportTypes { {
    { u"", u"!!Luftfracht" },
    { u"", u"!!Bahntransport" },
    { u"", u"!!Container-Packing" },
} };

// Built from the two arrays above, so it has to stay below them: objects in one source file are
// initialised from top to bottom.
const std::array<TOrderLookupField, 2> DefaultLookupFields { {
    { u"DeliveryTerm", u"!!Lieferbedingungen:", true, DeliveryTerms },
    { u"TransportType", u"!!Versandart:", false, DefaultTransportTypes },
} };

void BuildOrderDataBaseDescription(TZubDataBaseDescription &description, double version)
{
    // The lengths are updated last, when the tables of the requested version are in the
    // description.
    FillTables(description, OrderTables, version);
    description.UpdateLengths();
}

TZubOrderConfig::TZubOrderConfig(QObject *parent, double orderVersion)
    : TZubConfigExe(parent)
    , m_orderVersion(orderVersion)
{
}

// The version passed in is ignored on purpose of the signature: the order database has its own
// version, fixed when the object was made. An object made with OrderDatabaseVersion23 describes
// that layout whatever the caller passes.
void TZubOrderConfig::FillDefaultDataBaseDescription(TZubDataBaseDescription &description, double)
{
    BuildOrderDataBaseDescription(description, m_orderVersion);
}

// Builds its own description and needs no TZubOrderConfig. The same errors list goes to each
// CreateTable call, so messages about several tables can gather in it, and the loop goes on to the
// next table whenever a call returns.
void CreateOrderDatabaseTables(TZubDbsBase &database, double version, QStringList *errors)
{
    TZubDataBaseDescription description;
    BuildOrderDataBaseDescription(description, version);
    for (int i = 0; i < description.TableCount(); ++i)
        database.CreateTable(*description.GetTable(i), errors);
}

// Gives one of two constants, not a yes or no, so the result should be compared with
// PackagePricePackage or PackagePriceSingle. The match is exact: "ptpackage" or an empty text
// gives PackagePriceSingle.
int IsPackagePriceType(const QString &text)
{
    return text == u"ptPackage" ? PackagePricePackage : PackagePriceSingle;
}

// Any number other than DiscountOnItemPrice becomes "dtcPosPrice", and DiscountTypeCalcFromText
// then reads it back as DiscountOnPositionPrice. The two valid constants survive the way there and
// back.
QString DiscountTypeCalcText(int type)
{
    return type == DiscountOnItemPrice ? u"dtcItemPrice"_s : u"dtcPosPrice"_s;
}

// The fallback is the opposite of the one in DiscountTypeCalcText: an empty or unknown text counts
// as DiscountOnItemPrice.
int DiscountTypeCalcFromText(const QString &text)
{
    return text == u"dtcPosPrice" ? DiscountOnPositionPrice : DiscountOnItemPrice;
}

// "FOB" gives "!!Free On Board (FOB)", still with its leading marks and not translated here. The
// comparison is exact, so "fob" or a term typed in freely comes back unchanged.
QString DeliveryTermText(const QString &code)
{
    for (const TOrderLookupValue &term : DeliveryTerms) {
        if (code == QStringView(term.Code))
            return QString::fromUtf16(term.Text);
    }
    return code;
}

#include "moc_zub_order_database.cpp"
