// The spool of a long print's records: read back as written, whether still
// in the block in memory or in the file, and its file's faults raised.

#include "print/zub_print_spool.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Record n: its length taken from a table of awkward sizes (none, below,
// at and above the unit, one longer than a block), its bytes from n.
QByteArray Record(int n)
{
    static const int sizes[] = { 0, 1, 7, 8, 9, 100, 1000, int(TPrintSpool::BlockBytes) + 5 };
    const int size = sizes[n % int(std::size(sizes))];
    QByteArray record(size, '\0');
    for (int i = 0; i < size; ++i)
        record[i] = char((n * 31 + i) % 251);
    return record;
}

TEST(PrintSpool, RecordsReadBack_InTheBlockAndInTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TPrintSpool spool(folder.filePath(u"spool.XXXXXX"_s), u"Speicher nicht lesbar"_s);
    std::vector<quint32> places;
    for (int n = 0; n < 400; ++n) {
        places.push_back(spool.Append(Record(n)));
        // the record just written, and the first one, which went to the file
        EXPECT_EQ(spool.Read(places.back()), Record(n)) << n;
        EXPECT_EQ(spool.Read(places.front()), Record(0)) << n;
    }
    // (every eighth record is longer than a block: the file holds many)
    for (int n = int(places.size()) - 1; n >= 0; --n)
        EXPECT_EQ(spool.Read(places[size_t(n)]), Record(n)) << n;

    spool.Clear();
    const quint32 again = spool.Append("again");
    EXPECT_EQ(again, 0u);
    EXPECT_EQ(spool.Read(again), "again");
}

TEST(PrintSpool, AFileThatTakesNothing_IsReported)
{
    // a full disk, as root meets it too
    auto full = std::make_unique<QFile>(u"/dev/full"_s);
    ASSERT_TRUE(full->open(QIODevice::ReadWrite | QIODevice::Unbuffered));
    TPrintSpool spool(std::move(full), u"Speicher nicht lesbar"_s);
    try {
        for (int n = 0; n < 100; ++n)
            spool.Append(QByteArray(1000, 'x'));
        FAIL() << "a block went to a full disk without a fault";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"/dev/full"_s)) << qPrintable(e.WideMessage());
    }
}

TEST(PrintSpool, ARecordThatIsGone_IsReported)
{
    auto buffer = std::make_unique<QBuffer>();
    ASSERT_TRUE(buffer->open(QIODevice::ReadWrite));
    QBuffer *device = buffer.get();
    TPrintSpool spool(std::move(buffer), u"Speicher nicht lesbar"_s);
    std::vector<quint32> places;
    for (int n = 0; n < 200; ++n)
        places.push_back(spool.Append(QByteArray(1000, char(n))));
    EXPECT_EQ(spool.Read(places[100]), QByteArray(1000, char(100)));
    // the file lost its second half
    device->buffer().truncate(device->buffer().size() / 2);
    EXPECT_EQ(spool.Read(places[0]), QByteArray(1000, char(0)));
    try {
        spool.Read(places[100]);
        FAIL() << "a record beyond the file's end was read";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().startsWith(u"Speicher nicht lesbar"_s)) << qPrintable(e.WideMessage());
    }
    // a place no record was written at
    EXPECT_THROW(spool.Read(places.back() + 100000), QKException);
}

} // namespace

namespace
{

struct TextsRecordCase {
    const char *name;
    QStringList texts;
};

class PrintTextsRecord : public testing::TestWithParam<TextsRecordCase>
{
};

// Texts go into a record after what it holds and read back as they were;
// a record cut short anywhere is no record of them.
TEST_P(PrintTextsRecord, ReadBackAsWritten_CutShortRefused)
{
    const QStringList &texts = GetParam().texts;
    QByteArray record("head");
    AppendTextsRecord(record, texts);
    QStringList back { u"stale"_s };
    ASSERT_TRUE(ReadTextsRecord(record, 4, texts.size(), back));
    EXPECT_EQ(back, texts);
    // fewer asked for: the first ones
    if (!texts.isEmpty()) {
        ASSERT_TRUE(ReadTextsRecord(record, 4, texts.size() - 1, back));
        EXPECT_EQ(back, texts.mid(0, texts.size() - 1));
    }
    for (qsizetype cut = 4; cut < record.size(); cut += std::max<qsizetype>(1, record.size() / 50))
        EXPECT_FALSE(ReadTextsRecord(record.left(cut), 4, texts.size(), back)) << cut;
    EXPECT_FALSE(ReadTextsRecord(record, 4, texts.size() + 1, back));
}

INSTANTIATE_TEST_SUITE_P(Texts, PrintTextsRecord,
    testing::Values(TextsRecordCase { "None", {} }, TextsRecordCase { "One", { u"K_VARI"_s } },
        TextsRecordCase { "EmptyOnes", { QString(), u""_s, u"x"_s, QString() } },
        TextsRecordCase { "LongAndNonLatin",
            { QString(70000, u'x') + u"y"_s, u"Größe 中文 𝄞 Ελληνικά"_s, u"0012"_s } },
        TextsRecordCase { "Many",
            [] {
                QStringList many;
                for (int i = 0; i < 3000; ++i)
                    many.append(u"Baugruppe "_s + QString::number(i));
                return many;
            }() }),
    [](const testing::TestParamInfo<TextsRecordCase> &info) { return info.param.name; });

} // namespace
