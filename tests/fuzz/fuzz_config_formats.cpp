// The configuration formats that come with a catalogue or an update: the
// project file (XML tree with typed values), its list values, and the INI
// files. Any input is read without a fault; a document that parses writes
// itself back in a form that parses to the same bytes, and a list written
// into a configuration reads back item for item.

#include "config/zub_config_dom.h"
#include "config/zub_config_values.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/io/zub_big_ini_file.h"

#include "zub_fuzz_seeds.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;
using namespace zubconfig;

namespace
{

QTemporaryDir *Scratch()
{
    static QTemporaryDir folder;
    return &folder;
}

QString WriteScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = Scratch()->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        zubfuzz::Fault("the scratch file cannot be written");
    file.write(bytes);
    return path;
}

void ReadProjectFile(const QByteArray &bytes)
{
    const QString path = WriteScratchFile(u"fuzz.qkk"_s, bytes);
    TZubConfigXMLFast config;
    try {
        config.LoadXMLFile(path);
    } catch (const std::exception &) {
        return;
    }
    // Every key with its value, list and attributes, as the program's reads
    // would meet them.
    const QStringList paths = config.ReadSubKeyPaths(QString());
    int visited = 0;
    for (const QString &key : paths) {
        if (++visited > 200)
            break;
        config.ReadRaw(key, QString());
        config.ReadStrings(key);
        config.ReadInteger(key, 0);
        config.ReadBool(key, false);
        config.ReadAttributes(key);
        config.ReadRects(key);
    }
    config.CollectMultilingualTexts();
}

void RoundTripDocument(const QByteArray &bytes)
{
    QDomDocument document;
    QString doctype;
    TDomAttributeOrder order;
    QStringList errors;
    if (!ParseDomDocument(bytes, u"fuzz.qkk"_s, document, doctype, order, errors))
        return;
    const QByteArray written = SerializeDomDocument(document, doctype, order);
    QDomDocument again;
    QString againDoctype;
    TDomAttributeOrder againOrder;
    if (!ParseDomDocument(written, u"fuzz.qkk"_s, again, againDoctype, againOrder, errors))
        zubfuzz::Fault("a parsed document wrote itself back in a form that does not parse");
    if (SerializeDomDocument(again, againDoctype, againOrder) != written)
        zubfuzz::Fault("a written document changed when read and written again");
}

void RoundTripList(const QByteArray &bytes)
{
    const QStringList items = QString::fromUtf8(bytes).split(u'\n');
    const QString stored = EncodeConfigList(items);
    if (!stored.startsWith(u'l'))
        zubfuzz::Fault("a list value lost its type letter");
    if (DecodeConfigList(QStringView(stored).mid(1)) != items)
        zubfuzz::Fault("a list value did not read back item for item");
    // The readers trim blanks and control characters at both ends of an
    // element's text, so a list is kept item for item when its stored text
    // does not begin or end with one.
    if (stored.size() > 1 && stored.back().unicode() > 32) {
        TZubConfigXMLFast memory; // in memory only
        memory.WriteStrings(u"A\\B"_s, items);
        if (memory.ReadStrings(u"A\\B"_s) != items)
            zubfuzz::Fault("a list written into the configuration did not read back");
        // A file holds only what XML can hold: the writer turns control
        // characters into blanks, so the file keeps every other text.
        const bool xmlText = std::all_of(stored.cbegin(), stored.cend(), [](QChar ch) {
            return ch.unicode() >= 32 && !ch.isSurrogate() && ch.unicode() < 0xFFFE;
        });
        const QString path = Scratch()->filePath(u"list.qkk"_s);
        QFile::remove(path);
        if (xmlText) {
            // A write the machine refuses (a full disk) says nothing of the format.
            try {
                {
                    TZubConfigXMLFast written;
                    written.OpenFile(path);
                    written.WriteStrings(u"A\\B"_s, items);
                }
                TZubConfigXMLFast read;
                read.OpenFile(path);
                if (read.ReadStrings(u"A\\B"_s) != items)
                    zubfuzz::Fault("a list written into a configuration file did not read back");
            } catch (const std::exception &) {
            }
        }
    }
    int type = 0;
    QString text;
    zubconfig::SplitTypedValue(QString::fromUtf8(bytes), type, text);
    zubconfig::StringValueOf(QString::fromUtf8(bytes), QString());
    int number = 0;
    zubconfig::ParseIntegerValue(QString::fromUtf8(bytes), number);
}

void ReadIniFile(const QByteArray &bytes)
{
    const QString path = WriteScratchFile(u"fuzz.ini"_s, bytes);
    try {
        TBigIniFile ini(path);
        QStringList lines;
        ini.GetStrings(lines);
        ini.HasSection(u"COMMON"_s);
        ini.ReadBool(u"COMMON"_s, u"PROGID"_s, false);
    } catch (const std::exception &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int applicationArgc = 1;
    static char name[] = "zub_fuzz";
    static char *applicationArgv[] = { name, nullptr };
    static QCoreApplication application(applicationArgc, applicationArgv);
    zubfuzz::WriteSeedsIfEmpty(*argc, *argv,
        {
            { u"project"_s,
                "\x00<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QKKonfig Version=\"1.1\">"
                "<DATABASE><TYP>sH2</TYP><Suche><SucheSchnell>bTrue</SucheSchnell></Suche>"
                "<LANGUAGES>lsDE|sEN</LANGUAGES></DATABASE><VIEWER QKSP=\"ML\" GUID=\"g\">"
                "<DE>sText</DE></VIEWER></QKKonfig>\n" },
            { u"document"_s,
                "\x01<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a b=\"1\" c=\"&amp;\"><d>x</d></a>" },
            { u"list"_s, "\x02one\ntwo|three\n#0023\n" },
            { u"ini"_s, "\x03[COMMON]\nPROGID=12\nPATH=C:\\x\n[COMMON]\nA=1\n" },
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0:
        ReadProjectFile(bytes);
        break;
    case 1:
        RoundTripDocument(bytes);
        break;
    case 2:
        RoundTripList(bytes);
        break;
    default:
        ReadIniFile(bytes);
        break;
    }
    return 0;
}
