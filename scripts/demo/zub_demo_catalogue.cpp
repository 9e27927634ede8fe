// Writes the demo catalogue: the project file through the configuration
// object, the tables through the database object on the H2 driver (created
// by the structure update from the program's own data dictionary), and the
// drawing and document files.

#include "zub_demo_catalogue.h"

#include "zub_demo_cgm.h"
#include "zub_demo_content.h"
#include "zub_demo_dbs.h"
#include "zub_demo_drawings.h"
#include "zub_demo_editions.h"
#include "zub_demo_layouts.h"
#include "zub_demo_footnotes.h"
#include "zub_demo_quotation.h"
#include "zub_demo_quotation_old.h"
#include "zub_demo_help.h"
#include "zub_demo_reach.h"
#include "zub_demo_relinfo.h"
#include "zub_demo_schematics.h"
#include "zub_demo_settings.h"
#include "zub_demo_speed.h"
#include "zub_demo_update.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "database/zub_dbs_drivers.h"
#include "search/zub_lucene.h"
#include "search/zub_lucene_base.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_date_texts.h"
#include "ui/zub_translate.h"
#include "catalogue/zub_filter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace
{

// Generates a sample spare-parts catalogue in a folder: project file, H2 tables, drawings,
// documents, full-text index and further pieces from helper modules. GenerateDemoCatalogue builds
// the content in memory, prepares the folder and writes the project file, through which the
// database is then opened. The table functions pass their rows to one TTableWriter, which sends
// them in batches, while TSheetFileWriter makes the drawings on worker threads and WriteDrawings
// takes them up in list order. The content must stay unchanged once those threads run. The marker
// file comes last and lets a later run replace the folder.
const QString DataFolder = u"Data"_s;
const QString LocalFolder = u"Local"_s;
const QString DrawingFolder = u"Zeichnungen"_s;
const QString PdfFolder = u"PDF"_s;
// The full-text index of the documents, as a catalogue ships it.
const QString FullTextFolder = u"Lucene"_s;
const QString LevelName = u"STD"_s;
// The top node of three trees: the parts lists (K_VARI), the structure (S_KNOTEN) and the
// documentation chapters (K_KNOTEN). Its rows carry an empty version, which the Rootknoten entries
// of the project file repeat, so both sides have to change together.
const QString RootNode = u"0"_s;
const QString DocuRoot = u"DOKU"_s;

QString Lfd(int number)
{
    return LfdNrToStr(number);
}

QString Price(int cents)
{
    // Pads the cents to two digits, so 1205 becomes 12.05 and 5 becomes 0.05. The decimal sign is
    // a point whatever the locale. Amounts are expected to be zero or more; the callers here pass
    // prices above zero.
    return u"%1.%2"_s.arg(cents / 100).arg(cents % 100, 2, 10, QChar(u'0'));
}

// Refuses a folder that holds anything but an earlier demo catalogue, and
// empties it.
void PrepareFolder(const QString &folder)
{
    QDir dir(folder);
    if (dir.exists()) {
        const QStringList entries
            = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (!entries.isEmpty()) {
            // The name of the marker file decides; its text is not read. Everything else in a
            // folder that has one is deleted with it, including files added by hand.
            if (!entries.contains(ZubDemo::MarkerFileName()))
                throw QKException(TranslateW(u"!!Der Ordner %s ist nicht leer und enthält keinen "
                                             u"Demokatalog; er wird nicht überschrieben"_s)
                                      .replace(u"%s"_s, folder));
            if (!dir.removeRecursively())
                throw QKException(TranslateW(u"!!Der Ordner %s kann nicht geleert werden"_s)
                                      .replace(u"%s"_s, folder));
        }
    }
    // removeRecursively has taken the folder itself away as well, and mkpath creates it again
    // along with missing parents. The index folder is not in this list: WriteFullTextIndex creates
    // it.
    for (const QString &sub : { DataFolder, LocalFolder, DrawingFolder, PdfFolder }) {
        if (!QDir().mkpath(folder + u'/' + sub))
            throw QKException(TranslateW(u"!!Der Ordner %s kann nicht angelegt werden"_s)
                                  .replace(u"%s"_s, folder + u'/' + sub));
    }
}

} // namespace

// One argument drives two switches: inLinks sets InLinks and InFlyer alike, so position, number
// and text of the parts list get both, quantity and price neither. StdWidth is turned off along
// with setting a width. The level takes ownership of the field. The function stands outside the
// unnamed namespace, so other source files can link to it.
void AddLevelField(TStuecklistenFelder &level, const QString &name, int width, bool inLinks)
{
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(name);
    field->StdWidth = false;
    field->Width = width;
    field->InLinks = inLinks;
    field->InFlyer = inLinks;
    // every column also shows on the common-information page
    field->InRelatedInfo = true;
    level.Add(std::move(field));
}

namespace
{

// The display filter the user may switch on: only the rows that can be
// ordered.
void WriteDisplayFilter(TZubConfig &config)
{
    // Each object moves into the next, item into type and type into the filter collection, so the
    // type has to be complete before AddFilterTyp. The column it tests, K_BESTFLAG, is filled by
    // WriteAssemblies from the material's Orderable flag, and the preset value 1 stands for the
    // rows where it is set.
    auto orderable = std::make_unique<TZubFilterTyp>();
    orderable->Filtername = u"Bestellbar"_s;
    orderable->Art = faDatentypBoolean;
    orderable->FilterText.SetText(u"DE"_s, u"Nur bestellbare Teile"_s);
    orderable->FilterText.SetText(u"EN"_s, u"Orderable parts only"_s);
    orderable->FilterText.SetText(u"FR"_s, u"Pièces commandables uniquement"_s);
    orderable->FilterPreValues = { u"1"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Name = u"K_BESTFLAG"_s;
    item->Tabelle = u"KATALOG"_s;
    item->Von = u"K_BESTFLAG"_s;
    item->Typ = fiEinzelwerte;
    item->Art = faDatentypBoolean;
    orderable->Items.Add(std::move(item));
    TZubFilter filter;
    filter.AddFilterTyp(std::move(orderable));
    filter.SaveDefinitions(config);
}

// The project file: what the program needs to open the catalogue.
void WriteProjectFile(const QString &projectFile)
{
    {
        // a new file with its type, so that the configuration object opens it
        TZubConfigXMLFast project;
        // The enclosing block destroys this object before TZubConfigExe opens the same file, so
        // this function never has two configuration objects working on it at once.
        project.OpenFile(projectFile);
        zubconfig::InBatch(project, [&] {
            project.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
            project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
        });
    }
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    zubconfig::InUpdate(config, [&] {
        config.WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, DataFolder);
        config.WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, LocalFolder);
        config.WriteFileName(u"DATABASE\\Doku\\PDFPath"_s, PdfFolder);
        config.WriteFileName(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, FullTextFolder);
        config.WriteStrings(u"DATABASE\\LANGUAGES"_s, DemoLanguages());
        config.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s, u"DE"_s });
        // Two languages here against three for the catalogue texts: WriteDocuments likewise
        // creates a documentation root for German and English alone.
        config.WriteStrings(u"DATABASE\\Doku\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
        config.WriteStrings(u"VIEWER\\LANGUAGES"_s, DemoLanguages());
        // These entries have to match the rows written later: WriteAssemblies lists the machines
        // under K_VARI 0 and WriteStructure the product lines under S_KNOTEN 0, both with an empty
        // version.
        config.WriteString(u"DATABASE\\Rootknoten\\KVARI"_s, RootNode);
        config.WriteString(u"DATABASE\\Rootknoten\\KVER"_s, QString());
        config.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Knoten"_s, RootNode);
        config.WriteString(u"DATABASE\\Rootknoten\\Struktur\\Ver"_s, QString());
        // the search page offers every search the demo's data serves, each tab
        // with its standard caption
        config.WriteBool(u"VIEWER\\MitVolltextSuche"_s, true);
        config.WriteBool(u"VIEWER\\MitKombiSuche"_s, true);
        const QStringList searches = { u"Catalog"_s, u"Documentation"_s, u"EDocu"_s,
            u"Combined"_s, u"Substitution"_s };
        for (int i = 0; i < searches.size(); ++i)
            config.WriteString(
                u"DATABASE\\Suche\\AvailSearches\\Elem%1\\PageId"_s.arg(i), searches.at(i));
        // the quick search above the pages that offer it
        config.WriteAttributeBool(u"VIEWER\\FastSearch"_s, u"Active"_s, true);

        WriteDisplayFilter(config);

        TStuecklistenDescription levels;
        // StandardLevel refers to a level by name, and WriteAssemblies puts the same name into
        // K_EBENE of each head row. The level moves into the description further down, so its
        // columns are added before that.
        levels.StandardLevel = LevelName;
        auto level = std::make_unique<TEbenenDaten>();
        level->Name = LevelName;
        level->Caption.SetText(u"DE"_s, u"Stückliste"_s);
        level->Caption.SetText(u"EN"_s, u"Parts list"_s);
        level->Caption.SetText(u"FR"_s, u"Nomenclature"_s);
        level->KeyFeld = u"KATALOG.K_POS"_s;
        AddLevelField(*level, u"KATALOG.K_POS"_s, 40, true);
        AddLevelField(*level, u"MAT.M_MATNR"_s, 110, true);
        AddLevelField(*level, u"MAT.M_TEXTNR"_s, 260, true);
        AddLevelField(*level, u"KATALOG.K_MENGE"_s, 60, false);
        // wide enough for its caption, on the screen and in print
        AddLevelField(*level, u"KATALOG.K_MENGEART"_s, 100, false);
        AddLevelField(*level, u"MAT.M_BESTNR"_s, 120, false);
        AddLevelField(*level, u"PREISE.P_PREIS"_s, 90, false);
        levels.Add(std::move(level));
        config.WriteStuecklistenDescription(levels);

        // the parts list offers where a row's part is used
        config.WriteAttributeBool(u"DATABASE\\RelatedInfo\\Stueckliste\\Usage"_s, u"Visible"_s, true);

        // the common-information page: the row's fields, then its custom
        // properties, weight and origin
        const QString commonInfo = u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo"_s;
        config.WriteAttributeBool(commonInfo, u"Visible"_s, true);
        config.WriteStrings(commonInfo + u"\\Sort"_s, { u"PartsList"_s, u"CustomProperty"_s });
        const struct {
            QString Key, De, En, Fr;
        } properties[] = { { ZubDemo::WeightProperty, u"Gewicht"_s, u"Weight"_s, u"Poids"_s },
            { ZubDemo::OriginProperty, u"Herkunft"_s, u"Origin"_s, u"Origine"_s } };
        // Elem0 is the weight and Elem1 the origin. Key has to equal the C_KEY that
        // WriteCustomProperties stores, and both take it from the same ZubDemo constants. The
        // bound is written out, so another entry in the array also needs a higher bound here.
        for (int i = 0; i < 2; ++i) {
            const QString key = commonInfo + u"\\CustomProperties\\Elem%1"_s.arg(i);
            TZubMultiSprache title;
            title.SetText(u"DE"_s, properties[i].De);
            title.SetText(u"EN"_s, properties[i].En);
            title.SetText(u"FR"_s, properties[i].Fr);
            config.WriteString(key + u"\\Key"_s, properties[i].Key);
            config.WriteMultiSprache(key + u"\\Title"_s, title);
        }
    });
}

// A catalogue of many materials is searched by their numbers: the parts
// search offers the material number before the text.
void WriteMaterialNumberSearch(const QString &projectFile)
{
    // Runs after WriteProjectFile, because the file has to exist with its type before it can be
    // opened here, and only when a number of materials was asked for.
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    zubconfig::InUpdate(config, [&] {
        TStuecklistenFelder fields;
        AddLevelField(fields, u"MAT.M_MATNR"_s, 110, false);
        AddLevelField(fields, u"MAT.M_TEXTNR"_s, 260, false);
        config.WriteStuecklistenFelder(u"DATABASE\\Suchnachfelder"_s, fields);
    });
}

// Writes the rows of the tables, stamped with the fixed time, in batches
// per table and in transactions of some thousand rows.
class TTableWriter
{
public:
    // Keeps references to the database, the summary and the progress callback, so all three must
    // outlive the writer. Rows wait in memory per table until a batch is full. Nothing is written
    // on destruction: the caller has to call FlushAll and then commit, and a transaction should
    // already be open when the first batch goes out.
    TTableWriter(TZubDbsBase &dbs, TDemoCatalogueSummary &summary, const TDemoProgress &progress)
        : m_dbs(dbs)
        , m_summary(summary)
        , m_progress(progress)
    {
    }

    // Changes the caller's record by adding the stamp. The row is counted when it is queued, so
    // RowCounts is ahead of the table until the flush. Reaching 500 waiting rows of one table
    // sends that table's batch and leaves the others waiting.
    void Insert(const QString &table, TZubRecord &record)
    {
        // every table written here has the time-stamp field
        record.SetValue(u"T_STAMP"_s, m_stamp);
        TZubRecords &pending = m_pending[table];
        pending.Add(record);
        ++m_summary.RowCounts[table];
        if (pending.Count() >= BatchRows)
            Flush(table);
    }

    // Writes the waiting rows of a table (before anything reads them back).
    void Flush(const QString &table)
    {
        // find adds no entry for an unknown table, unlike the index operator, so FlushAll can loop
        // over the map while this runs.
        const auto it = m_pending.find(table);
        if (it == m_pending.end() || it->second.Count() == 0)
            return;
        const int rows = it->second.Count();
        m_dbs.InsertRecords(table, it->second, QString(), &m_warnings);
        it->second.Clear();
        m_sinceCommit += rows;
        // Rows of all tables count together: after 39 full batches the sum is 19500, and the 40th
        // brings it to 20000 and commits. A new transaction starts at once, so the caller is
        // inside one again when this returns and still has to commit the remainder.
        if (m_sinceCommit >= CommitRows) {
            m_dbs.Commit();
            m_dbs.StartTransaction();
            m_sinceCommit = 0;
        }
    }

    void FlushAll()
    {
        // The map sorts by table name, so the last batches go out in that order and not in the
        // order of insertion.
        for (auto &entry : m_pending)
            Flush(entry.first);
    }

    void Text(const QString &sprField, const QString &number, const TDemoTexts &texts)
    {
        // The position picks the language, so texts and DemoLanguages() must have the same order,
        // with at least three entries. An empty text gives no row for its language. sprField names
        // the column that holds the number, such as MAT.M_TEXTNR, which keeps equal numbers of
        // different columns apart.
        for (int i = 0; i < 3; ++i) {
            if (texts[size_t(i)].isEmpty())
                continue;
            TZubRecord row;
            row.SetValue(u"S_FELD"_s, sprField);
            row.SetValue(u"S_TEXTNR"_s, number);
            row.SetValue(u"S_SPRACH"_s, DemoLanguages().at(i));
            row.SetValue(u"S_BENENN"_s, texts[size_t(i)]);
            Insert(u"SPRACHE"_s, row);
        }
    }

    void Progress(const QString &step, int done, int total)
    {
        if (m_progress)
            m_progress(step, done, total);
    }

    const QStringList &Warnings() const { return m_warnings; }

private:
    TZubDbsBase &m_dbs;
    TDemoCatalogueSummary &m_summary;
    const TDemoProgress &m_progress;
    // Worked out once from the fixed time, so rows do not carry the time of the run and repeated
    // runs stamp them alike.
    const QString m_stamp = DateTimeToHexStamp(ZubDemo::FixedTime());
    static constexpr int BatchRows = 500;
    static constexpr int CommitRows = 20000;
    QStringList m_warnings;
    std::map<QString, TZubRecords> m_pending;
    int m_sinceCommit = 0;
};

void WriteMaterials(const TDemoContent &content, TTableWriter &out)
{
    const int total = int(content.Materials.size());
    int done = 0;
    for (const TDemoMaterial &material : content.Materials) {
        TZubRecord mat;
        mat.SetValue(u"M_MATNR"_s, material.Number);
        mat.SetValue(u"M_VER"_s, DemoVersion());
        // The part's own number doubles as its text number, and the Text call below files the
        // names under the same value.
        mat.SetValue(u"M_TEXTNR"_s, material.Number);
        mat.SetValue(u"M_BESTNR"_s, material.OrderNumber);
        mat.SetBoolValue(u"M_BESTFLAG"_s, material.Orderable);
        mat.SetValue(u"M_STATUS"_s, material.Orderable ? u"A"_s : u"E"_s);
        out.Insert(u"MAT"_s, mat);
        out.Text(u"MAT.M_TEXTNR"_s, material.Number, material.Texts);
        // A part without a price gets no price rows. The dollar amount is cut to whole cents: 999
        // euro cents give 999 * 108 / 100 = 1078, written as 10.78.
        if (material.PriceCents > 0) {
            // list prices in euro and US dollar for the country DE
            const std::pair<QString, int> prices[] = { { u"EUR"_s, material.PriceCents },
                { u"USD"_s, material.PriceCents * 108 / 100 } };
            for (const auto &[currency, cents] : prices) {
                TZubRecord price;
                price.SetValue(u"P_MATNR"_s, material.Number);
                price.SetValue(u"P_MVER"_s, DemoVersion());
                price.SetValue(u"P_WKZ"_s, currency);
                price.SetValue(u"P_PREIS"_s, Price(cents));
                price.SetValue(u"P_IDKEY"_s, u"DE"_s);
                price.SetValue(u"P_EORDERNO"_s, QString());
                out.Insert(u"PREISE"_s, price);
            }
        }
        if (++done % 1000 == 0)
            out.Progress(u"MAT"_s, done, total);
    }
}

void WriteAssemblies(const TDemoContent &content, TTableWriter &out)
{
    // Builds one KATALOG row. Versions stay empty where there is nothing to version: K_VER for the
    // root node, K_SVER when the row leads to no assembly. K_MATNR is filled either way, so a row
    // for a sub-assembly also carries its material.
    const auto row = [&](const QString &vari, int lfdnr, const QString &sach, const QString &art,
                         const QString &pos, const TDemoMaterial &material, const QString &quantity,
                         const QString &level, int seqnr) {
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, vari);
        record.SetValue(u"K_VER"_s, vari == RootNode ? QString() : DemoVersion());
        record.SetValue(u"K_LFDNR"_s, Lfd(lfdnr));
        record.SetValue(u"K_SACH"_s, sach);
        record.SetValue(u"K_SVER"_s, sach.isEmpty() ? QString() : DemoVersion());
        record.SetValue(u"K_ART"_s, art);
        record.SetValue(u"K_POS"_s, pos);
        record.SetValue(u"K_EBENE"_s, level);
        record.SetValue(u"K_MATNR"_s, material.Number);
        record.SetValue(u"K_MVER"_s, DemoVersion());
        record.SetValue(u"K_MENGE"_s, quantity);
        record.SetValue(u"K_MENGEART"_s, material.Unit);
        record.SetBoolValue(u"K_BESTFLAG"_s, material.Orderable);
        record.SetValue(u"K_SEQNR"_s, QString::number(seqnr));
        out.Insert(u"KATALOG"_s, record);
    };

    // the catalogue root lists the machines
    int rootRow = 0;
    for (const TDemoMachine &machine : content.Machines) {
        const TDemoAssembly &main = content.Assemblies[size_t(machine.MainAssembly)];
        ++rootRow;
        // K_SACH holds the number of the machine's main assembly, which is the way down from the
        // root to its parts list. The second machine gets position 2 and sequence number 20.
        row(RootNode, rootRow, main.Number, QString(), QString::number(rootRow),
            content.Materials[size_t(main.Material)], u"1"_s, QString(), rootRow * 10);
    }

    const int total = int(content.Assemblies.size());
    int done = 0;
    for (const TDemoAssembly &assembly : content.Assemblies) {
        // the head row: the assembly itself with its level and material
        row(assembly.Number, 0, assembly.Number, QString(), QString(),
            content.Materials[size_t(assembly.Material)], u"1"_s, LevelName, 0);
        for (const TDemoRow &item : assembly.Rows) {
            // A sub-assembly row has K_SACH and an empty K_ART; a plain part has an empty K_SACH
            // and M as K_ART. A negative SubAssembly marks a plain part and must not be used as an
            // index, so both choices go through this flag.
            const bool sub = item.SubAssembly >= 0;
            row(assembly.Number, item.Lfdnr,
                sub ? content.Assemblies[size_t(item.SubAssembly)].Number : QString(),
                sub ? QString() : u"M"_s, item.Pos, content.Materials[size_t(item.Material)],
                item.Quantity, QString(), item.Lfdnr * 10);
        }
        if (++done % 500 == 0)
            out.Progress(u"KATALOG"_s, done, total);
    }
}

void WriteStructure(const TDemoContent &content, TTableWriter &out)
{
    // Adds one structure entry and its texts. An entry with a target node is a step down; one
    // without is an end point that refers to a parts list, a documentation chapter or a schematic
    // through the S_K fields.
    const auto entry = [&](const QString &node, const QString &ver, int lfdnr,
                           const QString &target, const QString &type, const TDemoTexts &texts,
                           const QString &kvari, const QString &kver, const QString &klfdnr) {
        TZubRecord record;
        record.SetValue(u"S_KNOTEN"_s, node);
        record.SetValue(u"S_VER"_s, ver);
        record.SetValue(u"S_LFDNR"_s, Lfd(lfdnr));
        record.SetValue(u"S_VKNOTEN"_s, target);
        record.SetValue(u"S_VVER"_s, target.isEmpty() ? QString() : DemoVersion());
        // A target gives the text number its name, as in S-PL1. An end point has no target, so
        // node and running number stand in, which keeps the entries of one machine apart.
        const QString textNumber = u"S-"_s + (target.isEmpty() ? node + u'-' + Lfd(lfdnr) : target);
        record.SetValue(u"S_TEXT"_s, textNumber);
        record.SetValue(u"S_TYP"_s, type);
        record.SetValue(u"S_KVARI"_s, kvari);
        record.SetValue(u"S_KVER"_s, kver);
        record.SetValue(u"S_SEQNR"_s, QString::number(lfdnr * 10));
        record.SetValue(u"S_KLFDNR"_s, klfdnr);
        out.Insert(u"STRUKT"_s, record);
        out.Text(u"STRUKT.S_TEXT"_s, textNumber, texts);
    };
    // root: product lines; product line: machines ("B", chosen in the main
    // selection); machine: its parts catalogue ("K") and documentation ("D")
    for (int line = 0; line < int(content.ProductLines.size()); ++line)
        entry(RootNode, QString(), line + 1, u"PL"_s + QString::number(line + 1), u"S"_s,
            content.ProductLines[size_t(line)], QString(), QString(), QString());
    // Counts the machines of each product line, so numbering starts at 1 in every line even if the
    // content mixes the lines.
    std::vector<int> perLine(content.ProductLines.size(), 0);
    for (int m = 0; m < int(content.Machines.size()); ++m) {
        const TDemoMachine &machine = content.Machines[size_t(m)];
        // ProductLine counts from 0 and the node names from 1: index 0 is PL1. The loop above
        // builds its target names the same way.
        const QString lineNode = u"PL"_s + QString::number(machine.ProductLine + 1);
        const int lfdnr = ++perLine[size_t(machine.ProductLine)];
        entry(lineNode, DemoVersion(), lfdnr, machine.Key, u"B"_s,
            { machine.Name, machine.Name, machine.Name }, QString(), QString(), QString());
        const TDemoAssembly &main = content.Assemblies[size_t(machine.MainAssembly)];
        entry(machine.Key, DemoVersion(), 1, QString(), u"K"_s,
            { u"Ersatzteilkatalog"_s, u"Spare parts catalogue"_s, u"Catalogue de pièces"_s },
            main.Number, DemoVersion(), QString());
        // WriteDocuments creates no chapter for a machine without documents, so such a machine
        // gets no documentation entry. The last value of the entry, Lfd(m + 1), must be the
        // K_LFDNR that WriteDocuments gives the machine's chapter. The numbers 1, 2 and 3 are
        // fixed for catalogue, documentation and schematic, so they can go from 1 straight to 3.
        const bool documented = std::any_of(content.Documents.begin(), content.Documents.end(),
            [&](const TDemoDocument &document) { return document.Machine == m; });
        // the machine's chapter: the entry with the machine's number below
        // the documentation's top chapter
        if (documented)
            entry(machine.Key, DemoVersion(), 2, QString(), u"D"_s,
                { u"Dokumentation"_s, u"Documentation"_s, u"Documentation"_s }, DocuRoot,
                DemoVersion(), Lfd(m + 1));
        // machine: its schematic ("E"), when it has one
        QString schematicNode;
        QString schematicEntry;
        if (DemoSchematicStructEntry(m, schematicNode, schematicEntry))
            entry(machine.Key, DemoVersion(), 3, QString(), u"E"_s,
                { u"Schaltplan"_s, u"Circuit diagram"_s, u"Schéma électrique"_s }, schematicNode,
                DemoVersion(), schematicEntry);
    }
}

// One sheet's files: the drawing and its hotspot file beside it.
struct TSheetFiles {
    // Points into the content's assembly list, which must not be moved or resized while sheets are
    // in use. Assembly and Sheet are set when the work list is built; the other members are filled
    // by WriteSheetFiles and may be read once Wait has returned.
    const TDemoAssembly *Assembly = nullptr;
    int Sheet = 1;
    QString Number;
    QString File;
    TDemoSheet Layout;
};

void WriteSheetFiles(const TDemoContent &content, TSheetFiles &sheet, const QString &drawings)
{
    // Runs on several threads at once and takes no lock: each call reads the shared content and
    // writes its own entry and its own two files. That relies on a different drawing number for
    // each sheet.
    const TDemoAssembly &assembly = *sheet.Assembly;
    sheet.Number = DemoDrawingNumber(assembly, sheet.Sheet);
    sheet.File = drawings + u'/' + sheet.Number + u'.' + DemoDrawingExtension(assembly.DrawingKind);
    // Kept in the entry because WriteDrawings later turns the same hotspots into LINKS rows, which
    // then agree with the picture and the SEN file.
    sheet.Layout = LayoutDemoSheet(content, assembly, sheet.Sheet);
    switch (assembly.DrawingKind) {
    case TDemoDrawingKind::Svg:
        SaveFileOrRaise(sheet.File, DemoSheetSvg(sheet.Layout));
        break;
    case TDemoDrawingKind::Png:
        WriteDemoSheetPicture(sheet.Layout, sheet.File, "PNG");
        break;
    case TDemoDrawingKind::Jpeg:
        WriteDemoSheetPicture(sheet.Layout, sheet.File, "JPG");
        break;
    case TDemoDrawingKind::Cgm:
        SaveFileOrRaise(sheet.File, DemoSheetCgm(sheet.Layout));
        break;
    }
    const QStringList senLines = DemoSheetSenLines(sheet.Layout);
    SaveFileOrRaise(drawings + u'/' + sheet.Number + u".SEN"_s,
        WideToCp1252(senLines.join(u"\r\n"_s) + u"\r\n"_s));
}

// Writes the files of all sheets on a few threads (painting is the slow
// part) while the tables are written; the writer of the drawing rows waits
// for each sheet in turn.
class TSheetFileWriter
{
public:
    TSheetFileWriter(const TDemoContent &content, const QString &drawings)
        : m_content(content)
        , m_drawings(drawings)
    {
        // The whole list is built before the first thread starts and never grows afterwards, so
        // workers can hold references to its entries without a lock. Sheets count from 1.
        for (const TDemoAssembly &assembly : content.Assemblies) {
            for (int sheet = 1; sheet <= assembly.Sheets; ++sheet)
                m_sheets.push_back({ &assembly, sheet, QString(), QString(), TDemoSheet() });
        }
        m_done.assign(m_sheets.size(), false);
        // Leaves two cores free where it can and stays between 1 and 4 threads: 4 cores give 2, 16
        // give 4. hardware_concurrency may return 0 for unknown; the subtraction is done in int,
        // so that becomes -2 and is raised to 1.
        const int threads = std::clamp(int(std::thread::hardware_concurrency()) - 2, 1, 4);
        for (int t = 0; t < threads; ++t)
            m_workers.emplace_back([this] { Work(); });
    }

    ~TSheetFileWriter()
    {
        // Tells the workers to take no further sheet, then waits for the one each is working on.
        // This matters when a table function throws: the rest of the list is dropped, and no
        // thread outlives the members it uses. A std::thread destroyed while still joinable would
        // end the program.
        m_stop = true;
        for (std::thread &worker : m_workers)
            worker.join();
    }

    // The workers hold this object's address, so it must not be duplicated or moved.
    TSheetFileWriter(const TSheetFileWriter &) = delete;
    TSheetFileWriter &operator=(const TSheetFileWriter &) = delete;

    size_t Count() const { return m_sheets.size(); }
    const TDemoContent &Content() const { return m_content; }

    // The sheet once its files are written; raises the first failure.
    const TSheetFiles &Wait(size_t index)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Any failure ends the wait, even if it belongs to another sheet and this one is done.
        // Otherwise the caller gets a reference without a copy, which works because a worker does
        // not touch an entry after setting its flag.
        m_changed.wait(lock, [&] { return m_done[index] || !m_failure.isEmpty(); });
        if (!m_failure.isEmpty())
            throw QKException(m_failure);
        return m_sheets[index];
    }

private:
    void Work()
    {
        // The atomic counter hands each index to one worker alone, with no lock held while
        // painting. A worker ends when the index runs past the list or the destructor has set
        // m_stop.
        for (size_t i = m_next++; i < m_sheets.size() && !m_stop; i = m_next++) {
            QString failure;
            try {
                WriteSheetFiles(m_content, m_sheets[i], m_drawings);
            } catch (const std::exception &e) {
                // An exception that left the thread function would end the program, so its text is
                // carried over to the thread that calls Wait.
                failure = GetExceptionMessage(e);
            }
            // The flags are a vector<bool>, which packs several into one word, so even two
            // different indexes need the lock. The flag is set after a failure too, and the first
            // message is the one kept.
            const std::lock_guard<std::mutex> lock(m_lock);
            m_done[i] = true;
            if (!failure.isEmpty() && m_failure.isEmpty())
                m_failure = failure;
            m_changed.notify_all();
        }
    }

    const TDemoContent &m_content;
    const QString m_drawings;
    std::vector<TSheetFiles> m_sheets;
    std::vector<bool> m_done;
    std::atomic<size_t> m_next { 0 };
    std::atomic<bool> m_stop { false };
    std::mutex m_lock;
    std::condition_variable m_changed;
    QString m_failure;
    std::vector<std::thread> m_workers;
};

// Drawings: the files, the pool with the drawing data, the sheets of each
// assembly and the hotspots.
void WriteDrawings(TSheetFileWriter &files, TZubDbsBase &dbs, TTableWriter &out,
    TDemoCatalogueSummary &summary)
{
    // Takes the sheets by index, not in the order the threads finish, so the rows come out in the
    // same order on each run. Later sheets may still be painted while the rows of earlier ones are
    // written.
    const size_t total = files.Count();
    for (size_t index = 0; index < total; ++index) {
        {
            const TSheetFiles &sheet = files.Wait(index);
            const TDemoAssembly &assembly = *sheet.Assembly;
            const TDemoContent &content = files.Content();
            const QString &number = sheet.Number;
            summary.DrawingFiles += 2;

            TZubRecord images;
            // I_TIFFNAME holds the assembly's number and I_IMAGES the drawing's number, which is
            // the key shared by POOLENTRY, POOL and LINKS.
            images.SetValue(u"I_TIFFNAME"_s, assembly.Number);
            images.SetValue(u"I_VER"_s, DemoVersion());
            images.SetValue(u"I_BLATT"_s, QString::number(sheet.Sheet));
            images.SetValue(u"I_IMAGES"_s, number);
            images.SetValue(u"I_PVER"_s, DemoVersion());
            out.Insert(u"IMAGES"_s, images);

            TZubRecord entry;
            entry.SetValue(u"PE_IMAGES"_s, number);
            entry.SetValue(u"PE_VER"_s, DemoVersion());
            entry.SetValue(u"PE_BEM"_s, content.Materials[size_t(assembly.Material)].Texts[0]);
            out.Insert(u"POOLENTRY"_s, entry);

            // 2D drawing without a language of its own
            const QStringList poolKeys { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s };
            // Same order as poolKeys, position by position. Together they must name the POOL row
            // built below, since that is the row the drawing data belongs to.
            const QStringList poolValues { number, DemoVersion(), QString(), QString() };
            TZubRecord pool;
            pool.SetValue(u"P_IMAGES"_s, number);
            pool.SetValue(u"P_VER"_s, DemoVersion());
            pool.SetValue(u"P_SPRACH"_s, QString());
            pool.SetValue(u"P_USAGE"_s, QString());
            // the drawings only a viewer of their own shows carry their type
            const bool typed = assembly.DrawingKind == TDemoDrawingKind::Svg
                || assembly.DrawingKind == TDemoDrawingKind::Cgm;
            pool.SetValue(u"P_IMGTYPE"_s,
                typed ? DemoDrawingExtension(assembly.DrawingKind) : QString());
            out.Insert(u"POOL"_s, pool);
            // The drawing data goes into an existing row, so the waiting POOL row has to reach the
            // database first. POOL therefore goes out one row at a time while other tables keep
            // their batches.
            out.Flush(u"POOL"_s);
            QStringList errors;
            dbs.WriteBlobFromFile(
                u"POOL"_s, poolKeys, &errors, sheet.File, u"P_DATA"_s, poolValues);
            if (!errors.isEmpty())
                throw QKException(errors.join(u"\n"_s));

            int link = 0;
            for (const TDemoHotspot &hotspot : sheet.Layout.Hotspots) {
                TZubRecord links;
                links.SetValue(u"L_IMAGES"_s, number);
                links.SetValue(u"L_VER"_s, DemoVersion());
                links.SetValue(u"L_LFDNR"_s, Lfd(++link));
                links.SetValue(u"L_SPRACH"_s, QString());
                links.SetValue(u"L_USAGE"_s, QString());
                links.SetValue(u"L_KOORD_L"_s, QString::number(hotspot.Rect.left()));
                links.SetValue(u"L_KOORD_O"_s, QString::number(hotspot.Rect.top()));
                links.SetValue(u"L_KOORD_R"_s, QString::number(hotspot.Rect.right()));
                links.SetValue(u"L_KOORD_U"_s, QString::number(hotspot.Rect.bottom()));
                links.SetValue(u"L_ART"_s, hotspot.Art);
                links.SetValue(u"L_TEXT"_s, hotspot.Text);
                links.SetValue(u"L_TEXTVER"_s, hotspot.Art == u"G"_s ? DemoVersion() : QString());
                // a CGM drawing's hotspots are its objects of that name
                if (assembly.DrawingKind == TDemoDrawingKind::Cgm)
                    links.SetValue(u"L_EXTINFO"_s, DemoCgmLinkInfo(hotspot.Text));
                out.Insert(u"LINKS"_s, links);
            }
        }
        // Reports at every 64th sheet and at the last: 130 sheets report at 64, 128 and 130.
        if ((index + 1) % 64 == 0 || index + 1 == total)
            out.Progress(u"IMAGES"_s, int(index + 1), int(total));
    }
}

// The full-text index of the documents: each document's title and the
// headings and text of its chapters, under the key the documentation search
// reads (language, number, version).
void WriteFullTextIndex(const TDemoContent &content, const QString &folder)
{
    const QString indexFolder = folder + u'/' + FullTextFolder;
    if (!QDir().mkpath(indexFolder))
        throw QKException(TranslateW(u"!!Der Ordner %s kann nicht angelegt werden"_s)
                              .replace(u"%s"_s, indexFolder));
    TQKLucene writer;
    writer.SetIndexPath(indexFolder);
    // Builds the exception and leaves the throw to the caller. It asks the writer for its last
    // error, so it has to be called right after the failing step.
    const auto failed = [&writer](const QString &step) {
        QString error;
        writer.GetLastError(error);
        return QKException(TranslateW(u"!!Der Volltextindex kann nicht geschrieben werden"_s)
            + u" ("_s + step + u")\n"_s + error);
    };
    // OpenForWrite and CloseWrite report success with 0 but AddText with true, so the tests in
    // this function look opposite.
    if (writer.OpenForWrite(true) != 0)
        throw failed(u"open"_s);
    for (const TDemoDocument &document : content.Documents) {
        QString text = document.Title;
        for (const QString &paragraph : document.Paragraphs)
            text += u"\n"_s + paragraph + u": "_s + document.Title + u'.';
        // The parts match D_SPRACH, D_NR and D_VER of the document's DOKU row, joined by tabs, so
        // a hit can be led back to that row.
        const QString key
            = document.Language + u'\t' + document.Number + u'\t' + DemoVersion();
        if (!writer.AddText(key, text, ZubDemo::FixedTime()))
            throw failed(document.Number);
    }
    if (writer.CloseWrite() != 0)
        throw failed(u"close"_s);
}

// Documents with their files, the chapter tree of each machine's
// documentation and the links from parts to documents.
void WriteDocuments(const TDemoContent &content, const QString &folder, TTableWriter &out,
    TDemoCatalogueSummary &summary)
{
    // One row per entry of a chapter node (language, node, version, running
    // number): it refers either to a sub-chapter (K_V...) or to a document
    // (K_NR...). The documentation root is the node "0" without version:
    // "Dokumentation" -> one chapter per machine -> one chapter per document
    // -> the document.
    std::map<QStringList, int> entries; // per node: the entries written so far
    // Writes one KAPITEL row and numbers it. The counter belongs to language, node and version
    // together, and a new key starts at 0, so the first entry is 1. A null document makes the row
    // a chapter, with K_KAP and K_FETT set; otherwise the row names the document and page 1.
    const auto entry
        = [&](const QString &language, const QString &node, const QString &version,
              const QString &text, const QString &chapterNode, const TDemoDocument *document) {
              const int lfdnr = ++entries[{ language, node, version }];
              TZubRecord record;
              record.SetValue(u"K_SPRACH"_s, language);
              record.SetValue(u"K_KNOTEN"_s, node);
              record.SetValue(u"K_KNVER"_s, version);
              record.SetValue(u"K_LFDNR"_s, Lfd(lfdnr));
              record.SetValue(u"K_TEXT"_s, text);
              record.SetValue(u"K_NR"_s, document ? document->Number : QString());
              record.SetValue(u"K_NRVER"_s, document ? DemoVersion() : QString());
              record.SetValue(u"K_DSPRACH"_s, document ? document->Language : QString());
              record.SetBoolValue(u"K_KAP"_s, document == nullptr);
              record.SetValue(u"K_SEITE"_s, document ? u"1"_s : QString());
              record.SetValue(u"K_VKNOTEN"_s, chapterNode);
              record.SetValue(u"K_VKNVER"_s, chapterNode.isEmpty() ? QString() : DemoVersion());
              record.SetValue(u"K_VSPRACH"_s, chapterNode.isEmpty() ? QString() : language);
              record.SetBoolValue(u"K_FETT"_s, document == nullptr);
              record.SetBoolValue(u"K_EXTVIEW"_s, false);
              record.SetValue(u"K_SEQNR"_s, QString::number(lfdnr * 10));
              out.Insert(u"KAPITEL"_s, record);
          };

    for (const QString &language : { u"DE"_s, u"EN"_s })
        entry(language, RootNode, QString(),
            language == u"DE"_s ? u"Dokumentation"_s : u"Documentation"_s, DocuRoot, nullptr);
    std::vector<bool> machineChapter(content.Machines.size() * 2, false);
    for (const TDemoDocument &document : content.Documents) {
        const QString file = folder + u'/' + PdfFolder + u'/' + document.FileName;
        WriteDemoDocument(document, file);
        ++summary.DocumentFiles;

        TZubRecord doku;
        doku.SetValue(u"D_SPRACH"_s, document.Language);
        doku.SetValue(u"D_NR"_s, document.Number);
        doku.SetValue(u"D_VER"_s, DemoVersion());
        doku.SetValue(u"D_TITEL"_s, document.Title);
        doku.SetValue(u"D_FILE"_s, document.FileName);
        doku.SetBoolValue(u"D_NOFULTXT"_s, false);
        out.Insert(u"DOKU"_s, doku);

        // the machine's chapter is the entry of the machine's number below
        // "Dokumentation" (the documentation page of the structure starts there)
        const TDemoMachine &machine = content.Machines[size_t(document.Machine)];
        const QString machineNode = DocuRoot + u'-' + machine.Key;
        // Two flags per machine, German first: machine 3 uses slot 6 for German and 7 for any
        // other language.
        const size_t slot = size_t(document.Machine) * 2 + (document.Language == u"DE"_s ? 0 : 1);
        if (!machineChapter[slot]) {
            machineChapter[slot] = true;
            // Presets the counter so that the next entry gets the machine's own number: machine 4
            // stores 4 and the entry becomes 5, the Lfd(m + 1) that WriteStructure refers to.
            // Without it, machines lacking documents would shift the numbers. The flag above
            // limits this to once per machine and language.
            entries[{ document.Language, DocuRoot, DemoVersion() }] = document.Machine;
            entry(document.Language, DocuRoot, DemoVersion(), machine.Name, machineNode, nullptr);
        }
        const QString documentNode = u"DOC-"_s + document.Number;
        // Two rows per document: a chapter in the machine's node, then the document itself inside
        // that chapter. The null pointer in the first call is what makes it a chapter.
        entry(document.Language, machineNode, DemoVersion(), document.Title, documentNode, nullptr);
        entry(document.Language, documentNode, DemoVersion(), document.Title, QString(), &document);

        // the data sheet of a part is linked to every row that uses the part
        if (document.Material < 0)
            continue;
        int link = 0;
        for (const TDemoAssembly &assembly : content.Assemblies) {
            // One record per assembly is enough even if the part stands in several of its rows,
            // since the record names assembly and material but no row number.
            const bool uses = std::any_of(assembly.Rows.begin(), assembly.Rows.end(),
                [&](const TDemoRow &row) { return row.Material == document.Material; });
            if (!uses)
                continue;
            TZubRecord record;
            record.SetValue(u"D_KVARI"_s, assembly.Number);
            record.SetValue(u"D_KVER"_s, DemoVersion());
            record.SetValue(u"D_MATNR"_s, content.Materials[size_t(document.Material)].Number);
            record.SetValue(u"D_MVER"_s, DemoVersion());
            // a link straight below the row (node "0"), not in a group
            record.SetValue(u"D_SPRACH"_s, document.Language);
            record.SetValue(u"D_KNOTEN"_s, RootNode);
            record.SetValue(u"D_KNVER"_s, QString());
            record.SetValue(u"D_LFDNR"_s, Lfd(++link));
            record.SetValue(u"D_TEXT"_s, document.Title);
            record.SetValue(u"D_NR"_s, document.Number);
            record.SetValue(u"D_VER"_s, DemoVersion());
            record.SetValue(u"D_DSPRACH"_s, document.Language);
            record.SetValue(u"D_SEITE"_s, u"1"_s);
            record.SetValue(u"D_KAP"_s, u"0"_s);
            record.SetBoolValue(u"D_EXTVIEW"_s, false);
            record.SetValue(u"D_SEQNR"_s, QString::number(link * 10));
            out.Insert(u"DOKULINK"_s, record);
        }
    }
    // the enciphered copy of the first document
    if (!content.Documents.empty()) {
        // The copy keeps the file name and goes into a folder of its own below the PDF folder,
        // while the plain file stays in place. summary.DocumentFiles does not count it.
        const QString pdf = folder + u'/' + PdfFolder + u'/';
        const QString name = content.Documents.front().FileName;
        WriteEncipheredCopy(
            pdf + name, pdf + DemoEncipheredFolder() + u'/' + name, DemoDocumentKey());
    }
}

// Notes on a parts-list row, a material, a drawing and a document.
void WriteNotes(const TDemoContent &content, TTableWriter &out)
{
    if (content.Assemblies.empty())
        return;
    // Takes the third assembly, or the last one in a smaller content: with two assemblies the
    // index is 1. That assembly must have at least one row, as its first row is used next.
    const TDemoAssembly &unit
        = content.Assemblies[std::min<size_t>(2, content.Assemblies.size() - 1)];
    const TDemoRow &row = unit.Rows.front();
    const TDemoMaterial &material = content.Materials[size_t(row.Material)];
    struct TNote {
        QString Type, KVari, KVer, DVer, KLfdnr, Title, Text;
    };
    // The type letter goes with the fields that identify the target: S has assembly and running
    // number, M the part number, B the drawing number. K, added below if there are documents, has
    // its version in DVer where the others use KVer.
    std::vector<TNote> notes {
        { u"S"_s, unit.Number, DemoVersion(), QString(), Lfd(row.Lfdnr), u"Anzugsmoment beachten"_s,
            u"Beim Einbau mit 25 Nm anziehen."_s },
        { u"M"_s, material.Number, DemoVersion(), QString(), QString(), u"Lagerware"_s,
            u"Ab Lager lieferbar, Mindestmenge 10 Stück."_s },
        { u"B"_s, DemoDrawingNumber(unit, 1), DemoVersion(), QString(), QString(),
            u"Zeichnung geprüft"_s, u"Maße am Muster geprüft."_s },
    };
    if (!content.Documents.empty())
        notes.push_back({ u"K"_s, content.Documents.front().Number, QString(), DemoVersion(),
            QString(), u"Neue Ausgabe"_s, u"Kapitel 4 wurde überarbeitet."_s });
    for (const TNote &note : notes) {
        TZubRecord record;
        record.SetValue(u"N_SPRACH"_s, u"DE"_s);
        record.SetValue(u"N_TYP"_s, note.Type);
        record.SetValue(u"N_STATUS"_s, u"0"_s);
        record.SetValue(u"N_KVARI"_s, note.KVari);
        record.SetValue(u"N_KVER"_s, note.KVer);
        record.SetValue(u"N_DVER"_s, note.DVer);
        record.SetValue(u"N_KLFDNR"_s, note.KLfdnr);
        record.SetValue(u"N_LFDNR"_s, Lfd(1));
        record.SetValue(u"N_TITEL"_s, note.Title);
        record.SetValue(u"N_TEXT"_s, note.Text);
        record.SetValue(u"N_CATEGORY"_s, u"Service"_s);
        out.Insert(u"NOTIZ"_s, record);
    }
}

// The custom properties of the parts: a weight that holds in every language
// and the origin in each language.
void WriteCustomProperties(const TDemoContent &content, TTableWriter &out)
{
    const std::pair<QString, QString> origins[] = { { u"DE"_s, u"Deutschland"_s },
        { u"EN"_s, u"Germany"_s }, { u"FR"_s, u"Allemagne"_s } };
    int index = 0;
    for (const TDemoMaterial &material : content.Materials) {
        if (material.IsAssembly)
            continue;
        // The row fields stay empty, so a property belongs to the material and not to one place in
        // a parts list. Each part gets four records: one weight without a language and one origin
        // for each of three languages.
        const auto add = [&](const QString &key, const QString &language, const QString &text) {
            TZubRecord property;
            property.SetValue(u"C_KVARI"_s, QString());
            property.SetValue(u"C_KVER"_s, QString());
            property.SetValue(u"C_KLFDNR"_s, QString());
            property.SetValue(u"C_MATNR"_s, material.Number);
            property.SetValue(u"C_MVER"_s, DemoVersion());
            property.SetValue(u"C_KEY"_s, key);
            property.SetValue(u"C_SPRACH"_s, language);
            property.SetValue(u"C_TEXT"_s, text);
            out.Insert(u"CUSTPROP"_s, property);
        };
        // Weights run from 20 g to 1000 g in steps of 20 and then start over: index 0 gives 20 g,
        // 49 gives 1000 g, 50 gives 20 g again. Assemblies do not advance the index.
        add(ZubDemo::WeightProperty, QString(), u"%1 g"_s.arg((index++ % 50 + 1) * 20));
        for (const auto &[language, text] : origins)
            add(ZubDemo::OriginProperty, language, text);
    }
}

// The substitution chain old -> middle -> new (+ washer) on one row, and the
// history of the part.
void WriteSubstitution(const TDemoContent &content, TTableWriter &out)
{
    // A negative assembly index means the content has no chain, and nothing is written. Otherwise
    // RowIndex and the three material indexes must be valid, as they are used unchecked.
    const TDemoSubstitution &chain = content.Substitution;
    if (chain.Assembly < 0)
        return;
    const TDemoAssembly &assembly = content.Assemblies[size_t(chain.Assembly)];
    const TDemoRow &row = assembly.Rows[size_t(chain.RowIndex)];
    const auto number = [&](int material) { return content.Materials[size_t(material)].Number; };
    const auto setNumber
        = [&](int step) { return u"SET-"_s + number(chain.Materials[size_t(step)]); };
    for (int step = 0; step < 3; ++step) {
        TZubRecord set;
        set.SetValue(u"ST_ST_NR"_s, setNumber(step));
        set.SetValue(u"ST_VER"_s, DemoVersion());
        set.SetBoolValue(u"ST_BESTFLAG"_s, step > 0);
        out.Insert(u"S_SET"_s, set);
        // the last set adds two washers to the new part
        const bool withExtra = step == 2 && chain.ExtraMaterial >= 0;
        // ExtraMaterial may be negative here; the loop below reaches the second element only when
        // withExtra has ruled that out.
        const int materials[] = { chain.Materials[size_t(step)], chain.ExtraMaterial };
        const QString quantities[] = { row.Quantity, u"2"_s };
        for (int lfdnr = 1; lfdnr <= (withExtra ? 2 : 1); ++lfdnr) {
            const int material = materials[lfdnr - 1];
            const QString &quantity = quantities[lfdnr - 1];
            TZubRecord item;
            item.SetValue(u"SI_ST_NR"_s, setNumber(step));
            item.SetValue(u"SI_ST_VER"_s, DemoVersion());
            item.SetValue(u"SI_LFDNR"_s, QString::number(lfdnr));
            item.SetValue(u"SI_MATNR"_s, number(material));
            item.SetValue(u"SI_MVER"_s, DemoVersion());
            item.SetValue(u"SI_MENGE"_s, quantity);
            item.SetValue(u"SI_MENGEART"_s, content.Materials[size_t(material)].Unit);
            item.SetValue(u"SI_SEQNR"_s, QString::number(lfdnr * 10));
            out.Insert(u"S_ITEMS"_s, item);
        }
    }
    // the row's own chain: a link from the row (its place, no source set) to
    // the middle set, then a plain set link from the middle set to the newest
    for (int step = 0; step < 2; ++step) {
        // With parts A, B and C, step 0 leads from the row's place to SET-B and step 1 from SET-B
        // to SET-C. SET-A is written above but no link here names it, as the row itself is the
        // start. The history rows pair the same steps: A to B, then B to C.
        const bool place = step == 0;
        TZubRecord link;
        link.SetValue(u"SC_VARI"_s, place ? assembly.Number : QString());
        link.SetValue(u"SC_VER"_s, place ? DemoVersion() : QString());
        link.SetValue(u"SC_LFDNR"_s, place ? Lfd(row.Lfdnr) : QString());
        link.SetValue(u"SC_MATNR"_s, QString());
        link.SetValue(u"SC_MVER"_s, QString());
        link.SetValue(u"SC_ST_SOURCE"_s, place ? QString() : setNumber(step));
        link.SetValue(u"SC_ST_SOURCE_VER"_s, place ? QString() : DemoVersion());
        link.SetBoolValue(u"SC_BACKFLAG"_s, false);
        link.SetValue(u"SC_ST_DEST"_s, setNumber(step + 1));
        link.SetValue(u"SC_ST_DEST_VER"_s, DemoVersion());
        link.SetValue(u"SC_ST_DEST_SORT"_s, QString::number(step + 1));
        out.Insert(u"S_CHAIN"_s, link);

        TZubRecord history;
        history.SetValue(u"H_MATNR_A"_s, number(chain.Materials[size_t(step)]));
        history.SetValue(u"H_MVER_A"_s, DemoVersion());
        history.SetValue(u"H_MATNR_N"_s, number(chain.Materials[size_t(step + 1)]));
        history.SetValue(u"H_MVER_N"_s, DemoVersion());
        history.SetBoolValue(u"H_BESTFLAG"_s, true);
        history.SetValue(u"H_MENGE"_s, row.Quantity);
        history.SetBoolValue(u"H_BACKFLAG"_s, true);
        history.SetValue(u"H_TYPE"_s, u"E"_s);
        out.Insert(u"HISTORY"_s, history);
    }

    // a retired number, in no parts list any more, replaced by the first part
    // of the same assembly that may be ordered
    for (const TDemoRow &other : assembly.Rows) {
        // Skips sub-assemblies, the part that starts the chain and parts that cannot be ordered.
        // If nothing is left, no entry is written; the break after the insert keeps it to one.
        if (other.SubAssembly >= 0 || other.Material == chain.Materials[0]
            || !content.Materials[size_t(other.Material)].Orderable)
            continue;
        TZubRecord history;
        history.SetValue(u"H_MATNR_A"_s, ZubDemo::RetiredNumber(number(other.Material)));
        history.SetValue(u"H_MVER_A"_s, DemoVersion());
        history.SetValue(u"H_MATNR_N"_s, number(other.Material));
        history.SetValue(u"H_MVER_N"_s, DemoVersion());
        history.SetBoolValue(u"H_BESTFLAG"_s, true);
        history.SetValue(u"H_MENGE"_s, other.Quantity);
        history.SetBoolValue(u"H_BACKFLAG"_s, true);
        history.SetValue(u"H_TYPE"_s, u"E"_s);
        out.Insert(u"HISTORY"_s, history);
        break;
    }
}

// Fills the material table up to the given number of rows: plain materials
// without texts or prices that no parts list uses, numbered on from the
// last one. One statement in H2 writes them, so a million take seconds.
int FillMaterials(const QString &folder, int existing, int wanted)
{
    if (wanted <= existing)
        return 0;
    // Works past the database object on a connection of its own, so the caller disconnects dbs
    // first.
    TJDBCConnection connection;
    connection.URL = BuildH2Url(H2UrlPrefix(TH2Mode::h2Serialized, QString(), 0),
        folder + u'/' + DataFolder + u'/' + QString::fromUtf16(h2::DataName),
        H2UrlOptions(TH2Mode::h2Serialized, true), false);
    connection.User = QString::fromUtf16(h2::DefaultUser);
    connection.Password = QString::fromUtf16(h2::DefaultUserPassword);
    connection.SetActive(true);
    // the number as DemoMaterialNumber writes it: group.serial.variant
    const QString number = u"CAST(100 + X / 1000 AS VARCHAR) || '.' || "
                           u"LPAD(CAST(MOD(X, 1000) AS VARCHAR), 3, '0') || '.' || "
                           u"CASE WHEN MOD(X, 7) = 0 THEN '01' ELSE '00' END"_s;
    // The record serves to learn how SetBoolValue writes true, so the SQL text holds the same form
    // as the rows that went through TTableWriter.
    TZubRecord flags;
    flags.SetBoolValue(u"F"_s, true);
    // X runs over the row numbers, both ends included: 300 existing and 1000 wanted give 300 to
    // 999, or 700 rows. X = 12345 becomes 112.345.00, and X = 14 becomes 100.014.01 because 14 is
    // divisible by 7. The first arg call fills %1 to %4 in one go, the next two fill %5 and %6.
    // New numbers stay clear of the old ones if the content has used 0 to existing - 1.
    connection.ExecuteSQL(
        u"INSERT INTO MAT (M_MATNR, M_VER, M_TEXTNR, M_BESTNR, M_BESTFLAG, M_STATUS, T_STAMP) "
        u"SELECT %1, '%2', %1, 'E-' || %1, '%3', 'A', '%4' FROM SYSTEM_RANGE(%5, %6)"_s
            .arg(number, DemoVersion(), flags.ValueOrEmpty(u"F"_s),
                DateTimeToHexStamp(ZubDemo::FixedTime()))
            .arg(existing)
            .arg(wanted - 1));
    connection.Disconnect();
    return wanted - existing;
}

} // namespace

namespace ZubDemo
{
QString RetiredNumber(const QString &successor)
{
    return u"ALT-"_s + successor;
}

QString ProjectFileName()
{
    return u"Demo.qkk"_s;
}

QString MarkerFileName()
{
    return u"demo-catalogue.txt"_s;
}

QDateTime FixedTime()
{
    // In UTC, so the stamp does not depend on the time zone of the machine. Table rows and
    // full-text entries both take their time from here.
    return QDateTime(QDate(2026, 1, 15), QTime(8, 0), Qt::UTC);
}
} // namespace ZubDemo

int DemoScaleFromText(const QString &text)
{
    // Case and surrounding blanks do not matter. Numbers from 1 to 1000 are taken as they are;
    // anything else, such as 0, 1001 or an unknown word, returns 0, which the caller has to treat
    // as invalid.
    const QString value = text.trimmed().toLower();
    if (value == u"small"_s)
        return ZubDemo::SmallScale;
    if (value == u"large"_s)
        return ZubDemo::LargeScale;
    bool ok = false;
    const int scale = value.toInt(&ok);
    return ok && scale >= 1 && scale <= 1000 ? scale : 0;
}

void EnsureDemoJavaVM()
{
    // A VM that is already running is used as it is, and no jar is registered here. Otherwise both
    // jars have to be registered before CreateJavaVM, as a Java VM gets its class path at the
    // start.
    if (GetJavaVM())
        return;
    InitJavaRuntimePaths();
    RegisterJavaJar(SystemH2JarPath());
    // the full-text index is written through the program's own jar
    SetFullTextJarPath(QString::fromUtf8(ZUB_DEMO_FULLTEXT_JAR));
    RegisterJavaJar(QString::fromUtf8(ZUB_DEMO_FULLTEXT_JAR));
    CreateJavaVM();
}

qint64 FolderSizeOnDisk(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(
        folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = it.next().toLocal8Bit();
        struct stat info {
        };
        // st_blocks counts units of 512 bytes, so this is the space taken and not the file length:
        // a 100-byte file that fills one 4096-byte block adds 4096. A file that cannot be examined
        // adds nothing.
        if (::stat(path.constData(), &info) == 0)
            bytes += qint64(info.st_blocks) * 512;
    }
    return bytes;
}

// The order of the steps follows from what they need: the content is complete before the threads
// start, the project file exists before the database is opened through it, and the tables are
// committed before the functions that add to the finished catalogue. A failed step throws and
// leaves the folder as far as it got.
TDemoCatalogueSummary GenerateDemoCatalogue(
    const TDemoCatalogueOptions &options, const TDemoProgress &progress)
{
    if (options.Folder.isEmpty())
        throw QKException(TranslateW(u"!!Kein Zielordner angegeben"_s));
    const QString folder = QDir(options.Folder).absolutePath();
    TDemoCatalogueSummary summary;
    if (progress)
        progress(u"content"_s, 0, 0);
    TDemoContent content = BuildDemoContent(options.Scale, options.Seed);
    // These calls extend the content in place, so they have to come before TSheetFileWriter takes
    // pointers to the assemblies.
    AddDemoLongList(content, options.LongListRows, options.Seed);
    AddDemoSmallDocuments(content, options.SmallDocuments, options.Seed);
    // the large catalogue's standard part in a thousand assemblies (zub_demo_speed.cpp)
    AddDemoCommonPart(content);

    PrepareFolder(folder);
    summary.ProjectFile = folder + u'/' + ZubDemo::ProjectFileName();
    WriteProjectFile(summary.ProjectFile);
    WriteDemoVendorSettings(summary.ProjectFile);
    if (options.Materials > 0)
        WriteMaterialNumberSearch(summary.ProjectFile);

    // the drawings are painted while the tables are written
    TSheetFileWriter sheetFiles(content, folder + u'/' + DrawingFolder);

    RegisterDatabaseDrivers();
    TZubConfigExe config;
    // Declared before dbs, which is given its address, so it still exists when dbs is destroyed.
    config.OpenConfigFile(summary.ProjectFile, true);
    TDemoDbs dbs;
    dbs.SetConfig(&config);
    dbs.SetConnected(true);
    QStringList errors;
    if (progress)
        progress(u"structure"_s, 0, 0);
    if (!dbs.UpdateStructureFromDictionary(true, &errors, QString(), nullptr, 0))
        throw QKException(TranslateW(u"!!Die Datenbank kann nicht angelegt werden"_s) + u"\n"_s
            + errors.join(u"\n"_s));

    dbs.SetNoTimeStamp(true);
    TTableWriter out(dbs, summary, progress);
    // The bracket lives inside the try block, so it ends after Commit on success and before the
    // handler runs on failure.
    try {
        // catalogue writes: the search indexes are marked stale afterwards
        TZubCatalogWriteBracket bracket(dbs);
        MarkCatalogWritten();
        dbs.StartTransaction();
        // the structure update's entries, stamped with the fixed time too
        TZubRecords keyValues;
        // The rows are read into memory, deleted and then queued again, which replaces their time
        // of creation by the fixed stamp. The delete has to come after the read and before the
        // first batch goes out, or rows would be lost or doubled.
        dbs.ReadAllRecords(keyValues, u"KEYVALUE"_s);
        dbs.DeleteAllRecords(u"KEYVALUE"_s);
        for (int i = 0; i < keyValues.Count(); ++i)
            out.Insert(u"KEYVALUE"_s, *keyValues.GetRecord(i));
        WriteMaterials(content, out);
        WriteAssemblies(content, out);
        WriteStructure(content, out);
        // Can spend time waiting for the threads. A failure in painting surfaces here as an
        // exception and so reaches the rollback below.
        WriteDrawings(sheetFiles, dbs, out, summary);
        WriteDocuments(content, folder, out, summary);
        WriteNotes(content, out);
        WriteCustomProperties(content, out);
        WriteSubstitution(content, out);
        // Lets the schematics use the same batches, stamp and row counts without knowing
        // TTableWriter. WriteDemoSchematics also gets dbs itself, and the second function lets it
        // send waiting rows before it works on them there.
        const TDemoRowSink sink { [&](const QString &table,
                                      TZubRecord &record) { out.Insert(table, record); },
            [&](const QString &table) { out.Flush(table); } };
        WriteDemoSchematics(content, folder, dbs, sink);
        // Commit covers what has been sent, so the partly filled batches go out first.
        out.FlushAll();
        dbs.Commit();
    } catch (...) {
        // Rolls back until no level is open, since transactions can be nested. Rows that Flush has
        // already committed, at 20000 a time, stay in the database. The original exception goes on
        // to the caller.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
        throw;
    }
    // Warnings from the inserts do not stop the run; they are gathered and raised together here,
    // after the commit.
    if (!out.Warnings().isEmpty())
        throw QKException(out.Warnings().join(u"\n"_s));
    // the e-mail settings, a chapter's note and what else the menus' features need
    WriteDemoReach(summary.ProjectFile, dbs);
    // Releases the database before FillMaterials opens its own connection to it.
    dbs.SetConnected(false);
    if (options.Materials > 0) {
        if (progress)
            progress(u"MAT"_s, 0, options.Materials);
        // Adds to the count from WriteMaterials: 300 rows written there and 1000 wanted end at
        // 1000.
        summary.RowCounts[u"MAT"_s]
            += FillMaterials(folder, int(content.Materials.size()), options.Materials);
    }
    if (progress)
        progress(u"full-text index"_s, 0, 0);
    WriteFullTextIndex(content, folder);
    // the signed update source of the catalogue (zub_demo_update.cpp)
    WriteDemoUpdateSource(config, content, folder);
    // the stored print layouts (the catalogue print's)
    WriteDemoLayouts(summary.ProjectFile);
    // the help pages of Hilfe > Inhalt, beside the project file
    WriteDemoHelp(folder);

    // the quotation system with its database beside the catalogue
    WriteDemoQuotation(content, folder, summary.ProjectFile);
    // and the dealer's quotation database of an earlier version
    WriteDemoOldQuotation(content, folder);
    // the notes of the selected entry in the flyer over the parts list
    WriteDemoRelatedInfo(summary.ProjectFile);

    // the configuration keeps a copy of the project file before rewriting it
    QFile::remove(folder + u"/Demo.~qkk"_s);
    // the customer edition and the 4.4 edition beside the dealer edition;
    // the larger catalogues for speed work are the dealer edition alone
    if (options.Scale == ZubDemo::SmallScale && options.LongListRows == 0
        && options.Materials == 0 && options.SmallDocuments == 0) {
        // Comes before WriteDemoFootnotes, which works on the customer edition's project file.
        WriteDemoEditions(content, folder);
        // the customer edition's parts-list prints carry the sample plug-in's
        // footnotes
        WriteDemoFootnotes(folder, folder + u'/' + ZubDemo::CustomerEditionFileName());
    }

    // Records how the catalogue was made: scale and seed in any case, the three size options where
    // they are set.
    QString marker;
    marker += u"Demo catalogue written by zub_demo_catalogue\n"_s;
    marker += u"scale=%1\nseed=%2\n"_s.arg(options.Scale).arg(options.Seed);
    if (options.LongListRows > 0)
        marker += u"long-list=%1\n"_s.arg(options.LongListRows);
    if (options.Materials > 0)
        marker += u"materials=%1\n"_s.arg(options.Materials);
    if (options.SmallDocuments > 0)
        marker += u"documents=%1\n"_s.arg(options.SmallDocuments);
    // Written after the other steps, so the file is there only if they succeeded, and before the
    // size is taken, which therefore includes it.
    SaveFileOrRaise(folder + u'/' + ZubDemo::MarkerFileName(), marker.toUtf8());
    summary.BytesOnDisk = FolderSizeOnDisk(folder);
    return summary;
}
