/*
 * Decides what an import of given kinds may offer, and holds the user's assignment of source
 * columns to system fields and database fields. One static table lists the system fields with
 * their kinds and minimum database version; the choice list is filtered from it, while target
 * tables, field types and the use of database fields are worked out from the same kind set by
 * fixed rules. A mapping is an ordered list of column entries that Load and Save exchange with the
 * configuration, one numbered sub-key per column. Load also rewrites outdated field names, which
 * depends on ImportKinds, so the kinds have to be set before loading. The queries at the end only
 * read the mapping and serve to find used, duplicate and unknown fields.
 */
#include "exchange/zub_import_mapping.h"

#include "config/zub_config.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_field_types.h"
#include "ui/zub_translate.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace
{

// Folds kind numbers into one bit set, so that a table row can belong to several kinds and be
// tested against a requested set with a single AND.
constexpr TImportKinds Kinds(std::initializer_list<int> kinds)
{
    TImportKinds set = 0;
    for (int kind : kinds)
        set |= ImportKindBit(kind);
    return set;
}

// Covers bits 0 to 29; 29 is the highest kind the table below names. A kind on a higher bit would
// miss the empty entry until this is widened.
constexpr TImportKinds AllKinds = (1u << 30) - 1;

// The order of the rows is the order in which the choices are offered. Kinds and minimum version
// apply to a whole add call, so a field with its own version limit needs a separate call in the
// middle of its neighbours to keep its place.
QList<AnzRec> BuildTable()
{
    QList<AnzRec> t;
    auto add = [&t](TImportKinds kinds, double minVersion,
                   std::initializer_list<std::pair<const char16_t *, const char16_t *>> rows) {
        for (const auto &[name, caption] : rows)
            t.append(AnzRec {
                QString::fromUtf16(name), QString::fromUtf16(caption), kinds, minVersion });
    };
    // The entry for "no field" has an empty name and comes first, so it heads each choice list
    // that is built for at least one kind.
    add(AllKinds, 0, { { u"", u"!!(keines)" } });
    add(Kinds({ 3, 6, 11, 24 }), 0,
        { { u"BaugruppenNr", u"!!Baugruppennummer" },
            { u"BaugruppenVer", u"!!Baugruppennummer-Version" } });
    add(Kinds({ 24 }), 0, { { u"BaugruppenLfdNr", u"!!Laufende Nummer" } });
    add(Kinds({ 6 }), 0,
        { { u"SachNr", u"!!Verweis Baugruppe" }, { u"SachNrVer", u"!!Verweis Baugruppe - Version" },
            { u"Stufe", u"!!Stufe" } });
    add(Kinds({ 11 }), 0,
        { { u"BauMatNr", u"!!Materialnummer" }, { u"BauMatNrVer", u"!!Materialnummer -Version" } });
    add(Kinds({ 6 }), 0, { { u"Ebene", u"!!Stücklistentyp" } });
    add(Kinds({ 4, 6, 17, 24 }), 0,
        { { u"MaterialNr", u"!!Materialnummer" },
            { u"MaterialVer", u"!!Materialnummer -Version" } });
    add(Kinds({ 17 }), 0, { { u"Preis BestNr", u"!!Bestellnummer" } });
    // Offered from database version 4.9 on. At 4.8 a price import goes straight from "Preis
    // BestNr" to "Preis WKZ".
    add(Kinds({ 17 }), 4.9, { { u"Preis EBestNr", u"!!Bestellnummer Schaltpläne" } });
    add(Kinds({ 4 }), 0, { { u"SprachKrzl", u"!!Sprachkürzel" } });
    add(Kinds({ 3 }), 0, { { u"BlattNr", u"!!Blattnummer" } });
    add(Kinds({ 1, 3, 6 }), 0, { { u"Zeichnung", u"!!Zeichnung" } });
    add(Kinds({ 1, 3 }), 0, { { u"ZeichnungVer", u"!!Zeichnung -Version" } });
    add(Kinds({ 4, 6 }), 0,
        { { u"BestEnabled", u"!!Bestellung möglich" },
            { u"DokuMat", u"!!Dokumentation an Material" } });
    add(Kinds({ 1 }), 0,
        { { u"ZeichnungsFile", u"!!Zeichnungsdatei" }, { u"SprachKrzl", u"!!Sprachkürzel" },
            { u"PoolType", u"!!Zeichnungsvariante" } });
    add(Kinds({ 9 }), 0, { { u"Dokumentensprache", u"!!Sprache des Dokuments" } });
    add(Kinds({ 10, 11 }), 0, { { u"DokuSpracheVonKnoten", u"!!Sprache des Dokuments" } });
    add(Kinds({ 9, 10, 11 }), 0,
        { { u"DokumentenNr", u"!!Dokumentennummer" },
            { u"DokumentenVer", u"!!Dokumentenversion" } });
    // "DokuMat" already stands above for kinds 4 and 6 with another caption. The name is the
    // identity: for a set holding both 4 and 9 the earlier row wins and this caption is not shown.
    add(Kinds({ 9 }), 0,
        { { u"Dokument", u"!!Dokument" }, { u"Dokumententitel", u"!!Titel des Dokuments" },
            { u"DokuMat", u"!!Material zur Dokumentation" } });
    add(Kinds({ 10, 11 }), 0,
        { { u"DokumentenknotenSprache", u"!!Sprache Kapitel" },
            { u"Dokumentationsknoten", u"!!Kapitel" },
            { u"DokumentationsknotenVer", u"!!Kapitelversion" },
            { u"DokumentenknotenElternSprache", u"!!Sprache Kapitelverweis" },
            { u"Dokumentationselternknoten", u"!!Kapitelverweis" },
            { u"DokumentationselternknotenVer", u"!!Kapitelversions-Verweis" },
            { u"Laufende Nummer", u"!!Laufende Nummer" }, { u"Kapiteltext", u"!!Titel" },
            { u"Dokuseite", u"!!Seitennummer" } });
    add(Kinds({ 10 }), 0, { { u"Kapitelfett", u"!!Kapiteleintrag fett" } });
    add(Kinds({ 10, 11 }), 0, { { u"Externer Viewer", u"!!Externen Viewer verwenden" } });
    add(Kinds({ 18 }), 0,
        { { u"Historie MaterialNr alt", u"!!Historie Materialnummer alt" },
            { u"Historie MaterialVer alt", u"!!Historie Materialversion alt" },
            { u"Historie MaterialNr neu", u"!!Historie Materialnummer neu" },
            { u"Historie MaterialVer neu", u"!!Historie Materialversion neu" },
            { u"History BestEnabled", u"!!Bestellung möglich" },
            { u"History Type", u"!!Typ (S:einfach,M:multi,R:oder)" },
            { u"History Backflag", u"!!Ältere Teile anzeigen" } });
    add(Kinds({ 27 }), 0,
        { { u"Subst Baugruppennummer", u"!!Subst Baugruppennummer" },
            { u"Subst Baugruppennummer-Version", u"!!Subst Baugruppennummer-Version" } });
    add(Kinds({ 27 }), 5.7,
        { { u"Subst Baugruppennummer-LfdNr", u"!!Subst Baugruppennummer-Laufende-Nummer" } });
    add(Kinds({ 27 }), 0,
        { { u"Subst MaterialNr alt", u"!!Subst MaterialNr alt" },
            { u"Subst MaterialVer alt", u"!!Subst MaterialVer alt" },
            { u"Subst Quell Set", u"!!Subst Quell Set" },
            { u"Subst Quell Set Ver", u"!!Subst Quell Set Ver" },
            { u"Subst Backflag", u"!!Subst Backflag" }, { u"Subst Ziel Set", u"!!Subst Ziel Set" },
            { u"Subst Ziel Set Ver", u"!!Subst Ziel Set Ver" },
            { u"Subst Sortierung", u"!!Subst Sortierung" },
            { u"Subst BestEnabled", u"!!Bestellung möglich" },
            { u"Subst MaterialNr neu", u"!!Subst MaterialNr neu" },
            { u"Subst MaterialVer neu", u"!!Subst MaterialVer neu" },
            { u"Subst MaterialLfd Nummer", u"!!Subst MaterialLfdNr neu" },
            { u"Subst Menge", u"!!Subst Menge" }, { u"Subst Mengeart", u"!!Subst Mengeart" } });
    add(Kinds({ 17 }), 0,
        { { u"Preis WKZ", u"!!Währungskürzel" }, { u"Preis Preis", u"!!Preis" },
            { u"Preis LKZ", u"!!Länderkürzel" } });
    add(Kinds({ 21 }), 0, { { u"Additional Graphic", u"!!Zusatzgrafik Datei" } });
    add(Kinds({ 21 }), 4.4,
        { { u"Additional Print Graphic", u"!!Zusatzgrafik Datei (für Druck)" } });
    add(Kinds({ 21 }), 0,
        { { u"Additional Graphic ID", u"!!Zusatzgrafik ID" },
            { u"Additional Graphic Transparent", u"!!Zusatzgrafik Transparenz" } });
    add(Kinds({ 25 }), 0,
        { { u"Enum Type", u"!!Aufzählungstyp" }, { u"Enum Token", u"!!Kürzel" },
            { u"Enum Graphic", u"!!Grafik für Aufzählung" },
            { u"Enum Graphic Transparent", u"!!Grafik Transparenz" } });
    add(Kinds({ 25 }), 4.0, { { u"Enum Anzeigeart", u"!!Grafik und/oder Text anzeigen" } });
    add(Kinds({ 26 }), 0, { { u"Tabelle", u"!!Tabelle" }, { u"Feld", u"!!Feld" } });
    add(Kinds({ 26 }), 4.0, { { u"Enum", u"!!Aufzählungstyp" } });
    add(Kinds({ 20 }), 0,
        { { u"StructNode", u"!!Strukturknoten" },
            { u"StrukturNodeVer", u"!!Strukturknotenversion" },
            { u"StrukturNodeChild", u"!!Strukturknoten Verweis" },
            { u"StrukturNodeChildVer", u"!!Strukturknotenversion Verweis" },
            { u"StrukturNodeTyp", u"!!Type des Strukturknotens" },
            { u"StrukturNodeIcon", u"!!Icon" }, { u"StrukturReferenceNo", u"!!Referenz-Nummer" },
            { u"StrukturReferenceVer", u"!!Referenz-Version" } });
    add(Kinds({ 20 }), 4.8, { { u"StrukturReferenceLfdNr", u"!!Referenz-Laufende Nummer" } });
    add(Kinds({ 18 }), 4.0, { { u"Hist Flag für Material", u"!!Material Markieren" } });
    // The limit of 4.8 matches the one in ImportTablesOfKinds, which names ESTRUCT from that
    // version on; change both together.
    add(Kinds({ 28 }), 4.8,
        { { u"EStructNode", u"!!Strukturknoten" },
            { u"EStructNodeVer", u"!!Strukturknotenversion" },
            { u"EStructLfdNummer", u"!!Laufende Nummer" },
            { u"EStructNodeChild", u"!!Strukturknoten Verweis" },
            { u"EStructNodeChildVer", u"!!Strukturknotenversion Verweis" },
            { u"EStructSchemaNo", u"!!Schaltplannummer" },
            { u"EStructSchemaVer", u"!!Schaltplannummer-Version" },
            { u"EStructSchematicFile", u"!!Schaltplan Importdaten" } });
    // Repeats two names from the rows for kinds 4, 6, 17 and 24 because kind 29 needs a version
    // limit that those do not have. A set with 4 and 29 gets each name once, from the earlier
    // rows.
    add(Kinds({ 29 }), 4.8,
        { { u"MaterialNr", u"!!Materialnummer" },
            { u"MaterialVer", u"!!Materialnummer -Version" } });
    add(Kinds({ 5 }), 5.4,
        { { u"TextId", u"!!Text-ID" }, { u"TextIdDefaultDBField", u"!!Default DB-Feld" } });
    // Kinds outside this list, such as 4 and 6, are not offered the action field on their own. For
    // kind 22 it is the only choice besides the empty entry.
    add(Kinds({ 9, 10, 11, 17, 18, 20, 21, 22, 24, 25, 26, 27, 28 }), 0,
        { { u"Aktion beim Import", u"!!Aktion beim Import" } });
    return t;
}

// Turns the table name constants, which are string views, into a list that owns its strings.
QStringList Tables(std::initializer_list<QStringView> names)
{
    QStringList list;
    for (QStringView name : names)
        list.append(name.toString());
    return list;
}

// Shared by Load and Save so that both use the same path. It starts with the separator because it
// is appended directly to a column key.
const QString SystemFieldsKey = u"\\SystemFelder"_s;

} // namespace

// --- offers -------------------------------------------------------------------------------

const QList<AnzRec> &ImportSystemFieldTable()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QList<AnzRec> table = BuildTable();
    return table;
}

// Filters the table by kind and version and keeps its order. An entry qualifies when it shares at
// least one kind with the request; an empty kind set therefore yields an empty list, without even
// the "(keines)" entry.
QList<AnzRec> BuildSystemFieldChoices(TImportKinds kinds, double databaseVersion)
{
    QList<AnzRec> choices;
    for (const AnzRec &entry : ImportSystemFieldTable()) {
        if ((entry.Kinds & kinds) == 0)
            continue;
        // A minimum of 0 means no limit, whatever version is passed. Otherwise the limit is
        // inclusive: an entry with 4.8 is offered at 4.8 but not at 4.7.
        if (entry.MinDbVersion != 0 && databaseVersion < entry.MinDbVersion)
            continue;
        // A name can occur in several rows of the table. Only the first match is kept, since a
        // mapping stores the name alone and could not tell two entries apart.
        bool listed = false;
        for (const AnzRec &choice : choices)
            listed = listed || choice.Name == entry.Name;
        if (!listed)
            choices.append(entry);
    }
    return choices;
}

// The first matching kind decides; the tables of several kinds are not merged. Kinds 4 and 6
// together give MAT and PREISE without KATALOG, because 4 is tested first. Reordering the tests
// changes the result for combined sets.
QStringList ImportTablesOfKinds(TImportKinds kinds, double databaseVersion)
{
    using namespace ZubTable;
    const auto has = [kinds](int kind) { return HasImportKind(kinds, kind); };
    if (has(4))
        return Tables({ MAT, PREISE });
    if (has(6))
        return Tables({ MAT, KATALOG, PREISE });
    if (has(3))
        return Tables({ IMAGES });
    if (has(9))
        return Tables({ DOKU });
    if (has(10))
        return Tables({ KAPITEL });
    if (has(11))
        return Tables({ DOKULINK });
    if (has(ImportKindPrices))
        return Tables({ PREISE });
    if (has(18))
        return Tables({ HISTORY });
    if (has(27))
        return Tables({ S_CHAIN, S_SET, S_ITEMS });
    if (has(21))
        return Tables({ ICONS });
    if (has(20))
        return Tables({ STRUKT });
    // ESTRUCT decides alone, also below the version that has it.
    if (has(28))
        return databaseVersion >= 4.8 ? Tables({ ESTRUCT }) : QStringList();
    // Below version 4 kind 25 falls through to the empty list, as does a kind that has no test
    // above.
    if (databaseVersion >= 4 && has(25))
        return Tables({ ENUM });
    return {};
}

// Returns a set with one bit per field type, numbered by the enum value. The result has 16 bits,
// so a type numbered 16 or higher would be lost.
quint16 ImportFieldTypes(double databaseVersion)
{
    const auto bit = [](TZubFeldTyp type) { return quint16(1u << type); };
    quint16 types = bit(FeldTyp::String) | bit(FeldTyp::Memo) | bit(FeldTyp::Boolean);
    // Older databases get five types. Version 4 adds date, enumeration and enumeration list, and
    // 4.3 adds integer and date with time; at 4.2 the set thus has eight types.
    if (databaseVersion < 4)
        return types | bit(FeldTyp::Preis) | bit(FeldTyp::Zusatzgrafik);
    types |= bit(FeldTyp::Preis) | bit(FeldTyp::Datum) | bit(FeldTyp::Aufzaehlung)
        | bit(FeldTyp::Zusatzgrafik) | bit(FeldTyp::Aufzaehlungsliste);
    if (databaseVersion >= 4.3)
        types |= bit(FeldTyp::Integer) | bit(FeldTyp::DatumMitUhrzeit);
    return types;
}

// Kinds 2 to 23 count as a range, and of the higher ones only 25, 27 and 28. A set of just 1, 24,
// 26 or 29 answers false unless extra tables are given.
bool ImportKindsUseDatabaseFields(TImportKinds kinds, bool hasExtraTables)
{
    if (hasExtraTables)
        return true;
    for (int kind = 2; kind <= 23; ++kind)
        if (HasImportKind(kinds, kind))
            return true;
    return HasImportKind(kinds, 25) || HasImportKind(kinds, 27) || HasImportKind(kinds, 28);
}

// --- schematic part data ----------------------------------------------------------------

const QStringList &TEDocuMatUmsetzData::TypeNames()
{
    // "Decription" is the stored spelling.
    static const QStringList names = { u"Property"_s, u"VisiblePartNo"_s, u"Decription"_s,
        u"LinkPartNo"_s, u"LinkPartVer"_s, u"OrderNo"_s };
    // The position in this list is the FieldType number, while the configuration stores the name.
    // Changing a spelling makes stored entries unreadable as that type.
    return names;
}

// Runs parallel to TypeNames: the caption at an index belongs to the name at the same index, so
// both lists have to be extended or reordered together.
const QStringList &TEDocuMatUmsetzData::TypeCaptions()
{
    static const QStringList captions = { u"!!Eigenschaft"_s, u"!!Angezeigte Artikelnummer"_s,
        u"!!Bezeichnung"_s, u"!!Verweis mechanische Teilenummer"_s,
        u"!!Verweis mechanische Teilenummerversion"_s, u"!!Bestellnummer"_s };
    return captions;
}

quint8 TEDocuMatUmsetzData::TypeOfName(const QString &name)
{
    // The search is case-sensitive. An empty or unknown name is read as type 0, "Property", so
    // loading never fails on it.
    const qsizetype index = TypeNames().indexOf(name);
    return index < 0 ? 0 : quint8(index);
}

// --- column entry -----------------------------------------------------------------------

void TExcelUmsetzFeld::PadLanguages()
{
    // Languages belong to fields by index. Padding only lengthens the list, with empty strings,
    // and never cuts it.
    while (DatenbankFelderSprachen.size() < DatenbankFelder.size())
        DatenbankFelderSprachen.append(QString());
}

void TExcelUmsetzFeld::AddDatabaseField(const QString &field, const QString &language)
{
    // The field has to be appended first: SetFieldLanguage pads up to the number of fields and
    // ignores an index beyond that.
    DatenbankFelder.append(field);
    SetFieldLanguage(int(DatenbankFelder.size()) - 1, language);
}

QString TExcelUmsetzFeld::GetFieldLanguage(int index) const
{
    // An index outside the list gives an empty string, so a language list shorter than the field
    // list needs no special handling by callers.
    return DatenbankFelderSprachen.value(index);
}

void TExcelUmsetzFeld::SetFieldLanguage(int index, const QString &language)
{
    PadLanguages();
    if (index >= 0 && index < DatenbankFelderSprachen.size())
        DatenbankFelderSprachen[index] = language;
}

void TExcelUmsetzFeld::Clear()
{
    SystemFelder.clear();
    DatenbankFelder.clear();
    DatenbankFelderSprachen.clear();
    EDocuMat.clear();
}

bool TExcelUmsetzFeld::IsEmpty() const
{
    // PropertySprache alone does not make a column count as filled, which fits Save: it writes
    // that language only together with a property name.
    return SystemFelder.isEmpty() && DatenbankFelder.isEmpty() && PropertyName.isEmpty()
        && EDocuMat.empty();
}

// --- mapping ------------------------------------------------------------------------------

TExcelUmsetzFeld *TExcelUmsetzListe::Items(int index) const
{
    // Gives null outside the range. The mapping keeps ownership, and the pointer is valid until
    // the column is removed by SetCount or Load.
    return index >= 0 && index < Count() ? m_columns[std::size_t(index)].get() : nullptr;
}

// Growing keeps the existing columns, and pointers to them stay valid because each entry is
// allocated separately. Shrinking destroys the columns at the end with their assignments. A
// negative count is treated as 0.
void TExcelUmsetzListe::SetCount(int count)
{
    count = std::max(0, count);
    // Growth has to happen here, since resize alone would fill up with null pointers. After the
    // loop, resize can only shorten the list.
    while (Count() < count)
        m_columns.push_back(std::make_unique<TExcelUmsetzFeld>());
    m_columns.resize(std::size_t(count));
}

QString TExcelUmsetzListe::GetSystemFieldCaption(const QString &name) const
{
    // Searches the choices of this mapping, not the full table, so the caption fits the current
    // kinds. A name that is not among them is returned unchanged and untranslated.
    for (const AnzRec &choice : SystemFieldChoices)
        if (choice.Name == name)
            return TranslateW(choice.Caption);
    return name;
}

// Replaces all columns with the stored ones; columns held before are destroyed even when the key
// has no sub-keys.
void TExcelUmsetzListe::Load(TZubConfig &config, const QString &key)
{
    m_columns.clear();
    // The columns are Feld0, Feld1, ... as many as there are sub-keys,
    // whatever the sub-keys are called.
    const int count = int(config.ReadSubKeys(key).size());
    for (int n = 0; n < count; ++n) {
        auto column = std::make_unique<TExcelUmsetzFeld>();
        const QString columnKey = key + u"\\Feld"_s + QString::number(n);
        column->SystemFelder = config.ReadStrings(columnKey + SystemFieldsKey);
        for (const QString &field : config.ReadStrings(columnKey + u"\\DatenbankFelder"_s))
            column->AddDatabaseField(field, QString());
        // Languages are read after the fields because SetFieldLanguage drops entries beyond the
        // field list. Surplus stored languages are ignored, and missing ones stay empty.
        const QStringList languages
            = config.ReadStrings(columnKey + u"\\DatenbankFelderSprachen"_s);
        for (int i = 0; i < languages.size(); ++i)
            column->SetFieldLanguage(i, languages[i]);
        // Runs once fields and languages are in place, so that the fields it adds go behind the
        // stored ones with their own language.
        FixOldNames(*column);
        column->PropertyName = config.ReadString(columnKey + u"\\PropertyName"_s, QString());
        column->PropertySprache = config.ReadString(columnKey + u"\\PropertySprache"_s, QString());
        const QString edocuKey = columnKey + u"\\EDocuMat"_s;
        // Unlike the columns, these entries are read under the names their sub-keys actually have.
        for (const QString &sub : config.ReadSubKeys(edocuKey)) {
            const QString dataKey = edocuKey + u'\\' + sub;
            auto data = std::make_unique<TEDocuMatUmsetzData>();
            data->FieldType = TEDocuMatUmsetzData::TypeOfName(
                config.ReadString(dataKey + u"\\FieldType"_s, QString()));
            data->Languages = config.ReadStrings(dataKey + u"\\Languages"_s);
            config.ReadMultiSprache(dataKey + u"\\Texts"_s, data->Texts);
            column->EDocuMat.push_back(std::move(data));
        }
        m_columns.push_back(std::move(column));
    }
}

// Writes the mapping so that Load can rebuild it. Empty columns at the end are dropped, so a
// reloaded mapping may have fewer columns than this one; with nothing but empty columns no column
// key is written at all.
void TExcelUmsetzListe::Save(TZubConfig &config, const QString &key) const
{
    // Has to come first: Load takes the number of columns from the number of sub-keys, so
    // leftovers of a longer mapping would come back as columns.
    config.DeleteSubKeys(key);
    int last = Count() - 1;
    while (last >= 0 && Items(last)->IsEmpty())
        --last;
    for (int n = 0; n <= last; ++n) {
        const TExcelUmsetzFeld &column = *Items(n);
        const QString columnKey = key + u"\\Feld"_s + QString::number(n);
        QStringList fields;
        QStringList languages;
        for (int i = 0; i < column.DatenbankFelder.size(); ++i) {
            // Blank fields are skipped together with their language, which keeps both lists
            // parallel. Three fields of which the second is blank, with languages DE, empty and
            // EN, are stored as two fields with DE and EN.
            const QString field = column.DatenbankFelder[i].trimmed();
            if (field.isEmpty())
                continue;
            fields.append(field);
            languages.append(column.GetFieldLanguage(i).trimmed());
        }
        // An inner empty column still gets its key, so that the count of
        // sub-keys reads every column back.
        config.WriteStrings(columnKey + SystemFieldsKey, column.SystemFelder);
        config.WriteStrings(columnKey + u"\\DatenbankFelder"_s, fields);
        config.WriteStrings(columnKey + u"\\DatenbankFelderSprachen"_s, languages);
        if (!column.PropertyName.isEmpty()) {
            config.WriteString(columnKey + u"\\PropertyName"_s, column.PropertyName);
            config.WriteString(columnKey + u"\\PropertySprache"_s, column.PropertySprache);
        }
        for (std::size_t i = 0; i < column.EDocuMat.size(); ++i) {
            const TEDocuMatUmsetzData &data = *column.EDocuMat[i];
            const QString dataKey = columnKey + u"\\EDocuMat\\Field"_s + QString::number(i);
            // The type is stored by name. A number outside the list writes an empty name, which
            // TypeOfName reads back as 0.
            config.WriteString(
                dataKey + u"\\FieldType"_s, TEDocuMatUmsetzData::TypeNames().value(data.FieldType));
            config.WriteStrings(dataKey + u"\\Languages"_s, data.Languages);
            config.WriteMultiSprache(dataKey + u"\\Texts"_s, data.Texts);
        }
    }
}

// Converts outdated system fields into the material text field with a language, then adjusts one
// name for kinds 10 and 11. A column that holds none of these names is left as it is, so running
// it again changes nothing.
void TExcelUmsetzListe::FixOldNames(TExcelUmsetzFeld &column) const
{
    const QString textField = ZubTable::MAT.toString() + u".M_TEXTNR"_s;
    // The index moves on only when nothing was removed, because removal shifts the next name into
    // the current position.
    for (int i = 0; i < column.SystemFelder.size();) {
        // A copy is needed, since the list element is gone by the time the name is evaluated
        // again.
        const QString name = column.SystemFelder[i];
        if (name.startsWith(u"Bezfremd"_s)) {
            column.SystemFelder.removeAt(i);
            // The prefix has eight characters and the next two are the language: "BezfremdEN"
            // becomes the text field with language "EN". Without a suffix the language is empty,
            // as for "Bezeichnung".
            column.AddDatabaseField(textField, name.mid(8, 2));
        } else if (name == u"Bezeichnung"_s) {
            column.SystemFelder.removeAt(i);
            column.AddDatabaseField(textField, QString());
        } else {
            ++i;
        }
    }
    // Applies only when 10 or 11 is the sole kind. In a set that also contains 9 the name remains,
    // since there it is a valid choice of its own.
    if (ImportKinds == ImportKindBit(10) || ImportKinds == ImportKindBit(11))
        for (QString &name : column.SystemFelder)
            if (name == u"Dokumentensprache"_s)
                name = u"DokumentenknotenElternSprache"_s;
}

// Returns the zero-based columns in ascending order, each at most once. A system field has to
// match exactly and ignores the language; a database field matches trimmed and regardless of case,
// but its language has to be equal, including case.
QList<int> TExcelUmsetzListe::ColumnsUsing(const QString &name, const QString &language) const
{
    QList<int> columns;
    for (int c = 0; c < Count(); ++c) {
        const TExcelUmsetzFeld &column = *Items(c);
        bool uses = column.SystemFelder.contains(name);
        for (int i = 0; !uses && i < column.DatenbankFelder.size(); ++i)
            uses = column.DatenbankFelder[i].trimmed().compare(name, Qt::CaseInsensitive) == 0
                && column.GetFieldLanguage(i).trimmed() == language;
        if (uses)
            columns.append(c);
    }
    return columns;
}

int TExcelUmsetzListe::CountUses(const QString &name, const QString &language) const
{
    return int(ColumnsUsing(name, language).size());
}

bool TExcelUmsetzListe::IsUsed(const QString &name, const QString &language) const
{
    // The empty name is excluded because it could otherwise match a blank database field or the
    // "(keines)" entry.
    return !name.isEmpty() && CountUses(name, language) > 0;
}

// Finds fields assigned to two or more different columns; the same field twice within one column
// does not count. The offset is added to the reported numbers: "MaterialNr" in columns 0 and 2
// with offset 1 gives one entry with columns 1 and 3.
QList<TImportDuplicate> TExcelUmsetzListe::FindDuplicates(bool withCaptions, int offset) const
{
    QList<TImportDuplicate> found;
    QStringList seen;
    // Each use of a field leads here again with the same columns, so the keys already seen keep it
    // to one report. The prefixes "S:" and "D:" keep a system field apart from a database field of
    // the same name.
    const auto note = [&](const QString &key, const QString &shown, const QList<int> &columns) {
        if (columns.size() < 2 || seen.contains(key))
            return;
        seen.append(key);
        TImportDuplicate duplicate { shown, {} };
        for (int c : columns)
            duplicate.Columns.append(c + offset);
        found.append(duplicate);
    };
    for (int c = 0; c < Count(); ++c) {
        const TExcelUmsetzFeld &column = *Items(c);
        for (const QString &name : column.SystemFelder) {
            QList<int> columns;
            for (int o = 0; o < Count(); ++o)
                if (Items(o)->SystemFelder.contains(name))
                    columns.append(o);
            note(u"S:"_s + name, withCaptions ? GetSystemFieldCaption(name) : name, columns);
        }
        for (int i = 0; i < column.DatenbankFelder.size(); ++i) {
            const QString field = column.DatenbankFelder[i].trimmed();
            if (field.isEmpty())
                continue;
            // The language is part of the identity: one text field assigned once for DE and once
            // for EN is no duplicate.
            const QString language = column.GetFieldLanguage(i).trimmed();
            QList<int> columns;
            for (int o = 0; o < Count(); ++o) {
                const TExcelUmsetzFeld &other = *Items(o);
                for (int j = 0; j < other.DatenbankFelder.size(); ++j)
                    if (other.DatenbankFelder[j].trimmed().compare(field, Qt::CaseInsensitive) == 0
                        && other.GetFieldLanguage(j).trimmed() == language) {
                        columns.append(o);
                        // Stops at the first match so that a column is entered only once, however
                        // often it repeats the field.
                        break;
                    }
            }
            // The key is upper-cased to agree with the comparison above, while the report shows
            // the spelling of the first occurrence.
            note(u"D:"_s + field.toUpper() + u'/' + language, field, columns);
        }
    }
    return found;
}

// Lists each assigned field that the dictionary does not find, in column order. Blank entries are
// passed over, and a name used in several columns is listed once per spelling.
QStringList TExcelUmsetzListe::FindMissingDatabaseFields(
    const TZubDataBaseDescription &dictionary) const
{
    QStringList missing;
    for (int c = 0; c < Count(); ++c)
        for (const QString &name : Items(c)->DatenbankFelder) {
            const QString field = name.trimmed();
            if (!field.isEmpty() && !dictionary.FindFieldDotted(field) && !missing.contains(field))
                missing.append(field);
        }
    return missing;
}
