// The package import of one table into a copy of the demo catalogue in a
// real H2 database: a package with a reference file, two data files and
// blob side files; enciphered packages; names that would leave the package;
// documents with their companions; the transaction of a whole update.

#include "update/zub_table_import.h"
#include "update/zub_update_transaction.h"

#include "config/zub_config_xml.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_data_dictionary.h"

#include "zub_demo_h2.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Builds small update packages as XML and blob files in a temporary folder, runs TImportXMLToTable
// on them and reads the tables back to see what was stored. The fixture's Import passes the
// importer's results into the fixture: messages with their kind, the progress position and
// maximum, and the row count. The tests compare these with the rows found by Mat and Blob and with
// the row count taken in SetUp. Messages pile up over several imports, so a test that expects an
// exact list after an earlier import clears them first.
struct TMessage {
    QString text;
    int kind;
};

class TableImport : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the reads further down already use the demo
        // database.
        TDemoH2Test::SetUp();
        ASSERT_TRUE(m_tmp.isValid());
        package = m_tmp.path() + u"/paket"_s;
        docTarget = m_tmp.path() + u"/doku"_s;
        QDir().mkpath(package);
        QDir().mkpath(docTarget);
        // an existing material of the demo catalogue
        TZubRecords rows;
        dbs.ReadAllRecords(rows, u"MAT"_s);
        ASSERT_GT(rows.Count(), 0);
        // The key is taken from whatever row comes first, so the change in WriteMatPackage meets a
        // row that is present. matCount is the baseline for the later count comparisons.
        existingNr = rows.GetRecord(0)->Value(u"M_MATNR"_s);
        existingVer = rows.GetRecord(0)->Value(u"M_VER"_s);
        matCount = dbs.GetRecordCount(u"MAT"_s);
    }

    // Creates the folders in the name and replaces a file of the same name, which lets a test
    // alter one part of a package between imports. The name is simply joined to the package
    // folder, so "../draussen.xml" lands beside it. A failed ASSERT here leaves only this helper,
    // not the calling test.
    void Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = package + u'/' + name;
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Root and body are inserted unescaped, so callers pass finished markup: root MAT with body
    // <Other/> gives the declaration followed by <MAT><Other/></MAT>.
    void WriteXml(const QString &name, const QString &root, const QString &body)
    {
        Write(name,
            (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<"_s + root + u'>' + body + u"</"_s
                + root + u'>')
                .toUtf8());
    }

    // MAT: a new material, a change of an existing one, the deletion of an
    // existing and of a missing one, over two data files (one in a sub-folder).
    void WriteMatPackage(const QString &existingText = u"geändert"_s)
    {
        // The second name uses a backslash while the file on disk is Daten/mat2.xml, so the import
        // has to accept both separators. The Other element between the two must not be taken for a
        // data file.
        WriteXml(u"MAT.xml"_s, u"MAT"_s,
            u"<File Name=\"mat1.xml\"/><Other/><File Name=\"Daten\\mat2.xml\"/>"_s);
        WriteXml(u"mat1.xml"_s, u"DATA"_s,
            u"<Record M_MATNR=\"UPD-1\" M_VER=\"\" M_BESTNR=\"B-1\" T_STAMP=\"00000001\"/>"
            u"<Record M_MATNR=\""_s
                + existingNr + u"\" M_VER=\""_s + existingVer + u"\" M_BESTNR=\""_s + existingText
                + u"\"/>"_s);
        // UPD-1 appears again with the same key as in mat1.xml. If the files are read in the order
        // of the reference, the row ends with B-2.
        WriteXml(u"Daten/mat2.xml"_s, u"DATA"_s,
            u"<Record M_MATNR=\"UPD-1\" M_VER=\"\" M_BESTNR=\"B-2\"/>"
            u"<Record M_MATNR=\"FEHLT\" M_VER=\"\" T_STAMP=\"DEL\"/>"_s);
    }

    // POOL: two drawings whose bytes lie in side files.
    void WritePoolPackage()
    {
        WriteXml(u"POOL.xml"_s, u"POOL"_s, u"<File Name=\"pool.xml\"/>"_s);
        WriteXml(u"pool.xml"_s, u"DATA"_s,
            u"<Record P_IMAGES=\"Z-1\" P_VER=\"\" P_SPRACH=\"\" P_USAGE=\"\" P_IMGTYPE=\"PNG\" "
            u"P_DATA.blob=\"blobs\\z1.blob\"/>"
            u"<Record P_IMAGES=\"Z-2\" P_VER=\"\" P_SPRACH=\"\" P_USAGE=\"\" "
            u"P_DATA.blob=\"blobs/z2.blob\"/>"_s);
        // The records name these two files once with a backslash and once with a slash; both have
        // to be found in the same folder.
        Write(u"blobs/z1.blob"_s, blob1);
        Write(u"blobs/z2.blob"_s, blob2);
    }

    // Runs one import with a fresh importer. An exception from Run passes through to the test, and
    // recordCount then keeps its earlier value; a failure reported as false still updates it. The
    // maximum is the largest seen over all imports of the test, whereas the last position is
    // overwritten.
    bool Import(const QString &table, bool check = true, bool pool = true)
    {
        TImportXMLToTable importer;
        importer.Database = &dbs;
        importer.Password = password;
        importer.CheckBeforeImport = check;
        importer.CopyPoolAsWhole = pool;
        importer.OnProgress = [this](bool &, int position, int kind, const QString &text, int max) {
            // Calls without text only move the progress and would otherwise fill the list with
            // empty messages.
            if (!text.isEmpty())
                messages.append({ text, kind });
            maximum = std::max(maximum, max);
            lastPosition = position;
        };
        const bool ok = importer.Run(table, package + u'/', docTarget);
        recordCount = importer.RecordCount();
        return ok;
    }

    // The marker "(none)" keeps a missing row apart from a row whose M_BESTNR is empty.
    QString Mat(const QString &nr, const QString &ver = QString())
    {
        TZubRecord row;
        if (!dbs.ReadRecord(row, u"MAT"_s, { nr, ver }, { u"M_MATNR"_s, u"M_VER"_s }))
            return u"(none)"_s;
        return row.Value(u"M_BESTNR"_s);
    }
    // The three other key fields are empty, as in the records of WritePoolPackage. The result is
    // empty when nothing was written to the stream, which the tests use as the sign of a drawing
    // that was not stored.
    QByteArray Blob(const QString &nr)
    {
        QBuffer stream;
        stream.open(QIODevice::ReadWrite);
        dbs.ReadBlobToStream(u"POOL"_s, { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s },
            stream, u"P_DATA"_s, { nr, QString(), QString(), QString() });
        return stream.data();
    }
    // Filters by kind in order of arrival. The tests find failures of a table under 2, a document
    // that was not found under 1 and copied documents under 0.
    QStringList Texts(int kind) const
    {
        QStringList texts;
        for (const TMessage &m : messages)
            if (m.kind == kind)
                texts.append(m.text);
        return texts;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/table-import-XXXXXX"_s };
    QString package;
    QString docTarget;
    QString password;
    QString existingNr;
    QString existingVer;
    int matCount = 0;
    QList<TMessage> messages;
    int maximum = 0;
    int lastPosition = 0;
    int recordCount = 0;
    // The length is given because the ninth byte is zero: without it the array would end after 8
    // bytes instead of 11.
    const QByteArray blob1 = QByteArray("\x89PNG\r\n\x1a\n\0\x01\x02", 11);
    // 70000 bytes are more than 64 KiB, so a blob cut off at that size would fail the comparison.
    const QByteArray blob2 = QByteArray(70000, 'b');
};

TEST_F(TableImport, Package_InsertsUpdatesDeletesAndWritesBlobs)
{
    WriteMatPackage();
    WritePoolPackage();
    ASSERT_TRUE(Import(u"MAT"_s));
    // Two records in each of the two data files make 4; the deletion that finds no row is counted
    // as well.
    EXPECT_EQ(recordCount, 4);
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(lastPosition, 4) << "the progress reached the last row";
    // inserted, then changed by the second data file: one row, its last values
    EXPECT_EQ(Mat(u"UPD-1"_s), u"B-2"_s);
    EXPECT_EQ(Mat(existingNr, existingVer), u"geändert"_s);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount + 1) << "the missing DEL changed nothing";
    EXPECT_TRUE(Texts(2).isEmpty()) << Texts(2).join(u'\n').toStdString();
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);

    // the deletion of an existing key
    WriteXml(u"Daten/mat2.xml"_s, u"DATA"_s,
        u"<Record M_MATNR=\"UPD-1\" M_VER=\"\" T_STAMP=\"DEL\"/>"_s);
    // The new reference names only mat2.xml. The old mat1.xml still lies in the folder, but is no
    // longer listed and so must not insert UPD-1 again.
    WriteXml(u"MAT.xml"_s, u"MAT"_s, u"<File Name=\"Daten\\mat2.xml\"/>"_s);
    ASSERT_TRUE(Import(u"MAT"_s));
    EXPECT_EQ(Mat(u"UPD-1"_s), u"(none)"_s);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);

    // Without the check the maximum is not a count of rows but a fixed number for each data file.
    // As the maximum is kept from the earlier imports, the comparison also relies on that number
    // being at least 4.
    ASSERT_TRUE(Import(u"POOL"_s, false));
    EXPECT_EQ(maximum, TImportXMLToTable::UncheckedRecordsPerFile) << "one unchecked data file";
    EXPECT_EQ(Blob(u"Z-1"_s), blob1);
    EXPECT_EQ(Blob(u"Z-2"_s), blob2);

    // an existing drawing changed by the next package gets its new bytes
    const QByteArray changed("neue Zeichnung");
    Write(u"blobs/z1.blob"_s, changed);
    ASSERT_TRUE(Import(u"POOL"_s));
    EXPECT_EQ(Blob(u"Z-1"_s), changed);
    EXPECT_EQ(Blob(u"Z-2"_s), blob2);
}

TEST_F(TableImport, Package_WithoutReferenceOrFiles_TrueAndNothingChanged)
{
    EXPECT_TRUE(Import(u"MAT"_s));
    WriteXml(u"MAT.xml"_s, u"MAT"_s, u"<Other Name=\"x.xml\"/>"_s);
    EXPECT_TRUE(Import(u"MAT"_s));
    EXPECT_EQ(recordCount, 0);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);
    for (const TMessage &m : std::as_const(messages))
        EXPECT_FALSE(m.text.contains(u"importiert"_s)) << "no transaction was started";
}

TEST_F(TableImport, EncipheredPackage_ReadWithPassword_WrongPasswordChangesNothing)
{
    WriteMatPackage();
    // The reference file is enciphered along with both data files, so the password is needed from
    // the first file on.
    for (const QString &name : { u"MAT.xml"_s, u"mat1.xml"_s, u"Daten/mat2.xml"_s })
        EncryptFileInPlace(package + u'/' + name, u"geheim"_s);

    password = u"falsch"_s;
    // A wrong password is reported as a false result with a single message, not as an exception.
    EXPECT_FALSE(Import(u"MAT"_s));
    ASSERT_EQ(Texts(2).size(), 1);
    EXPECT_TRUE(Texts(2).first().startsWith(u"Falsches Passwort oder Fehler in Updatedatei: "_s))
        << Texts(2).first().toStdString();
    EXPECT_EQ(Mat(u"UPD-1"_s), u"(none)"_s);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);

    messages.clear();
    password = u"geheim"_s;
    EXPECT_TRUE(Import(u"MAT"_s));
    EXPECT_EQ(Mat(u"UPD-1"_s), u"B-2"_s);
}

TEST_F(TableImport, MissingFiles_RaiseBeforeAnythingIsWritten)
{
    WriteMatPackage();
    // The first file listed is present and valid. The unchanged row count at the end therefore
    // shows that all files are looked for before the first one is written.
    WriteXml(u"MAT.xml"_s, u"MAT"_s, u"<File Name=\"mat1.xml\"/><File Name=\"fehlt.xml\"/>"_s);
    try {
        Import(u"MAT"_s);
        ADD_FAILURE() << "a missing data file must raise";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Datei wurde nicht gefunden: "_s + package + u"/fehlt.xml"_s);
    }
    WritePoolPackage();
    QFile::remove(package + u"/blobs/z2.blob"_s);
    // With the check on, a missing side file raises before any row is written. With the check off,
    // the same gap makes Import return false, as the test of a failed update shows.
    EXPECT_THROW(Import(u"POOL"_s), QKException);
    EXPECT_EQ(Blob(u"Z-1"_s), QByteArray()) << "the first row was not written either";
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_EQ(dbs.GetRecordCount(u"MAT"_s), matCount);
}

// One case of a refused name: reference becomes the body of the reference file and data the body
// of data.xml. Both point to string literals, which outlive the registered parameters.
struct TRefusedRow : zubtest::NamedRow {
    const char16_t *reference;
    const char16_t *data;
};

class RefusedNames : public TableImport, public testing::WithParamInterface<TRefusedRow>
{
};

TEST_P(RefusedNames, NameOutsideThePackage_RefusedAndNothingWritten)
{
    // The targets outside the package really exist, so a refusal comes from the name and not from
    // a missing file.
    Write(u"../draussen.xml"_s,
        "<?xml version=\"1.0\"?><DATA><Record M_MATNR=\"AUSSEN\" M_VER=\"\"/></DATA>");
    Write(u"../draussen.blob"_s, "x");
    WriteXml(u"MAT.xml"_s, u"MAT"_s, QString::fromUtf16(GetParam().reference));
    WriteXml(u"POOL.xml"_s, u"POOL"_s, QString::fromUtf16(GetParam().reference));
    WriteXml(u"data.xml"_s, u"DATA"_s, QString::fromUtf16(GetParam().data));
    // Both tables get the same reference; the record decides which one is imported. Cases with
    // empty data run as MAT, the one with P_DATA runs as POOL.
    const QString table
        = QString::fromUtf16(GetParam().data).contains(u"P_DATA"_s) ? u"POOL"_s : u"MAT"_s;
    // The refusal must not depend on the check beforehand. It may arrive as an exception or as a
    // false result; since a throw skips the assignment to ok, the handler sets it.
    for (const bool check : { true, false }) {
        bool ok = true;
        try {
            ok = Import(table, check);
        } catch (const QKException &e) {
            ok = false;
            EXPECT_TRUE(e.WideMessage().startsWith(u"Ungültiger Dateiname in Updatedatei: "_s))
                << e.WideMessage().toStdString();
        }
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(Mat(u"AUSSEN"_s), u"(none)"_s);
    EXPECT_EQ(Blob(u"Z-1"_s), QByteArray());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

// The first two cases fail on the data file's own name, so their data stays empty. The third has a
// permitted data file and fails on the blob name inside it.
INSTANTIATE_TEST_SUITE_P(TableImport, RefusedNames,
    testing::Values(
        TRefusedRow { { "ClimbingDataFile" }, u"<File Name=\"..\\draussen.xml\"/>", u"" },
        TRefusedRow { { "AbsoluteDataFile" }, u"<File Name=\"/etc/hostname\"/>", u"" },
        TRefusedRow { { "ClimbingBlobFile" }, u"<File Name=\"data.xml\"/>",
            u"<Record P_IMAGES=\"Z-1\" P_VER=\"\" P_SPRACH=\"\" P_USAGE=\"\" "
            u"P_DATA.blob=\"../draussen.blob\"/>" }),
    zubtest::RowName);

TEST_F(TableImport, Documents_CopiedWithCompanions_NamesOutsideRefused)
{
    // the package's own project file names its document folder
    Write(u"SDoku/hilfe/a.txt"_s, "Anleitung");
    Write(u"SDoku/hilfe/a.txt.xml"_s, "<?xml version=\"1.0\"?><X/>");
    Write(u"SDoku/hilfe/a.txt.xmlz"_s, "neuer");
    {
        QFile older(package + u"/SDoku/hilfe/a.txt.xml"_s);
        // A file must be open for its time to be set, and ReadWrite keeps its content where
        // WriteOnly would truncate it. One day back makes the .xml companion clearly older than
        // the .xmlz.
        ASSERT_TRUE(older.open(QIODevice::ReadWrite));
        ASSERT_TRUE(older.setFileTime(
            QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    {
        TZubConfigXML project;
        project.OpenFile(package + u"/update.qkk"_s);
        project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, u"SDoku"_s);
    }
    WriteXml(u"DOKU.xml"_s, u"DOKU"_s, u"<File Name=\"doku.xml\"/>"_s);
    // Three kinds of D_FILE: a file in the package, a web address and a file that is absent. Only
    // the absent one yields a message of kind 1, and the import still succeeds.
    WriteXml(u"doku.xml"_s, u"DATA"_s,
        u"<Record D_SPRACH=\"de\" D_NR=\"U1\" D_VER=\"\" D_FILE=\"hilfe\\a.txt\"/>"
        u"<Record D_SPRACH=\"de\" D_NR=\"U2\" D_VER=\"\" "
        u"D_FILE=\"http://127.0.0.1:8080/hilfe/a.txt\"/>"
        u"<Record D_SPRACH=\"de\" D_NR=\"U3\" D_VER=\"\" D_FILE=\"fehlt.pdf\"/>"_s);
    ASSERT_TRUE(Import(u"DOKU"_s, true, false));
    QFile copy(docTarget + u"/hilfe/a.txt"_s);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("Anleitung"));
    EXPECT_TRUE(QFileInfo::exists(docTarget + u"/hilfe/a.txt.xmlz"_s)) << "the newer companion";
    EXPECT_TRUE(Texts(0).contains(u"Dokument hilfe\\a.txt kopiert"_s))
        << Texts(0).join(u'\n').toStdString();
    // The message spells the ending XMLz, while the file on disk ends in .xmlz.
    EXPECT_TRUE(Texts(0).contains(u"Dokument hilfe\\a.txt.XMLz kopiert"_s));
    EXPECT_EQ(Texts(1), QStringList { u"Dokument nicht gefunden fehlt.pdf"_s });
    EXPECT_EQ(dbs.GetRecordCount(u"DOKU"_s) >= 3, true);

    // a D_FILE that climbs out of the folders: the table fails and is rolled back
    WriteXml(u"doku.xml"_s, u"DATA"_s,
        u"<Record D_SPRACH=\"de\" D_NR=\"U9\" D_VER=\"\" D_FILE=\"../x\"/>"_s);
    // From SDoku the name ../x leads exactly here, so the file could be found if the name were not
    // refused. From docTarget it would lead to the folder checked at the end.
    Write(u"x"_s, "draussen"); // beside SDoku, outside the document folder
    messages.clear();
    EXPECT_FALSE(Import(u"DOKU"_s, true, false));
    ASSERT_EQ(Texts(2).size(), 1);
    EXPECT_EQ(Texts(2).first(), u"Ungültiger Dateiname in Updatedatei: ../x"_s);
    TZubRecord row;
    EXPECT_FALSE(dbs.ReadRecord(
        row, u"DOKU"_s, { u"de"_s, u"U9"_s, QString() }, { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s }));
    EXPECT_FALSE(QFileInfo::exists(m_tmp.path() + u"/x"_s));
}

// A row that does not fit its table (text in a number field, a text longer
// than its field, a key field left out) fails the table with the row named,
// and the rows before it are rolled back.
TEST_F(TableImport, RowsThatDoNotFitFailTheTableWithTheRowNamed)
{
    struct TCase {
        QString row;
        QString named;
    };
    // The first case has a text of 5000 characters, and the message names both keys, with M_VER
    // empty. The second leaves M_VER out, so only M_MATNR can be named.
    const QList<TCase> cases {
        { u"M_MATNR=\"UPD-2\" M_VER=\"\" M_BESTNR=\""_s + QString(5000, u'x') + u'"',
            u"Der Datensatz M_MATNR=UPD-2, M_VER= der Tabelle MAT wurde nicht importiert: "_s },
        { u"M_MATNR=\"UPD-2\" M_BESTNR=\"B-2\""_s,
            u"Der Datensatz M_MATNR=UPD-2 der Tabelle MAT wurde nicht importiert: "
            u"Das Schlüsselfeld M_VER fehlt"_s },
    };
    for (const TCase &c : cases) {
        WriteXml(u"MAT.xml"_s, u"MAT"_s, u"<File Name=\"mat1.xml\"/>"_s);
        // A valid UPD-1 stands before the faulty row; its absence afterwards shows that the whole
        // table was rolled back.
        WriteXml(u"mat1.xml"_s, u"DATA"_s,
            u"<Record M_MATNR=\"UPD-1\" M_VER=\"\" M_BESTNR=\"B-1\"/><Record "_s + c.row
                + u"/>"_s);
        messages.clear();
        EXPECT_FALSE(Import(u"MAT"_s)) << c.row.left(60).toStdString();
        ASSERT_EQ(Texts(2).size(), 1) << c.row.left(60).toStdString();
        EXPECT_TRUE(Texts(2).first().startsWith(c.named)) << Texts(2).first().left(300).toStdString();
        EXPECT_EQ(Mat(u"UPD-1"_s), u"(none)"_s);
        EXPECT_EQ(Mat(u"UPD-2"_s), u"(none)"_s);
    }

    // text in a number field: a table of the dictionary with one, its keys given
    QString table;
    QString number;
    QStringList keys;
    {
        const IRefZubDataBaseDescription ref = dbs.GetConfig().GetDataBaseDescriptionRef();
        const TZubDataBaseDescription *dictionary = ref->GetDescription();
        // Both loops stop at the first hit, because number is then no longer empty. The field must
        // not be a key, and the table must have keys, so that the record can be addressed and the
        // field left out.
        for (int t = 0; t < dictionary->TableCount() && number.isEmpty(); ++t) {
            const TZubDataBaseTable *description = dictionary->GetTable(t);
            QStringList tableKeys;
            dictionary->GetKeyFields(description->Name, tableKeys);
            for (int i = 0; i < description->FieldCount() && number.isEmpty(); ++i) {
                const TZubDataBaseField *field = description->GetField(i);
                if (field->Type() == FeldTyp::Integer && !tableKeys.contains(field->Name())
                    && !tableKeys.isEmpty()) {
                    table = description->Name;
                    number = field->Name();
                    keys = tableKeys;
                }
            }
        }
    }
    ASSERT_FALSE(number.isEmpty()) << "a table with a number field";
    QString row;
    // Each key gets the value 1; keys A and B would give A="1" B="1". All three imports below
    // therefore address the same row.
    for (const QString &key : std::as_const(keys))
        row += key + u"=\"1\" "_s;
    // Only the word must fail. The number 12 fits, and the empty value stands for a record without
    // the field, which is also accepted.
    for (const QString &value : { u"zwölf"_s, u"12"_s, QString() }) {
        WriteXml(table + u".xml"_s, table, u"<File Name=\"t.xml\"/>"_s);
        WriteXml(u"t.xml"_s, u"DATA"_s,
            u"<Record "_s + row + (value.isEmpty() ? QString() : number + u"=\""_s + value + u'"')
                + u"/>"_s);
        messages.clear();
        const bool imported = Import(table);
        EXPECT_EQ(imported, value != u"zwölf"_s) << table.toStdString() << " " << number.toStdString();
        if (!imported) {
            ASSERT_EQ(Texts(2).size(), 1);
            EXPECT_TRUE(Texts(2).first().endsWith(u"Der Wert \"zwölf\" passt nicht in das Feld "_s + number))
                << Texts(2).first().toStdString();
            EXPECT_TRUE(Texts(2).first().contains(u" der Tabelle "_s + table)) << Texts(2).first().toStdString();
        }
    }
}

// The tables of one update share its transaction: a table that fails rolls
// back the ones before it, and the update cannot commit them.
TEST_F(TableImport, FailedTableInsideAnUpdate_UpdateCannotCommit)
{
    WriteMatPackage();
    WritePoolPackage();
    QFile::remove(package + u"/blobs/z2.blob"_s);
    {
        // The outer transaction encloses both imports, so the success of MAT is not final until
        // Commit.
        TZubUpdateTransaction update(dbs);
        ASSERT_TRUE(Import(u"MAT"_s));
        EXPECT_FALSE(Import(u"POOL"_s, false)) << "the missing side file fails the table";
        EXPECT_TRUE(update.IsRollbackOnly());
        // Commit has to refuse once a table has failed, and the transaction is closed afterwards
        // all the same.
        EXPECT_THROW(update.Commit(), QKException);
        EXPECT_FALSE(update.IsOpen());
    }
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    EXPECT_EQ(Mat(u"UPD-1"_s), u"(none)"_s);
    EXPECT_EQ(Mat(existingNr, existingVer) == u"geändert"_s, false);

    // a clean update commits
    Write(u"blobs/z2.blob"_s, blob2);
    {
        // The rollback removed UPD-1, so the same package can run again from the start, now with
        // the side file back in place.
        TZubUpdateTransaction update(dbs);
        ASSERT_TRUE(Import(u"MAT"_s));
        ASSERT_TRUE(Import(u"POOL"_s, false));
        update.Commit();
    }
    EXPECT_EQ(Mat(u"UPD-1"_s), u"B-2"_s);
    EXPECT_EQ(Blob(u"Z-2"_s), blob2);
}

} // namespace
