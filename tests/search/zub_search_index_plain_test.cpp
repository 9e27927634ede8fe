// The parts of the search indexes that need no database: assembly ids from
// the key's CRC, the index files written and read back (gzip, the file
// cipher), part keys and wildcard values.

#include "search/zub_mat_search_index.h"
#include "search/zub_search_index.h"

#include "search_index_crc.h"

#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"
#include "support/zub_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The tests share no state: they build their own objects and compare the results with fixed values
// or with ExpectedId. The index file test writes the same lines without and with a password,
// deciphers the second file and compares it with the first. ReadAll and GzipTestPasses serve only
// that test.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Needs a gzip program on the search path. The result is false when it cannot be started, runs
// longer than 60 seconds, crashes or returns a code other than 0.
bool GzipTestPasses(const QString &path)
{
    QProcess gzip;
    gzip.start(u"gzip"_s, { u"-t"_s, path });
    return gzip.waitForFinished(60000) && gzip.exitStatus() == QProcess::NormalExit
        && gzip.exitCode() == 0;
}

using namespace searchtest;

TEST(SearchIndexIds, GetId_IsTheCrcOfTheKeyAndProbesOnCollision)
{
    // The known check value of CRC-32/MPEG-2 for these nine digits; with a wrong helper the test
    // stops here, before any id is compared.
    ASSERT_EQ(Mpeg2("123456789"), 0x0376E6E7u);
    TZubSearchIndexCreator creator;
    const QStringList keys { u"0\t"_s, u"A\t1"_s, u"4711-00\t01"_s, u"Baugruppe ä\t"_s,
        u"\t"_s, u"X\tVERSION-LANG"_s };
    for (const QString &key : keys) {
        // The tab parts number from version: "X\tVERSION-LANG" gives "X" and "VERSION-LANG", and
        // "\t" gives two empty strings. One creator serves all keys, so a collision among them
        // would move an id and fail the comparison.
        const qsizetype tab = key.indexOf(u'\t');
        EXPECT_EQ(creator.GetId(key.left(tab), key.mid(tab + 1)), ExpectedId(key))
            << key.toStdString();
    }

    // Two keys with the same remainder: the second takes the next id.
    QHash<int, QString> seen;
    QString first;
    QString second;
    // Tries K0, K1, K2 and so on until an id comes up twice. The keys all differ, so a repeated id
    // is a real collision, and first is copied before the insert below replaces its entry.
    for (int n = 0; second.isEmpty(); ++n) {
        const QString key = u"K%1\t1"_s.arg(n);
        const int id = ExpectedId(key);
        if (seen.contains(id)) {
            first = seen.value(id);
            second = key;
        }
        seen.insert(id, key);
    }
    // A fresh creator knows no ids yet, so the first key gets its own id and the next one is free
    // for the second. Asking for the first key again must find its old id and not probe further.
    TZubSearchIndexCreator probing;
    const int id = probing.GetId(first.section(u'\t', 0, 0), u"1"_s);
    EXPECT_EQ(id, ExpectedId(first));
    EXPECT_EQ(probing.GetId(second.section(u'\t', 0, 0), u"1"_s), id + 1);
    EXPECT_EQ(probing.GetId(first.section(u'\t', 0, 0), u"1"_s), id);
    EXPECT_EQ(probing.KeyOfId(id + 1), second);
}

TEST(SearchIndexText, FormatRowCount_GroupsOfThreeDigits)
{
    EXPECT_EQ(FormatRowCount(0), u"0"_s);
    EXPECT_EQ(FormatRowCount(999), u"999"_s);
    EXPECT_EQ(FormatRowCount(1000), u"1.000"_s);
    EXPECT_EQ(FormatRowCount(1234567), u"1.234.567"_s);
}

TEST(MatIndexFile, Crypt_DeciphersToTheByteIdenticalGzip)
{
    QTemporaryDir tmp(zubtest::ScratchDir() + u"/mat-file-XXXXXX"_s);
    const QString identifier = u"00112233445566778899AABBCCDDEEFF"_s;
    for (const QString &password : { QString(), u"Kennwort"_s }) {
        TZubMatSearchIndexFile file;
        file.OpenForWrite(u"M_BESTNR"_s, QString(), password, identifier, u"M_BESTNR"_s, tmp.path());
        file.WriteLine(u"ABC\tabc"_s);
        file.WriteLine(u"ÄRMEL\tÄrmel"_s);
        file.Close();
        // Moves the plain file out of the way before the pass with the password, so that the
        // checks below for leftover files speak of the encrypted pass alone.
        if (password.isEmpty())
            QFile::rename(tmp.path() + u"/M_BESTNR.idx.gzip"_s, tmp.path() + u"/plain.gzip"_s);
    }
    EXPECT_FALSE(QFile::exists(tmp.path() + u"/M_BESTNR.idx"_s));
    EXPECT_FALSE(QFile::exists(tmp.path() + u"/M_BESTNR.idx.gzip"_s));
    QBuffer deciphered;
    deciphered.open(QIODevice::ReadWrite);
    ASSERT_TRUE(DecryptFileToStream(tmp.path() + u"/M_BESTNR.idx.gzip.crypt"_s, &deciphered, u"Kennwort"_s));
    // This holds only if both passes produce the same gzip bytes, so anything that varies from run
    // to run, such as a time in the header, would fail here.
    EXPECT_EQ(deciphered.data(), ReadAll(tmp.path() + u"/plain.gzip"_s));
    EXPECT_TRUE(GzipTestPasses(tmp.path() + u"/plain.gzip"_s));

    TZubMatSearchIndexFile reader;
    // Mind the order: OpenForRead takes the identifier before the password, OpenForWrite the
    // password before the identifier.
    ASSERT_TRUE(reader.OpenForRead(u"M_BESTNR"_s, QString(), identifier, u"Kennwort"_s,
        u"M_BESTNR"_s, tmp.path()));
    EXPECT_EQ(reader.ReadLine(), QByteArray("ABC\tabc"));
    EXPECT_EQ(reader.ReadLine(), u"ÄRMEL\tÄrmel"_s.toUtf8());
    EXPECT_TRUE(reader.Eof());
    // Past the end an empty array comes back, so Eof has to be asked to know that the lines are
    // over.
    EXPECT_EQ(reader.ReadLine(), QByteArray());
    EXPECT_FALSE(reader.OpenForRead(u"M_BESTNR"_s, QString(), identifier, u"falsch"_s,
        u"M_BESTNR"_s, tmp.path()));
    // The identifier must match in case too; the lower-case form is refused even with the right
    // password.
    EXPECT_FALSE(reader.OpenForRead(u"M_BESTNR"_s, QString(), identifier.toLower(),
        u"Kennwort"_s, u"M_BESTNR"_s, tmp.path()));
}

TEST(MatKeys, SortAndIndexOf)
{
    TMatKeys keys;
    for (const auto &[matnr, mver] : { std::pair { "b", "1" }, std::pair { "a", "2" },
             std::pair { "a", "1" }, std::pair { "B", "1" } })
        keys.Add(TMatKey { QString::fromUtf8(matnr), QString::fromUtf8(mver) });
    // Before sorting, the index is the position of adding: b/1 is 0, a/2 is 1 and a/1 is 2.
    EXPECT_EQ(keys.IndexOf(u"a"_s, u"1"_s), 2);
    EXPECT_FALSE(keys.IsSorted());
    keys.Sort();
    EXPECT_TRUE(keys.IsSorted());
    QStringList order;
    for (int i = 0; i < keys.Count(); ++i)
        order.append(keys.GetKey(i).Matnr + keys.GetKey(i).Mver);
    // Upper case sorts before lower case, so B comes before a; equal numbers are ordered by
    // version.
    EXPECT_EQ(order, (QStringList { u"B1"_s, u"a1"_s, u"a2"_s, u"b1"_s }));
    EXPECT_EQ(keys.IndexOf(u"a"_s, u"2"_s), 2);
    EXPECT_EQ(keys.IndexOf(u"b"_s, u"1"_s), 3);
    EXPECT_TRUE(keys.Contains(u"B"_s, u"1"_s));
    EXPECT_FALSE(keys.Contains(u"a"_s, u"3"_s));
    // The new key is appended at index 4 although it would sort first. The list then counts as
    // unsorted, and IndexOf must still find the key there.
    keys.Add(TMatKey { u"0"_s, u"1"_s });
    EXPECT_FALSE(keys.IsSorted());
    EXPECT_EQ(keys.IndexOf(u"0"_s, u"1"_s), 4);
}

TEST(MatIndexWildcards, IsOnlyWildcards)
{
    for (const QString &value : { u"*"_s, u"*?"_s, u"?*"_s, u"**"_s, u"?*?**"_s })
        EXPECT_TRUE(TZubSearchIndexMat::IsOnlyWildcards(value)) << value.toStdString();
    // Question marks alone do not count, since at least one star is needed, and neither does an
    // empty value.
    for (const QString &value : { u"?"_s, u"??"_s, u"a*"_s, QString(), u"*a*"_s })
        EXPECT_FALSE(TZubSearchIndexMat::IsOnlyWildcards(value)) << value.toStdString();
}

} // namespace
