/*
 * Turns raw bytes into a parsed drawing, inflating or deciphering them first where needed, and
 * keeps drawings in memory under generated names. A caller stores bytes with their password, gets
 * a name back, looks both up by that name and passes them on to be parsed. The store is shared by
 * the whole process, and an entry stays until its name is released.
 */
#include "viewers/svg/zub_svg_source.h"

#include "viewers/svg/viewers_svg_logging.h"
#include "viewers/svg/zub_svg_dom.h"

#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

struct TMemoryDrawing {
    QByteArray data;
    QString password;
};

struct TMemoryDrawings {
    QHash<QString, TMemoryDrawing> drawings;
    quint64 next = 1;
};

TMemoryDrawings &MemoryDrawings()
{
    static TMemoryDrawings memory;
    return memory;
}

bool IsXmlData(const QByteArray &data)
{
    // QBuffer wants a pointer to a non-const array; the copy shares its bytes with the original,
    // so it costs little.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return IsXmlStream(&buffer);
}

// A zlib stream inflated (a gzip member the document model inflates
// itself); anything else as it is.
QByteArray Inflated(const QByteArray &data)
{
    QByteArray copy = data;
    QBuffer source(&copy);
    source.open(QIODevice::ReadOnly);
    if (!IsZlibStream(&source))
        return data;
    QByteArray inflated;
    QBuffer target(&inflated);
    target.open(QIODevice::WriteOnly);
    // A failed inflation gives back the input, so the parser reports the error and not this step.
    return ZlibDecompress(&source, &target) ? inflated : data;
}

std::shared_ptr<TSvgDom> ParseSvg(const QByteArray &data)
{
    return TSvgDom::FromData(Inflated(data));
}

} // namespace

bool IsSvgAddress(const QString &name)
{
    return name.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || name.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

bool IsSvgFileContent(const QByteArray &data)
{
    // Content is examined only below this size: 999 bytes must prove to be XML, plain or
    // compressed, while 1000 bytes pass unread and can still fail in ReadSvgDocument.
    if (data.size() >= 1000)
        return true;
    if (IsXmlData(data))
        return true;
    QByteArray copy = data;
    QBuffer compressed(&copy);
    compressed.open(QIODevice::ReadOnly);
    if (!IsCompressedStream(&compressed))
        return false;
    QByteArray inflated;
    QBuffer target(&inflated);
    target.open(QIODevice::WriteOnly);
    if (!DecompressStream(&compressed, &target, true))
        return false;
    return IsXmlData(inflated);
}

QString KeepSvgInMemory(const QByteArray &data, const QString &password)
{
    TMemoryDrawings &memory = MemoryDrawings();
    // The counter never goes back, so after "svgmem:1.svg" is released the next name is still
    // "svgmem:2.svg" and an old name cannot reach a newer drawing.
    const QString name = u"svgmem:%1.svg"_s.arg(memory.next++);
    memory.drawings.insert(name, { data, password });
    return name;
}

// On a miss both output arguments keep their former values.
bool FindSvgInMemory(const QString &name, QByteArray &data, QString &password)
{
    const TMemoryDrawings &memory = MemoryDrawings();
    const auto found = memory.drawings.constFind(name);
    if (found == memory.drawings.constEnd())
        return false;
    data = found->data;
    password = found->password;
    return true;
}

void ReleaseSvgInMemory(const QString &name)
{
    // An unknown or already released name changes nothing.
    MemoryDrawings().drawings.remove(name);
}

std::shared_ptr<TSvgDom> ReadSvgDocument(
    const QByteArray &data, const QString &password, const QString &sourceName)
{
    const QString notSvg
        = TranslateW(u"!!Datei nicht im richtigen Dateiformat:"_s) + u' ' + sourceName;
    // The bytes are tried as they are first, so a password given for an unencrypted drawing does
    // no harm.
    try {
        return ParseSvg(data);
    } catch (const QKException &error) {
        if (password.isEmpty()) {
            qCDebug(lcViewersSvg) << "not an SVG drawing:" << error.WideMessage();
            throw QKException(notSvg);
        }
    }
    QByteArray plain;
    try {
        // Deciphering starts from the original bytes; ParseSvg then inflates the result if it is a
        // zlib stream.
        QByteArray cipher = data;
        QBuffer source(&cipher);
        source.open(QIODevice::ReadOnly);
        QBuffer target(&plain);
        target.open(QIODevice::WriteOnly);
        DecryptStream(&source, &target, password);
    } catch (const QKException &) {
        throw QKException(WideFormat(
            TranslateW(u"!!Datei %s konnte nicht entschlüsselt werden"_s), { sourceName }));
    }
    try {
        return ParseSvg(plain);
    } catch (const QKException &error) {
        qCDebug(lcViewersSvg) << "deciphered content is not an SVG drawing:" << error.WideMessage();
        throw QKException(notSvg);
    }
}
