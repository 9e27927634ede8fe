// The notes archive between two copies of the demo catalogue in real H2
// databases: the notes arrive with their attachments, a second import adds
// nothing, a changed attachment makes a new note, a cancelled import leaves
// nothing behind, enciphered archives are read with the database password
// or a fallback pass phrase, and names in an archive that lead elsewhere are
// refused.

#include "relatedinfo/zub_notes_archive.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"

#include "support/zub_test_files.h"
#include "zub_demo_h2.h"

#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The columns of a note's key, in the order in which the tests write out its seven values:
// language, kind, object, version, two that stay empty for the notes here, and the running number
// last.
const QStringList NoteKeyNames = TZubNoteKey::Names();

// A zip file of stored entries with the names given as they are.
void WriteRawZip(const QString &archive, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    // Two buffers grow side by side: the local headers with their data, and the directory that
    // ends the file. A directory entry repeats the checksum and sizes of its local header and adds
    // its position, so both are made in one pass.
    QByteArray out;
    QByteArray central;
    const auto u16
        = [](QByteArray &to, quint16 v) { to.append(char(v & 0xff)).append(char(v >> 8)); };
    // Zip numbers are little-endian, so the low half goes first: 0x04034b50 comes out as the bytes
    // 50 4b 03 04, which start with the letters PK.
    const auto u32 = [&u16](QByteArray &to, quint32 v) {
        u16(to, quint16(v & 0xffff));
        u16(to, quint16(v >> 16));
    };
    for (const auto &[name, data] : entries) {
        // GetFileCrc32 takes the path of a file, so the bytes go to a scratch file to get their
        // checksum.
        const QString scratch = zubtest::NewFolder() + u"/data"_s;
        zubtest::WriteBytes(scratch, data);
        const quint32 crc = GetFileCrc32(scratch);
        // Must be taken before the header is appended, because the directory points at the
        // header's first byte. The first entry gets 0. The next gets 30 bytes of header plus the
        // length of the first name and its data.
        const quint32 offset = quint32(out.size());
        u32(out, 0x04034b50);
        u16(out, 20);
        u16(out, 0);
        // Method 0 means stored, so the compressed and the plain size below are the same number.
        u16(out, 0);
        u32(out, 0);
        u32(out, crc);
        u32(out, quint32(data.size()));
        u32(out, quint32(data.size()));
        u16(out, quint16(name.size()));
        u16(out, 0);
        // The name goes in byte for byte, with no check or clean-up of its path. That is how a
        // test gets an entry such as "../x" into an archive.
        out.append(name).append(data);
        u32(central, 0x02014b50);
        u16(central, 20);
        u16(central, 20);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        u32(central, crc);
        u32(central, quint32(data.size()));
        u32(central, quint32(data.size()));
        u16(central, quint16(name.size()));
        // One 32-bit zero stands for two 16-bit fields here, the lengths of the extra data and of
        // the comment. The 32-bit zero after the end signature covers the two disk numbers in the
        // same way.
        u32(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        u32(central, offset);
        central.append(name);
    }
    // Read before the directory is appended: at this moment the size of the output is the position
    // where the directory will start, which the end record has to name.
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    u32(out, 0x06054b50);
    u32(out, 0);
    u16(out, quint16(entries.size()));
    u16(out, quint16(entries.size()));
    u32(out, quint32(central.size()));
    u32(out, centralOffset);
    u16(out, 0);
    zubtest::WriteBytes(archive, out);
}

// Notes travel from dbs, the base fixture's catalogue, to second. Export, Repack and Import all
// work on the one path in archive, so each step takes up what the step before it left there.
class NotesArchive : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown, so
        // Close is also called on a catalogue that did not open.
        ASSERT_TRUE(second.Open());
        // the second installation starts without notes
        second.Dbs.DeleteAllRecords(u"NOTIZ"_s);
        archive = zubtest::NewFolder() + u"/Notes.zip"_s;
    }
    void TearDown() override
    {
        second.Close();
        TDemoH2Test::TearDown();
    }

    // Packs the content as readme.txt and stores the zip in the row that the key names. Called
    // again with the same number it changes the attachment alone, while the other fields of the
    // note stay as they are. A failed ASSERT leaves just this helper; the calling test goes on.
    void SetAttachment(TZubDbs &database, const QString &lfdnr, const QByteArray &content)
    {
        const QString folder = zubtest::NewFolder();
        zubtest::WriteBytes(folder + u"/readme.txt"_s, content);
        ASSERT_TRUE(ZipFiles({ folder + u"/readme.txt"_s }, folder, folder + u"/a.zip"_s));
        database.WriteNoteAttachmentFromFile(
            { u"DE"_s, u"M"_s, u"ATTACHED"_s, u"1"_s, QString(), QString(), lfdnr }, nullptr,
            folder + u"/a.zip"_s);
    }

    // A note of the first catalogue with an attachment.
    void AddAttachedNote(const QByteArray &content)
    {
        TZubRecord note;
        note.SetValue(u"N_SPRACH"_s, u"DE"_s);
        note.SetValue(u"N_TYP"_s, u"M"_s);
        note.SetValue(u"N_KVARI"_s, u"ATTACHED"_s);
        note.SetValue(u"N_KVER"_s, u"1"_s);
        note.SetValue(u"N_LFDNR"_s, u"00001"_s);
        note.SetValue(u"N_TITEL"_s, u"Mit Anhang"_s);
        // The line break is there on purpose: a test compares this text after the round trip, and
        // the export answers it with a warning.
        note.SetValue(u"N_TEXT"_s, u"Zeile eins\r\nZeile zwei"_s);
        dbs.InsertRecord(u"NOTIZ"_s, note);
        SetAttachment(dbs, u"00001"_s, content);
    }

    // Fails the test on errors but lets warnings pass, unlike the Import without arguments, which
    // wants an empty list.
    int Export()
    {
        TNoteImExporter exporter(dbs);
        TQKErrorCascade errors;
        bool cancelled = false;
        const int count = exporter.Export(archive, errors, cancelled);
        EXPECT_FALSE(cancelled);
        // a text with line breaks is written with a warning
        EXPECT_EQ(errors.ErrorCount(), 0) << errors.AsLines(u"EN"_s).join(u'\n').toStdString();
        return count;
    }

    // Hands errors and the cancel flag back unjudged, and lets exceptions through, for the tests
    // that expect trouble. Each call builds a new importer, so no state of an earlier import can
    // influence the next one.
    int Import(TQKErrorCascade &errors, bool &cancelled,
        const TZubBaseExporter::TProgressEvent &progress = {}, const QStringList &fallback = {})
    {
        TNoteImExporter importer(second.Dbs);
        importer.Progress = progress;
        importer.FallbackPasswords = fallback;
        return importer.Import(archive, errors, cancelled);
    }

    int Import()
    {
        TQKErrorCascade errors;
        bool cancelled = false;
        const int added = Import(errors, cancelled);
        EXPECT_FALSE(cancelled);
        EXPECT_TRUE(errors.IsEmpty()) << errors.AsLines(u"EN"_s).join(u'\n').toStdString();
        return added;
    }

    // The notes of a database as comparable lines (without time stamps).
    static QStringList NoteLines(TZubDbs &database)
    {
        // The attachments are left out of this comparison; tests that care about them compare the
        // bytes with AttachmentOf.
        TZubRecords notes;
        database.ReadRecordsWithoutBlobs(notes, u"NOTIZ"_s, false, {}, {});
        QStringList lines;
        for (int i = 0; i < notes.Count(); ++i) {
            TZubRecord note(*notes.GetRecord(i));
            note.DeleteField(u"T_STAMP"_s);
            lines.append(note.AsText());
        }
        // The two databases may return their rows in different orders; sorting makes the lists
        // comparable.
        lines.sort();
        return lines;
    }

    // Returns the bytes of the stored zip, not of the files in it. Empty bytes mean that nothing
    // could be read, so two missing attachments would compare as equal.
    QByteArray AttachmentOf(TZubDbs &database, const QString &lfdnr)
    {
        const QString file = zubtest::NewFolder() + u"/attachment.zip"_s;
        if (!database.ReadNoteAttachmentToFile(
                { u"DE"_s, u"M"_s, u"ATTACHED"_s, u"1"_s, QString(), QString(), lfdnr }, file))
            return {};
        return zubtest::ReadBytes(file);
    }

    // Unpacks the archive, lets the edit change its files and packs it again.
    void Repack(const std::function<void(const QString &folder)> &edit)
    {
        const QString folder = zubtest::NewFolder() + u"/unpacked"_s;
        ASSERT_TRUE(UnzipArchive(archive, folder));
        edit(folder);
        QStringList files;
        // Collected after the edit, so files that the edit adds or removes count as well.
        CollectFiles(files, folder, QString(), true, true, false);
        // With the old archive gone, a later import can read nothing but the repacked one.
        QFile::remove(archive);
        ASSERT_TRUE(ZipFiles(files, folder, archive));
    }

    zubtest::TDemoH2Catalogue second;
    QString archive;
};

TEST_F(NotesArchive, ExportAndImport_CarryEveryNoteWithItsAttachmentOnce)
{
    AddAttachedNote("the attachment");
    const int notes = dbs.GetRecordCount(u"NOTIZ"_s);
    EXPECT_EQ(Export(), notes);
    // A second opinion from the external unzip tool: its test run checks the structure and
    // checksums without the program's own zip code.
    EXPECT_EQ(zubtest::RunTool(u"unzip"_s, { u"-t"_s, archive }), 0);

    EXPECT_EQ(Import(), notes);
    EXPECT_EQ(NoteLines(second.Dbs), NoteLines(dbs));
    EXPECT_EQ(AttachmentOf(second.Dbs, u"00001"_s), AttachmentOf(dbs, u"00001"_s));
    TZubRecord imported;
    ASSERT_TRUE(second.Dbs.ReadRecord(imported, u"NOTIZ"_s,
        { u"DE"_s, u"M"_s, u"ATTACHED"_s, u"1"_s, QString(), QString(), u"00001"_s },
        NoteKeyNames));
    EXPECT_EQ(imported.Value(u"N_TEXT"_s), u"Zeile eins\r\nZeile zwei"_s);

    // the same archive again adds nothing
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(second.Dbs.GetRecordCount(u"NOTIZ"_s), notes);
}

TEST_F(NotesArchive, ChangedAttachment_IsImportedAsANewNoteWithTheNextNumber)
{
    AddAttachedNote("first");
    Export();
    Import();
    SetAttachment(dbs, u"00001"_s, "second");
    Export();
    // The unchanged notes are recognised and skipped, so the count is 1. The changed one meets the
    // taken number 00001 and is stored as 00002, while the earlier import keeps its first
    // attachment.
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(AttachmentOf(second.Dbs, u"00002"_s), AttachmentOf(dbs, u"00001"_s));
    EXPECT_NE(AttachmentOf(second.Dbs, u"00001"_s), AttachmentOf(dbs, u"00001"_s));
}

TEST_F(NotesArchive, CancelInTheImportPhase_RollsBackEveryNote)
{
    AddAttachedNote("content");
    Export();
    TQKErrorCascade errors;
    bool cancelled = false;
    const auto progress = [](bool &cancel, int position, const QString &text, int) {
        // Waits for the phase that reports records and there for position 2, so that the import is
        // already under way when it is cancelled. Cancelling at the first report would leave
        // little to roll back.
        cancel = text.contains(u"Datensätze"_s) && position >= 2;
    };
    EXPECT_EQ(Import(errors, cancelled, progress), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(second.Dbs.GetRecordCount(u"NOTIZ"_s), 0);
}

TEST_F(NotesArchive, CancelInTheCheckPhase_ImportsNothing)
{
    Export();
    TQKErrorCascade errors;
    bool cancelled = false;
    const auto progress
        = [](bool &cancel, int, const QString &text, int) { cancel = text.contains(u"geprüft"_s); };
    EXPECT_EQ(Import(errors, cancelled, progress), 0);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(second.Dbs.GetRecordCount(u"NOTIZ"_s), 0);
}

TEST_F(NotesArchive, ProgressSaysWhatIsDone_TheImportSendsNoChangeEventPerNote)
{
    TNoteImExporter exporter(dbs);
    QStringList texts;
    exporter.Progress = [&texts](bool &, int, const QString &text, int) { texts.append(text); };
    TQKErrorCascade errors;
    bool cancelled = false;
    EXPECT_GT(exporter.Export(archive, errors, cancelled), 0);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), u"Dateien werden exportiert"_s);
    EXPECT_TRUE(texts.contains(u"Die Exportdateien werden gezippt."_s))
        << texts.join(u'\n').toStdString();

    // the notes arrive in one batch: no change event for each of them, and
    // the events are on again afterwards
    int changes = 0;
    second.Dbs.SetOnChange([&changes](auto &&...) { ++changes; });
    // The callback refers to the local counter, while the database lives on until TearDown. The
    // guard takes the callback away before the counter goes, also when an ASSERT leaves the test
    // early.
    const auto quiet = qScopeGuard([this] { second.Dbs.SetOnChange({}); });
    // the import counts its records first: its last step says all of them are done
    struct TStep {
        int Position;
        QString Text;
        int Total;
    };
    QList<TStep> steps;
    const auto step = [&steps](bool &, int position, const QString &text, int total) {
        steps.append({ position, text, total });
    };
    // The export may have left warnings in the list, which would fail the IsEmpty check after the
    // import.
    errors.Clear();
    EXPECT_GT(Import(errors, cancelled, step), 0);
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(errors.IsEmpty()) << errors.AsLines(u"EN"_s).join(u'\n').toStdString();
    ASSERT_FALSE(steps.isEmpty());
    const TStep &last = steps.last();
    EXPECT_GT(last.Total, 0);
    EXPECT_EQ(last.Position, last.Total);
    // A single arg call fills both places of %1: a total of 12 gives "12 von 12 Datensätze wurden
    // verarbeitet".
    EXPECT_EQ(last.Text, u"%1 von %1 Datensätze wurden verarbeitet"_s.arg(last.Total));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(second.Dbs.GetChangeEventsEnabled());
}

TEST_F(NotesArchive, EncipheredArchive_ReadWithTheDatabasePasswordOrAFallback)
{
    AddAttachedNote("secret");
    const int notes = Export();
    // The files inside are enciphered one by one and the zip around them stays plain, so unpacking
    // succeeds and the pass phrase matters when the files are read.
    Repack([](const QString &folder) {
        QStringList files;
        CollectFiles(files, folder, QString(), true, true, false);
        for (const QString &file : std::as_const(files))
            EncryptFileInPlace(file, u"Fallback7"_s);
    });

    // no pass phrase fits: nothing is imported
    TQKErrorCascade errors;
    bool cancelled = false;
    try {
        Import(errors, cancelled, {}, { u"wrong1"_s });
        ADD_FAILURE() << "an archive nobody can read was imported";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"konnte nicht entschlüsselt werden"_s))
            << e.WideMessage().toStdString();
    }
    EXPECT_EQ(second.Dbs.GetRecordCount(u"NOTIZ"_s), 0);

    // a fallback pass phrase of the installation
    EXPECT_EQ(Import(errors, cancelled, {}, { u"wrong1"_s, u"Fallback7"_s }), notes);
    EXPECT_EQ(AttachmentOf(second.Dbs, u"00001"_s), AttachmentOf(dbs, u"00001"_s));

    // the database password comes first
    second.Dbs.DeleteAllRecords(u"NOTIZ"_s);
    second.Config.WriteEncrypted(u"DATABASE\\H2Database\\Password"_s, u"Fallback7"_s);
    ASSERT_EQ(GetH2DatabasePassword(second.Dbs), u"Fallback7"_s);
    // The fallback list is empty, so the password just written to the configuration is what opens
    // the files.
    EXPECT_EQ(Import(errors, cancelled, {}, {}), notes);
}

TEST_F(NotesArchive, ArchiveNamesLeadingElsewhere_AreRefusedAndNothingOutsideIsTouched)
{
    AddAttachedNote("content");
    Export();
    // the attachment named with a folder part
    Repack([](const QString &folder) {
        const QString data = folder + u"/NOTIZ0.xml"_s;
        QString xml = QString::fromUtf8(zubtest::ReadBytes(data));
        // Matches the name the export gives an attachment, twelve digits and ".zip", as in
        // 000000000001.zip. The ASSERT below makes sure that there was something to replace;
        // otherwise the test would import an unchanged archive.
        static const QRegularExpression attached(u"N_ATTACH_FILE=\"\\d{12}\\.zip\""_s);
        ASSERT_TRUE(xml.contains(attached));
        xml.replace(attached, u"N_ATTACH_FILE=\"../x\""_s);
        zubtest::WriteBytes(data, xml.toUtf8());
    });
    TQKErrorCascade errors;
    bool cancelled = false;
    const int notes = dbs.GetRecordCount(u"NOTIZ"_s);
    // One refused name costs one note: the others are still imported, and the refused note is
    // reported instead of being stored without its attachment.
    EXPECT_EQ(Import(errors, cancelled), notes - 1);
    ASSERT_EQ(errors.ErrorCount(), 1);
    EXPECT_TRUE(errors.Items(0).Message.contains(u"../x"_s));
    EXPECT_TRUE(AttachmentOf(second.Dbs, u"00001"_s).isEmpty());

    // an archive entry that climbs out of the unpack folder
    second.Dbs.DeleteAllRecords(u"NOTIZ"_s);
    const QString unpacked = zubtest::NewFolder();
    ASSERT_TRUE(UnzipArchive(archive, unpacked));
    const QString evil = u"../zub_notes_archive_evil.xml"_s;
    // The unpacked NOTIZ0.xml still carries the "../x" from the first half, so again one note less
    // than the catalogue holds is expected, now with the odd entry beside it.
    WriteRawZip(archive,
        { { "NOTIZ.xml", zubtest::ReadBytes(unpacked + u"/NOTIZ.xml"_s) },
            { "NOTIZ0.xml", zubtest::ReadBytes(unpacked + u"/NOTIZ0.xml"_s) },
            { evil.toUtf8(), "<?xml version=\"1.0\"?><x/>" } });
    errors.Clear();
    EXPECT_EQ(Import(errors, cancelled), notes - 1);
    // The staging folders lie directly in the temp folder, so an entry unpacked one level above
    // its staging folder would turn up here.
    EXPECT_FALSE(QFileInfo::exists(GetTempDir() + u'/' + QFileInfo(evil).fileName()));
    EXPECT_GE(errors.ErrorCount(), 1);
}

TEST_F(NotesArchive, FileThatIsNoArchive_IsRefused)
{
    zubtest::WriteBytes(archive, "no zip at all");
    TQKErrorCascade errors;
    bool cancelled = false;
    EXPECT_THROW(Import(errors, cancelled), QKException);
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/other.txt"_s, "text");
    QFile::remove(archive);
    // A proper zip this time, but without the notes' data, so the refusal has to come from the
    // content and not from the file format.
    ASSERT_TRUE(ZipFiles({ folder + u"/other.txt"_s }, folder, archive));
    try {
        Import(errors, cancelled);
        ADD_FAILURE() << "an archive without notes was taken";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"kein Notizarchiv"_s));
    }
}

// Every note, and on import every deciphered file, is staged in a folder
// that only the user may enter; the folder is gone afterwards, also when
// the import fails.
TEST_F(NotesArchive, StagingFolders_AreTheUsersOnlyAndGoAfterwards)
{
    AddAttachedNote("content");
    // the temp folder is shared with the tests that run beside this one:
    // only the folders that come up while this one runs count
    const auto staging = [] {
        QSet<QString> folders;
        for (const QFileInfo &folder :
            QDir(GetTempDir()).entryInfoList({ u"notes-*"_s }, QDir::Dirs | QDir::NoDotAndDotDot))
            folders.insert(folder.filePath());
        return folders;
    };
    const QSet<QString> others = staging();
    QSet<QString> seen;
    // Runs inside the progress reports, because the folders exist only while an export or import
    // is at work. What it finds is kept in seen, so that gone can look for the same folders
    // afterwards.
    const TZubBaseExporter::TProgressEvent look = [&](bool &, int, const QString &, int) {
        for (const QString &folder : staging() - others) {
            seen += folder;
            // Qt can report the rights of the current user beside those of the owner. The user
            // bits are masked out, and what remains must be read, write and enter for the owner,
            // with nothing for group or others.
            EXPECT_EQ(QFileInfo(folder).permissions()
                    & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                << folder.toStdString();
        }
    };
    const auto gone = [&] { return !staging().intersects(seen); };
    {
        TNoteImExporter exporter(dbs);
        exporter.Progress = look;
        TQKErrorCascade errors;
        bool cancelled = false;
        exporter.Export(archive, errors, cancelled);
        EXPECT_FALSE(seen.isEmpty()) << "the export stages its notes";
        EXPECT_TRUE(gone()) << "and removes them";
    }
    // Starts afresh, so that the import has to show a staging folder of its own and cannot pass on
    // the one of the export.
    seen.clear();
    {
        TNoteImExporter importer(second.Dbs);
        importer.Progress = look;
        TQKErrorCascade errors;
        bool cancelled = false;
        EXPECT_GT(importer.Import(archive, errors, cancelled), 0);
        EXPECT_FALSE(seen.isEmpty()) << "the import unpacks into a staging folder";
        EXPECT_TRUE(gone()) << "gone when the import ends, not with the importer";
    }
    // an archive that holds no notes: the import fails
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/other.txt"_s, "text");
    QFile::remove(archive);
    ASSERT_TRUE(ZipFiles({ folder + u"/other.txt"_s }, folder, archive));
    TNoteImExporter importer(second.Dbs);
    TQKErrorCascade errors;
    bool cancelled = false;
    // Taken right before the failing import. No progress handler is set on this importer, so the
    // folders are compared before and after instead of being watched.
    const QSet<QString> before = staging();
    EXPECT_THROW(importer.Import(archive, errors, cancelled), QKException);
    EXPECT_TRUE((staging() - before).isEmpty());
}

} // namespace
