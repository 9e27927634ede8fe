// The configuration file in memory: reads by key against a QHash lookup of
// the same keys, and one change written to disk (the file replaced, then read
// back) against writing the same bytes through QSaveFile (with fsync and
// rename) and one pass of QXmlStreamReader over them that takes names,
// attributes and texts.
//
// The file: about 5 MB, 400 sections of 125 keys with text values. It is named
// like the user file (".cfg"): a project file (".qkk") would also be copied
// before each write.

#include "config/zub_config_xml_fast.h"
#include "support/zub_bench_support.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr int kSections = 400;
constexpr int kKeysPerSection = 125;
constexpr int kReads = 100000;

QString SectionName(int section)
{
    // Padded to three digits, so section 7 becomes Abschnitt007. With 400 sections, all names have
    // the same length.
    return u"Abschnitt"_s + QString::number(section).rightJustified(3, u'0');
}

QString KeyName(int key)
{
    return u"Wert"_s + QString::number(key).rightJustified(3, u'0');
}

struct ConfigInput {
    QString path;
    QHash<QString, QString> values; // full key → text value
    // Drawn at random, so keys repeat: 100000 reads fall on 50000 different keys.
    QList<QString> keys; // the keys read, in their order
};

const ConfigInput &Input()
{
    // Built once, on the first call; later calls return the same object, so all benchmarks here
    // share one file and one key list. The file at path has to stay unchanged, because later runs
    // open it again.
    static const ConfigInput input = [] {
        ConfigInput in;
        in.path = zubbench::ScratchDir() + u"/bench.cfg"_s;
        zubbench::Random random(11);
        static const QStringList words = { u"Ersatzteil"_s, u"Größe"_s, u"Ansicht"_s,
            u"C:\\Katalog\\Bilder"_s, u"Spalte"_s, u"Breite=120"_s, u"Filter & Suche"_s,
            u"Stückliste"_s, u"Farbe"_s, u"<Standard>"_s };
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VANDREL Version=\"1.1\">";
        for (int s = 0; s < kSections; ++s) {
            const QString section = SectionName(s);
            xml += "\r\n<" + section.toUtf8() + '>';
            for (int k = 0; k < kKeysPerSection; ++k) {
                QString value;
                // The length is tested with the trailing space, which trimmed() then takes off: a
                // stored value has 59 to 76 characters.
                while (value.size() < 60)
                    value += words.at(random.Below(int(words.size()))) + u' ';
                const QString key = KeyName(k);
                // The full key joins both names with a backslash, as in Abschnitt007\Wert012. The
                // hash keeps the plain value, without the escapes and the leading s that the file
                // has.
                in.values.insert(section + u'\\' + key, value.trimmed());
                // Some words contain & or angle brackets. They have to be escaped, or the XML
                // would be malformed and ParseOnce would end the program.
                xml += "\r\n<" + key.toUtf8() + ">s" + QKKEscape(value.trimmed()) + "</"
                    + key.toUtf8() + '>';
            }
            xml += "\r\n</" + section.toUtf8() + '>';
        }
        xml += "\r\n</VANDREL>";
        QFile file(in.path);
        // A short write counts as a failure too. The rest of the buffer reaches the disk when file
        // is destroyed at the end of this lambda, before any caller gets the path.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml) != xml.size())
            qFatal("cannot write %s", qPrintable(in.path));
        for (int i = 0; i < kReads; ++i)
            in.keys.append(SectionName(random.Below(kSections)) + u'\\'
                + KeyName(random.Below(kKeysPerSection)));
        return in;
    }();
    return input;
}

void PrepareInput(const benchmark::State &)
{
    // Builds the input ahead of the benchmark function; on later runs this returns at once.
    Input();
}

void ReadStringOurs(benchmark::State &state)
{
    const ConfigInput &in = Input();
    TZubConfigXMLFast config;
    // Opened once before the loop, so the time of this call is not measured.
    config.OpenFile(in.path);
    for (auto _ : state) {
        // The sum of the lengths gives each read a use, and DoNotOptimize keeps the compiler from
        // dropping it. One iteration is the whole list of 100000 reads.
        qsizetype characters = 0;
        for (const QString &key : in.keys)
            characters += config.ReadString(key, QString()).size();
        benchmark::DoNotOptimize(characters);
    }
}

void ReadStringReference(benchmark::State &state)
{
    const ConfigInput &in = Input();
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const QString &key : in.keys)
            characters += in.values.value(key).size();
        benchmark::DoNotOptimize(characters);
    }
}

void WriteStringOurs(benchmark::State &state)
{
    const ConfigInput &in = Input();
    const QString path = zubbench::ScratchDir() + u"/write_ours.cfg"_s;
    // QFile::copy does not overwrite an existing file. Without the removal, a repeated run would
    // start from the copy that the run before had already changed.
    QFile::remove(path);
    QFile::copy(in.path, path);
    TZubConfigXMLFast config;
    config.OpenFile(path);
    int round = 0;
    for (auto _ : state) {
        // One change per iteration; after 100000 rounds the key list starts again from the front.
        const QString &key = in.keys.at(round % kReads);
        // The round number makes each text new, so even a repeated key never gets the value it
        // already has.
        config.WriteString(key, u"geändert "_s + QString::number(round));
        ++round;
    }
}

// The tokens of the file as the configuration reader takes them: names,
// attributes and texts.
qsizetype ParseOnce(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    qsizetype seen = 0;
    // atEnd() is also true after a parse error, so the loop ends on malformed input and the check
    // below has to tell the two cases apart.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // toString() makes a real string of each name, value and text. The root element adds 7
            // for its name and 3 for the attribute value 1.1; the attribute's name is not counted.
            seen += reader.qualifiedName().toString().size();
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                seen += attribute.value().toString().size();
            break;
        }
        case QXmlStreamReader::Characters:
            // The line breaks between elements arrive here as well and are counted.
            seen += reader.text().toString().size();
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        qFatal("reference parse failed");
    return seen;
}

void WriteStringReference(benchmark::State &state)
{
    const ConfigInput &in = Input();
    const QString path = zubbench::ScratchDir() + u"/write_reference.cfg"_s;
    QFile source(in.path);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(in.path));
    // Read before the loop: an iteration measures the write and the parse, not the reading from
    // disk.
    const QByteArray data = source.readAll();
    for (auto _ : state) {
        // A new object for each round, since the target is replaced only by commit(). The
        // conditions below run in order, and the first failure stops the rest.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(ParseOnce(data));
    }
}

} // namespace

BENCHMARK(ReadStringOurs)
    ->Name("ConfigReadString/ours")
    ->Setup(PrepareInput)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReadStringReference)
    ->Name("ConfigReadString/reference")
    ->Setup(PrepareInput)
    ->Unit(benchmark::kMillisecond);
// The time shown is for a single change, while the read benchmarks above show the time for 100000
// reads.
BENCHMARK(WriteStringOurs)
    ->Name("ConfigWriteString/ours")
    ->Setup(PrepareInput)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(WriteStringReference)
    ->Name("ConfigWriteString/reference")
    ->Setup(PrepareInput)
    ->Unit(benchmark::kMillisecond);
