// Turns a text table into the C++ source of a language pack (lang_xx.so).
//
//   zub_langpack_gen --table lang_fr.txt --output lang_fr.cpp
//                    [--version 2.5.0.1] [--bitmap flag.png]
//
// The table is UTF-8 text, one entry a line:
//   # comment                     ignored, like empty lines
//   @Author<TAB>text              the pack's author; likewise @Description,
//                                 @SPK (language code), @FullName, @SpkId,
//                                 @MaxEntry (default: the highest text number),
//                                 @Version (overridden by --version),
//                                 @Sources (yes: every text is also its own
//                                 German source text, for the German pack),
//                                 @SourceOffset (default 4000)
//   N<TAB>text                    the text of number N
//   N<TAB>text<TAB>source         the same, and the German source text of N
// In texts, \t, \n, \r and \\ stand for a tab, a line break, a carriage return
// and a backslash. Source texts sit at N + offset; the offset is doubled when
// the pack holds as many texts as the offset or more, as the manager expects.

#include "platform/zub_atomic_file.h"
#include "ui/zub_language_pack_abi.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace
{

struct Table {
    QMap<QString, QString> headers;
    QMap<int, QString> texts;
    QMap<int, QString> sources;
};

[[noreturn]] void Fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

QString Unescape(const QString &text, const QString &where)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (i + 1 >= text.size())
            Fail(where + u": backslash at the end of the text"_s);
        const QChar n = text.at(++i);
        if (n == u't')
            out += u'\t';
        else if (n == u'n')
            out += u'\n';
        else if (n == u'r')
            out += u'\r';
        else if (n == u'\\')
            out += u'\\';
        else
            Fail(where + u": unknown escape \\"_s + n);
    }
    return out;
}

int ParseNumber(const QString &text, const QString &where)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1)
        Fail(where + u": \""_s + text + u"\" is not a text number"_s);
    return n;
}

Table ReadTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path + u": "_s + file.errorString());
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString content = QString::fromUtf8(bytes);

    Table table;
    QList<std::pair<int, QString>> rawSources;
    bool sourcesFromTexts = false;
    const QStringList lines = content.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString where = path + u':' + QString::number(i + 1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList cols = line.split(u'\t');
        if (cols.size() < 2)
            Fail(where + u": a line needs a tab"_s);
        if (line.startsWith(u'@')) {
            table.headers.insert(cols.at(0).mid(1), Unescape(cols.mid(1).join(u'\t'), where));
            continue;
        }
        if (cols.size() > 3)
            Fail(where + u": too many columns"_s);
        const int number = ParseNumber(cols.at(0), where);
        if (table.texts.contains(number))
            Fail(where + u": text number "_s + cols.at(0) + u" given twice"_s);
        const QString text = Unescape(cols.at(1), where);
        if (!text.isEmpty())
            table.texts.insert(number, text);
        if (cols.size() == 3)
            rawSources.append({ number, Unescape(cols.at(2), where) });
        else
            rawSources.append({ number, QString() });
    }

    const QString sourcesFlag = table.headers.value(u"Sources"_s).toLower();
    sourcesFromTexts = sourcesFlag == u"yes"_s || sourcesFlag == u"1"_s;
    for (const auto &[number, source] : rawSources) {
        if (!source.isEmpty())
            table.sources.insert(number, source);
        else if (sourcesFromTexts && table.texts.contains(number))
            table.sources.insert(number, table.texts.value(number));
    }
    return table;
}

// A UTF-8 C string literal; every byte outside plain ASCII as an octal escape.
QByteArray CString(const QString &text)
{
    QByteArray out = "\"";
    for (const char ch : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\' || b == '?' || b < 0x20 || b >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", b);
            out += buf;
        } else {
            out += static_cast<char>(b);
        }
    }
    out += '"';
    return out;
}

QByteArray Generate(const Table &table, const QString &version, const QByteArray &png)
{
    const auto header
        = [&](const char *key) { return table.headers.value(QString::fromLatin1(key)); };
    for (const char *required : { "Author", "Description", "SPK", "FullName", "SpkId" }) {
        if (!table.headers.contains(QString::fromLatin1(required)))
            Fail(u"the table lacks @"_s + QString::fromLatin1(required));
    }
    bool ok = false;
    const int spkId = header("SpkId").toInt(&ok);
    if (!ok)
        Fail(u"@SpkId is not a number"_s);
    int maxEntry = table.texts.isEmpty() ? 0 : table.texts.lastKey();
    if (!header("MaxEntry").isEmpty()) {
        maxEntry = header("MaxEntry").toInt(&ok);
        if (!ok || maxEntry < 0)
            Fail(u"@MaxEntry is not a number"_s);
    }
    int offset = zub::langpack::DefaultSourceOffset;
    if (!header("SourceOffset").isEmpty()) {
        offset = header("SourceOffset").toInt(&ok);
        if (!ok || offset < 1)
            Fail(u"@SourceOffset is not a number"_s);
    }
    if (maxEntry >= offset)
        offset *= 2;

    QMap<int, QString> entries = table.texts;
    for (auto it = table.sources.cbegin(); it != table.sources.cend(); ++it) {
        const int id = it.key() + offset;
        if (entries.contains(id))
            Fail(u"table id "_s + QString::number(id) + u" holds a text and a source text"_s);
        entries.insert(id, it.value());
    }

    QByteArray out;
    out += "// Generated by zub_langpack_gen. Do not edit.\n";
    out += "#include \"ui/zub_language_pack_abi.h\"\n\n#include <cstddef>\n\n";
    out += "#define ZUB_PACK_EXPORT extern \"C\" __attribute__((visibility(\"default\")))\n\n";
    out += "namespace {\n\nstruct Entry\n{\n    int32_t id;\n    int32_t start;\n    int32_t "
           "length;\n};\n\n";

    QByteArray pool;
    QByteArray table16;
    int start = 0;
    int column = 0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const QString &text = it.value();
        table16 += "    {" + QByteArray::number(it.key()) + ", " + QByteArray::number(start) + ", "
            + QByteArray::number(text.size()) + "},\n";
        for (const QChar c : text) {
            pool += "0x" + QByteArray::number(c.unicode(), 16) + ",";
            if (++column % 16 == 0)
                pool += "\n    ";
        }
        start += static_cast<int>(text.size());
    }
    out += "const char16_t kPool[] = {\n    " + pool + "0};\n\n";
    out += "const Entry kEntries[] = {\n" + table16 + "    {0, 0, 0}};\n";
    out += "const std::size_t kEntryCount = " + QByteArray::number(entries.size()) + ";\n\n";
    if (!png.isEmpty()) {
        out += "const uint8_t kBitmap[] = {";
        for (qsizetype i = 0; i < png.size(); ++i) {
            if (i % 16 == 0)
                out += "\n    ";
            out += QByteArray::number(static_cast<unsigned char>(png.at(i))) + ",";
        }
        out += "};\n\n";
    }
    out += "} // namespace\n\n";

    const auto textExport = [&](const char *name, const QString &value) {
        out += "ZUB_PACK_EXPORT const char *" + QByteArray(name) + "(void)\n{\n    return "
            + CString(value) + ";\n}\n\n";
    };
    textExport("GetAuthor", header("Author"));
    textExport("GetDescription", header("Description"));
    textExport("GetSPK", header("SPK"));
    textExport("GetFullNameUTF8", header("FullName"));
    textExport("GetFileVersionText", version.isNull() ? header("Version") : version);
    out += "ZUB_PACK_EXPORT int32_t GetSpkId(void)\n{\n    return " + QByteArray::number(spkId)
        + ";\n}\n\n";
    out += "ZUB_PACK_EXPORT int32_t GetMaxEntry(void)\n{\n    return "
        + QByteArray::number(maxEntry) + ";\n}\n\n";
    out += "ZUB_PACK_EXPORT int32_t GetStringW(int32_t id, char16_t *buffer, int32_t capacity)\n"
           "{\n"
           "    std::size_t lo = 0;\n"
           "    std::size_t hi = kEntryCount;\n"
           "    while (lo < hi) {\n"
           "        const std::size_t mid = (lo + hi) / 2;\n"
           "        if (kEntries[mid].id < id)\n"
           "            lo = mid + 1;\n"
           "        else\n"
           "            hi = mid;\n"
           "    }\n"
           "    if (lo == kEntryCount || kEntries[lo].id != id || buffer == nullptr || capacity < "
           "1)\n"
           "        return 0;\n"
           "    int32_t n = kEntries[lo].length;\n"
           "    if (n > capacity - 1)\n"
           "        n = capacity - 1;\n"
           "    for (int32_t i = 0; i < n; ++i)\n"
           "        buffer[i] = kPool[kEntries[lo].start + i];\n"
           "    buffer[n] = 0;\n"
           "    return n;\n"
           "}\n";
    if (!png.isEmpty()) {
        out += "\nZUB_PACK_EXPORT const uint8_t *GetBitmap(int32_t *size)\n{\n"
               "    if (size != nullptr)\n        *size = static_cast<int32_t>(sizeof kBitmap);\n"
               "    return kBitmap;\n}\n";
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString tablePath;
    QString outputPath;
    QString version;
    QString bitmapPath;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == u"--table"_s && hasValue)
            tablePath = args.at(++i);
        else if (arg == u"--output"_s && hasValue)
            outputPath = args.at(++i);
        else if (arg == u"--version"_s && hasValue)
            version = args.at(++i);
        else if (arg == u"--bitmap"_s && hasValue)
            bitmapPath = args.at(++i);
        else {
            std::fprintf(stderr, "zub_langpack_gen: unknown argument %s\n", qPrintable(arg));
            return 2;
        }
    }
    if (tablePath.isEmpty() || outputPath.isEmpty()) {
        std::fprintf(stderr,
            "usage: zub_langpack_gen --table FILE --output FILE "
            "[--version TEXT] [--bitmap PNG]\n");
        return 2;
    }
    try {
        const Table table = ReadTable(tablePath);
        QByteArray png;
        if (!bitmapPath.isEmpty()) {
            QFile bitmap(bitmapPath);
            if (!bitmap.open(QIODevice::ReadOnly))
                Fail(bitmapPath + u": "_s + bitmap.errorString());
            png = bitmap.readAll();
            if (!png.startsWith("\x89PNG\r\n\x1a\n"))
                Fail(bitmapPath + u": not a PNG file"_s);
        }
        const QByteArray source = Generate(table, version, png);
        const TSaveResult saved = SaveFileAtomically(outputPath, source);
        if (!saved.Ok())
            Fail(outputPath + u": "_s + saved.errorText);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "zub_langpack_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
