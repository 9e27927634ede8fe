// The demo catalogue the build wrote, opened as the program opens it: the
// project file through the configuration object, the H2 database through the
// program's database object, read with its catalogue reads. A second run with the same options must
// give the same table contents.

#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_dbs.h"
#include "demo/zub_demo_editions.h"
#include "demo/zub_demo_reach.h"
#include "demo/zub_demo_update.h"
#include "exchange/zub_import_mapping.h"
#include "demo/zub_demo_settings.h"
#include "config/zub_config_routines.h"
#include "config/zub_search_settings.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_export_config.h"
#include "orders/zub_order_fields.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "support/zub_test_files.h"
#include "viewers/zub_cgm_render.h"
#include "viewers/zub_hotspot_files.h"
#include "zub_demo_fixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

// One open catalogue: its configuration and database object.
struct TOpenCatalogue {
    // The driver registration and the configuration come before SetConnected(true), so the
    // database object already has its configuration when it connects. A constructor cannot use
    // ASSERT_ macros, which return from the function, so a project file that fails to open is only
    // recorded here and callers test IsConnected() themselves before reading.
    explicit TOpenCatalogue(const QString &projectFile)
    {
        RegisterDatabaseDrivers();
        EXPECT_TRUE(config.OpenConfigFile(projectFile, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
    }
    // Disconnects in the destructor body, while both members still exist. Tests that hold this
    // object as a local therefore close their database on leaving the scope, also when an ASSERT_
    // returns early.
    ~TOpenCatalogue() { dbs.SetConnected(false); }

    // The names come from the data dictionary of the configuration, not from the database, so a
    // table that exists only in the database does not appear in the list or in Dump().
    QStringList Tables()
    {
        QStringList names;
        // The reference is kept in a named local because the dictionary below is reached through
        // it and is used until the end of the loop.
        const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
        const TZubDataBaseDescription &dictionary = *ref->GetDescription();
        for (int i = 0; i < dictionary.TableCount(); ++i)
            names.append(dictionary.GetTable(i)->Name);
        return names;
    }

    // Every table's rows as sorted text lines.
    std::map<QString, QStringList> Dump()
    {
        std::map<QString, QStringList> tables;
        for (const QString &table : Tables()) {
            TZubRecords records;
            dbs.ReadAllRecords(records, table);
            QStringList lines;
            for (int i = 0; i < records.Count(); ++i)
                lines.append(records.GetRecord(i)->AsText());
            // Sorting makes two dumps comparable whatever order the rows are read in. Duplicate
            // rows stay in the list, so a row stored twice in one run and once in the other still
            // shows up as a difference.
            lines.sort();
            tables[table] = lines;
        }
        return tables;
    }

    // Returns an unfiltered read of one table. The tests use it where they check relations between
    // rows, and call ReadRecords directly where they need a selection by key.
    TZubRecords All(const QString &table)
    {
        TZubRecords records;
        dbs.ReadAllRecords(records, table);
        return records;
    }

    // The configuration must stay declared before the database object. Members are destroyed in
    // reverse order, so dbs, which was given a pointer to config, goes first.
    TZubConfigExe config;
    TDemoDbs dbs;
};

// The files are copied once for the whole suite, while the connection is opened and closed for
// each test. Tests share that one copy, so a test that changed a table or a file would change what
// later tests see.
class DemoCatalogue : public testing::Test
{
protected:
    // Runs once before the first test. The Java VM is brought up here because H2 is a Java
    // database and the first SetUp() already connects to it. Nothing is asserted at this point; an
    // empty s_project is caught in SetUp().
    static void SetUpTestSuite()
    {
        EnsureDemoJavaVM();
        s_folder = zubtest::NewFolder();
        s_project = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), s_folder);
    }

    // A failed ASSERT_ here makes GoogleTest skip the test body, so the bodies can use m_open
    // without a null check. TearDown() still runs in that case, and resetting an empty pointer
    // does nothing.
    void SetUp() override
    {
        ASSERT_FALSE(s_project.isEmpty()) << "the demo catalogue could not be copied";
        m_open = std::make_unique<TOpenCatalogue>(s_project);
        ASSERT_TRUE(m_open->dbs.IsConnected());
    }

    // Drops the connection before the next test opens the same project file again.
    void TearDown() override { m_open.reset(); }

    TDemoDbs &Dbs() { return m_open->dbs; }
    TZubConfigExe &Config() { return m_open->config; }

    // Inline statics need no separate definition outside the class. s_folder is the root of the
    // copied catalogue, and the tests build their expected paths from it.
    static inline QString s_folder;
    static inline QString s_project;
    std::unique_ptr<TOpenCatalogue> m_open;
};

// Joins the field values with a tab to give one comparable key. An empty value keeps its place, so
// K_VARI "0" with an empty K_VER becomes "0" followed by a tab; the parts list test looks for the
// catalogue root in exactly that form.
QString Key(const TZubRecord &record, const QStringList &fields)
{
    QStringList values;
    record.GetValues(fields, values);
    return values.join(u'\t');
}

} // namespace

// Structure errors are gathered per table and reported with EXPECT_, so one run lists the
// deviations of every table in the dictionary instead of stopping at the first.
TEST_F(DemoCatalogue, Database_PassesTheStructureCheck)
{
    QString missing;
    EXPECT_TRUE(Dbs().CheckMissingTables(missing, false)) << missing.toStdString();
    for (const QString &table : m_open->Tables()) {
        QStringList errors;
        EXPECT_TRUE(Dbs().CheckTableStructure(table, &errors, false))
            << table.toStdString() << ": " << errors.join(u"; "_s).toStdString();
    }
}

TEST_F(DemoCatalogue, ProjectFile_ReadsBackThroughTheConfiguration)
{
    TZubConfigExe &config = Config();
    EXPECT_EQ(config.GetDatabaseType(), u"H2Database"_s);
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 6.1);
    // The default passed in is empty, so the expected folder can only come from the project file.
    // It has to lie below the copied folder, which shows that the catalogue works from where it
    // was copied to.
    EXPECT_EQ(config.GetH2DataDirectory(QString()), s_folder + u"/Data"_s);
    EXPECT_EQ(config.GetPdfPath(), s_folder + u"/PDF"_s);
    // The list comparison covers the order of the languages as well. The extra parentheses are
    // needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(config.GetDataBaseLanguages(), (QStringList { u"DE"_s, u"EN"_s, u"FR"_s }));
    EXPECT_EQ(config.ReadString(u"DATABASE\\Rootknoten\\Struktur\\Knoten"_s, QString()), u"0"_s);

    TStuecklistenDescription levels;
    config.ReadStuecklistenDescription(levels);
    const TEbenenDaten *level = levels.GetStandardEbene();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name, u"STD"_s);
    EXPECT_EQ(level->KeyFeld, u"KATALOG.K_POS"_s);
    EXPECT_NE(level->FindFeld(u"MAT.M_TEXTNR"_s), nullptr);
    EXPECT_NE(level->FindFeld(u"PREISE.P_PREIS"_s), nullptr);
    // every head row names this level
    const TZubRecords katalog = m_open->All(u"KATALOG"_s);
    for (int i = 0; i < katalog.Count(); ++i) {
        const TZubRecord &row = *katalog.GetRecord(i);
        // A head row is recognised here by the assembly naming itself as its own item. Versions
        // are not compared in this place, unlike in the parts list test, which includes them in
        // the key.
        if (row.Value(u"K_VARI"_s) == row.Value(u"K_SACH"_s)) {
            EXPECT_EQ(row.Value(u"K_EBENE"_s), u"STD"_s);
        }
    }
}

TEST_F(DemoCatalogue, VendorSettings_ReadBackThroughTheProgramsReaders)
{
    TZubConfigExe &config = Config();
    // a typed word finds the texts that start with it, a blank any text
    EXPECT_EQ(ReadWildcardSettings(config),
        WildcardFlag::AtEnd | WildcardFlag::NoAuto | WildcardFlag::SpaceToWildcard);

    // the order columns, prices shown, with the line total
    EXPECT_TRUE(IsPriceDisplayActive(config));
    // The default is false, so true proves that the entry is really stored in the project file.
    EXPECT_TRUE(config.ReadBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, false));
    TStuecklistenFelderTyp columns;
    ReadOrderFieldsOldLayout(config, u"DATABASE\\Bestellfelder"_s, columns);
    QStringList names;
    // Collects the column names under the Mechanik kind. The list is used twice: compared with the
    // generator's own columns here, and by its size with the fields of the CSV export further
    // down.
    for (int i = 0; i < columns.Count(); ++i)
        names += columns.GetItem(i)->Names.GetName(BasketItemKind::Mechanik);
    EXPECT_EQ(names, ZubDemo::OrderColumns());
    EXPECT_TRUE(columns.HasPriceField());
    EXPECT_TRUE(columns.HasQuantityField());

    // the supplier of new orders
    TZubBestAdress supplier;
    supplier.LoadNumbered(config, AddressKindReceiver, DefaultAddressPrefix(AddressKindReceiver));
    EXPECT_EQ(supplier.GetField(AdrName), ZubDemo::SupplierCompany());
    EXPECT_FALSE(supplier.GetField(AdrEmail).isEmpty());

    // the stored order file formats, each with the order columns
    TListExportWarenkorbSettings formats;
    formats.Load(config);
    ASSERT_NE(formats.StandardCSV(), nullptr);
    ASSERT_NE(formats.StandardXML(), nullptr);
    EXPECT_EQ(formats.StandardCSV()->Denomination.GetText(u"DE"_s), u"Bestellliste (CSV)"_s);
    EXPECT_EQ(formats.StandardXML()->Denomination.GetText(u"DE"_s), u"Bestellliste (XML)"_s);
    EXPECT_EQ(formats.StandardCSV()->ExportConfig->ExportFieldsOrder.Count(), names.size());

    // the start picture
    const QImage logo(s_folder + u'/' + ZubDemo::StartLogoFileName());
    // A missing or unreadable picture gives a null QImage with size 0 x 0, so this one comparison
    // also covers the existence of the file and its format.
    EXPECT_EQ(logo.size(), QSize(320, 200));
    EXPECT_EQ(config.ReadFileName(u"VIEWER\\Logos\\Start"_s, QString()),
        s_folder + u'/' + ZubDemo::StartLogoFileName());
}

// The editions beside each other: the dealer's with the quotation system, the
// customer's and the 4.4 edition's with the standard order window, each with
// its own databases, update source and identifier, all with the same
// catalogue.
TEST_F(DemoCatalogue, Editions_EachWithItsOwnDataFoldersAndOrderPage)
{
    // One row of expected values per edition; the fields are compared with the project file's
    // entries in the loop below.
    const struct {
        QString File;
        bool Quotation;
        QString Version;
        QString Identifier;
        int UpdateMode;
        bool Reminder;
    } editions[] = {
        { ZubDemo::ProjectFileName(), true, u"6.1"_s, ZubDemo::DealerEditionIdentifier(), 0,
            false },
        { ZubDemo::CustomerEditionFileName(), false, u"6.1"_s,
            ZubDemo::CustomerEditionIdentifier(), 1, false },
        { ZubDemo::HistoryEditionFileName(), false, u"4.4"_s, ZubDemo::HistoryEditionIdentifier(),
            0, true },
    };
    // Ties the table above to the generator's list of editions: an edition added there without a
    // row here fails at once rather than going untested.
    ASSERT_EQ(ZubDemo::EditionFileNames().size(), std::size(editions));
    // The count from the fixture's own connection is the yardstick; every edition has to hold the
    // same number of materials in its separate database.
    const int materials = Dbs().GetRecordCount(u"MAT"_s);
    // Gathers the data, local and update folders over all passes, so a folder used twice is
    // noticed between editions and also within one.
    QSet<QString> folders;
    for (const auto &edition : editions) {
        SCOPED_TRACE(edition.File.toStdString());
        EXPECT_TRUE(ZubDemo::EditionFileNames().contains(edition.File));
        // A local object, so this edition's database is closed again at the end of the pass,
        // before the next one is opened.
        TOpenCatalogue open(s_folder + u'/' + edition.File);
        TZubConfigExe &config = open.config;
        ASSERT_TRUE(open.dbs.IsConnected());
        EXPECT_EQ(open.dbs.GetRecordCount(u"MAT"_s), materials);
        EXPECT_EQ(config.ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false), edition.Quotation);
        // The QUOTATION section must be present exactly where the quotation system is switched on.
        // An edition without it may not carry leftover settings for it.
        EXPECT_EQ(config.KeyExists(u"QUOTATION"_s), edition.Quotation);
        // The version is a double and is compared as text with one decimal, so 6.1 becomes "6.1"
        // and binary rounding plays no part.
        EXPECT_EQ(QString::number(config.GetDatabaseVersion(), 'f', 1), edition.Version);
        EXPECT_EQ(config.ReadString(u"VIEWER\\Kennung"_s, {}), edition.Identifier);
        // Where the table expects 0 or false, an absent entry passes too, because that is the
        // default given here; the customer's 1 and the 4.4 edition's true have to be stored.
        EXPECT_EQ(config.ReadInteger(u"BROVAN\\Update\\CryptionMode"_s, 0), edition.UpdateMode);
        EXPECT_EQ(config.ReadBool(u"BROVAN\\Update\\DateSlice\\Enabled"_s, false), edition.Reminder);
        const QString data = config.GetH2DataDirectory(u"Data"_s);
        const QString local = config.GetH2LocalDirectory(u"Local"_s);
        for (const QString &own : { data, local }) {
            // The file name follows the folder: ZQData.mv.db in the data folder and ZQLocal.mv.db
            // in the local one. The ending .mv.db is the one H2 gives its database files.
            EXPECT_TRUE(QFileInfo::exists(own + u"/ZQ"_s + (own == data ? u"Data"_s : u"Local"_s)
                + u".mv.db"_s))
                << own.toStdString();
            EXPECT_FALSE(folders.contains(own)) << own.toStdString() << " is shared";
            folders.insert(own);
        }
        // its own update source, listing its updates for its identifier
        const QString updates = config.ReadString(u"USER\\Update\\Download\\File\\Folder"_s, {});
        // The setting holds a folder relative to the project, written with backslashes. replace()
        // changes the string it is called on, so it works on a copy and updates keeps the stored
        // form for the messages and the set.
        QFile list(s_folder + u'/' + QString(updates).replace(u'\\', u'/') + u"/update.txt"_s);
        ASSERT_TRUE(list.open(QIODevice::ReadOnly)) << updates.toStdString();
        // The identifier is searched with a tab on both sides, so it must fill a whole column; an
        // identifier that merely contains this one does not count.
        EXPECT_TRUE(QString::fromUtf8(list.readAll()).contains(u'\t' + edition.Identifier + u'\t'));
        EXPECT_FALSE(folders.contains(updates)) << updates.toStdString() << " is shared";
        folders.insert(updates);
    }
}

// The price list the price file dialog offers fits the shipped price import:
// as many columns, the material number first; the other supplier's does not.
TEST_F(DemoCatalogue, OfferedPriceList_FitsTheShippedImportLayout)
{
    TExcelUmsetzListe mapping;
    mapping.Load(Config(), u"BROVAN\\IMPORT\\Preise\\PreisFelder\\Felder"_s);
    // Fatal on a mismatch, because the next line indexes the first item and the column count is
    // compared with the price list further down.
    ASSERT_EQ(mapping.Count(), 5);
    EXPECT_EQ(mapping.Items(0)->SystemFelder, QStringList { u"MaterialNr"_s });
    // Returns the file split at CRLF. The lambda has a return value, so it can only use EXPECT_; a
    // file that cannot be opened yields a single empty line, which the size check on the offered
    // list then catches.
    const auto firstRows = [](const QString &name) {
        QFile file(s_folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll()).split(u"\r\n"_s);
    };
    EXPECT_EQ(Config().ReadFileName(u"VIEWER\\Preis\\PreisDatei"_s, {}),
        s_folder + u'/' + ZubDemo::SupplierPriceFile());
    const QStringList offered = firstRows(ZubDemo::SupplierPriceFile());
    ASSERT_GE(offered.size(), 2);
    // The second line is taken as the sample row, which the size check above makes valid to index.
    // Its tab-separated cells must match the five mapped columns one for one.
    const QStringList cells = offered.at(1).split(u'\t');
    ASSERT_EQ(cells.size(), mapping.Count());
    // Looks the first cell up by material number alone, so any version of the material will do.
    // RecordExists takes the field names before the values, the reverse of ReadRecords; both are
    // string lists, so the compiler does not notice a swap.
    EXPECT_TRUE(Dbs().RecordExists(u"MAT"_s, { u"M_MATNR"_s }, { cells.at(0) }))
        << cells.at(0).toStdString();
    // A single cell after splitting at tabs means that this line contains no tab at all, so it
    // cannot fill the five columns of the shipped layout.
    EXPECT_EQ(firstRows(ZubDemo::ForeignPriceFile()).at(1).split(u'\t').size(), 1);
}

TEST_F(DemoCatalogue, PartsLists_NameExistingMaterialsAndAssemblies)
{
    // Holds number and version together, because parts list rows refer to a material by both.
    // Being a set, its size counts distinct materials and not rows.
    QSet<QString> materials;
    const TZubRecords mat = m_open->All(u"MAT"_s);
    for (int i = 0; i < mat.Count(); ++i)
        materials.insert(Key(*mat.GetRecord(i), { u"M_MATNR"_s, u"M_VER"_s }));
    EXPECT_GE(materials.size(), 380);

    const TZubRecords katalog = m_open->All(u"KATALOG"_s);
    QSet<QString> heads;
    std::map<QString, int> rowsPerAssembly;
    for (int i = 0; i < katalog.Count(); ++i) {
        const TZubRecord &row = *katalog.GetRecord(i);
        EXPECT_TRUE(materials.contains(Key(row, { u"K_MATNR"_s, u"K_MVER"_s })))
            << row.AsText().toStdString();
        // A row whose assembly and version equal its own item and version is the head of that
        // assembly. It goes into heads and is left out of the row count, so the limits of 5 and 60
        // below apply to the real parts.
        if (Key(row, { u"K_VARI"_s, u"K_VER"_s }) == Key(row, { u"K_SACH"_s, u"K_SVER"_s }))
            heads.insert(Key(row, { u"K_VARI"_s, u"K_VER"_s }));
        else
            ++rowsPerAssembly[Key(row, { u"K_VARI"_s, u"K_VER"_s })];
    }
    EXPECT_EQ(heads.size(), 40);
    for (const auto &[assembly, rows] : rowsPerAssembly) {
        // The root is left out of both checks: it has 4 rows, as tested at the end, and would fall
        // below the minimum of 5.
        if (assembly == u"0\t"_s)
            continue; // the catalogue root lists the machines
        EXPECT_TRUE(heads.contains(assembly)) << assembly.toStdString();
        EXPECT_GE(rows, 5) << assembly.toStdString();
        EXPECT_LE(rows, 60) << assembly.toStdString();
    }
    // assembly rows lead to assemblies with a head row
    for (int i = 0; i < katalog.Count(); ++i) {
        // A second pass is needed because a row may refer to an assembly whose head comes later in
        // the table; heads is complete only after the first loop. An empty K_ART marks a row that
        // stands for an assembly.
        const TZubRecord &row = *katalog.GetRecord(i);
        if (row.Value(u"K_ART"_s).isEmpty()) {
            EXPECT_TRUE(heads.contains(Key(row, { u"K_SACH"_s, u"K_SVER"_s })))
                << row.AsText().toStdString();
        }
    }
    // the root reads with its empty version
    TZubRecords root;
    // The values come first and the field names second, paired by position. The four rows found
    // are the machines, matching the two product lines with two machines each in the structure
    // test.
    Dbs().ReadRecords(root, u"KATALOG"_s, { u"0"_s, QString() }, { u"K_VARI"_s, u"K_VER"_s });
    EXPECT_EQ(root.Count(), 4);
}

TEST_F(DemoCatalogue, Materials_HaveThreeLanguagesAndTwoCurrencies)
{
    const TZubRecords mat = m_open->All(u"MAT"_s);
    // Samples every 37th material to limit the number of text reads. With at least 380 materials
    // this still gives 11 samples or more, at 0, 37, 74 and so on up to 370.
    for (int i = 0; i < mat.Count(); i += 37) {
        const QString number = mat.GetRecord(i)->Value(u"M_TEXTNR"_s);
        QSet<QString> texts;
        for (const QString &language : { u"DE"_s, u"EN"_s, u"FR"_s }) {
            QString text;
            Dbs().GetText(u"MAT.M_TEXTNR"_s, language, text, false, number);
            EXPECT_FALSE(text.isEmpty()) << number.toStdString() << " " << language.toStdString();
            texts.insert(text);
        }
        // Two different texts out of three are enough, since a technical term may well be spelled
        // the same in two of the languages.
        EXPECT_GE(texts.size(), 2) << number.toStdString();
    }
    QSet<QString> currencies;
    const TZubRecords prices = m_open->All(u"PREISE"_s);
    for (int i = 0; i < prices.Count(); ++i) {
        currencies.insert(prices.GetRecord(i)->Value(u"P_WKZ"_s));
        bool ok = false;
        EXPECT_GT(prices.GetRecord(i)->Value(u"P_PREIS"_s).toDouble(&ok), 0.0);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(currencies, (QSet<QString> { u"EUR"_s, u"USD"_s }));
}

TEST_F(DemoCatalogue, HotspotFiles_ReferToRowsOfTheirAssemblyAndMatchTheLinksTable)
{
    const TZubRecords katalog = m_open->All(u"KATALOG"_s);
    std::map<QString, QSet<QString>> positions; // assembly -> positions and "G" keys
    for (int i = 0; i < katalog.Count(); ++i) {
        const TZubRecord &row = *katalog.GetRecord(i);
        // The first access creates the empty set. The entries have the same form as a hotspot's
        // kind, a tab and its text: position 7 gives "N", tab, "7", and an assembly X in version 1
        // gives "G", tab, "X||1".
        QSet<QString> &keys = positions[row.Value(u"K_VARI"_s)];
        keys.insert(u"N\t"_s + row.Value(u"K_POS"_s));
        if (row.Value(u"K_ART"_s).isEmpty())
            keys.insert(u"G\t"_s + row.Value(u"K_SACH"_s) + u"||"_s + row.Value(u"K_SVER"_s));
    }

    const TZubRecords images = m_open->All(u"IMAGES"_s);
    ASSERT_GE(images.Count(), 40);
    int cgmDrawings = 0;
    for (int i = 0; i < images.Count(); ++i) {
        const QString assembly = images.GetRecord(i)->Value(u"I_TIFFNAME"_s);
        const QString drawing = images.GetRecord(i)->Value(u"I_IMAGES"_s);
        const QString senFile = s_folder + u"/Zeichnungen/"_s + drawing + u".SEN"_s;
        THotSpotLinksArray table;
        QStringList errors;
        ReadSenFile(senFile, table, &errors);
        EXPECT_TRUE(errors.isEmpty()) << drawing.toStdString();
        // Without this check an empty hotspot file would pass, since the loop over its rows would
        // have nothing to test.
        ASSERT_GT(table.GetRowCount(), 0) << senFile.toStdString();
        for (int h = 0; h < table.GetRowCount(); ++h)
            EXPECT_TRUE(positions[assembly].contains(table.GetArt(h) + u'\t' + table.GetText(h)))
                << drawing.toStdString() << ": " << table.GetText(h).toStdString();

        // the drawing's LINKS rows written as the program writes a hotspot file
        TZubRecords links;
        Dbs().ReadRecords(links, u"LINKS"_s, { drawing, u"1"_s, QString(), QString() },
            { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s, u"L_USAGE"_s });
        // The running number gives the order of the lines in the hotspot file. The comparison
        // below is exact, so rows in another order would fail even with the same content.
        links.Sort({ u"L_LFDNR"_s });
        QStringList lines;
        for (int l = 0; l < links.Count(); ++l) {
            const TZubRecord &link = *links.GetRecord(l);
            lines.append(FormatSenLine(link.Value(u"L_KOORD_L"_s), link.Value(u"L_KOORD_O"_s),
                link.Value(u"L_KOORD_R"_s), link.Value(u"L_KOORD_U"_s), link.Value(u"L_ART"_s),
                link.Value(u"L_TEXT"_s)));
        }
        // join() places CRLF between the lines only, so one more closes the last line. Latin-1
        // maps each byte to one character, which makes this a comparison byte for byte.
        EXPECT_EQ(
            lines.join(u"\r\n"_s) + u"\r\n"_s, QString::fromLatin1(zubtest::ReadBytes(senFile)))
            << drawing.toStdString();

        // a CGM drawing's named objects are the same hotspots
        const QString cgmFile = s_folder + u"/Zeichnungen/"_s + drawing + u".cgm"_s;
        // Drawings in another format have no such file and end here. The count after the loop
        // makes sure that the CGM part has run for exactly one drawing.
        if (!QFileInfo::exists(cgmFile))
            continue;
        ++cgmDrawings;
        THotSpotLinksArray objects;
        ASSERT_TRUE(ReadCgmHotspots(cgmFile, objects));
        QStringList objectLines;
        // The kind comes from the SEN table at the same index, so this part tests the rectangle,
        // the text and the order of the CGM objects but not their kind.
        for (int h = 0; h < objects.GetRowCount(); ++h)
            objectLines.append(FormatSenLine(objects.GetLeft(h), objects.GetTop(h),
                objects.GetRight(h), objects.GetBottom(h), table.GetArt(h), objects.GetText(h)));
        EXPECT_EQ(objectLines, lines) << drawing.toStdString();
    }
    EXPECT_EQ(cgmDrawings, 1);
}

TEST_F(DemoCatalogue, DrawingPool_HoldsTheDrawingFiles)
{
    const TZubRecords pool = m_open->All(u"POOL"_s);
    ASSERT_GE(pool.Count(), 40);
    QSet<QString> kinds;
    for (int i = 0; i < pool.Count(); ++i) {
        const QString drawing = pool.GetRecord(i)->Value(u"P_IMAGES"_s);
        // A new buffer for each drawing, so nothing of the previous one remains, and it is opened
        // before the call because the blob is written into it as a stream.
        QBuffer blob;
        ASSERT_TRUE(blob.open(QIODevice::ReadWrite));
        ASSERT_TRUE(Dbs().ReadBlobToStream(u"POOL"_s,
            { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s }, blob, u"P_DATA"_s,
            { drawing, u"1"_s, QString(), QString() }));
        const QString type = pool.GetRecord(i)->Value(u"P_IMGTYPE"_s);
        // With type "svg" this gives the complete name. With an empty type it ends in the dot, and
        // the loop below appends png or jpg to it and keeps the one that exists.
        const QString file = s_folder + u"/Zeichnungen/"_s + drawing + u'.' + type;
        QString found = file;
        if (type.isEmpty()) {
            for (const QString &extension : { u"png"_s, u"jpg"_s })
                if (QFileInfo::exists(file + extension))
                    found = file + extension;
        }
        EXPECT_EQ(blob.data(), zubtest::ReadBytes(found)) << found.toStdString();
        // Taken from the file that was found and not from P_IMGTYPE, so drawings with an empty
        // type still count as png or jpg in the final comparison.
        kinds.insert(QFileInfo(found).suffix());
        if (type == u"svg"_s) {
            QXmlStreamReader svg(blob.data());
            ASSERT_TRUE(svg.readNextStartElement());
            EXPECT_EQ(svg.name(), u"svg"_s);
        } else if (type == u"cgm"_s) {
            // at 300 dpi one VDC unit of the demo's CGM is one pixel
            const TCgmRenderResult cgm = RenderCgm(blob.data(), 300, 4000000);
            EXPECT_EQ(cgm.Picture.size(), QSize(1200, 850)) << cgm.Error.toStdString();
            EXPECT_EQ(cgm.Skipped, 0);
        } else {
            // fromData() detects the format from the bytes themselves, so this works although the
            // table names no type for these pictures. Data that cannot be decoded gives size 0 x 0
            // and fails.
            const QImage picture = QImage::fromData(blob.data());
            EXPECT_EQ(picture.size(), QSize(1200, 850)) << found.toStdString();
        }
    }
    EXPECT_EQ(kinds, (QSet<QString> { u"svg"_s, u"png"_s, u"jpg"_s, u"cgm"_s }));
}

TEST_F(DemoCatalogue, Documents_ArePdfHtmlPictureAndTextFilesLinkedToPartsAndChapters)
{
    const TZubRecords doku = m_open->All(u"DOKU"_s);
    ASSERT_GE(doku.Count(), 4);
    QSet<QString> numbers;
    QSet<QString> kinds;
    for (int i = 0; i < doku.Count(); ++i) {
        const TZubRecord &document = *doku.GetRecord(i);
        numbers.insert(document.Value(u"D_NR"_s));
        const QString name = document.Value(u"D_FILE"_s);
        const QString kind = QFileInfo(name).suffix();
        kinds.insert(kind);
        const QByteArray bytes = zubtest::ReadBytes(Config().GetPdfPath() + u'/' + name);
        if (kind == u"pdf"_s)
            EXPECT_TRUE(bytes.startsWith("%PDF-")) << name.toStdString();
        else if (kind == u"png"_s)
            EXPECT_TRUE(bytes.startsWith("\x89PNG")) << name.toStdString();
        else if (kind == u"html"_s) {
            // the page's picture lies beside it
            const int at = bytes.indexOf("<img src=\"");
            // The position is used for the slice below, so a page without a picture has to stop
            // here.
            ASSERT_GE(at, 0) << name.toStdString();
            // The search text is 10 characters long, so the name starts at at + 10 and runs to the
            // next quote. With at = 100 and the closing quote at 118, mid(110, 8) returns the 8
            // characters between them.
            const QByteArray picture = bytes.mid(at + 10, bytes.indexOf('"', at + 10) - at - 10);
            EXPECT_TRUE(zubtest::ReadBytes(Config().GetPdfPath() + u'/'
                + QString::fromUtf8(picture)).startsWith("\x89PNG"));
        } else if (kind == u"txt"_s) {
            // UTF-8 with its byte-order mark, the title first, then its lines
            EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" + document.Value(u"D_TITEL"_s).toUtf8()))
                << name.toStdString();
            // Trimming first keeps a closing line break from counting as an additional line.
            EXPECT_GE(bytes.trimmed().split('\n').size(), 4) << bytes.toStdString();
        }
        // in one of the catalogue's languages
        EXPECT_TRUE(
            document.Value(u"D_SPRACH"_s) == u"DE"_s || document.Value(u"D_SPRACH"_s) == u"EN"_s)
            << document.Value(u"D_NR"_s).toStdString();
        // each document stands in the chapter tree of its language
        TZubRecords chapters;
        Dbs().ReadRecords(chapters, u"KAPITEL"_s,
            { document.Value(u"D_SPRACH"_s), document.Value(u"D_NR"_s) },
            { u"K_DSPRACH"_s, u"K_NR"_s });
        EXPECT_EQ(chapters.Count(), 1) << document.Value(u"D_NR"_s).toStdString();
    }
    const TZubRecords links = m_open->All(u"DOKULINK"_s);
    ASSERT_GT(links.Count(), 0);
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        EXPECT_TRUE(numbers.contains(link.Value(u"D_NR"_s)));
        TZubRecords rows;
        // The link must name a material that really occurs in the parts list of the assembly it
        // names; a material that exists elsewhere in the catalogue is not enough.
        Dbs().ReadRecords(rows, u"KATALOG"_s,
            { link.Value(u"D_KVARI"_s), link.Value(u"D_MATNR"_s) }, { u"K_VARI"_s, u"K_MATNR"_s });
        EXPECT_GT(rows.Count(), 0) << link.AsText().toStdString();
    }
    EXPECT_EQ(kinds, (QSet<QString> { u"pdf"_s, u"html"_s, u"png"_s, u"txt"_s }));
}

TEST_F(DemoCatalogue, StructureNotesSubstitutionAndEmptyOrderTables)
{
    // root -> product lines -> machines ("B") -> catalogue ("K") and documentation ("D")
    TZubRecords lines;
    Dbs().ReadRecords(lines, u"STRUKT"_s, { u"0"_s, QString() }, { u"S_KNOTEN"_s, u"S_VER"_s });
    ASSERT_EQ(lines.Count(), 2);
    int catalogues = 0;
    for (int l = 0; l < lines.Count(); ++l) {
        // Each step down takes S_VKNOTEN and S_VVER of a row as S_KNOTEN and S_VER of the next
        // read. Two lines with two machines each and one catalogue page per machine give the total
        // of 4 tested below.
        TZubRecords machines;
        Dbs().ReadRecords(machines, u"STRUKT"_s,
            { lines.GetRecord(l)->Value(u"S_VKNOTEN"_s), lines.GetRecord(l)->Value(u"S_VVER"_s) },
            { u"S_KNOTEN"_s, u"S_VER"_s });
        ASSERT_EQ(machines.Count(), 2);
        for (int m = 0; m < machines.Count(); ++m) {
            EXPECT_EQ(machines.GetRecord(m)->Value(u"S_TYP"_s), u"B"_s);
            TZubRecords pages;
            Dbs().ReadRecords(pages, u"STRUKT"_s,
                { machines.GetRecord(m)->Value(u"S_VKNOTEN"_s),
                    machines.GetRecord(m)->Value(u"S_VVER"_s) },
                { u"S_KNOTEN"_s, u"S_VER"_s });
            for (int p = 0; p < pages.Count(); ++p) {
                const TZubRecord &page = *pages.GetRecord(p);
                if (page.Value(u"S_TYP"_s) != u"K"_s)
                    continue;
                ++catalogues;
                // Passing the same pair for the assembly and for the item asks for the head row,
                // so the page must lead to an assembly that can be opened.
                EXPECT_TRUE(Dbs().RecordExists(u"KATALOG"_s,
                    { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s },
                    { page.Value(u"S_KVARI"_s), page.Value(u"S_KVER"_s), page.Value(u"S_KVARI"_s),
                        page.Value(u"S_KVER"_s) }));
            }
        }
    }
    EXPECT_EQ(catalogues, 4);

    EXPECT_GE(Dbs().GetRecordCount(u"NOTIZ"_s), 3);

    // the chain runs from the old set over the middle one to the newest
    TZubRecords chain = m_open->All(u"S_CHAIN"_s);
    chain.Sort({ u"SC_ST_DEST_SORT"_s });
    // Two steps join three sets, which is the number expected in S_SET. Sorted by destination, the
    // first step must end at the set where the second begins.
    ASSERT_EQ(chain.Count(), 2);
    EXPECT_EQ(
        chain.GetRecord(0)->Value(u"SC_ST_DEST"_s), chain.GetRecord(1)->Value(u"SC_ST_SOURCE"_s));
    EXPECT_EQ(Dbs().GetRecordCount(u"S_SET"_s), 3);
    // the two steps of the chain and a retired number that no parts list holds
    EXPECT_EQ(Dbs().GetRecordCount(u"HISTORY"_s), 3);
    TZubRecords retired;
    Dbs().ReadRecords(retired, u"HISTORY"_s, { u"E"_s }, { u"H_TYPE"_s });
    int inNoList = 0;
    for (int i = 0; i < retired.Count(); ++i) {
        const TZubRecord &step = *retired.GetRecord(i);
        // Picks out the replacement whose old number is the one the generator derives from the new
        // number; other rows of this type are passed over.
        if (step.Value(u"H_MATNR_A"_s) != ZubDemo::RetiredNumber(step.Value(u"H_MATNR_N"_s)))
            continue;
        ++inNoList;
        EXPECT_FALSE(Dbs().RecordExists(
            u"KATALOG"_s, { u"K_MATNR"_s }, { step.Value(u"H_MATNR_A"_s) }));
        EXPECT_TRUE(Dbs().RecordExists(
            u"KATALOG"_s, { u"K_MATNR"_s }, { step.Value(u"H_MATNR_N"_s) }));
    }
    // Exactly one, so the checks inside the loop cannot pass merely because no row was selected.
    EXPECT_EQ(inNoList, 1);

    for (const QString &table : { u"BESTELL"_s, u"BEST_H"_s, u"SBDETAIL"_s, u"SBADR"_s })
        EXPECT_EQ(Dbs().GetRecordCount(table), 0) << table.toStdString();
}

TEST_F(DemoCatalogue, SecondRunWithTheSameOptions_GivesIdenticalTables)
{
    const std::map<QString, QStringList> first = m_open->Dump();
    // Closes the first catalogue before the second is generated. The dump is an independent copy
    // and stays usable, and the later reset in TearDown() finds an empty pointer.
    m_open.reset();

    TDemoCatalogueOptions options;
    options.Folder = zubtest::NewFolder() + u"/again"_s;
    const TDemoCatalogueSummary summary = GenerateDemoCatalogue(options);
    EXPECT_GT(summary.BytesOnDisk, 0);
    TOpenCatalogue again(summary.ProjectFile);
    ASSERT_TRUE(again.dbs.IsConnected());
    const std::map<QString, QStringList> second = again.Dump();
    // Fatal on a different number of tables. Should the names differ at an equal count,
    // second.at() throws and the test fails there.
    ASSERT_EQ(first.size(), second.size());
    for (const auto &[table, rows] : first) {
        const QStringList &other = second.at(table);
        EXPECT_EQ(rows.size(), other.size()) << table.toStdString();
        // Compared inside EXPECT_TRUE so that a failure prints the table name and not both
        // complete row lists; the size check before it tells a missing row from a changed one.
        EXPECT_TRUE(rows == other) << table.toStdString() << " differs";
    }
    EXPECT_EQ(first.at(u"KATALOG"_s).size(), summary.RowCounts.at(u"KATALOG"_s));
}

TEST_F(DemoCatalogue, CatalogueReads_OpenEveryAssemblyWithItsRowsTextsPricesAndDrawings)
{
    TZubDbsExe &dbs = Dbs();
    EXPECT_TRUE(dbs.ModuleExists(u"0"_s, QString()));
    TStuecklistenDescription levels;
    Config().ReadStuecklistenDescription(levels);
    // The pointer comes from levels, so levels has to stay in scope while the layout is in use. It
    // is not const because the next call completes its fields.
    TEbenenDaten *layout = levels.GetStandardEbene();
    ASSERT_NE(layout, nullptr);
    Config().CompleteStuecklistenFelder(*layout);

    const TZubRecords katalog = m_open->All(u"KATALOG"_s);
    int assemblies = 0;
    int priced = 0;
    for (int i = 0; i < katalog.Count(); ++i) {
        const TZubRecord &head = *katalog.GetRecord(i);
        if (!TZubDbs::IsModuleHeadRecord(head))
            continue;
        ++assemblies;
        const QString vari = head.Value(u"K_VARI"_s);
        EXPECT_TRUE(dbs.ModuleExists(vari, u"1"_s));
        QString level;
        TZubRecords rows;
        // Reads the rows of one assembly and fills in the name of its level. The limits are those
        // the parts list test applies to the raw table, where the head row is not counted.
        const int count = dbs.ReadModuleRows(level, &rows, false, false, vari, u"1"_s);
        EXPECT_EQ(level, u"STD"_s);
        EXPECT_GE(count, 5);
        EXPECT_LE(count, 60);
        // the first row as the parts list shows it: position, number, German text
        QStringList texts;
        const TZubRecord &first = *rows.GetRecord(0);
        // K_LFDNR identifies the row within its assembly, and GetPriceOfRow below uses it in the
        // same way. The layout decides how many texts come back, one per column.
        dbs.GetPartsListRowTexts(texts, u"DE"_s, u"-"_s, nullptr, nullptr, nullptr, true, vari,
            u"1"_s, first.Value(u"K_LFDNR"_s), *layout);
        ASSERT_EQ(texts.size(), layout->Count());
        EXPECT_EQ(texts.at(0), first.Value(u"K_POS"_s));
        EXPECT_EQ(texts.at(1), first.Value(u"K_MATNR"_s));
        QString german;
        // Fetches the text by a second route, so the parts list and the material text must agree.
        // The check for content keeps two empty strings from passing as equal.
        dbs.GetMaterialText(u"DE"_s, first.Value(u"K_MATNR"_s), german, false, u"1"_s);
        EXPECT_FALSE(german.isEmpty());
        EXPECT_EQ(texts.at(2), german);
        for (int r = 0; r < rows.Count(); ++r) {
            QString price;
            dbs.GetPriceOfRow(vari, u"1"_s, price, rows.GetRecord(r)->Value(u"K_LFDNR"_s));
            // An empty price means that the row has none, which is allowed for a single row; only
            // the total over all assemblies has a lower limit.
            if (!price.isEmpty())
                ++priced;
        }
    }
    EXPECT_EQ(assemblies, 40);
    EXPECT_GT(priced, 500);

    // drawings read back as stored and hotspot files written by the database
    // object equal the ones beside the drawings
    const TZubRecords images = m_open->All(u"IMAGES"_s);
    // The hotspot files are written to a separate folder, so the ones beside the drawings stay
    // untouched and can serve as the reference.
    const QString scratch = zubtest::NewFolder();
    for (int i = 0; i < images.Count(); ++i) {
        const QString drawing = images.GetRecord(i)->Value(u"I_IMAGES"_s);
        const QString links = scratch + u'/' + drawing + u".SEN"_s;
        dbs.SaveLinksToFile(drawing, u"1"_s, links, QString(), QString());
        EXPECT_EQ(zubtest::ReadBytes(links),
            zubtest::ReadBytes(s_folder + u"/Zeichnungen/"_s + drawing + u".SEN"_s))
            << drawing.toStdString();
        QBuffer data;
        ASSERT_TRUE(data.open(QIODevice::ReadWrite));
        EXPECT_TRUE(dbs.ReadDrawingData(drawing, u"1"_s, data, QString(), QString()));
        // Checks only that a drawing of plausible size arrives; the drawing pool test compares the
        // stored bytes with the files.
        EXPECT_GT(data.size(), 1000);
    }

    // documents are found below the configured PDF folder
    const TZubRecords doku = m_open->All(u"DOKU"_s);
    for (int i = 0; i < doku.Count(); ++i) {
        QString path;
        QString file;
        dbs.GetDokuFile(doku.GetRecord(i)->Value(u"D_SPRACH"_s),
            doku.GetRecord(i)->Value(u"D_NR"_s), path, file, u"1"_s);
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}
