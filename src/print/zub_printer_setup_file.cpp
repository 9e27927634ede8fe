/*
 * Writes printer setup files as XML and reads them back from XML or from the older binary layout.
 * ReadSetupFile empties its outputs, lets IsXmlFile choose the reader and empties them again on
 * failure, so a caller gets no half-filled result. The settings pass through TPrinterSettings as a
 * block of bytes, in Base64 within XML and raw in the binary form. A readable file may still give
 * a name without settings, and GetSetupFilePaper then answers with A4.
 */
#include "print/zub_printer_setup_file.h"

#include "config/zub_config_dom.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_base64.h"
#include "print/print_logging.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_printer_backend.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace
{

// Turns an exception from decoding into an empty result, so damaged settings do not stop the
// printer name from being read.
std::optional<TPrinterSettings> DecodeSettings(const QString &base64)
{
    try {
        return TPrinterSettings::FromBlock(Base64Decode(base64.trimmed().toLatin1()));
    } catch (const std::exception &) {
        qCWarning(lcPrint) << "printer setup file: settings are no Base64 text";
        return std::nullopt;
    }
}

// Fails when the document does not parse; missing elements are no error. With several Printer or
// DevMode_B64 elements the last usable one wins, and a last block that cannot be decoded leaves
// the settings empty even if an earlier one was good.
bool ReadXml(const QByteArray &data, const QString &fileName, QString &printerName,
    std::optional<TPrinterSettings> &settings)
{
    QDomDocument document;
    QString doctype;
    zubconfig::TDomAttributeOrder order;
    QStringList errors;
    if (!zubconfig::ParseDomDocument(data, fileName, document, doctype, order, errors)) {
        qCWarning(lcPrint) << "printer setup file" << fileName << errors;
        return false;
    }
    const QDomElement root = document.documentElement();
    for (QDomElement printer = root.firstChildElement(u"Printer"_s); !printer.isNull();
         printer = printer.nextSiblingElement(u"Printer"_s)) {
        if (printer.hasAttributes())
            printerName = zubconfig::DecodeEntities(printer.attribute(u"Name"_s));
        for (QDomElement block = printer.firstChildElement(u"DevMode_B64"_s); !block.isNull();
             block = block.nextSiblingElement(u"DevMode_B64"_s)) {
            if (block.hasChildNodes())
                settings = DecodeSettings(block.text());
        }
    }
    return true;
}

// Bytes 0-19 unused, a 32-bit length N at 20, N bytes of device names (an
// 8-byte header of offsets, then driver, device and port names), 4 unused
// bytes, then the settings block.
bool ReadBinary(const QByteArray &data, QString &printerName,
    std::optional<TPrinterSettings> &settings)
{
    if (data.size() <= 24)
        return false;
    const quint32 length = qFromLittleEndian<quint32>(data.constData() + 20);
    // At least 8, so that the header with the device offset, read below from its bytes 2 and 3,
    // lies within the names.
    if (length < 8 || length > quint32(data.size() - 24))
        return false;
    const QByteArray names = data.mid(24, length);
    const quint16 deviceAt = qFromLittleEndian<quint16>(names.constData() + 2);
    if (deviceAt < 8 || deviceAt >= names.size())
        return false;
    const qsizetype end = names.indexOf('\0', deviceAt);
    printerName = QString::fromLatin1(names.mid(deviceAt, end < 0 ? -1 : end - deviceAt));
    // With a length of 40 the names fill bytes 24 to 63, the unused bytes are 64 to 67 and the
    // block begins at 68. A file that ends before that still counts as read, with a name and no
    // settings.
    const qsizetype blockAt = 24 + qsizetype(length) + 4;
    if (blockAt < data.size())
        settings = TPrinterSettings::FromBlock(data.mid(blockAt));
    return true;
}

} // namespace

void WriteSetupFile(const QString &printerName, const std::optional<TPrinterSettings> &settings,
    const QString &fileName)
{
    std::optional<TPrinterSettings> stored = settings;
    // Without a backend, or when it has no defaults, the file gets the printer name and no
    // DevMode_B64 element.
    if (!stored) {
        if (IPrinterBackend *backend = PrinterBackend())
            stored = backend->DefaultSettings(printerName);
    }
    QDomDocument document;
    QDomElement root = document.createElement(u"VANDREL"_s);
    root.setAttribute(u"Version"_s, u"1.1"_s);
    document.appendChild(root);
    QDomElement printer = document.createElement(u"Printer"_s);
    // the name is stored escaped once more, as the files always held it
    printer.setAttribute(u"Name"_s, zubconfig::EscapeAttributeValue(printerName));
    root.appendChild(printer);
    if (stored) {
        QDomElement block = document.createElement(u"DevMode_B64"_s);
        block.appendChild(document.createTextNode(
            QString::fromLatin1(Base64Encode(stored->ToBlock()))));
        printer.appendChild(block);
    }
    SaveFileOrRaise(fileName, zubconfig::SerializeDomDocument(document, QString(), {}));
}

bool ReadSetupFile(const QString &fileName, QString &printerName,
    std::optional<TPrinterSettings> &settings)
{
    // Emptied before the first return, so that values from an earlier call cannot pass for this
    // file's.
    printerName.clear();
    settings.reset();
    QFile file(fileName);
    if (!QFileInfo::exists(fileName) || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    const bool read = IsXmlFile(fileName) ? ReadXml(data, fileName, printerName, settings)
                                          : ReadBinary(data, printerName, settings);
    if (!read) {
        qCWarning(lcPrint) << "printer setup file" << fileName << "cannot be read";
        printerName.clear();
        settings.reset();
    }
    return read;
}

int GetSetupFilePaper(const QString &fileName)
{
    QString printer;
    std::optional<TPrinterSettings> settings;
    if (ReadSetupFile(fileName, printer, settings) && settings)
        return settings->PaperKind;
    return PaperA4;
}
