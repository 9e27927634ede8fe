// The built-in catalogue tables: which tables exist at each database version,
// fields, sizes, flags and keys that change between versions, the length
// normalisation, and the price type kept in the project file.

#include "config/zub_default_database.h"

#include "model/zub_catalogue_schema.h"

#include "dictionary_test_fixture.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace dictionarytest;

namespace
{

QStringList Names(const char *list)
{
    return QString::fromUtf8(list).split(u' ', Qt::SkipEmptyParts);
}

// --- tables per version ----------------------------------------------------------

struct TablesAtVersion : zubtest::NamedRow {
    double version;
    int tableCount;
    const char *present;
    const char *absent;
};

class DefaultTablesTest : public DictionaryTest, public testing::WithParamInterface<TablesAtVersion>
{
};

TEST_P(DefaultTablesTest, TablesOfTheVersion)
{
    const TablesAtVersion &row = GetParam();
    const TZubDataBaseDescription description = Default(row.version);
    EXPECT_EQ(description.TableCount(), row.tableCount)
        << TableNames(description).join(u' ').toStdString();
    for (const QString &table : Names(row.present))
        EXPECT_TRUE(description.HasTable(table)) << table.toStdString();
    for (const QString &table : Names(row.absent))
        EXPECT_FALSE(description.HasTable(table)) << table.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Versions, DefaultTablesTest,
    testing::Values(
        TablesAtVersion { { "v3_9" }, 3.9, 23, "MAT KATALOG SPRACHE ICONS KEYVALUE CUSTPROP",
            "ENUM ENUMLINK TREEID TREEMOD ESTRUCT SBDETAIL SBADR S_CHAIN USERSETTINGS ETRANS "
            "QKARRAY" },
        TablesAtVersion { { "v4_0" }, 4.0, 25, "ENUM ENUMLINK", "TREEID TREEMOD" },
        TablesAtVersion { { "v4_3" }, 4.3, 27, "TREEID TREEMOD", "ESTRUCT EMECHLINK" },
        TablesAtVersion { { "v4_8" }, 4.8, 41, "ESTRUCT ESCHEMAENTRY EHOTSPOT EPARTS EMECHLINK",
            "SBDETAIL SBADR" },
        TablesAtVersion { { "v4_85" }, 4.85, 41, "ESTRUCT EMECHLINK", "ETRANS QKARRAY SBDETAIL" },
        TablesAtVersion { { "v4_9" }, 4.9, 43, "SBDETAIL SBADR", "S_CHAIN S_SET S_ITEMS" },
        TablesAtVersion { { "v5_1" }, 5.1, 46, "S_CHAIN S_SET S_ITEMS", "ETRANS" },
        TablesAtVersion { { "v5_6" }, 5.6, 47, "ETRANS", "USERSETTINGS" },
        TablesAtVersion { { "v5_9" }, 5.9, 48, "USERSETTINGS", "QKARRAY" },
        TablesAtVersion { { "v6_1" }, 6.1, 49, "QKARRAY", "" }),
    zubtest::RowName);

TEST_F(DictionaryTest, DefaultTables_CurrentVersionHasEveryCatalogueTableInOrder)
{
    QStringList expected;
    for (QStringView table : CatalogueTables)
        expected.append(table.toString());
    EXPECT_EQ(TableNames(Default(CurrentDatabaseVersion)), expected);
}

// --- fields and keys per version --------------------------------------------------

struct FieldsAtVersion : zubtest::NamedRow {
    const char *table;
    double version;
    int fieldCount;
    const char *present;
    const char *absent;
};

class DefaultFieldsTest : public DictionaryTest, public testing::WithParamInterface<FieldsAtVersion>
{
};

TEST_P(DefaultFieldsTest, FieldsOfTheVersion)
{
    const FieldsAtVersion &row = GetParam();
    const TZubDataBaseDescription description = Default(row.version);
    const TZubDataBaseTable *table = description.FindTable(QString::fromUtf8(row.table));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->FieldCount(), row.fieldCount) << FieldNames(*table).join(u' ').toStdString();
    for (const QString &field : Names(row.present))
        EXPECT_TRUE(table->HasField(field)) << field.toStdString();
    for (const QString &field : Names(row.absent))
        EXPECT_FALSE(table->HasField(field)) << field.toStdString();
    // No field is added twice.
    QStringList names = FieldNames(*table);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), table->FieldCount());
}

INSTANTIATE_TEST_SUITE_P(Versions, DefaultFieldsTest,
    testing::Values(
        FieldsAtVersion { { "BEST_H_4_85" }, "BEST_H", 4.85, 89,
            "B_EMPF1 B_EMPF20 B_ABS1 B_RECH20 B_LIEF20", "B_EMPFADRID B_EMPF21 B_EMPF0" },
        FieldsAtVersion { { "BEST_H_4_9" }, "BEST_H", 4.9, 93,
            "B_EMPFADRID B_RECHADRID B_ABSADRID B_LIEFADRID", "" },
        FieldsAtVersion { { "BESTELL_4_85" }, "BESTELL", 4.85, 27, "B_FELD1 B_FELD20",
            "B_SCHEMA B_PRICE B_PATH B_FELD21" },
        FieldsAtVersion { { "BESTELL_4_9" }, "BESTELL", 4.9, 38, "B_FELD20 B_SCHEMA B_PRICE B_TYP",
            "B_MANPART B_PATH" },
        FieldsAtVersion { { "BESTELL_5_2" }, "BESTELL", 5.2, 40,
            "B_FELD1 B_MANPART B_UPDATEDFROMPLUGIN", "B_PATH" },
        FieldsAtVersion { { "BESTELL_5_3" }, "BESTELL", 5.3, 21, "B_PATH B_SCHEMA", "B_FELD1" },
        FieldsAtVersion { { "KATALOG_4_5" }, "KATALOG", 4.5, 14, "K_BESTFLAG", "K_SEQNR K_BMK" },
        FieldsAtVersion { { "KATALOG_6_0" }, "KATALOG", 6.0, 15, "K_SEQNR", "K_BMK" },
        FieldsAtVersion { { "KATALOG_6_1" }, "KATALOG", 6.1, 16, "K_SEQNR K_BMK", "" },
        FieldsAtVersion { { "SPRACHE_5_3" }, "SPRACHE", 5.3, 5, "S_FELD", "S_TEXTID" },
        FieldsAtVersion { { "SPRACHE_5_4" }, "SPRACHE", 5.4, 6, "S_TEXTID", "" },
        FieldsAtVersion { { "ICONS_3_9" }, "ICONS", 3.9, 5, "I_HINT", "I_DATAPRT" },
        FieldsAtVersion { { "ICONS_4_4" }, "ICONS", 4.4, 6, "I_HINT I_DATAPRT", "" },
        FieldsAtVersion { { "DOKU_4_0" }, "DOKU", 4.0, 6, "D_FILE", "D_NOFULTXT" },
        FieldsAtVersion { { "ENUMLINK_4_0" }, "ENUMLINK", 4.0, 3, "E_FELD E_VALUE", "E_DEFAULT" },
        FieldsAtVersion { { "ENUMLINK_4_1" }, "ENUMLINK", 4.1, 4, "E_DEFAULT", "" },
        FieldsAtVersion { { "STRUKT_4_6" }, "STRUKT", 4.6, 12, "S_SEQNR", "S_KLFDNR" },
        FieldsAtVersion { { "STRUKT_4_8" }, "STRUKT", 4.8, 13, "S_SEQNR S_KLFDNR", "" },
        FieldsAtVersion {
            { "EHOTSPOT_5_4" }, "EHOTSPOT", 5.4, 12, "EH_ITEMID", "EH_LINKTYPE EH_DESCRIPTION" },
        FieldsAtVersion { { "EHOTSPOT_5_5" }, "EHOTSPOT", 5.5, 18,
            "EH_LINKTYPE EH_DESTSHEET EH_DESTLEFT EH_DESCRIPTION", "" },
        FieldsAtVersion {
            { "ESCHEMAHEAD_5_5" }, "ESCHEMAHEAD", 5.5, 4, "EH_TITLE", "EH_DATAVER EH_LANGS" },
        FieldsAtVersion { { "ESCHEMAHEAD_5_6" }, "ESCHEMAHEAD", 5.6, 6, "EH_DATAVER EH_LANGS", "" },
        FieldsAtVersion { { "S_CHAIN_5_6" }, "S_CHAIN", 5.6, 11, "SC_ST_DEST_SORT", "SC_LFDNR" },
        FieldsAtVersion { { "S_CHAIN_5_7" }, "S_CHAIN", 5.7, 12, "SC_LFDNR", "" },
        FieldsAtVersion { { "S_ITEMS_5_7" }, "S_ITEMS", 5.7, 9, "SI_SEQNR", "" },
        FieldsAtVersion { { "USERGROUP_5_7" }, "USERGROUP", 5.7, 4, "U_NAME", "U_INACTIVE" },
        FieldsAtVersion { { "USERGROUP_5_8" }, "USERGROUP", 5.8, 5, "U_INACTIVE", "" },
        FieldsAtVersion { { "TREEMOD_4_3" }, "TREEMOD", 4.3, 2, "T_PARENT T_CHILD", "T_STAMP" }),
    zubtest::RowName);

struct KeysAtVersion : zubtest::NamedRow {
    const char *table;
    double version;
    const char *primaryKey;
    int indexCount;
};

class DefaultKeysTest : public DictionaryTest, public testing::WithParamInterface<KeysAtVersion>
{
};

TEST_P(DefaultKeysTest, PrimaryKeyAndIndexesOfTheVersion)
{
    const KeysAtVersion &row = GetParam();
    const TZubDataBaseDescription description = Default(row.version);
    const TZubDataBaseTable *table = description.FindTable(QString::fromUtf8(row.table));
    ASSERT_TRUE(table);
    QStringList key;
    table->GetPrimaryKeyFields(key);
    EXPECT_EQ(key.join(u' '), QString::fromUtf8(row.primaryKey));
    EXPECT_EQ(table->BuiltInIndexCount(), row.indexCount);
    EXPECT_EQ(table->UserIndexCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, DefaultKeysTest,
    testing::Values(
        KeysAtVersion { { "S_CHAIN_5_6" }, "S_CHAIN", 5.6,
            "SC_VARI SC_VER SC_MATNR SC_MVER SC_ST_SOURCE SC_ST_SOURCE_VER SC_BACKFLAG SC_ST_DEST "
            "SC_ST_DEST_VER",
            2 },
        KeysAtVersion { { "S_CHAIN_5_7" }, "S_CHAIN", 5.7,
            "SC_VARI SC_VER SC_LFDNR SC_MATNR SC_MVER SC_ST_SOURCE SC_ST_SOURCE_VER SC_BACKFLAG "
            "SC_ST_DEST SC_ST_DEST_VER",
            2 },
        KeysAtVersion { { "PREISE_4_85" }, "PREISE", 4.85, "P_MATNR P_MVER P_WKZ P_IDKEY", 1 },
        KeysAtVersion {
            { "PREISE_4_9" }, "PREISE", 4.9, "P_MATNR P_MVER P_WKZ P_IDKEY P_EORDERNO", 1 },
        KeysAtVersion { { "KATALOG" }, "KATALOG", 6.1, "K_VARI K_VER K_LFDNR", 4 },
        KeysAtVersion { { "MAT" }, "MAT", 3.9, "M_MATNR M_VER", 3 },
        KeysAtVersion { { "SPRACHE_5_3" }, "SPRACHE", 5.3, "S_FELD S_TEXTNR S_SPRACH", 3 },
        KeysAtVersion { { "SPRACHE_5_4" }, "SPRACHE", 5.4, "S_FELD S_TEXTNR S_SPRACH", 4 },
        KeysAtVersion { { "DOKULINK" }, "DOKULINK", 6.1,
            "D_KVARI D_KVER D_MATNR D_MVER D_SPRACH D_KNOTEN D_KNVER D_LFDNR", 3 },
        KeysAtVersion { { "LINKS" }, "LINKS", 6.1, "L_IMAGES L_VER L_SPRACH L_USAGE L_LFDNR", 2 },
        KeysAtVersion { { "BEST_H" }, "BEST_H", 6.1, "B_USER B_SATZID", 1 },
        KeysAtVersion { { "TREEMOD" }, "TREEMOD", 4.3, "T_PARENT T_CHILD", 2 },
        KeysAtVersion {
            { "EITEMS_6_0" }, "EITEMS", 6.0, "EI_SCHEMA EI_SCHEMAVER EI_ITEMTYPE EI_ITEMID", 2 },
        KeysAtVersion {
            { "EITEMS_6_1" }, "EITEMS", 6.1, "EI_SCHEMA EI_SCHEMAVER EI_ITEMTYPE EI_ITEMID", 3 },
        KeysAtVersion {
            { "ETRANS_6_0" }, "ETRANS", 6.0, "ET_SCHEMA ET_SCHEMAVER ET_TEXTID ET_LANG", 1 },
        KeysAtVersion {
            { "ETRANS_6_1" }, "ETRANS", 6.1, "ET_SCHEMA ET_SCHEMAVER ET_TEXTID ET_LANG", 2 },
        KeysAtVersion { { "QKARRAY" }, "QKARRAY", 6.1, "QKA_FELD QKA_ARRAYID QKA_LFDNR", 2 }),
    zubtest::RowName);

// --- single fields ----------------------------------------------------------------

struct FieldEntry : zubtest::NamedRow {
    const char *field; // TABLE.FIELD
    double version;
    TZubFeldTyp type;
    int size; // after the length normalisation
    int lengthClass;
    int flags;
    bool multiLanguage;
    const char *caption;
};

class DefaultFieldEntryTest : public DictionaryTest, public testing::WithParamInterface<FieldEntry>
{
};

TEST_P(DefaultFieldEntryTest, Entry)
{
    const FieldEntry &row = GetParam();
    const TZubDataBaseDescription description = Default(row.version);
    const TZubDataBaseField *field = description.FindFieldDotted(QString::fromUtf8(row.field));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->Type(), row.type);
    EXPECT_EQ(field->Size(), row.size);
    EXPECT_EQ(field->LengthClass, row.lengthClass);
    EXPECT_EQ(field->Flags, row.flags);
    EXPECT_EQ(field->MultiLanguage, row.multiLanguage);
    EXPECT_EQ(field->BuiltInCaption, QString::fromUtf8(row.caption));
    EXPECT_TRUE(field->UserCaption.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fields, DefaultFieldEntryTest,
    testing::Values(FieldEntry { { "M_MATNR" }, "MAT.M_MATNR", 6.1, FeldTyp::String, 24, 1, 5,
                        false, "!!Materialnummer" },
        FieldEntry {
            { "M_TEXTNR" }, "MAT.M_TEXTNR", 6.1, FeldTyp::String, 24, 1, 21, true, "!!Benennung" },
        FieldEntry { { "M_BESTFLAG" }, "MAT.M_BESTFLAG", 6.1, FeldTyp::Boolean, 1, 9, 15, false,
            "!!Bestellbar" },
        FieldEntry { { "K_BMK" }, "KATALOG.K_BMK", 6.1, FeldTyp::String, 24, 1, 77, false,
            "!!BMK Verlinkung" },
        FieldEntry { { "K_SEQNR" }, "KATALOG.K_SEQNR", 4.6, FeldTyp::Integer, 10, 4, 15, false,
            "!!Reihenfolgenummer" },
        FieldEntry { { "S_FELD_5_9" }, "SPRACHE.S_FELD", 5.9, FeldTyp::String, 20, 0, 15, false,
            "!!Datenbankfeld" },
        FieldEntry { { "S_FELD_6_0" }, "SPRACHE.S_FELD", 6.0, FeldTyp::String, 40, 0, 15, false,
            "!!Datenbankfeld" },
        FieldEntry { { "S_BENENN" }, "SPRACHE.S_BENENN", 6.1, FeldTyp::String, 50, 2, 45, false,
            "!!Benennung" },
        FieldEntry {
            { "D_FILE" }, "DOKU.D_FILE", 6.1, FeldTyp::String, 50, 5, 9, false, "!!Datei" },
        FieldEntry {
            { "D_KAP" }, "DOKULINK.D_KAP", 6.1, FeldTyp::String, 1, 9, 13, false, "!!Kapitelflag" },
        FieldEntry { { "L_EXTINFO" }, "LINKS.L_EXTINFO", 6.1, FeldTyp::Memo, 10, 0, 13, false,
            "!!Zusatzinfos" },
        FieldEntry { { "P_DATA" }, "POOL.P_DATA", 6.1, FeldTyp::Blob, 10, 0, 13, false,
            "!!Zeichnungsdaten" },
        FieldEntry { { "S_ICON" }, "STRUKT.S_ICON", 6.1, FeldTyp::Zusatzgrafik, 24, 1, 13, false,
            "!!Stuktureinstieg Grafikname" },
        // a price's material number is as long as the material's own
        FieldEntry { { "P_MATNR" }, "PREISE.P_MATNR", 6.1, FeldTyp::String, 24, 1, 13, false,
            "!!Materialnummer" },
        FieldEntry {
            { "P_PREIS" }, "PREISE.P_PREIS", 6.1, FeldTyp::Preis, 24, 1, 13, false, "!!Preis" },
        FieldEntry {
            { "B_PRICE" }, "BESTELL.B_PRICE", 4.9, FeldTyp::Preis, 24, 1, 13, false, "!!Preis" },
        FieldEntry {
            { "A_ID" }, "SBADR.A_ID", 4.9, FeldTyp::String, 38, 10, 13, false, "!!Kundennummer" },
        FieldEntry {
            { "A_ZIP" }, "SBADR.A_ZIP", 4.9, FeldTyp::String, 10, 0, 13, false, "!!Postleitzahl" },
        FieldEntry {
            { "T_ID" }, "TREEID.T_ID", 4.3, FeldTyp::Integer, 4, 0, 13, false, "!!Interne ID" },
        FieldEntry { { "N_KVER" }, "NOTIZ.N_KVER", 6.1, FeldTyp::String, 10, 3, 13, false,
            "!!Referenz-Version" },
        FieldEntry { { "EH_DESCRIPTION" }, "EHOTSPOT.EH_DESCRIPTION", 5.5, FeldTyp::String, 10, 3,
            5, false, "!!Hotspotbeschreibung" },
        FieldEntry { { "ES_DESTSCHEMAENTRY" }, "ESTRUCT.ES_DESTSCHEMAENTRY", 4.8, FeldTyp::String,
            50, 11, 13, false, "!!Verweis Schaltplan" },
        FieldEntry { { "QKA_FELD" }, "QKARRAY.QKA_FELD", 6.1, FeldTyp::String, 40, 0, 15, false,
            "!!Datenbankfeld" },
        FieldEntry {
            { "B_EMPF1" }, "BEST_H.B_EMPF1", 6.1, FeldTyp::String, 50, 2, 13, false, "!!Name" },
        FieldEntry {
            { "B_ABS4" }, "BEST_H.B_ABS4", 6.1, FeldTyp::String, 50, 2, 13, false, "!!Straße" },
        FieldEntry { { "B_RECH12" }, "BEST_H.B_RECH12", 6.1, FeldTyp::String, 50, 2, 13, false,
            "!!Kundennummer" },
        FieldEntry { { "B_LIEF13" }, "BEST_H.B_LIEF13", 6.1, FeldTyp::String, 50, 2, 13, false,
            "!!Zusatzfeld" },
        FieldEntry { { "B_FELD7" }, "BESTELL.B_FELD7", 5.2, FeldTyp::String, 50, 2, 13, false,
            "!!Bestellung Spalte7" },
        FieldEntry { { "T_STAMP" }, "KEYVALUE.T_STAMP", 6.1, FeldTyp::String, 8, 0, 15, false,
            "!!Zeitstempel-Feld" }),
    zubtest::RowName);

TEST_F(DictionaryTest, DefaultTables_FlagsCaptionsAndFilterOption)
{
    const TZubDataBaseDescription description = Default(CurrentDatabaseVersion);
    const struct {
        const char *table;
        int flags;
        const char *caption;
    } rows[] = {
        { "MAT", 31, "!!Materialstamm" },
        { "KATALOG", 31, "!!Stücklistendaten" },
        { "IMAGES", 15, "!!Zeichnungsreferenz" },
        { "POOL", 7, "!!Zeichnungspool" },
        { "SBADR", 1, "!!Warenkorb Adressen" },
        { "WEBPOOL", 5, "!!interne IZQ-Tabelle WEBPOOL" },
        { "ESTRUCT", 15, "!!Schaltpläne Struktur" },
    };
    for (const auto &row : rows) {
        const TZubDataBaseTable *table = description.FindTable(QString::fromUtf8(row.table));
        ASSERT_TRUE(table) << row.table;
        EXPECT_EQ(table->Flags, row.flags) << row.table;
        EXPECT_EQ(table->Caption, QString::fromUtf8(row.caption)) << row.table;
        EXPECT_FALSE(table->IsUserTable()) << row.table;
        EXPECT_EQ(table->UserOptions.UseInFilter, (row.flags & TableFlag::InFilter) != 0)
            << row.table;
        EXPECT_TRUE(table->UserOptions.UseInUpdate && table->UserOptions.AllwaysCopy) << row.table;
    }
}

TEST_F(DictionaryTest, DefaultTables_AddressFieldsFollowInOrder)
{
    const TZubDataBaseDescription description = Default(CurrentDatabaseVersion);
    const QStringList names = FieldNames(*description.FindTable(u"BEST_H"_s));
    EXPECT_EQ(
        names.mid(0, 4), (QStringList { u"B_SATZID"_s, u"B_USER"_s, u"B_BDATUM"_s, u"B_EMPF1"_s }));
    EXPECT_EQ(names.at(22), u"B_EMPF20"_s);
    EXPECT_EQ(names.at(23), u"B_ABS1"_s);
    EXPECT_EQ(names.at(43), u"B_RECH1"_s);
    EXPECT_EQ(names.at(63), u"B_LIEF1"_s);
    EXPECT_EQ(names.at(82), u"B_LIEF20"_s);
    EXPECT_EQ(names.at(83), u"B_DATUM"_s);
    EXPECT_EQ(names.last(), u"T_STAMP"_s);
}

// Every index names fields of its table, every table but the tree index
// tables has a time stamp, and every table has a primary key.
TEST_F(DictionaryTest, DefaultTables_ConsistentAtEveryVersion)
{
    for (const double version : { 3.9, 4.0, 4.1, 4.3, 4.4, 4.6, 4.8, 4.85, 4.9, 5.1, 5.2, 5.3, 5.4,
             5.5, 5.6, 5.7, 5.8, 5.9, 6.0, 6.1 }) {
        const TZubDataBaseDescription description = Default(version);
        for (int t = 0; t < description.TableCount(); ++t) {
            const TZubDataBaseTable &table = *description.GetTable(t);
            const std::string where = table.Name.toStdString() + " at " + std::to_string(version);
            EXPECT_TRUE(table.GetPrimaryIndex()) << where;
            EXPECT_EQ(table.HasField(TimeStampField.toString()), TableHasTimeStamp(table.Name))
                << where;
            for (int i = 0; i < table.IndexCount(); ++i) {
                for (const QString &field : table.GetIndex(i)->Fields)
                    EXPECT_TRUE(table.HasField(field)) << where << " " << field.toStdString();
            }
            for (int f = 0; f < table.FieldCount(); ++f)
                EXPECT_TRUE(table.GetField(f)->Flags & FieldFlag::BuiltIn) << where;
        }
    }
}

// --- lengths ------------------------------------------------------------------------

TEST_F(DictionaryTest, DefaultTables_LengthsAreNormalised)
{
    const TZubDataBaseDescription description = Default(CurrentDatabaseVersion);
    int booleans = 0;
    for (int t = 0; t < description.TableCount(); ++t) {
        const TZubDataBaseTable &table = *description.GetTable(t);
        for (int f = 0; f < table.FieldCount(); ++f) {
            const TZubDataBaseField &field = *table.GetField(f);
            const std::string where = table.Name.toStdString() + "." + field.Name().toStdString();
            if (field.IsBoolean()) {
                ++booleans;
                EXPECT_EQ(field.LengthClass, 9) << where;
                EXPECT_EQ(field.Size(), 1) << where;
            }
            if (field.LengthClass >= 1 && field.LengthClass < LengthClassCount) {
                EXPECT_EQ(field.Size(), LengthClassDefaults[field.LengthClass]) << where;
            }
        }
    }
    EXPECT_GT(booleans, 10);
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_VARI"_s)->Size(),
        description.FindField(u"MAT"_s, u"M_MATNR"_s)->Size());
}

TEST_F(DictionaryTest, DefaultTables_ClassLengthSetBeforeFillingWins)
{
    TZubDataBaseDescription description;
    description.SetLengthOfClass(1, 30);
    config->FillDefaultDataBaseDescription(description, CurrentDatabaseVersion);
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_VARI"_s)->Size(), 30);
    EXPECT_EQ(description.FindField(u"MAT"_s, u"M_MATNR"_s)->Size(), 30);
    EXPECT_EQ(description.FindField(u"KATALOG"_s, u"K_VER"_s)->Size(), 5);
}

// --- the price type in the project file ----------------------------------------------

TEST_F(DictionaryTest, DefaultTables_PriceTypeIsWrittenWhenMissingOrOther)
{
    const QString key = DictionaryFieldKey(u"PREISE"_s, u"P_PREIS"_s) + u"\\Typ"_s;
    Default(CurrentDatabaseVersion);
    EXPECT_EQ(config->ReadInteger(key, -1), FeldTyp::Preis);

    config->WriteInteger(key, FeldTyp::String);
    Default(CurrentDatabaseVersion);
    EXPECT_EQ(config->ReadInteger(key, -1), FeldTyp::Preis);

    const QByteArray before = configtest::ReadBytes(projectPath);
    Default(CurrentDatabaseVersion);
    EXPECT_EQ(configtest::ReadBytes(projectPath), before); // already 6: nothing written
}

TEST_F(DictionaryTest, DefaultTables_WriteProtectedProjectIsLeftAlone)
{
    const QString key = DictionaryFieldKey(u"PREISE"_s, u"P_PREIS"_s) + u"\\Typ"_s;
    config->WriteInteger(key, FeldTyp::String);
    const QByteArray before = configtest::ReadBytes(projectPath);
    ASSERT_TRUE(QFile::setPermissions(projectPath, QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(config->IsWriteProtected(false));

    const TZubDataBaseDescription description = Read();
    EXPECT_EQ(description.FindField(u"PREISE"_s, u"P_PREIS"_s)->Type(), FeldTyp::Preis);
    EXPECT_EQ(configtest::ReadBytes(projectPath), before);
    EXPECT_TRUE(hooks.errors.isEmpty());
    QFile::setPermissions(projectPath, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
