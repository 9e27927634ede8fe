// The parts index files on a real H2 catalogue: their folder, names and
// format (gzip, UTF-8 with mark, CR LF, header), the enciphered form, and
// searches with "*" and "?" through them.

#include "search/zub_mat_search_index.h"

#include "search_index_fixture.h"

#include "model/zub_parts_list_layout.h"
#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace searchtest;

namespace
{

// A failed decompression marks the test as failed but does not stop it, since ASSERT_* cannot be
// used in a function that returns a value. The caller then compares whatever was unpacked.
QByteArray Gunzip(const QByteArray &zipped)
{
    QBuffer source;
    source.setData(zipped);
    source.open(QIODevice::ReadOnly);
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    EXPECT_TRUE(GzipDecompress(&source, &plain));
    return plain.data();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Checks the file with the gzip program, independently of the project's own decompression. The
// program must be on the path: if it does not start, exceeds 60 seconds, crashes or returns a
// nonzero code, the result is false.
bool GzipTestPasses(const QString &path)
{
    QProcess gzip;
    gzip.start(u"gzip"_s, { u"-t"_s, path });
    return gzip.waitForFinished(60000) && gzip.exitStatus() == QProcess::NormalExit
        && gzip.exitCode() == 0;
}

class MatIndexH2 : public EmbeddedCatalogueTest
{
protected:
    // Two languages make the text field M_TEXTNR yield two files. M_BESTNR is listed twice, the
    // second time in lower case, and must still yield a single file.
    QList<std::pair<QString, QVariant>> ExtraSettings() const override
    {
        return { { u"DATABASE\\LANGUAGES"_s, QStringList { u"DE"_s, u"EN"_s } },
            { u"DATABASE\\Creator\\SearchIndexMatIndexFields"_s,
                QStringList { u"M_BESTNR"_s, u"M_TEXTNR"_s, u"M_MATNR"_s, u"m_bestnr"_s } } };
    }

    // The base class must run first, since Part and Text insert through cat. The data hold the
    // edge cases: T2 has no English text, three parts have no text number, "Ü" is one character
    // but two UTF-8 bytes, and one order number contains both CR LF and a lone LF.
    void SetUp() override
    {
        EmbeddedCatalogueTest::SetUp();
        Part(u"abc"_s, u"abc"_s, u"T1"_s);
        Part(u"abcd"_s, u"abcd"_s, u"T2"_s);
        Part(u"x"_s, u"x"_s, QString());
        Part(u"y"_s, u"Ü"_s, QString());
        Part(u"z"_s, u"Zeile\r\nzwei\nd"_s, QString());
        Text(u"T1"_s, u"DE"_s, u"Welle"_s);
        Text(u"T1"_s, u"EN"_s, u"Shaft"_s);
        Text(u"T2"_s, u"DE"_s, u"Nabe"_s);
    }
    // The key provider is set through a free function and not through the catalogue, so it would
    // outlast the test. Clearing it keeps later tests from building enciphered files.
    void TearDown() override
    {
        SetMatIndexKeyProvider({});
        EmbeddedCatalogueTest::TearDown();
    }

    // The version is fixed at "1", hence results such as "abc/1" in the searches.
    void Part(const QString &number, const QString &orderNumber, const QString &textNumber)
    {
        TZubRecord record;
        record.SetValue(u"M_MATNR"_s, number);
        record.SetValue(u"M_VER"_s, u"1"_s);
        record.SetValue(u"M_BESTNR"_s, orderNumber);
        record.SetValue(u"M_TEXTNR"_s, textNumber);
        cat->Dbs->InsertRecord(u"MAT"_s, record);
    }
    // S_FELD names the table and field the text belongs to; together with number and language it
    // leads from a part's M_TEXTNR to the text in S_BENENN.
    void Text(const QString &textNumber, const QString &language, const QString &text)
    {
        TZubRecord record;
        record.SetValue(u"S_FELD"_s, u"MAT.M_TEXTNR"_s);
        record.SetValue(u"S_SPRACH"_s, language);
        record.SetValue(u"S_TEXTNR"_s, textNumber);
        record.SetValue(u"S_BENENN"_s, text);
        cat->Dbs->InsertRecord(u"SPRACHE"_s, record);
    }

    bool Build()
    {
        TZubMatSearchIndexCreator creator;
        return creator.CreateIndex(*cat->Dbs, simCheck, {}, log.Callback());
    }

    QString Folder() { return GetMatIndexFolder(cat->Config); }

    // Searches "TABLE.FIELD" = value pairs; "false" when the index cannot
    // answer, else the part numbers found, sorted.
    QString Search(const QList<std::pair<QString, QString>> &conditions,
        const QString &language = u"DE"_s)
    {
        // fields and values run in parallel: the value at a position belongs to the field at the
        // same position, so both are filled in the same loop pass.
        TStuecklistenFelder fields;
        QStringList values;
        for (const auto &[name, value] : conditions) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            fields.Add(std::move(field));
            values.append(value);
        }
        cat->Config.CompleteStuecklistenFelder(fields);
        TMatKeys keys;
        // "false" and an empty string must stay distinct: the first says that the index gave no
        // answer, the second that it answered and no part matched.
        if (!SearchMatIndex(keys, *cat->Dbs, fields, language, values))
            return u"false"_s;
        keys.Sort();
        QStringList found;
        for (int i = 0; i < keys.Count(); ++i)
            found.append(keys.GetKey(i).Matnr + u'/' + keys.GetKey(i).Mver);
        return found.join(u' ');
    }

    TLogLines log;
};

TEST_F(MatIndexH2, CreateIndex_GzipFilesWithMarkHeaderAndParallelLines)
{
    ASSERT_TRUE(Build()) << log.Lines.join(u'\n').toStdString();
    const QString guid = cat->KeyValue(u"SearchMatIndexGUID"_s);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(guid).hasMatch()) << guid.toStdString();
    EXPECT_EQ(cat->KeyValue(u"SearchMatIndexKey"_s), u"Valid"_s);
    // The create identifier is set back to empty once the build is finished, while the key now
    // reads "Valid".
    EXPECT_EQ(cat->KeyValue(u"SearchMatIndexCreateIdentifier"_s), QString());
    EXPECT_EQ(Folder(), QDir::cleanPath(m_tmp.path() + u"/MatIndex"_s));

    const QStringList files = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files,
        (QStringList { u"IDS.idx.gzip"_s, u"M_BESTNR.idx.gzip"_s, u"M_MATNR.idx.gzip"_s,
            u"M_TEXTNR_DE.idx.gzip"_s, u"M_TEXTNR_EN.idx.gzip"_s }));
    for (const QString &file : files)
        EXPECT_TRUE(GzipTestPasses(Folder() + u'/' + file)) << file.toStdString();

    // Every file starts with the UTF-8 mark and the GUID of its build, followed by a comma and the
    // column name. The GUID ties a file to the build recorded in the database.
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray head = bom + guid.toLatin1();
    // The line position links the files: the third line after the header is part x here, and the
    // third line of each field file holds the value of the same part.
    EXPECT_EQ(Gunzip(ReadAll(Folder() + u"/IDS.idx.gzip"_s)),
        head + ",IDS\r\nabc\t1\r\nabcd\t1\r\nx\t1\r\ny\t1\r\nz\t1\r\n");
    // Each line holds the value in upper case for comparing, a tab, and the value in its own case.
    // Line breaks become blanks, CR LF counting as one: "Zeile\r\nzwei\nd" is written as "Zeile
    // zwei d" and so stays on one line.
    EXPECT_EQ(Gunzip(ReadAll(Folder() + u"/M_BESTNR.idx.gzip"_s)),
        head + ",M_BESTNR\r\nABC\tabc\r\nABCD\tabcd\r\nX\tx\r\n" + u"Ü\tÜ"_s.toUtf8()
            + "\r\nZEILE ZWEI D\tZeile zwei d\r\n");
    // Only abc has an English text. The other four parts still get a line with just the tab,
    // because a skipped line would shift all later values to the wrong part.
    EXPECT_EQ(Gunzip(ReadAll(Folder() + u"/M_TEXTNR_EN.idx.gzip"_s)),
        head + ",M_TEXTNR_EN\r\nSHAFT\tShaft\r\n\t\r\n\t\r\n\t\r\n\t\r\n");
    EXPECT_EQ(Gunzip(ReadAll(Folder() + u"/M_TEXTNR_DE.idx.gzip"_s)),
        head + ",M_TEXTNR_DE\r\nWELLE\tWelle\r\nNABE\tNabe\r\n\t\r\n\t\r\n\t\r\n");
    EXPECT_TRUE(log.Has(0, u"Teilesuchindex wird erstellt"_s));
}

// The base is an aggregate too, so each row starts with an inner pair of braces holding the name.
struct TSearchRow : zubtest::NamedRow {
    const char *Field;
    const char *Value;
    const char *Language;
    const char *Expected;
};

// Adds only the parameter interface, because MatIndexH2 already brings the test base class;
// TestWithParam would bring a second one.
class MatIndexSearch : public MatIndexH2, public testing::WithParamInterface<TSearchRow>
{
};

TEST_P(MatIndexSearch, FindsThePartsWhoseWholeValueMatches)
{
    ASSERT_TRUE(Build()) << log.Lines.join(u'\n').toStdString();
    const TSearchRow &row = GetParam();
    EXPECT_EQ(Search({ { QString::fromUtf8(row.Field), QString::fromUtf8(row.Value) } },
                  QString::fromUtf8(row.Language)),
        QString::fromUtf8(row.Expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, MatIndexSearch,
    testing::Values(TSearchRow { { "WholeValueIgnoringCase" }, "MAT.M_BESTNR", "ABC", "DE", "abc/1" },
        TSearchRow { { "StarForTheRest" }, "MAT.M_BESTNR", "abc*", "DE", "abc/1 abcd/1" },
        TSearchRow { { "StarInside" }, "MAT.M_BESTNR", "a*d", "DE", "abcd/1" },
        TSearchRow { { "QuestionForOneCharacter" }, "MAT.M_BESTNR", "?", "DE", "x/1 y/1" },
        TSearchRow { { "QuestionsInside" }, "MAT.M_BESTNR", "a??d", "DE", "abcd/1" },
        TSearchRow { { "NothingFound" }, "MAT.M_BESTNR", "abcde", "DE", "" },
        TSearchRow { { "LineBreaksBecameBlanks" }, "MAT.M_BESTNR", "zeile zwei*", "DE", "z/1" },
        TSearchRow { { "UmlautIgnoringCase" }, "MAT.M_BESTNR", "ü", "DE", "y/1" },
        TSearchRow { { "StarAloneAsksTheDatabase" }, "MAT.M_BESTNR", "*", "DE", "false" },
        TSearchRow { { "OnlyWildcardsAskTheDatabase" }, "MAT.M_BESTNR", "*?**?", "DE", "false" },
        TSearchRow { { "OtherTableAsksTheDatabase" }, "KATALOG.K_VARI", "abc", "DE", "false" },
        TSearchRow { { "FieldWithoutFile" }, "MAT.M_STATUS", "1", "DE", "false" },
        TSearchRow { { "TextInTheSearchLanguage" }, "MAT.M_TEXTNR", "sha*", "EN", "abc/1" },
        TSearchRow { { "TextOfAnotherLanguageIsNotSearched" }, "MAT.M_TEXTNR", "nabe", "EN", "" },
        TSearchRow { { "TextInGerman" }, "MAT.M_TEXTNR", "nabe", "DE", "abcd/1" },
        TSearchRow { { "LanguageWithoutFile" }, "MAT.M_TEXTNR", "nabe", "FR", "false" }),
    zubtest::RowName);

TEST_F(MatIndexH2, Search_AllValuesMustMatch)
{
    ASSERT_TRUE(Build());
    // "a*" alone fits abc and abcd; "W*" fits only "Welle", the German text of abc, so one part
    // remains.
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"a*"_s }, { u"MAT.M_TEXTNR"_s, u"W*"_s } }),
        u"abc/1"_s);
    // The same field twice: both values hold for the part.
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"a*"_s }, { u"MAT.M_BESTNR"_s, u"*d"_s } }),
        u"abcd/1"_s);
    // "?" fits the part numbers x, y and z, and the order number "X" narrows them to x, again
    // ignoring case.
    EXPECT_EQ(Search({ { u"MAT.M_MATNR"_s, u"?"_s }, { u"MAT.M_BESTNR"_s, u"X"_s } }), u"x/1"_s);
}

TEST_F(MatIndexH2, Search_OnlyTheValidIndexOfItsOwnBuild)
{
    ASSERT_TRUE(Build());
    // Shows that the index answers at first. Each step below then changes one thing and undoes it
    // before the next, so that every "false" has a single cause.
    ASSERT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"x/1"_s);

    // Files of another build
    const QString guid = cat->KeyValue(u"SearchMatIndexGUID"_s);
    cat->Dbs->WriteKeyValue(u"SearchMatIndexGUID"_s, u"0123456789ABCDEF0123456789ABCDEF"_s);
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"false"_s);
    cat->Dbs->WriteKeyValue(u"SearchMatIndexGUID"_s, guid);

    // Version below 4.3
    cat->Config.SetDatabaseVersion(4.2);
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"false"_s);
    // Has to be above the limit again, or the following searches would fail because of the version
    // and not because of the damaged file.
    cat->Config.SetDatabaseVersion(6.1);

    // A damaged field file
    QFile::copy(Folder() + u"/M_BESTNR.idx.gzip"_s, Folder() + u"/saved"_s);
    QFile damaged(Folder() + u"/M_BESTNR.idx.gzip"_s);
    // WriteOnly truncates the file, so it holds nothing but the eight bytes written next.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not gzip");
    damaged.close();
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"false"_s);
    QFile::remove(Folder() + u"/M_BESTNR.idx.gzip"_s);
    QFile::rename(Folder() + u"/saved"_s, Folder() + u"/M_BESTNR.idx.gzip"_s);
    // The same search succeeds once the file is back, so a failed read does not invalidate the
    // index for good.
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"x/1"_s);

    // Invalidated
    cat->Dbs->InvalidateSearchIndex();
    // This step comes last because nothing in the test makes the index valid again.
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"false"_s);
}

TEST_F(MatIndexH2, Failure_ClearsTheGuardAndLeavesNoFiles)
{
    // The first build leaves a full set of files, so the empty folder at the end shows that the
    // failing build removes these as well as its own.
    ASSERT_TRUE(Build());
    cat->Dbs->InvalidateSearchIndex();
    cat->Config.WriteStrings(u"DATABASE\\Creator\\SearchIndexMatIndexFields"_s,
        { u"M_BESTNR"_s, u"M_GIBTSNICHT"_s });
    // Drops the messages of the successful build, so that the last line checked below comes from
    // the failing one.
    log.Lines.clear();
    EXPECT_FALSE(Build());
    ASSERT_FALSE(log.Lines.isEmpty());
    EXPECT_TRUE(log.Lines.last().startsWith(u"2:Suchindex: "_s)) << log.Lines.join(u'\n').toStdString();
    EXPECT_EQ(cat->KeyValue(u"SearchMatIndexKey"_s), QString());
    EXPECT_EQ(cat->KeyValue(u"SearchMatIndexCreateIdentifier"_s), QString());
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(Search({ { u"MAT.M_BESTNR"_s, u"x"_s } }), u"false"_s);
}

TEST_F(MatIndexH2, Crypt_FilesDecipherToTheGzipAndAnotherKeyDoesNotOpen)
{
    SetMatIndexKeyProvider([](TZubDbsBase &) { return u"Dokument-Schlüssel"_s; });
    ASSERT_TRUE(Build()) << log.Lines.join(u'\n').toStdString();
    const QString guid = cat->KeyValue(u"SearchMatIndexGUID"_s);
    const QStringList files = QDir(Folder()).entryList(QDir::Files, QDir::Name);
    // Checked before the loop, which would pass without testing anything if the folder were empty.
    ASSERT_EQ(files.size(), 5);
    for (const QString &file : files)
        EXPECT_TRUE(file.endsWith(u".idx.gzip.crypt"_s)) << file.toStdString();
    QBuffer ids;
    ids.open(QIODevice::ReadWrite);
    // Deciphering yields the gzip data, which still have to be unpacked: the files are compressed
    // first and enciphered afterwards.
    ASSERT_TRUE(DecryptFileToStream(Folder() + u"/IDS.idx.gzip.crypt"_s, &ids, u"Dokument-Schlüssel"_s));
    EXPECT_TRUE(Gunzip(ids.data()).startsWith("\xEF\xBB\xBF" + guid.toLatin1() + ",IDS\r\n"));
    EXPECT_EQ(Search({ { u"MAT.M_TEXTNR"_s, u"welle"_s } }), u"abc/1"_s);

    // The key changed after the build: the files do not open.
    SetMatIndexKeyProvider([](TZubDbsBase &) { return u"anderer Schlüssel"_s; });
    // The database still lists the build as valid, yet the search must report "false" and not an
    // empty result, which would wrongly say that no part matches.
    EXPECT_EQ(Search({ { u"MAT.M_TEXTNR"_s, u"welle"_s } }), u"false"_s);
    SetMatIndexKeyProvider({});
    // Without a key there is no answer either: the folder contains only files ending in ".crypt".
    EXPECT_EQ(Search({ { u"MAT.M_TEXTNR"_s, u"welle"_s } }), u"false"_s);
}

} // namespace
