// TUnicodeFileReader::ReadLine against QTextStream::readLineInto on the same
// 100 MB of text (lines of about 80 characters ending in CR LF), once as UTF-8
// with byte-order mark and once as UTF-16 little-endian.

#include "foundation/io/zub_text_files.h"
#include "support/zub_bench_support.h"

#include <QFile>
#include <QStringEncoder>
#include <QTextStream>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace
{

// Compares two line readers by summing the lengths of the lines they return from the same
// generated file. TextChunk builds a repeatable block of text, WriteInput repeats it into a marked
// file, and Utf8File and Utf16File keep the path, so each input is written once per process. The
// Setup functions trigger that writing before timing starts, and the reader and the reference of
// one encoding then share the file.
constexpr qint64 kTargetBytes = 100 * 1024 * 1024;

// About 1 MB of lines: words of German text, a few with umlauts and the euro sign.
QString TextChunk()
{
    static const QStringList words = { u"Ersatzteil"_s, u"Baugruppe"_s, u"Schraube"_s, u"M8x20"_s,
        u"Dichtung"_s, u"Größe"_s, u"Zeichnung"_s, u"Stückliste"_s, u"Preis"_s, u"12,50 €"_s,
        u"Menge"_s, u"Lager"_s, u"Hydraulikpumpe"_s, u"Ölfilter"_s, u"Position"_s, u"4711"_s,
        u"Katalog"_s, u"Änderung"_s, u"Motor"_s, u"Getriebe"_s };
    zubbench::Random random(17);
    QString chunk;
    chunk.reserve(1100 * 1024);
    while (chunk.size() < 1024 * 1024) {
        const int length = 60 + random.Below(40);
        QString line;
        // The length is tested before a word is added, so a line ends with 60 to 113 characters:
        // at most 98 before the last word, then a space and up to 14 letters.
        while (line.size() < length) {
            if (!line.isEmpty())
                line += u' ';
            line += words.at(random.Below(int(words.size())));
        }
        chunk += line;
        chunk += u"\r\n"_s;
    }
    return chunk;
}

QString WriteInput(const QString &name, const QByteArray &mark, QStringConverter::Encoding encoding)
{
    const QString path = zubbench::ScratchDir() + u'/' + name;
    QStringEncoder encoder(encoding);
    const QByteArray chunk = encoder.encode(TextChunk());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    // The encoder adds no byte-order mark unless asked, so the mark goes in front by hand. The
    // size below does not count it.
    file.write(mark);
    // ASCII characters take two bytes in UTF-16, so twice the bytes gives both files roughly the
    // same number of lines. Whole chunks are written, so a file passes the target by less than one
    // chunk and ends in CR LF.
    const qint64 target = encoding == QStringConverter::Utf8 ? kTargetBytes : 2 * kTargetBytes;
    for (qint64 written = 0; written < target; written += chunk.size())
        file.write(chunk);
    return path;
}

const QString &Utf8File()
{
    static const QString path
        = WriteInput(u"text_utf8.txt"_s, QByteArray("\xEF\xBB\xBF"), QStringConverter::Utf8);
    return path;
}

const QString &Utf16File()
{
    static const QString path
        = WriteInput(u"text_utf16le.txt"_s, QByteArray("\xFF\xFE"), QStringConverter::Utf16LE);
    return path;
}

void ReadWithReader(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        // Opening and closing the file fall inside the measured time, as they do in
        // ReadWithTextStream.
        TUnicodeFileReader reader(path);
        qint64 characters = 0;
        while (!reader.Eof()) {
            const QString line = reader.ReadLine();
            characters += line.size();
        }
        benchmark::DoNotOptimize(characters);
    }
}

void ReadWithTextStream(
    benchmark::State &state, const QString &path, QStringConverter::Encoding encoding)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open the input");
        QTextStream stream(&file);
        stream.setEncoding(encoding);
        QString line;
        qint64 characters = 0;
        while (stream.readLineInto(&line))
            characters += line.size();
        benchmark::DoNotOptimize(characters);
    }
}

void ReadLineUtf8Ours(benchmark::State &state)
{
    ReadWithReader(state, Utf8File());
}

void ReadLineUtf8Reference(benchmark::State &state)
{
    ReadWithTextStream(state, Utf8File(), QStringConverter::Utf8);
}

void ReadLineUtf16Ours(benchmark::State &state)
{
    ReadWithReader(state, Utf16File());
}

void ReadLineUtf16Reference(benchmark::State &state)
{
    ReadWithTextStream(state, Utf16File(), QStringConverter::Utf16LE);
}

// The inputs are written before the first measurement, not inside it.
void PrepareUtf8(const benchmark::State &)
{
    Utf8File();
}

void PrepareUtf16(const benchmark::State &)
{
    Utf16File();
}

} // namespace

// The part of the name before the slash must be the same for both halves of a pair. One iteration
// is one pass over the whole file.
BENCHMARK(ReadLineUtf8Ours)
    ->Name("ReadLineUtf8/ours")
    ->Setup(PrepareUtf8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ReadLineUtf8Reference)
    ->Name("ReadLineUtf8/reference")
    ->Setup(PrepareUtf8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ReadLineUtf16Ours)
    ->Name("ReadLineUtf16LE/ours")
    ->Setup(PrepareUtf16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(ReadLineUtf16Reference)
    ->Name("ReadLineUtf16LE/reference")
    ->Setup(PrepareUtf16)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
