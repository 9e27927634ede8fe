// The notes table export and the drawing pool writer on the demo catalogue in
// a real H2 database: every note with its attachment as a real zip archive,
// progress, cancel and an empty table; drawings exported once with their
// hotspot file, link rows and POOL row.

#include "exchange/zub_base_exporter.h"
#include "exchange/zub_export_config.h"
#include "exchange/zub_pool_blob_writer.h"
#include "exchange/zub_record_writer.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The values of one attribute of every record element of an XML file.
QStringList AttributeValues(
    const QString &fileName, const QString &attribute, bool *parsed = nullptr)
{
    // atEnd() also turns true at a parse error, so broken XML ends the loop instead of hanging it,
    // and the values read up to that point are still returned.
    QStringList values;
    QXmlStreamReader xml(zubtest::ReadBytes(fileName));
    while (!xml.atEnd()) {
        xml.readNext();
        // An attribute that is present but empty adds an empty string. The size of the list
        // therefore counts the elements that carry the attribute, not those with a value in it.
        if (xml.isStartElement() && xml.attributes().hasAttribute(attribute))
            values.append(xml.attributes().value(attribute).toString());
    }
    // The error state is final only after the loop. Callers that pass no pointer get the values
    // without learning whether the XML was well formed.
    if (parsed)
        *parsed = !xml.hasError();
    return values;
}

// Fixture for the notes export: a test fills the catalogue, calls Run and then compares the files
// under out with what the progress handler and AddNoteWithAttachment have collected.
class NotesExport : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base class provides dbs, so its set-up comes before anything that a test does with
        // the catalogue.
        TDemoH2Test::SetUp();
        // The subfolder notes is named here but not created. The export has to create it, because
        // Run writes its first file straight into it.
        out = zubtest::NewFolder() + u"/notes"_s;
        config.XmlSyntax()->Extension = u"xml"_s;
        // The call is recorded before cancel is set, so the call that cancels is in the list too.
        // With cancelAt at -1 no position matches and the export runs to its end.
        exporter.OnProgress = [this](bool &cancel, int position, const QString &, int total) {
            progress.append({ position, total });
            if (position == cancelAt)
                cancel = true;
        };
    }

    // A new note of the catalogue with a zip archive as its attachment.
    void AddNoteWithAttachment(const QString &lfdnr, const QByteArray &content)
    {
        // The values set here and the key built below must agree field by field, or the attachment
        // would be written for a different note than the one inserted.
        TZubRecord note;
        note.SetValue(u"N_SPRACH"_s, u"DE"_s);
        note.SetValue(u"N_TYP"_s, u"M"_s);
        note.SetValue(u"N_KVARI"_s, u"ATTACHED"_s);
        note.SetValue(u"N_KVER"_s, u"1"_s);
        note.SetValue(u"N_LFDNR"_s, lfdnr);
        note.SetValue(u"N_TITEL"_s, u"Anhang "_s + lfdnr);
        dbs.InsertRecord(u"NOTIZ"_s, note);
        const QString folder = zubtest::NewFolder();
        zubtest::WriteBytes(folder + u"/readme.txt"_s, content);
        const QString archive = folder + u"/attachment.zip"_s;
        // A failed ASSERT leaves this helper but not the test that called it. The attachment is
        // then missing and the later comparisons fail as well.
        ASSERT_TRUE(ZipFiles({ folder + u"/readme.txt"_s }, folder, archive));
        // The two null strings stand for key fields that the record above leaves unset. The
        // running number comes last and is what tells the notes of one test apart.
        TZubNoteKey key { u"DE"_s, u"M"_s, u"ATTACHED"_s, u"1"_s, QString(), QString(), lfdnr };
        dbs.WriteNoteAttachmentFromFile(key, nullptr, archive);
        // Keeps the archive's bytes in the order of the calls, so attachments[0] belongs to the
        // first note a test added.
        attachments.append(zubtest::ReadBytes(archive));
    }

    // Returns the row count the export reports. The cancelled argument is both checked and preset
    // by the tests, to see that the export really writes to it.
    int Run(bool &cancelled)
    {
        return ExportAnyTable(exporter, dbs, out + u"/NOTIZ.xml"_s, errors, cancelled, config);
    }

    // The data files the reference file names.
    QStringList DataFiles()
    {
        // With XML syntax NOTIZ.xml holds no rows itself but names the files that do, relative to
        // its own folder. That is why out is put before each name.
        QStringList files;
        for (const QString &name : AttributeValues(out + u"/NOTIZ.xml"_s, u"Name"_s))
            files.append(out + u'/' + name);
        return files;
    }

    QString out;
    TZubExportConfigAnyTable config;
    TZubBaseExporter exporter;
    TQKErrorCascade errors;
    QList<QPair<int, int>> progress;
    QList<QByteArray> attachments;
    // Position at which the progress handler asks for the stop. It has to be set before Run.
    int cancelAt = -1;
};

TEST_F(NotesExport, EveryNoteIsWrittenWithItsAttachmentAsAZipArchive)
{
    AddNoteWithAttachment(u"00001"_s, "first");
    AddNoteWithAttachment(u"00002"_s, "second");
    const int total = dbs.GetRecordCount(u"NOTIZ"_s);
    // The two notes just added plus at least three from the demo catalogue, so the run covers rows
    // with and without an attachment.
    ASSERT_GE(total, 5);

    // Starts as true, so the check below fails unless the export resets it.
    bool cancelled = true;
    EXPECT_EQ(Run(cancelled), total);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(errors.IsEmpty()) << errors.AsLines(u"EN"_s).join(u'\n').toStdString();
    // There is one call with position 0 before the first row and one after each row. Five notes
    // give (0,5), (1,5) and so on up to (5,5), which is six calls.
    ASSERT_EQ(progress.size(), total + 1);
    EXPECT_EQ(progress.first(), qMakePair(0, total));
    EXPECT_EQ(progress.last(), qMakePair(total, total));

    const QStringList files = DataFiles();
    ASSERT_EQ(files.size(), 1);
    bool parsed = false;
    const QStringList titles = AttributeValues(files[0], u"N_TITEL"_s, &parsed);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(titles.size(), total);
    EXPECT_TRUE(titles.contains(u"Anhang 00001"_s));
    QStringList attached = AttributeValues(files[0], u"N_ATTACH_FILE"_s);
    // Notes without an attachment may carry the attribute with an empty value. Removing those
    // leaves the names of the two archives.
    attached.removeAll(QString());
    ASSERT_EQ(attached.size(), 2);
    const QStringList written
        = QDir(out + u"/NotesAttachments"_s).entryList({ u"*.zip"_s }, QDir::Files);
    // Compared as sets, because the folder listing is sorted by name while the attribute values
    // come in row order.
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()),
        QSet<QString>(attached.begin(), attached.end()));
    for (const QString &name : std::as_const(attached)) {
        const QString path = out + u"/NotesAttachments/"_s + name;
        // The name has twelve characters before its extension and does not show the note it
        // belongs to. The content check below therefore accepts either of the two archives.
        EXPECT_EQ(QFileInfo(name).completeBaseName().size(), 12) << name.toStdString();
        EXPECT_TRUE(attachments.contains(zubtest::ReadBytes(path)));
        // An exit code of 0 from unzip -t means that the tool read the whole archive and found its
        // checksums right.
        EXPECT_EQ(zubtest::RunTool(u"unzip"_s, { u"-t"_s, path }), 0) << path.toStdString();
    }
}

TEST_F(NotesExport, Password_EnciphersTheAttachments)
{
    AddNoteWithAttachment(u"00001"_s, "secret content");
    // The password must be set before Run, since the attachments are enciphered while they are
    // written.
    exporter.Password = u"pass"_s;
    bool cancelled = false;
    EXPECT_GT(Run(cancelled), 0);
    const QStringList written
        = QDir(out + u"/NotesAttachments"_s).entryList({ u"*.zip"_s }, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const QString path = out + u"/NotesAttachments/"_s + written[0];
    // Different bytes alone would also fit a damaged file. Deciphering with the same password and
    // getting the old archive back shows that nothing was lost.
    EXPECT_NE(zubtest::ReadBytes(path), attachments[0]);
    QBuffer plain;
    ASSERT_TRUE(plain.open(QIODevice::ReadWrite));
    ASSERT_TRUE(DecryptFileToStream(path, &plain, u"pass"_s));
    EXPECT_EQ(plain.data(), attachments[0]);
}

TEST_F(NotesExport, CancelAfterTheThirdRow_StopsWithThree)
{
    AddNoteWithAttachment(u"00001"_s, "first");
    AddNoteWithAttachment(u"00002"_s, "second");
    // The handler sees positions 0, 1, 2 and 3 and cancels at the last one. The third row is
    // already written by then, so the result is 3 with four progress calls.
    cancelAt = 3;
    bool cancelled = false;
    EXPECT_EQ(Run(cancelled), 3);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(progress.size(), 4);
}

TEST_F(NotesExport, EmptyTable_OneProgressCallAndResultZero)
{
    dbs.DeleteAllRecords(u"NOTIZ"_s);
    // Preset to true again: an empty table must clear the flag just as a full run does.
    bool cancelled = true;
    EXPECT_EQ(Run(cancelled), 0);
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress[0], qMakePair(0, 0));
    // Even without rows the reference file and one data file are written, so a reader of the
    // export finds a valid but empty table.
    const QStringList files = DataFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(AttributeValues(files[0], u"N_TITEL"_s).isEmpty());
}

TEST_F(NotesExport, RecordFilterAndCsvSyntax_WriteOnlyTheAcceptedRowsWithAHeader)
{
    auto csv = std::make_unique<TZubExportFileSyntaxCSV>();
    csv->CharacterEncoding = ExportEncodingUtf8;
    csv->WithHeaderLine = true;
    // SetSyntax takes ownership, so csv is null from here on and its options have to be set before
    // this line.
    config.SetSyntax(std::move(csv));
    exporter.RecordFilter = [](const QString &, const TZubRecord &row, bool &accept) {
        accept = row.ValueOrEmpty(u"N_TYP"_s) == u"S"_s;
    };
    bool cancelled = false;
    const int total = dbs.GetRecordCount(u"NOTIZ"_s);
    // The result counts the rows of the table, not the rows that the filter lets through.
    EXPECT_EQ(Run(cancelled), total);
    // With CSV the rows stand in the file named in the call itself, whose name keeps the ending
    // .xml that Run gives it.
    QString text = QString::fromUtf8(zubtest::ReadBytes(out + u"/NOTIZ.xml"_s));
    // A byte-order mark that survives the decoding would stand before N_SPRACH and make the header
    // check fail.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(u"N_SPRACH\tN_TYP\t"_s)) << lines[0].toStdString();
    // Starts at 1 to pass over the header. Field 1 is N_TYP, as the header check above has shown.
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].split(u'\t').value(1), u"S"_s);
}

TEST_F(NotesExport, UnwritableFolder_IsReportedAndNothingRuns)
{
    // A plain file stands where a folder is needed. No folder can be made beneath it whatever
    // rights the user has, which a write-protected folder would not ensure.
    const QString file = zubtest::NewFolder() + u"/plain"_s;
    zubtest::WriteBytes(file, "a file, not a folder");
    bool cancelled = false;
    EXPECT_EQ(ExportAnyTable(exporter, dbs, file + u"/NOTIZ.xml"_s, errors, cancelled, config), 0);
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Items(0).Message.contains(u"nicht schreibbar"_s));
    // Not even the call with position 0 is made, so the folder is checked before the export starts
    // counting.
    EXPECT_TRUE(progress.isEmpty());
}

// --- drawings ----------------------------------------------------------------------------

class PoolWriter : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        out = zubtest::NewFolder();
        // The tests read the rows straight from LINKS.xml and POOL.xml, without a reference file
        // in between.
        syntax.MultipleFiles = false;
        exportConfig.Flags1 = 0x08 | 0x10 | 0x40 | 0x80;
        TZubRecords pool;
        dbs.ReadRecordsWithoutBlobs(pool, u"POOL"_s, false, {}, {});
        for (int i = 0; i < pool.Count(); ++i) {
            if (pool.GetRecord(i)->Value(u"P_IMGTYPE"_s).isEmpty()) {
                // A copy is needed, because pool and its records end with this function while the
                // tests go on using the drawing.
                drawing = *pool.GetRecord(i);
                break;
            }
        }
        // If no record matched, drawing is still empty. A failed ASSERT in SetUp keeps the test
        // body from running with it.
        ASSERT_FALSE(drawing.Value(u"P_IMAGES"_s).isEmpty());
        QDir().mkpath(out + u"/pool"_s);
        writer.SetFolder(out + u"/pool/"_s);
        // The writer gets the address, not a copy, so FailedConversion can still change the target
        // format after this call.
        writer.SetConfig(&exportConfig);
        writer.OnProblem = [this](const QString &text, const QStringList &, const QStringList &) {
            problems.append(text);
        };
    }

    QString out;
    TZubExportFileSyntaxXML syntax;
    // Declared before writer, which points to it. Members are destroyed in reverse order, so the
    // configuration outlives the writer.
    TZubExportConfigAssembly exportConfig;
    TPoolMitBlobWriter writer;
    TZubRecord drawing;
    QStringList problems;
};

TEST_F(PoolWriter, SameDrawingTwice_IsExportedOnceWithHotspotsLinksAndPoolRow)
{
    TRecordToFileWriterLinks links(dbs, syntax);
    TRecordToFileWriterPool pool(dbs, syntax);
    links.Open(out + u"/LINKS.xml"_s);
    pool.Open(out + u"/POOL.xml"_s);
    writer.SetLinksWriter(&links);
    writer.SetPoolWriter(&pool);

    QString first;
    writer.ExportImage(dbs, drawing, first);
    ASSERT_FALSE(first.isEmpty()) << problems.join(u'\n').toStdString();
    QString second;
    // The second call must hand back the same name from what the writer remembers. The checks
    // below on files and rows would show a repeated export.
    writer.ExportImage(dbs, drawing, second);
    EXPECT_EQ(second, first);
    QString found;
    EXPECT_TRUE(writer.FindDoneForRecord(drawing, found));
    EXPECT_EQ(found, first);
    // Both files have to be closed before they are parsed below, or their last rows and end tags
    // could still be missing.
    links.Close();
    pool.Close();

    const QString images = drawing.Value(u"P_IMAGES"_s);
    EXPECT_EQ(QFileInfo(first).completeBaseName(), images);
    QByteArray data;
    {
        // The buffer writes directly into data. The block ends its life before data is compared.
        QBuffer blob(&data);
        ASSERT_TRUE(blob.open(QIODevice::ReadWrite));
        ASSERT_TRUE(dbs.ReadDrawingData(images, drawing.Value(u"P_VER"_s), blob,
            drawing.Value(u"P_SPRACH"_s), drawing.Value(u"P_USAGE"_s)));
    }
    EXPECT_EQ(zubtest::ReadBytes(out + u"/pool/"_s + first), data);
    // entryList sorts by name, so the drawing comes before the hotspot file. An exact list also
    // rules out a third file from the second call.
    EXPECT_EQ(
        QDir(out + u"/pool"_s).entryList(QDir::Files), (QStringList { first, images + u".SEN"_s }));

    TZubRecords rows;
    dbs.ReadRecords(rows, u"LINKS"_s,
        { images, drawing.Value(u"P_VER"_s), drawing.Value(u"P_SPRACH"_s),
            drawing.Value(u"P_USAGE"_s) },
        { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s, u"L_USAGE"_s });
    // Without this check, a drawing that has no links would make the comparison below pass with 0
    // on both sides.
    ASSERT_GT(rows.Count(), 0);
    EXPECT_EQ(AttributeValues(out + u"/LINKS.xml"_s, u"L_IMAGES"_s).size(), rows.Count());
    EXPECT_EQ(AttributeValues(out + u"/POOL.xml"_s, u"P_DATA_FILE"_s), QStringList { first });
}

TEST_F(PoolWriter, NamePartsZeroAndOne_BothGiveTheBaseNameOnly)
{
    for (const quint8 parts : { quint8(0), quint8(1), quint8(1 | 2) }) {
        // A new writer for each round, since one that had already exported this drawing would
        // answer with the name from the round before.
        TPoolMitBlobWriter own;
        const QString folder = zubtest::NewFolder();
        own.SetFolder(folder);
        exportConfig.DrawingNameParts = parts;
        own.SetConfig(&exportConfig);
        QString name;
        own.ExportImage(dbs, drawing, name);
        // Bit 2 adds the version. For a drawing A with version 1 the values 0 and 1 both give A,
        // while 3 gives A_1.
        const QString expected = drawing.Value(u"P_IMAGES"_s)
            + (parts & 2 ? u'_' + drawing.Value(u"P_VER"_s) : QString());
        EXPECT_EQ(QFileInfo(name).completeBaseName(), expected) << int(parts);
    }
}

TEST_F(PoolWriter, MissingDrawingData_IsReportedOnceAndNotTriedAgain)
{
    TZubRecord missing(drawing);
    missing.SetValue(u"P_IMAGES"_s, u"NO_SUCH_DRAWING"_s);
    for (int meeting = 0; meeting < 2; ++meeting) {
        // The old content shows that ExportImage clears the name on failure and does not just
        // leave it alone.
        QString name = u"old"_s;
        writer.ExportImage(dbs, missing, name);
        EXPECT_TRUE(name.isEmpty());
    }
    EXPECT_EQ(problems, QStringList { u"Blob kann nicht exportiert werden."_s });
    QString name = u"old"_s;
    // A failure is remembered as done with an empty name. A result of true therefore does not mean
    // that a file exists; callers have to look at the name as well.
    EXPECT_TRUE(writer.FindDoneForRecord(missing, name));
    EXPECT_TRUE(name.isEmpty());
}

// A drawing that cannot be converted keeps its hotspots, links and POOL row
// (under its stored name), and an assembly meeting it again does not try it
// again.
TEST_F(PoolWriter, FailedConversion_KeepsTheRowsAndIsReportedOnce)
{
    TRecordToFileWriterLinks links(dbs, syntax);
    TRecordToFileWriterPool pool(dbs, syntax);
    links.Open(out + u"/LINKS.xml"_s);
    pool.Open(out + u"/POOL.xml"_s);
    writer.SetLinksWriter(&links);
    writer.SetPoolWriter(&pool);
    // No conversion to this format exists, so the drawing data can be read but the step after it
    // fails.
    exportConfig.DrawingTargetFormat = u"xyz"_s;

    for (int meeting = 0; meeting < 2; ++meeting) {
        QString name = u"old"_s;
        writer.ExportImage(dbs, drawing, name);
        EXPECT_TRUE(name.isEmpty()) << meeting;
    }
    links.Close();
    pool.Close();
    EXPECT_EQ(problems, QStringList { u"Format kann nicht konvertiert werden."_s });

    const QString images = drawing.Value(u"P_IMAGES"_s);
    TZubRecords rows;
    dbs.ReadRecords(rows, u"LINKS"_s,
        { images, drawing.Value(u"P_VER"_s), drawing.Value(u"P_SPRACH"_s),
            drawing.Value(u"P_USAGE"_s) },
        { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s, u"L_USAGE"_s });
    ASSERT_GT(rows.Count(), 0);
    EXPECT_EQ(AttributeValues(out + u"/LINKS.xml"_s, u"L_IMAGES"_s).size(), rows.Count());
    // The POOL row names a data file although ExportImage returned an empty name, and the second
    // meeting adds no further row.
    const QStringList poolFiles = AttributeValues(out + u"/POOL.xml"_s, u"P_DATA_FILE"_s);
    ASSERT_EQ(poolFiles.size(), 1) << "one POOL row, written once";
    const QString stored = QFileInfo(poolFiles.first()).completeBaseName();
    EXPECT_TRUE(stored.startsWith(images)) << stored.toStdString();
    EXPECT_EQ(QDir(out + u"/pool"_s).entryList(QDir::Files), QStringList { stored + u".SEN"_s })
        << "the hotspots, no drawing file";
}

TEST_F(PoolWriter, WithoutConfiguration_Raises)
{
    TPoolMitBlobWriter bare;
    QString name;
    try {
        bare.ExportImage(dbs, drawing, name);
        // Reached only if ExportImage returns normally. An exception of another type passes the
        // handler below and fails the test too.
        FAIL() << "no error without configuration";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"TPoolMitBlobWriter.ExportImage: ExportConfig is missing."_s);
    }
}

} // namespace
