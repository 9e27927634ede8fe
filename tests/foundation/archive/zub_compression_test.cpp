/*
 * Checks that the zlib and gzip functions restore what they compress, agree with the gzip tool and
 * zlib itself, and fail cleanly on bad input. Most tests make repeatable text with SampleData, run
 * it through memory buffers or scratch files and compare both the bytes and where the source
 * stands afterwards. That position is part of the contract: success leaves it just behind the
 * compressed data, failure puts it back where it was. The file tests also look at what becomes of
 * the target when the source is missing or not compressed, or the kind is invalid.
 */
#include "foundation/archive/zub_compression.h"

#include "support/zub_test_files.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <zlib.h>

#include <tuple>

using namespace Qt::StringLiterals;
using zubtest::ReadBytes;
using zubtest::RunTool;

namespace
{
// Text with enough repetition to compress, and enough noise to need several
// read chunks.
QByteArray SampleData(qsizetype size)
{
    QByteArray data;
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(4711);
    while (data.size() < size) {
        data += "Ersatzteil M8x20 Zeile ";
        data += QByteArray::number(random.bounded(100000));
        data += '\n';
    }
    // The loop adds whole lines and usually overshoots. The cut makes the size exact, mostly in
    // the middle of a line.
    data.truncate(size);
    return data;
}

QByteArray Compress(const QByteArray &data, int kind)
{
    QBuffer source;
    // QBuffer ignores setData while it is open, so the data goes in before open. The same order is
    // kept throughout the tests below.
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    CompressStream(&source, &target, kind);
    return out;
}

QString WriteScratchFile(const QString &name, const QByteArray &data)
{
    const QString path = zubtest::ScratchDir() + u'/' + name;
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns a QString.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    // The file is closed on leaving the function, which flushes it, so callers can read the path
    // at once.
    return path;
}

struct KindCase {
    const char *name;
    int kind;
    // The bytes that the compressed data must begin with. They tell the zlib levels apart as well
    // as zlib from gzip.
    QByteArray header;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << c.name;
}

class CompressionKind : public ::testing::TestWithParam<KindCase>
{
};

} // namespace

TEST_P(CompressionKind, CompressStream_WritesHeaderAndRestoresBytes)
{
    const KindCase &c = GetParam();
    const QByteArray data = SampleData(200000);
    const QByteArray compressed = Compress(data, c.kind);
    EXPECT_EQ(compressed.left(c.header.size()), c.header);
    EXPECT_LT(compressed.size(), data.size());

    QBuffer source;
    source.setData(compressed);
    source.open(QIODevice::ReadOnly);
    EXPECT_TRUE(IsCompressedStream(&source));
    EXPECT_EQ(IsGzipStream(&source), c.kind == ckGzip);
    // The three probes above read the header but must put the position back, or decompressing
    // would start in the middle of it.
    EXPECT_EQ(source.pos(), 0);

    // The flag only sets which format is tried first. The result has to be the same either way.
    for (const bool gzipFirst : { false, true }) {
        source.seek(0);
        QByteArray restored;
        QBuffer target(&restored);
        target.open(QIODevice::WriteOnly);
        // Starts with the wrong answer, so the check below passes only if the call sets it.
        bool wasGzip = !(c.kind == ckGzip);
        EXPECT_TRUE(DecompressStream(&source, &target, gzipFirst, &wasGzip));
        EXPECT_EQ(wasGzip, c.kind == ckGzip);
        // Compared inside EXPECT_TRUE so that a failure does not print 200,000 bytes.
        EXPECT_TRUE(restored == data);
        EXPECT_EQ(source.pos(), compressed.size());
    }
}

// The second zlib byte depends on the level: 9c for default, da for maximum and 01 for fastest.
// The gzip header is compared over its full ten bytes.
INSTANTIATE_TEST_SUITE_P(Kinds, CompressionKind,
    ::testing::Values(KindCase { "ZlibDefault", ckZlibDefault, QByteArray::fromHex("789c") },
        KindCase { "ZlibMaximum", ckZlibMaximum, QByteArray::fromHex("78da") },
        KindCase { "ZlibFastest", ckZlibFastest, QByteArray::fromHex("7801") },
        // no flags, no time, extra flags 0, operating system 11 (NTFS)
        KindCase { "Gzip", ckGzip,
            QByteArray::fromHex("1f8b08000000000000"
                                "0b") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Gzip, OurFile_PassesGzipToolAndToolOutputIsRead)
{
    const QByteArray data = SampleData(300000);
    const QString plain = WriteScratchFile(u"gz_plain.txt"_s, data);
    const QString packed = zubtest::ScratchDir() + u"/gz_ours.gz"_s;
    CompressFile(plain, packed, ckGzip);
    // Checks our file with the tool first, so that an error on both of our sides cannot cancel
    // itself out.
    EXPECT_EQ(RunTool(u"gzip"_s, { u"-t"_s, packed }), 0);
    QByteArray toolOutput;
    EXPECT_EQ(RunTool(u"gzip"_s, { u"-dc"_s, packed }, {}, &toolOutput), 0);
    EXPECT_TRUE(toolOutput == data);

    // The tool writes the file name into its header, and two members one
    // after the other stand for the two parts joined.
    QByteArray twoMembers;
    ASSERT_EQ(RunTool(u"gzip"_s, { u"-c"_s, plain }, {}, &twoMembers), 0);
    QByteArray second;
    ASSERT_EQ(
        RunTool(u"gzip"_s, { u"-c"_s, WriteScratchFile(u"gz_b.txt"_s, "zweiter Teil") }, {}, &second),
        0);
    twoMembers += second;
    QBuffer source;
    // The text behind the last member is not gzip data. Reading must stop there and give back
    // bytes already fetched in a chunk, so that REST can still be read.
    source.setData(twoMembers + "REST");
    source.open(QIODevice::ReadOnly);
    QByteArray restored;
    QBuffer target(&restored);
    target.open(QIODevice::WriteOnly);
    EXPECT_TRUE(GzipDecompress(&source, &target));
    EXPECT_TRUE(restored == data + "zweiter Teil");
    EXPECT_EQ(source.readAll(), QByteArray("REST"));
}

// A process pipe cannot seek, so the format has to be recognised without going back in the source.
// Data may also arrive later than the call, which must then wait for it.
TEST(Gzip, SequentialSource_IsReadFromProcess)
{
    const QByteArray data = SampleData(150000);
    const QString plain = WriteScratchFile(u"gz_pipe.txt"_s, data);
    QProcess process;
    process.start(u"gzip"_s, { u"-c"_s, plain });
    ASSERT_TRUE(process.waitForStarted());
    QByteArray restored;
    QBuffer target(&restored);
    target.open(QIODevice::WriteOnly);
    bool wasGzip = false;
    // gzipFirst is false, so zlib is tried first and must not use up the bytes that the gzip
    // attempt needs.
    EXPECT_TRUE(DecompressStream(&process, &target, false, &wasGzip));
    EXPECT_TRUE(wasGzip);
    EXPECT_TRUE(restored == data);
    process.waitForFinished();
}

TEST(Decompress, DamagedOrPlainData_FailsAndKeepsPosition)
{
    const QByteArray data = SampleData(5000);
    const QByteArray gzip = Compress(data, ckGzip);
    const QByteArray zlib = Compress(data, ckZlibDefault);
    QByteArray badCrc = gzip;
    // A gzip member ends with four bytes of CRC-32 and four of length. Size minus 8 is thus the
    // first CRC byte, in which one bit is flipped.
    badCrc[badCrc.size() - 8] = char(badCrc.at(badCrc.size() - 8) ^ 0x01);
    QByteArray badLength = gzip;
    // The length is stored low byte first. 5000 is 88 13 00 00 in hex, so the last byte changes
    // from 00 to 7F.
    badLength[badLength.size() - 1] = char(0x7F);
    QByteArray badAdler = zlib;
    // The last four bytes of zlib data are its Adler-32 checksum. All the compressed data before
    // it is intact, so only the final check can notice this.
    badAdler[badAdler.size() - 1] = char(badAdler.at(badAdler.size() - 1) ^ 0x01);

    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "gzip trailer CRC", badCrc },
        { "gzip trailer length", badLength },
        { "gzip truncated", gzip.left(gzip.size() - 4) },
        { "zlib checksum", badAdler },
        { "zlib truncated", zlib.left(zlib.size() / 2) },
        { "plain XML", QByteArray("<?xml version=\"1.0\"?><VANDREL/>") },
        { "empty", QByteArray() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool gzipFirst : { false, true }) {
            QBuffer source;
            // The data starts at offset 6, behind the prefix. A function that simply went back to
            // 0 on failure would be caught.
            source.setData("PREFIX" + c.bytes);
            source.open(QIODevice::ReadOnly);
            source.seek(6);
            QByteArray out;
            QBuffer target(&out);
            target.open(QIODevice::WriteOnly);
            EXPECT_FALSE(DecompressStream(&source, &target, gzipFirst));
            EXPECT_EQ(source.pos(), 6);
        }
    }

    QBuffer plain;
    plain.setData("<?xml version=\"1.0\"?>");
    plain.open(QIODevice::ReadOnly);
    EXPECT_FALSE(IsCompressedStream(&plain));
    QBuffer memory;
    memory.setData(badCrc);
    EXPECT_FALSE(DecompressMemoryStream(&memory, true));
    // A failed call must leave the buffer's content alone, although part of it could already be
    // decompressed by the time the CRC is compared.
    EXPECT_EQ(memory.data(), badCrc);
}

// The gzip member with its header's CRC-16 (flag FHCRC): the right one is
// read, a wrong one fails.
TEST(Gzip, HeaderCrc_IsChecked)
{
    const QByteArray data = SampleData(3000);
    const QByteArray plainMember = Compress(data, ckGzip);
    QByteArray header = plainMember.left(10);
    // Byte 3 holds the flags and bit 02 is FHCRC. It has to be set before the checksum is taken,
    // because the checksum covers this byte too.
    header[3] = char(header.at(3) | 0x02);
    // The header checksum is the lower 16 bits of the CRC-32 over the ten header bytes.
    const quint16 crc = quint16(
        crc32(0, reinterpret_cast<const Bytef *>(header.constData()), uInt(header.size())));
    const auto withCrc = [&](quint16 value) {
        QByteArray member = header;
        // Low byte first, placed between the ten header bytes and the compressed data.
        member.append(char(value & 0xFF));
        member.append(char(value >> 8));
        return member + plainMember.mid(10);
    };
    for (const auto &[name, member, good] : { std::tuple { "right CRC", withCrc(crc), true },
             std::tuple { "wrong CRC", withCrc(quint16(crc ^ 0x0100)), false } }) {
        SCOPED_TRACE(name);
        QBuffer source;
        source.setData(member);
        source.open(QIODevice::ReadOnly);
        QByteArray out;
        QBuffer target(&out);
        target.open(QIODevice::WriteOnly);
        EXPECT_EQ(GzipDecompress(&source, &target), good);
        if (good)
            EXPECT_EQ(out, data);
        else
            EXPECT_EQ(source.pos(), 0);
    }
}

TEST(Zlib, OtherLevelHeader_IsNotRecognisedButDecompresses)
{
    const QByteArray data = SampleData(4000);
    // compressBound gives the largest size that compress2 may need. The call then sets size to the
    // length really used, and the rest is cut off.
    QByteArray level3(int(compressBound(uLong(data.size()))), Qt::Uninitialized);
    uLongf size = uLongf(level3.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(level3.data()), &size,
                  reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 3),
        Z_OK);
    level3.truncate(qsizetype(size));
    ASSERT_EQ(level3.left(2), QByteArray::fromHex("785e"));

    QBuffer source;
    source.setData(level3);
    source.open(QIODevice::ReadOnly);
    // 785e is not among the headers the probe knows, so its answer of false does not prove that
    // data is not zlib. ZlibDecompress works without the probe.
    EXPECT_FALSE(IsZlibStream(&source));
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    EXPECT_TRUE(ZlibDecompress(&source, &target));
    EXPECT_TRUE(out == data);
}

TEST(Compression, InvalidKind_RaisesAndLeavesTargetAlone)
{
    QBuffer source;
    source.setData("abc");
    source.open(QIODevice::ReadOnly);
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    try {
        // The number 4 is outside the known kinds, and so is the -1 used further down.
        CompressStream(&source, &target, 4);
        FAIL() << "no exception";
    } catch (const EQKInvalidCompressionException &e) {
        EXPECT_EQ(e.WideMessage(), u"Ungültige Kompression angegeben"_s);
    }
    const QString plain = WriteScratchFile(u"kind_src.txt"_s, "abc");
    const QString old = WriteScratchFile(u"kind_target.bin"_s, "old");
    EXPECT_THROW(CompressFile(plain, old, -1), EQKInvalidCompressionException);
    // The kind is checked before the target is opened for writing, which would have emptied it.
    EXPECT_EQ(ReadBytes(old), QByteArray("old"));
}

TEST(Compression, MemoryStream_RoundTripLeavesNoStaleBytes)
{
    // Random bytes do not compress: the compressed form is the longer one.
    QByteArray data(300, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (char &c : data)
        c = char(random.bounded(256));
    QBuffer memory;
    memory.setData(data);
    memory.open(QIODevice::ReadWrite);
    // The position must not matter: the whole buffer is compressed, not just the bytes from 100
    // on, and both calls leave it at 0.
    memory.seek(100);
    CompressMemoryStream(&memory, ckZlibDefault);
    EXPECT_EQ(memory.pos(), 0);
    EXPECT_GT(memory.size(), data.size());
    EXPECT_TRUE(IsZlibStream(&memory));
    EXPECT_TRUE(DecompressMemoryStream(&memory, true));
    EXPECT_EQ(memory.pos(), 0);
    // The restored data is shorter than the compressed form it replaces. Without cutting the
    // buffer, the end of the old content would remain behind it.
    EXPECT_EQ(memory.data(), data);
}

TEST(Compression, Files_InPlaceRoundTripAndMissingSources)
{
    const QByteArray data = SampleData(70000);
    const QString path = WriteScratchFile(u"inplace.qkk"_s, data);
    CompressFileInPlace(path, ckZlibMaximum);
    EXPECT_EQ(ReadBytes(path).left(2), QByteArray::fromHex("78da"));
    // Source and target are the same path, so the source must be read in full before it is
    // replaced.
    EXPECT_TRUE(DecompressFile(path, path, false));
    EXPECT_TRUE(ReadBytes(path) == data);

    const QString missing = zubtest::ScratchDir() + u"/missing.txt"_s;
    const QString target = WriteScratchFile(u"untouched.bin"_s, "keep");
    // With a missing source CompressFile returns without an exception and DecompressFile returns
    // false. Neither touches the existing target.
    CompressFile(missing, target, ckGzip);
    EXPECT_FALSE(DecompressFile(missing, target, true));
    EXPECT_EQ(ReadBytes(target), QByteArray("keep"));

    // A source that is not compressed: the old target is gone, no half file is left.
    const QString plain = WriteScratchFile(u"plain.txt"_s, "nur Text");
    EXPECT_FALSE(DecompressFile(plain, target, true));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(ReadBytes(plain), QByteArray("nur Text"));
}
