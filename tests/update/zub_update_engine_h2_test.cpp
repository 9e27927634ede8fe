// The update import engine end to end: an HTTP server of the test on
// loopback serves update.txt and signed packages; the engine checks, downloads,
// verifies, unpacks and imports into a copy of the demo catalogue in H2.

#include "update/zub_update_importer.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/io/zub_paths.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "update/zub_installed_updates.h"
#include "update/zub_program_update.h"
#include "update/zub_update_signing.h"

#include "support/zub_test_files.h"
#include "update_http_server.h"
#include "update_packages.h"
#include "zub_demo_h2.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace
{

// The one key pair of these tests: the packages and the update lists are signed with this secret,
// and SetUp installs its public half as the program's signer key, so a package is refused here for
// another reason than a foreign key.
const QByteArray TestSecret = QByteArray(32, '\x5a');

// Bytes that do not compress, so that they stand in the archive as they are.
QByteArray Noise()
{
    QByteArray bytes;
    // A xorshift generator: the start must not be zero, since shifts and XORs of zero stay zero.
    // The fixed start makes two calls return the same 4096 bytes, and the test that alters a
    // package relies on this to find them again inside the archive.
    quint32 x = 2463534242u;
    for (int i = 0; i < 4096; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes.append(char(x & 0xff));
    }
    return bytes;
}

// One line of the engine's log as the OnLog callback receives it; the callback's third argument is
// not kept.
struct TLine {
    QString text;
    int kind;
};

// Creates the folders above the file first, so callers may name nested paths such as
// Doku/Neu/neu.pdf. ASSERT_TRUE leaves just this function: a failed open marks the test as failed,
// but the caller goes on.
void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The body goes in as it stands, without escaping, so callers pass finished elements. The result
// is UTF-8, as the declaration says, which matters for the umlaut in the changed order number.
QByteArray Xml(const QString &root, const QString &body)
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<"_s + root + u'>' + body + u"</"_s
        + root + u'>')
        .toUtf8();
}

// Zips the files of the folder with their signed manifest.
QByteArray SignedZip(const QString &folder, const QStringList &files)
{
    // Comes before the zipping, because the manifest and its signature are packed from the same
    // folder. It is given the package's own files and not the two manifest files appended below.
    WritePackageManifest(folder, files, TestSecret);
    QStringList full;
    for (const QString &file : files)
        full.append(folder + u'/' + file);
    full.append(folder + u'/' + PackageManifestName.toString());
    full.append(folder + u'/' + PackageManifestSignatureName.toString());
    // The archive gets a fresh folder of its own, so it never lies among the files being packed.
    const QString archive = zubtest::NewFolder() + u"/package.zip"_s;
    EXPECT_TRUE(ZipFiles(full, folder, archive));
    return zubtest::ReadBytes(archive);
}

// The list of the numbers with their kinds; the package names follow from
// the kinds (update_<n>.zip, progupd_<n>.zip, configup_<n>.zip); a price
// update names its package.
QByteArray UpdateList(const QList<std::pair<QString, QString>> &entries)
{
    // The text is Latin-1, hence the escapes for the umlauts and the sharp s. The literal is split
    // before the last letter because a hex escape takes in every hex digit that follows: the e
    // would otherwise become part of the escape.
    QByteArray text = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverf\xfcgbar\tTyp\tGr"
                      "\xf6\xdf"
                      "e\r\n";
    // The eight fields follow the order of the header. The fifth, the package name, is filled for
    // kind P alone: 40 with P gives update_40.zip there, while 7 with D leaves it empty between
    // two tabs.
    for (const auto &[number, kind] : entries)
        text += number.toLatin1() + "\tXLV\t20260101\tUpdate\t"
            + (kind == u"P"_s ? "update_" + number.toLatin1() + ".zip" : QByteArray()) + "\tJ\t"
            + kind.toLatin1() + "\t1 kB\r\n";
    return text;
}
// An archive of the named contents as they stand, names such as "../x"
// included, with a manifest of them signed with the test key.
QByteArray RawSignedZip(const QList<std::pair<QByteArray, QByteArray>> &entries)
{
    // One manifest line is the SHA-256 of the contents in hex, a tab, the entry's name and a
    // newline. The names are taken over unchecked, so that an entry such as ../x is properly
    // covered and a refusal cannot be put down to a missing or wrong hash.
    QByteArray manifest;
    for (const auto &[name, bytes] : entries)
        manifest += Sha256Hex(bytes) + '\t' + name + '\n';
    // This copy has to live until zip_close: the zip sources made below point into its byte
    // arrays, and libzip reads them only when the archive is closed.
    QList<std::pair<QByteArray, QByteArray>> all = entries;
    all.append({ PackageManifestName.toString().toUtf8(), manifest });
    // The signature is made over the exact manifest bytes that go into the archive, so the
    // manifest must be complete at this point.
    all.append(
        { PackageManifestSignatureName.toString().toUtf8(), SignDetached(manifest, TestSecret) });
    const QString archive = zubtest::NewFolder() + u"/raw.zip"_s;
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_NE(zip, nullptr);
    for (const auto &[name, bytes] : all) {
        // The last argument 0 tells libzip not to free the buffer, which stays owned by the list
        // above.
        zip_source_t *source
            = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        EXPECT_GE(zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // Only closing writes the archive to disk, so the file can be read back only after this call.
    EXPECT_EQ(zip_close(zip), 0);
    return zubtest::ReadBytes(archive);
}

// The source's files with their update list signed by the test's vendor key.
QHash<QByteArray, QByteArray> Signed(QHash<QByteArray, QByteArray> files)
{
    return updatetest::WithSignedList(std::move(files), TestSecret);
}

// Shorthand for lists of data updates: each number gets kind D, so 7 stands for a package
// update_7.zip.
QByteArray UpdateList(const QStringList &numbers)
{
    QList<std::pair<QString, QString>> entries;
    for (const QString &number : numbers)
        entries.append({ number, u"D"_s });
    return UpdateList(entries);
}

// The fixture runs each test on its own demo copy with the test's signer key in force. It notes
// one existing MAT row and the row count beforehand, so tests can tell an import from a rollback,
// and it collects the engine's log in lines for the checks.
class UpdateEngine : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        // Read before the next line replaces it; TearDown puts it back, and one test needs it to
        // act as a program that has just its built-in key.
        m_savedKey = UpdateSignerPublicKey();
        SetUpdateSignerPublicKey(Ed25519PublicKeyOf(TestSecret));
        TZubRecords rows;
        dbs.ReadAllRecords(rows, u"MAT"_s);
        // Without a row there is nothing to change. A fatal failure in SetUp makes gtest skip the
        // test body but still call TearDown, which works because the key has been saved by then.
        ASSERT_GT(rows.Count(), 0);
        existingNr = rows.GetRecord(0)->Value(u"M_MATNR"_s);
        existingVer = rows.GetRecord(0)->Value(u"M_VER"_s);
        matCount = dbs.GetRecordCount(u"MAT"_s);
    }
    void TearDown() override
    {
        // The signer key is set through a free function and not kept in the fixture, so it would
        // carry over into later tests of the same process if it were not put back.
        SetUpdateSignerPublicKey(m_savedKey);
        TDemoH2Test::TearDown();
    }
    // the key built into the program, as the test found it
    const QByteArray &BuiltInKey() const { return m_savedKey; }

    // A data package: a new material and a change of an existing one; with
    // failingTable, a second table whose reference file is damaged.
    QByteArray DataPackage(
        const QString &failingTable = QString(), bool withNoise = false, bool missingFile = false)
    {
        const QString folder = zubtest::NewFolder();
        // MAT.xml is the table's reference file: it holds no rows and just names mat1.xml, which
        // carries them.
        Write(folder + u"/MAT.xml"_s, Xml(u"MAT"_s, u"<File Name=\"mat1.xml\"/>"_s));
        // Two records, of which one has a new number and one the key of the row noted in SetUp. A
        // successful import therefore raises the row count by exactly one and changes M_BESTNR of
        // the existing row, and the tests check both.
        Write(folder + u"/mat1.xml"_s,
            Xml(u"DATA"_s,
                u"<Record M_MATNR=\"UPD-1\" M_VER=\"\" M_BESTNR=\"B-1\" T_STAMP=\"00000001\"/>"
                u"<Record M_MATNR=\""_s
                    + existingNr + u"\" M_VER=\""_s + existingVer
                    + u"\" M_BESTNR=\"geändert\" T_STAMP=\"00000002\"/>"_s));
        Write(folder + u"/UpdateReport.html"_s, "<html>7</html>");
        QStringList files = { u"MAT.xml"_s, u"mat1.xml"_s, u"UpdateReport.html"_s };
        if (withNoise) {
            Write(folder + u"/noise.bin"_s, Noise());
            files.append(u"noise.bin"_s);
        }
        // The two kinds of damage end differently: a reference file that is not well-formed aborts
        // the run, while a well-formed one naming the absent gone.xml rolls back this update and
        // lets the run go on to the next.
        if (!failingTable.isEmpty()) {
            // Damaged, or naming a data file the package lacks.
            Write(folder + u'/' + failingTable + u".xml"_s,
                missingFile ? Xml(failingTable, u"<File Name=\"gone.xml\"/>"_s)
                            : QByteArray("<broken"));
            // The bad reference file is listed in the signed manifest like the others, so the
            // package passes verification and fails only during the import.
            files.append(failingTable + u".xml"_s);
        }
        return SignedZip(folder, files);
    }

    // The engine on the demo copy, its update source the server.
    std::unique_ptr<TZubStandardUpdateImporter> Engine(const updatetest::THttpTestServer &server)
    {
        config.WriteInteger(u"USER\\Update\\Download\\Protocol"_s, 0);
        config.WriteString(u"USER\\Update\\Download\\Http\\URL"_s, server.Url(u""_s));
        // the user agreed once to the test server's plain-HTTP address
        config.WriteStrings(PlainSourceConsentKey.toString(), { server.Url(u""_s) });
        auto engine = std::make_unique<TZubStandardUpdateImporter>();
        // The engine gets the addresses of the fixture's configuration and database, and its log
        // callback captures the fixture, so it must not outlive the test.
        engine->Config = &config;
        engine->Database = &dbs;
        engine->Silent = true;
        engine->OnLog = [this](const QString &text, int kind, bool) {
            lines.push_back({ text, kind });
        };
        // Called last, when the configuration and the database are already set. Tests read
        // ImportFolder from the engine after this.
        engine->PrepareFolders();
        return engine;
    }

    // The table after MAT (or another) in the dictionary's order.
    QString TableAfterMat(const QString &table = u"MAT"_s)
    {
        TZubDataBaseDescription dictionary;
        config.GetDataBaseDescription(dictionary);
        for (int i = 0; i + 1 < dictionary.TableCount(); ++i) {
            if (dictionary.GetTable(i)->Name == table)
                return dictionary.GetTable(i + 1)->Name;
        }
        return QString();
    }

    // A package of documents: a new edition of an existing one and a new
    // one in its document folder, a DOKU row naming the new one; with
    // failingTable, a table after DOKU whose reference file is damaged.
    QByteArray DocumentPackage(const QString &existing, const QString &failingTable = QString())
    {
        const QString folder = zubtest::NewFolder();
        // The existing document is given by its path relative to the catalogue's document folder,
        // so that below Doku it has the same place and replaces the old edition.
        Write(folder + u"/Doku/"_s + existing, "%PDF-1.4 neue Ausgabe");
        Write(folder + u"/Doku/Neu/neu.pdf"_s, "%PDF-1.4 neu");
        Write(folder + u"/DOKU.xml"_s, Xml(u"DOKU"_s, u"<File Name=\"doku.xml\"/>"_s));
        // The row names its file with a backslash, as Neu\neu.pdf, while the package holds it as
        // Doku/Neu/neu.pdf. Its key of de, UPD-DOC and an empty version is what the test later
        // looks up.
        Write(folder + u"/doku.xml"_s,
            Xml(u"DATA"_s,
                u"<Record D_SPRACH=\"de\" D_NR=\"UPD-DOC\" D_VER=\"\" D_FILE=\"Neu\\neu.pdf\"/>"_s));
        QStringList files = { u"Doku/"_s + existing, u"Doku/Neu/neu.pdf"_s, u"DOKU.xml"_s,
            u"doku.xml"_s };
        if (!failingTable.isEmpty()) {
            Write(folder + u'/' + failingTable + u".xml"_s, QByteArray("<broken"));
            files.append(failingTable + u".xml"_s);
        }
        return SignedZip(folder, files);
    }
    // Every file below the folder with its bytes.
    static QMap<QString, QByteArray> FilesBelow(const QString &folder)
    {
        // The map is keyed by relative path, so comparing two snapshots with == finds an added, a
        // missing and a changed file alike. Hidden files are included so that such leftovers show
        // up too.
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(QDir(folder).relativeFilePath(path), zubtest::ReadBytes(path));
        }
        return files;
    }
    // The whole log, each line led by its kind, is streamed into failed expectations to show what
    // the engine did.
    QString Lines() const
    {
        QString text;
        for (const TLine &line : lines)
            text += QString::number(line.kind) + u' ' + line.text + u'\n';
        return text;
    }
    // Counts the log lines that contain the text, not its occurrences: a line holding it twice
    // counts once.
    int Count(const QString &part) const
    {
        return int(std::count_if(lines.begin(), lines.end(),
            [&](const TLine &line) { return line.text.contains(part); }));
    }
    // Reads the table afresh on each call, so the value is what the database holds now. It is
    // empty when the row is gone, which would also satisfy a check that the value differs from the
    // imported one; the row count is therefore checked beside it.
    QString Material(const QString &field)
    {
        TZubRecords rows;
        dbs.ReadAllRecords(rows, u"MAT"_s);
        for (int i = 0; i < rows.Count(); ++i) {
            if (rows.GetRecord(i)->Value(u"M_MATNR"_s) == existingNr
                && rows.GetRecord(i)->Value(u"M_VER"_s) == existingVer)
                return rows.GetRecord(i)->Value(field);
        }
        return QString();
    }

    QString existingNr;
    QString existingVer;
    qint64 matCount = 0;
    std::vector<TLine> lines;

private:
    QByteArray m_savedKey;
};

} // namespace

TEST_F(UpdateEngine, ChecksDownloadsAndImportsASignedDataPackage)
{
    updatetest::THttpTestServer server(Signed(
        { { "/update.txt", UpdateList({ u"7"_s }) }, { "/update_7.zip", DataPackage() } }));
    auto engine = Engine(server);
    bool valid = false;
    // The return value and valid are two answers: the check can be carried out and still find the
    // source not acceptable, as the test with the retired demo key shows.
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    ASSERT_TRUE(valid);
    QStringList offered;
    engine->CollectApplicableUpdates(offered);
    EXPECT_EQ(offered, QStringList({ u"7"_s }));
    engine->ComputeKindsOf(offered);
    EXPECT_TRUE(engine->HasDataUpdate());

    // The prebuilt search index is in use: it is rebuilt after the data.
    config.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
    QStringList events;
    engine->OnUpdateStart = [&](TZubStandardUpdateImporter *, const QString &number) {
        events.append(u"start "_s + number);
    };
    engine->OnUpdateEnd = [&](TZubStandardUpdateImporter *, const QString &number) {
        events.append(u"end "_s + number);
    };
    // The display handler is installed outside the engine and captures this local list, so it is
    // taken out right after the run, before the list goes out of scope.
    QStringList shown;
    SetUpdateReportsDisplay(
        [&](TZubConfig &, const QStringList &numbers) { shown.append(numbers); });
    config.WriteBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, true);
    engine->Run({ u"7"_s });
    SetUpdateReportsDisplay({});
    EXPECT_EQ(shown, QStringList({ u"7"_s }));
    // The rebuild of the search index is announced like an update of its own, under the name
    // SEARCHINDEX, and only after the data update has ended.
    EXPECT_EQ(events,
        QStringList({ u"start 7"_s, u"end 7"_s, u"start SEARCHINDEX"_s, u"end SEARCHINDEX"_s }))
        << Lines().toStdString();
    EXPECT_EQ(Count(u"Suchindex wurde erzeugt"_s), 1) << Lines().toStdString();
    EXPECT_EQ(Count(u"update_7.zip entpackt!"_s), 1) << Lines().toStdString();
    EXPECT_FALSE(engine->Aborted);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount + 1);
    EXPECT_EQ(Material(u"M_BESTNR"_s), u"geändert"_s);
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"7"_s }));
    EXPECT_TRUE(engine->CatalogChanged);
    // The report is kept in a folder named after the update. The unpacked folder and the archive
    // are gone after the import, and update.log stays.
    const QString report = GetUpdateReportFolder(config) + u"/7/UpdateReport.html"_s;
    EXPECT_EQ(zubtest::ReadBytes(report), QByteArray("<html>7</html>"));
    EXPECT_FALSE(QFileInfo::exists(engine->ImportFolder + u"/7"_s));
    EXPECT_FALSE(QFileInfo::exists(engine->ImportFolder + u"/update_7.zip"_s));
    EXPECT_TRUE(QFileInfo(engine->ImportFolder + u"/update.log"_s).isFile());
    // The abort block is framed by lines of 54 stars, so five stars in a row would betray one.
    EXPECT_EQ(Count(u"*****"_s), 0);
}

TEST_F(UpdateEngine, MissingCorruptAndAlteredPackagesAbort)
{
    QByteArray altered = DataPackage(QString(), true);
    // One byte of a stored file changed.
    const qsizetype at = altered.indexOf(Noise().mid(1000, 32));
    ASSERT_GT(at, 0);
    // Flipping one bit always changes the byte and keeps the archive's length, so the zip
    // directory still fits and just the contents of noise.bin are wrong.
    altered[at + 1] = char(altered[at + 1] ^ 0x40);
    // Number 7 is in the list but has no package on the server, 8 is no archive at all, and 9 is
    // the altered one: three ways to fail.
    updatetest::THttpTestServer server(Signed({ { "/update.txt", UpdateList({ u"7"_s, u"8"_s, u"9"_s }) },
        { "/update_8.zip", "this is no zip file" }, { "/update_9.zip", altered } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    const QString stars(54, u'*');

    // Missing: one attempt, the two error lines, the framed abort block.
    lines.clear();
    engine->Run({ u"7"_s });
    EXPECT_TRUE(engine->Aborted);
    EXPECT_EQ(Count(u"update_7.zip"_s), 2); // the download line and "not found"
    // The message may appear in German or in English, so the counts of both wordings are added.
    EXPECT_EQ(Count(u"Der Vorgang wird wiederholt"_s) + Count(u"will be repeated"_s), 0);
    // Guards the indexes below: n is unsigned, and n - 6 would wrap round for a shorter log.
    ASSERT_GE(lines.size(), 6u);
    const size_t n = lines.size();
    EXPECT_EQ(lines[n - 6].kind, 2); // "not downloaded and unpacked"
    EXPECT_EQ(lines[n - 5].text, u" "_s);
    EXPECT_EQ(lines[n - 4].text, stars);
    EXPECT_EQ(lines[n - 3].kind, 2);
    EXPECT_EQ(lines[n - 2].text, stars);
    EXPECT_EQ(lines[n - 1].text, u" "_s);

    // Corrupt and altered: six attempts, five repetitions, nothing imported.
    for (const QString &number : { u"8"_s, u"9"_s }) {
        lines.clear();
        engine->Run({ number });
        EXPECT_TRUE(engine->Aborted);
        EXPECT_EQ(Count(u"Der Vorgang wird wiederholt"_s) + Count(u"will be repeated"_s), 5)
            << number.toStdString();
        // Two star lines are one frame: six attempts end in a single abort block, not in one for
        // each attempt.
        EXPECT_EQ(Count(stars), 2);
    }
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
}

TEST_F(UpdateEngine, AnEntryLeavingTheUnpackFolderRefusesThePackage)
{
    // Both entries are covered by the signed manifest, so the name leading out of the folder is
    // the only ground for refusal.
    updatetest::THttpTestServer server(Signed({ { "/update.txt", UpdateList({ u"7"_s }) },
        { "/update_7.zip",
            RawSignedZip({ { "MAT.xml", "<MAT/>" }, { "../escaped.txt", "outside" } }) } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    engine->Run({ u"7"_s });
    EXPECT_TRUE(engine->Aborted);
    // The package is unpacked below ImportFolder in a folder named 7, so ../escaped.txt would land
    // directly in ImportFolder.
    EXPECT_FALSE(QFileInfo::exists(engine->ImportFolder + u"/escaped.txt"_s));
    // Unlike a corrupt archive, this one is not fetched again.
    EXPECT_EQ(Count(u"Der Vorgang wird wiederholt"_s) + Count(u"will be repeated"_s), 0);
    // the download line and the refusal; nothing says it was unpacked
    EXPECT_EQ(Count(u"update_7.zip"_s), 2) << Lines().toStdString();
    EXPECT_EQ(Count(u"enthält unzulässige Einträge"_s), 1) << Lines().toStdString();
    EXPECT_EQ(Count(u"Dateien wurden entpackt"_s), 0) << Lines().toStdString();
    EXPECT_EQ(Count(u"Fehler beim Entpacken"_s), 1) << Lines().toStdString();
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
}

// A signed package whose entries declare more than an unpack may write is
// refused from the archive's directory, before any entry is read, and not
// fetched again.
TEST_F(UpdateEngine, APackageLargerThanTheUnpackMayWriteIsRefusedAtOnce)
{
    // The 5000 equal bytes compress to very little, so the archive itself is far smaller than the
    // limit of 4000 set below; it is the declared size of big.bin that exceeds it.
    updatetest::THttpTestServer server(Signed({ { "/update.txt", UpdateList({ u"7"_s }) },
        { "/update_7.zip",
            RawSignedZip({ { "MAT.xml", "<MAT/>" }, { "big.bin", QByteArray(5000, 'x') } }) } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    SetUnzipLimit(4000);
    engine->Run({ u"7"_s });
    // Reset before the expectations, since the limit is set outside the engine and would otherwise
    // hold for the tests that follow.
    SetUnzipLimit(-1);
    EXPECT_TRUE(engine->Aborted);
    EXPECT_EQ(Count(u"wird nicht entpackt"_s), 1) << Lines().toStdString();
    EXPECT_EQ(Count(u"Der Vorgang wird wiederholt"_s) + Count(u"will be repeated"_s), 0)
        << Lines().toStdString();
    EXPECT_EQ(Count(u"entpackt!"_s), 0);
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
}

TEST_F(UpdateEngine, AFailingSecondTableRollsBackTheWholeUpdate)
{
    // The failing table has to come after MAT: by then the MAT rows are written, and the checks
    // below prove that they are taken back.
    const QString second = TableAfterMat();
    ASSERT_FALSE(second.isEmpty());
    updatetest::THttpTestServer server(Signed(
        { { "/update.txt", UpdateList({ u"7"_s }) }, { "/update_7.zip", DataPackage(second) } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    engine->Run({ u"7"_s });
    EXPECT_TRUE(engine->Aborted);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);
    EXPECT_NE(Material(u"M_BESTNR"_s), u"geändert"_s);
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());
    // Level 0 means that the rollback has left no transaction open.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

// The documents an update brings are put in place only with its tables: a
// table after them that fails leaves the catalogue's document folder as it
// was, byte for byte, and the search index valid; the report names the table.
// Without the failing table the documents are in place.
TEST_F(UpdateEngine, DocumentsOfAFailedUpdateNeverReachTheCatalogue)
{
    const QString after = TableAfterMat(u"DOKU"_s);
    ASSERT_FALSE(after.isEmpty());
    const QString pdf = NormalizePath(config.GetPdfPath());
    const QMap<QString, QByteArray> before = FilesBelow(pdf);
    ASSERT_FALSE(before.isEmpty());
    const QString existing = before.firstKey();
    // Marked valid beforehand, so that the checks can tell a failed update, which must keep the
    // mark, from a successful one, which removes it.
    dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    updatetest::THttpTestServer server(Signed({ { "/update.txt", UpdateList({ u"7"_s, u"8"_s }) },
        { "/update_7.zip", DocumentPackage(existing, after) },
        { "/update_8.zip", DocumentPackage(existing) } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    engine->Run({ u"7"_s });
    EXPECT_TRUE(engine->Aborted);
    EXPECT_EQ(FilesBelow(pdf), before);
    EXPECT_TRUE(dbs.IsSearchIndexValid());
    EXPECT_EQ(Count(u"Die Tabelle "_s + after + u" wurde nicht importiert"_s), 1)
        << Lines().toStdString();
    TZubRecord row;
    EXPECT_FALSE(dbs.ReadRecord(row, u"DOKU"_s, { u"de"_s, u"UPD-DOC"_s, QString() },
        { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s }));
    EXPECT_FALSE(QFileInfo::exists(engine->ImportFolder + u"/7.staged"_s));

    // The same engine runs again on the same catalogue, so this also shows that Aborted from the
    // first run does not stick.
    engine->Run({ u"8"_s });
    EXPECT_FALSE(engine->Aborted) << Lines().toStdString();
    const QMap<QString, QByteArray> updated = FilesBelow(pdf);
    EXPECT_EQ(updated.value(existing), QByteArray("%PDF-1.4 neue Ausgabe"));
    EXPECT_EQ(updated.value(u"Neu/neu.pdf"_s), QByteArray("%PDF-1.4 neu"));
    // One more file and not two: the new edition overwrites the existing document, and only
    // Neu/neu.pdf is added.
    EXPECT_EQ(updated.size(), before.size() + 1);
    EXPECT_FALSE(dbs.IsSearchIndexValid());
    EXPECT_FALSE(QFileInfo::exists(engine->ImportFolder + u"/8.staged"_s));
}

// The demo's source, signed with the demo's published key, against an
// installation with its own key (the key file's UpdateKey, as SetUp gives
// it): refused. Without it the catalogue's signed keys count: the demo's,
// until the vendor puts their own in its place (as zub-update-sign
// catalogue does), and then the demo's source is refused and the vendor's
// installed.
TEST_F(UpdateEngine, AVendorsOwnKeyRetiresTheDemosKey)
{
    QHash<QByteArray, QByteArray> demoSource;
    const QString updates = folder + u"/Updates"_s;
    for (const QString &name : QDir(updates).entryList(QDir::Files))
        demoSource.insert("/" + name.toUtf8(), zubtest::ReadBytes(updates + u'/' + name));
    ASSERT_TRUE(demoSource.contains("/update.manifest"));
    updatetest::THttpTestServer demoServer(demoSource);
    // Starts as true, so the false expected below must have been set by the engine.
    bool valid = true;
    {
        auto engine = Engine(demoServer);
        engine->CheckForUpdates(valid);
        EXPECT_FALSE(valid) << "the installation's own key alone";
    }
    // Taken before the next line puts the built-in key back: this is the public half of the test
    // secret, which SetUp installed.
    const QByteArray vendorKey = UpdateSignerPublicKey();
    SetUpdateSignerPublicKey(BuiltInKey());
    {
        auto engine = Engine(demoServer);
        engine->CheckForUpdates(valid);
        EXPECT_TRUE(valid) << "the built-in key and the catalogue's, the demo's among them";
    }
    ASSERT_TRUE(SetCatalogueUpdateKeys(config, { vendorKey }));
    {
        auto engine = Engine(demoServer);
        engine->CheckForUpdates(valid);
        EXPECT_FALSE(valid) << "the demo's key retired";
    }
    // Signed with the test secret, whose public key now counts through the catalogue, while the
    // program's own signer key is still the built-in one.
    updatetest::THttpTestServer vendorServer(Signed(
        { { "/update.txt", UpdateList({ u"7"_s }) }, { "/update_7.zip", DataPackage() } }));
    auto engine = Engine(vendorServer);
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    ASSERT_TRUE(valid);
    engine->Run({ u"7"_s });
    EXPECT_FALSE(engine->Aborted) << Lines().toStdString();
    EXPECT_EQ(Material(u"M_BESTNR"_s), u"geändert"_s);
}

TEST_F(UpdateEngine, AProgramUpdateIsHandedToTheSignedUpdater)
{
    const QString base = zubtest::NewFolder() + u"/updater"_s;
    SetUpdaterBaseFolder(base);
    const QString folder = zubtest::NewFolder();
    // A shell script stands in for the updater: it writes each argument followed by a bar into
    // started.tmp and then renames it. Since a rename is one step, started.txt is complete as soon
    // as it can be seen.
    Write(folder + u"/zq_update.exe"_s,
        "#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s|' \"$@\" > \"$d/started.tmp\"\n"
        "mv \"$d/started.tmp\" \"$d/started.txt\"\n");
    QFile::setPermissions(
        folder + u"/zq_update.exe"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Creates zq_update.exe.sig, so it must run before the package is built, which lists that file
    // too.
    SignFile(folder + u"/zq_update.exe"_s, TestSecret);
    Write(folder + u"/bin/katalog"_s, "new program");
    const QByteArray package
        = SignedZip(folder, { u"zq_update.exe"_s, u"zq_update.exe.sig"_s, u"bin/katalog"_s });
    updatetest::THttpTestServer server(Signed(
        { { "/update.txt", UpdateList({ { u"20"_s, u"A"_s }, { u"21"_s, u"D"_s } }) },
            { "/progupd_20.zip", package } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    engine->Run({ u"20"_s, u"21"_s });
    // Reset ahead of the assertions, so that a failing one cannot leave the folder set for later
    // tests.
    SetUpdaterBaseFolder(QString());

    EXPECT_TRUE(engine->ProgramUpdatePending);
    // The later update waits for the restarted program and was not fetched.
    EXPECT_EQ(config.ReadStrings(u"VIEWER\\UpdatesToDo"_s), QStringList({ u"21"_s }));
    for (const QByteArray &request : server.Requests())
        EXPECT_FALSE(request.contains("update_21.zip"));
    const QString updaterFolder = base + u"/XLV"_s;
    EXPECT_EQ(zubtest::ReadBytes(updaterFolder + u"/bin/katalog"_s), QByteArray("new program"));
    const QString started = updaterFolder + u"/started.txt"_s;
    // Besides the script's start, the wait also ends when the update is no longer pending or
    // zq_update.ini is missing, so a failed hand-over is reported without waiting for the script.
    EXPECT_TRUE(zubtest::WaitForFolder(updaterFolder, [&] {
        return !engine->ProgramUpdatePending
            || !QFileInfo(updaterFolder + u"/zq_update.ini"_s).isFile()
            || QFileInfo::exists(started);
    }));
    // A single bar at the end proves that the script got exactly one argument, the path of
    // zq_update.ini.
    EXPECT_EQ(QString::fromUtf8(zubtest::ReadBytes(started)), updaterFolder + u"/zq_update.ini|"_s)
        << Lines().toStdString();
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"20"_s }));
}

TEST_F(UpdateEngine, AConfigurationUpdateRebuildsTheChangedTable)
{
    // The open project file takes the merge of a package whose project file
    // gives NOTIZ a new column.
    const QString local = project;
    const QString folder = zubtest::NewFolder();
    ASSERT_TRUE(QFile::copy(project, folder + u"/Zub.qkk"_s));
    {
        // The block closes the package's configuration before the file is zipped below.
        TZubConfigExe package;
        ASSERT_TRUE(package.OpenConfigFile(folder + u"/Zub.qkk"_s, true));
        package.BeginUpdate();
        package.WriteInteger(u"DATABASE\\TABLES\\NOTIZ\\Felder\\N_NEU\\Size"_s, 12);
        package.WriteInteger(
            u"DATABASE\\TABLES\\NOTIZ\\Felder\\N_NEU\\Typ"_s, int(FeldTyp::String));
        package.WriteString(u"VIEWER\\Neu"_s, u"ja"_s);
        package.EndUpdate();
    }
    Write(folder + u"/Thumbs.db"_s, "cache");
    updatetest::THttpTestServer server(Signed(
        { { "/update.txt", UpdateList(QList<std::pair<QString, QString>> { { u"30"_s, u"C"_s } }) },
            { "/configup_30.zip", SignedZip(folder, { u"Zub.qkk"_s, u"Thumbs.db"_s }) } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    engine->Run({ u"30"_s });
    EXPECT_FALSE(engine->Aborted);

    // The project file is opened anew, so the checks see what the merge has saved and not what the
    // running configuration holds in memory.
    TZubConfigExe merged;
    ASSERT_TRUE(merged.OpenConfigFile(local, true));
    EXPECT_EQ(merged.ReadString(u"VIEWER\\Neu"_s, {}), u"ja"_s);
    // No table is left on the list of those to rebuild, so the rebuild of NOTIZ has been
    // completed.
    EXPECT_TRUE(merged.ReadStrings(u"DATABASE\\UpdateTables"_s).isEmpty());
    // Thumbs.db is in the signed package and still does not get into the project's folder.
    EXPECT_FALSE(QFileInfo::exists(demo.Folder + u"/Thumbs.db"_s));
    EXPECT_TRUE(dbs.IsConnected());
    TZubDataBaseDescription dictionary;
    merged.GetDataBaseDescription(dictionary);
    ASSERT_NE(dictionary.FindTable(u"NOTIZ"_s), nullptr);
    EXPECT_TRUE(dictionary.FindTable(u"NOTIZ"_s)->HasField(u"N_NEU"_s));
    // Drops the cached field information, so that the next line answers from the table as it is
    // now.
    dbs.GetDriver().FieldInfoMap().Clear();
    EXPECT_TRUE(dbs.HasDataBaseField(u"NOTIZ"_s, u"N_NEU"_s)) << Lines().toStdString();
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"30"_s }));
}

TEST_F(UpdateEngine, APriceUpdateGoesToThePriceImport)
{
    const QString folder = zubtest::NewFolder();
    Write(folder + u"/preise.txt"_s, "MATNR\tPREIS\r\n");
    updatetest::THttpTestServer server(Signed(
        { { "/update.txt", UpdateList({ { u"40"_s, u"P"_s }, { u"41"_s, u"P"_s } }) },
            { "/update_40.zip", SignedZip(folder, { u"preise.txt"_s }) },
            { "/update_41.zip", SignedZip(folder, { u"preise.txt"_s }) } }));
    QStringList imported;
    SetPriceUpdateImport([&](const QString &file, const QString &log, bool, bool) {
        imported.append(QFileInfo(file).fileName() + u' ' + QFileInfo(log).fileName());
        return zubtest::ReadBytes(file).startsWith("MATNR");
    });
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));

    // Prices switched off: an error line, nothing imported or recorded.
    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, false);
    engine->Run({ u"40"_s });
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_TRUE(config.ReadStrings(InstalledUpdatesKey.toString()).isEmpty());

    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
    engine->Run({ u"41"_s });
    SetPriceUpdateImport({});
    // One entry in all: update 40 never reached the import, and 41 did once, with price.log as its
    // log file.
    EXPECT_EQ(imported, QStringList({ u"preise.txt price.log"_s })) << Lines().toStdString();
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"41"_s }));
    EXPECT_TRUE(engine->CatalogChanged);
}

TEST_F(UpdateEngine, AnUpdateWhoseImportRaisesIsRolledBackAndTheRunGoesOn)
{
    const QString second = TableAfterMat();
    ASSERT_FALSE(second.isEmpty());
    // Update 7 imports MAT and then meets a table whose data file is absent; 8 brings the same MAT
    // rows without that table.
    updatetest::THttpTestServer server(Signed({ { "/update.txt", UpdateList({ u"7"_s, u"8"_s }) },
        { "/update_7.zip", DataPackage(second, false, true) },
        { "/update_8.zip", DataPackage() } }));
    auto engine = Engine(server);
    bool valid = false;
    ASSERT_TRUE(engine->CheckForUpdates(valid));
    engine->Run({ u"7"_s, u"8"_s });
    // An import that raises costs just its own update, whereas a damaged reference file aborts the
    // run: 7 is reported once and not recorded, and 8 is still installed.
    EXPECT_FALSE(engine->Aborted);
    EXPECT_EQ(Count(u"Fehler beim Datenupdate: "_s), 1) << Lines().toStdString();
    EXPECT_EQ(config.ReadStrings(InstalledUpdatesKey.toString()), QStringList({ u"8"_s }));
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount + 1);
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}
