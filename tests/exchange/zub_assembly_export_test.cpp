// The assembly export and the exporter driver on the demo catalogue in a
// real H2 database: the walk writes every row once, reports an assembly that
// names itself as a recursion, exports a drawing of two assemblies once and
// stops at the configured depth; the driver gives each assembly a folder of
// its own and stops on cancel.

#include "exchange/zub_assembly_export.h"
#include "exchange/zub_export_config.h"
#include "exchange/zub_exporter.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"

#include "support/zub_test_files.h"
#include "zub_demo_h2.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The values of one attribute of every record of an XML file.
QStringList Values(const QString &fileName, const QString &attribute)
{
    QStringList values;
    QXmlStreamReader xml(zubtest::ReadBytes(fileName));
    while (!xml.atEnd()) {
        xml.readNext();
        // A record without the attribute adds an empty string, so there is one value per record.
        // Lists of two attributes of the same file can therefore be compared index by index.
        if (xml.isStartElement() && xml.name() == u"Record"_s)
            values.append(xml.attributes().value(attribute).toString());
    }
    // The loop also ends on a parse error, so without this check a truncated file would just look
    // like one with fewer records.
    EXPECT_FALSE(xml.hasError()) << fileName.toStdString();
    return values;
}

// Each test runs the export on a pair found in the demo data, parent and child, and then compares
// the XML files written with what the database itself returns.
class AssemblyExport : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base fixture provides dbs and config, so it has to run before anything below reads
        // the catalogue.
        TDemoH2Test::SetUp();
        out = zubtest::NewFolder() + u"/export"_s;
        auto syntax = std::make_unique<TZubExportFileSyntaxXML>();
        // The option is set while this pointer still owns the object, as it is null after the move
        // into the configuration.
        syntax->MultipleFiles = false;
        exportConfig.SetSyntax(std::move(syntax));
        exportConfig.ModeExportNames = ExportNamesDB;
        // The bits add up to 0x5F. Bit 0x20 is left out, and the test of document links adds it.
        exportConfig.Flags1 = 0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x40;
        exportConfig.ExportNotes = true;

        // an assembly with a sub-assembly
        TZubRecords rows;
        dbs.ReadAllRecords(rows, u"KATALOG"_s);
        // Stops at the first row that fits: no head row, not directly under root "0", and with a
        // sub-assembly in K_SACH. The row then gives number and version of both sides.
        for (int i = 0; i < rows.Count() && parent.isEmpty(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (!TZubDbs::IsModuleHeadRecord(row) && !row.Value(u"K_SACH"_s).isEmpty()
                && row.Value(u"K_VARI"_s) != u"0"_s) {
                parent = row.Value(u"K_VARI"_s);
                parentVersion = row.Value(u"K_VER"_s);
                child = row.Value(u"K_SACH"_s);
                childVersion = row.Value(u"K_SVER"_s);
            }
        }
        ASSERT_FALSE(parent.isEmpty());
    }

    // The folder is taken by value, so a change ExportTree makes to it doesn't reach the caller.
    // Each call uses a fresh graph and overwrites errors and errorCount.
    void Export(QString folder, bool *cancelled = nullptr)
    {
        TDirGraphExportBaugruppe graph(dbs, exportConfig);
        bool stopped = false;
        graph.ExportTree(folder, stopped, parentVersion, parent);
        if (cancelled)
            *cancelled = stopped;
        errors = graph.Errors().AsLines(u"EN"_s);
        errorCount = graph.ErrorCount;
    }

    QString out;
    TZubExportConfigAssembly exportConfig;
    QString parent, parentVersion, child, childVersion;
    QStringList errors;
    int errorCount = 0;
};

TEST_F(AssemblyExport, Tree_WritesEveryRowOnceWithMaterialsDrawingsAndNotes)
{
    Export(out);
    EXPECT_EQ(errorCount, 0) << errors.join(u'\n').toStdString();
    // The list also carries the closing message, so it isn't empty after a run without errors.
    // That is why success is judged by the count.
    EXPECT_TRUE(errors.last().contains(u"Export abgeschlossen!"_s));

    TZubRecords parentRows;
    TZubRecords childRows;
    QString level;
    // The expected numbers come from the database and not from constants, so the test holds when
    // the demo data grows.
    dbs.ReadModuleRows(level, &parentRows, false, true, parent, parentVersion);
    dbs.ReadModuleRows(level, &childRows, false, true, child, childVersion);
    // K_VARI names the assembly a row belongs to. A sub-assembly walked twice would show up here
    // as a count above that of the database.
    const QStringList katalog = Values(out + u"/KATALOG.xml"_s, u"K_VARI"_s);
    EXPECT_EQ(katalog.count(parent), parentRows.Count());
    EXPECT_EQ(katalog.count(child), childRows.Count());
    // each material once
    const QStringList materials = Values(out + u"/MAT.xml"_s, u"M_MATNR"_s);
    // A set drops duplicates, so the sizes agree only if no material number occurs twice.
    EXPECT_EQ(QSet<QString>(materials.begin(), materials.end()).size(), materials.size());
    // the drawings of both assemblies as files beside their hotspots' rows
    const QStringList files = QDir(out + u"/pool"_s).entryList(QDir::Files);
    EXPECT_GE(files.size(), 2);
    EXPECT_FALSE(Values(out + u"/LINKS.xml"_s, u"L_IMAGES"_s).isEmpty());
    // Each exported file has exactly one row in POOL.xml, so a file without a row or a row without
    // a file breaks the balance.
    EXPECT_EQ(Values(out + u"/POOL.xml"_s, u"P_DATA_FILE"_s).size(), files.size());
    // the notes of the parts-list positions
    EXPECT_FALSE(Values(out + u"/NOTIZ.xml"_s, u"N_TYP"_s).isEmpty());
}

// A row below the child names the child again, which would make the walk endless. The export has
// to notice the repeated assembly, report it and carry on.
TEST_F(AssemblyExport, AssemblyNamingItself_IsReportedOnceAsRecursion)
{
    TZubRecord self;
    self.SetValue(u"K_VARI"_s, child);
    self.SetValue(u"K_VER"_s, childVersion);
    self.SetValue(u"K_LFDNR"_s, u"99990"_s);
    self.SetValue(u"K_SACH"_s, child);
    self.SetValue(u"K_SVER"_s, childVersion);
    self.SetValue(u"K_MATNR"_s, child);
    self.SetValue(u"K_MVER"_s, childVersion);
    dbs.InsertRecord(u"KATALOG"_s, self);
    Export(out);
    const QStringList recursions = errors.filter(u"Rekursion entdeckt!"_s);
    ASSERT_EQ(recursions.size(), 1) << errors.join(u'\n').toStdString();
    // The message gives the path of the walk down to the repeated assembly, so the parent stands
    // directly before the child.
    EXPECT_TRUE(recursions[0].contains(u'/' + parent + u'/' + child))
        << recursions[0].toStdString();
}

TEST_F(AssemblyExport, DrawingOfTwoAssemblies_IsExportedOnceAndNamedByBoth)
{
    // Adds a column to IMAGES.xml that lists the files exported for the drawing. The checks at the
    // end depend on it.
    exportConfig.ImagesDrawingListColumn = u"I_FILES"_s;
    TZubRecords sheets;
    // Reads only the drawings of the parent, as the values are matched against the assembly number
    // and version columns.
    dbs.ReadRecords(
        sheets, u"IMAGES"_s, { parent, parentVersion }, { u"I_TIFFNAME"_s, u"I_VER"_s });
    ASSERT_GT(sheets.Count(), 0);
    // the child shows the parent's first drawing as a further sheet
    TZubRecord shared(*sheets.GetRecord(0));
    shared.SetValue(u"I_TIFFNAME"_s, child);
    shared.SetValue(u"I_VER"_s, childVersion);
    // A sheet number of its own keeps the copied row apart from the drawings the child already
    // has.
    shared.SetValue(u"I_BLATT"_s, u"99"_s);
    dbs.InsertRecord(u"IMAGES"_s, shared);

    Export(out);
    const QString drawing = shared.Value(u"I_IMAGES"_s);
    // The wildcard covers any extension, since the exported file is named after the drawing.
    const QStringList files = QDir(out + u"/pool"_s).entryList({ drawing + u"*"_s }, QDir::Files);
    ASSERT_EQ(files.filter(u".SEN"_s, Qt::CaseInsensitive).size(), 0);
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    // One row per assembly names the drawing, hence two. Both must carry the same list, including
    // the assembly for which no second file was written.
    QStringList naming;
    const QStringList images = Values(out + u"/IMAGES.xml"_s, u"I_IMAGES"_s);
    const QStringList lists = Values(out + u"/IMAGES.xml"_s, u"I_FILES"_s);
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (images[i] == drawing)
            naming.append(lists[i]);
    }
    ASSERT_EQ(naming.size(), 2);
    EXPECT_EQ(naming[0], naming[1]);
    EXPECT_TRUE(naming[0].contains(files[0])) << naming[0].toStdString();
}

// With depth 0 the only record is the one in which K_VARI and K_SACH are both the parent: the row
// by which an assembly describes itself.
TEST_F(AssemblyExport, DepthZero_WritesTheHeadRowOnly)
{
    exportConfig.MaxDepth = 0;
    Export(out);
    EXPECT_EQ(Values(out + u"/KATALOG.xml"_s, u"K_VARI"_s), QStringList { parent });
    EXPECT_EQ(Values(out + u"/KATALOG.xml"_s, u"K_SACH"_s), QStringList { parent });
}

TEST_F(AssemblyExport, DocumentLinksOfAMaterial_AreExportedWithIt)
{
    // The viewer setting and bit 0x20 are both switched on before the export that has to bring out
    // document links.
    config.WriteBool(u"VIEWER\\MitDoku"_s, true);
    exportConfig.Flags1 |= 0x20;
    // This first run only serves to find a material that the export really contains, together with
    // its version.
    Export(out);
    const QStringList materials = Values(out + u"/MAT.xml"_s, u"M_MATNR"_s);
    const QStringList versions = Values(out + u"/MAT.xml"_s, u"M_VER"_s);
    TZubRecords links;
    dbs.ReadAllRecords(links, u"DOKULINK"_s);
    ASSERT_FALSE(materials.isEmpty());
    ASSERT_GT(links.Count(), 0);
    // a document linked to the material alone, not to a parts-list row
    TZubRecord link(*links.GetRecord(0));
    link.SetValue(u"D_KVARI"_s, QString());
    link.SetValue(u"D_KVER"_s, QString());
    link.SetValue(u"D_MATNR"_s, materials[0]);
    link.SetValue(u"D_MVER"_s, versions[0]);
    dbs.InsertRecord(u"DOKULINK"_s, link);

    // A new folder keeps the files of the first run out of the result.
    const QString again = zubtest::NewFolder() + u"/again"_s;
    Export(again);
    const QStringList rows = Values(again + u"/DOKULINK.xml"_s, u"D_KVARI"_s);
    const QStringList linked = Values(again + u"/DOKULINK.xml"_s, u"D_MATNR"_s);
    ASSERT_EQ(rows.size(), linked.size());
    int materialLinks = 0;
    // Each true condition adds 1, so this counts the links that have no assembly but name the
    // material.
    for (qsizetype i = 0; i < rows.size(); ++i)
        materialLinks += rows[i].isEmpty() && linked[i] == materials[0];
    // Exactly one: the link comes along with its material, and isn't repeated for the positions
    // that use it.
    EXPECT_EQ(materialLinks, 1);
}

TEST_F(AssemblyExport, CatalogueRootWithoutHeadRow_GetsABuiltHeadRowAndTheWholeCatalogueMaterial)
{
    // In a head row K_VARI and K_SACH are equal, so this removes just the one of root "0" and
    // leaves the rows below it.
    dbs.DeleteWhere(u"KATALOG"_s, { u"K_VARI"_s, u"K_SACH"_s }, { u"0"_s, u"0"_s });
    exportConfig.KatalogWithMaterial = true;
    exportConfig.MaxDepth = 0;
    // The helper of the fixture always starts at parent, so the root needs a graph of its own. Its
    // version is empty.
    TDirGraphExportBaugruppe graph(dbs, exportConfig);
    QString folder = out;
    bool cancelled = false;
    graph.ExportTree(folder, cancelled, QString(), u"0"_s);
    EXPECT_EQ(graph.ErrorCount, 0) << graph.Errors().AsLines(u"EN"_s).join(u'\n').toStdString();
    EXPECT_EQ(Values(out + u"/KATALOG.xml"_s, u"K_VARI"_s), QStringList { u"0"_s });
    // The material columns stand in KATALOG.xml because KatalogWithMaterial is set. The built head
    // row carries this fixed number in place of a material of the catalogue.
    EXPECT_EQ(Values(out + u"/KATALOG.xml"_s, u"M_MATNR"_s),
        QStringList { u"@EntireCatalogueMaterial@"_s });
    // KATALOG and MAT form one line: no MAT file of its own
    EXPECT_FALSE(QFileInfo::exists(out + u"/MAT.xml"_s));
}

TEST_F(AssemblyExport, PartsListMode_WritesTheAssemblysRowsWithoutWalkingDown)
{
    TZubExporter exporter;
    TQKErrorCascade list;
    bool cancelled = false;
    QString folder = out;
    exporter.ExportAssembly(dbs, TZubExporter::ModePartsList, list, cancelled, exportConfig, folder,
        parentVersion, parent);
    TZubRecords rows;
    QString level;
    // The database's own reading of the assembly is the measure: as many rows, all owned by the
    // parent. Rows owned by the child would mean that the walk went down.
    dbs.ReadModuleRows(level, &rows, true, true, parent, parentVersion);
    const QStringList katalog = Values(out + u"/KATALOG.xml"_s, u"K_VARI"_s);
    EXPECT_EQ(katalog.size(), rows.Count());
    EXPECT_EQ(katalog.count(parent), rows.Count());
    EXPECT_FALSE(katalog.contains(child));
}

TEST_F(AssemblyExport, Driver_FoldersPerAssemblyAndCancelEndsTheRun)
{
    TZubExporter exporter;
    QStringList calls;
    exporter.OnStart = [&](TZubExporter &, bool &) { calls.append(u"start"_s); };
    exporter.OnBeforeAssembly = [&](TZubExporter &, const QString &number, bool &,
                                    const QString &) { calls.append(u"before "_s + number); };
    exporter.OnAssemblyDone = [&](TZubExporter &, const QString &number, const QString &folder,
                                  bool success, const QString &) {
        calls.append(u"done "_s + number + u' ' + QFileInfo(folder).fileName() + u' '
            + (success ? u"ok"_s : u"failed"_s));
    };
    exporter.OnFinished = [&](TZubExporter &, bool success) {
        calls.append(success ? u"finished"_s : u"finished cancelled"_s);
    };
    // An entry joins number and version with a tab, while the folder made for it joins them with
    // an underscore.
    const QString entry = parent + u'\t' + parentVersion;
    const QString name = parent + u'_' + parentVersion;
    TQKErrorCascade list;
    // Starts as true to show that the driver resets it and doesn't take an old value for a cancel.
    bool cancelled = true;
    QString folder = out;
    // The same assembly is given twice on purpose: the second run must not write into the first
    // folder, so its name gets "(1)" appended.
    exporter.ExportAssemblies(
        dbs, TZubExporter::ModeTree, list, cancelled, exportConfig, folder, { entry, entry });
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(calls,
        (QStringList { u"start"_s, u"before "_s + parent,
            u"done "_s + parent + u' ' + name + u" ok"_s, u"before "_s + parent,
            u"done "_s + parent + u' ' + name + u"(1) ok"_s, u"finished"_s }));
    EXPECT_TRUE(QFileInfo::exists(out + u'/' + name + u"(1)/KATALOG.xml"_s));

    // a cancel while the second of three runs
    calls.clear();
    int assemblies = 0;
    exporter.OnBeforeAssembly
        = [&](TZubExporter &, const QString &number, bool &, const QString &) {
              ++assemblies;
              calls.append(u"before "_s + number);
          };
    // The flag is written on each call, so it stays false during the first assembly and turns true
    // at the first progress text of the second.
    exporter.OnProgress = [&](bool &cancel, int, const QString &text, int) {
        cancel = assemblies == 2 && !text.isEmpty();
    };
    folder = zubtest::NewFolder();
    exporter.ExportAssemblies(dbs, TZubExporter::ModeTree, list, cancelled, exportConfig, folder,
        { entry, entry, entry });
    EXPECT_TRUE(cancelled);
    // The third entry is never begun.
    EXPECT_EQ(assemblies, 2);
    EXPECT_EQ(calls.last(), u"finished cancelled"_s);
    // The interrupted assembly is still closed with a done call, marked as failed, before the
    // final call reports the cancel.
    EXPECT_TRUE(calls.at(calls.size() - 2).endsWith(u"failed"_s));

    // an empty list: start and finish only
    calls.clear();
    // The variable is still true from the cancelled run, yet the driver has to finish as
    // successful, which again depends on the reset at its start.
    exporter.ExportAssemblies(
        dbs, TZubExporter::ModeTree, list, cancelled, exportConfig, folder, {});
    EXPECT_EQ(calls, (QStringList { u"start"_s, u"finished"_s }));
}

} // namespace
