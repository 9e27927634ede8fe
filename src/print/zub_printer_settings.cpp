/*
 * Turns printer settings into bytes and back. ToBlock writes a marker, a version and the values in
 * little-endian order, and FromBlock reads the same sequence, so the two must change together.
 * Data without the marker is tried as a Windows DEVMODE, whose values are taken from fixed offsets
 * once its lengths have been checked. A block that cannot be read gives an empty optional and a
 * warning in the log.
 */
#include "print/zub_printer_settings.h"

#include "print/print_logging.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace
{

const QByteArray g_magic("ZUBPRINTER");
constexpr quint16 g_version = 1;

// DEVMODE: the device name (32 characters), then spec version, driver
// version, size, driver extra, fields, and in the printer part of the union
// orientation, paper size, paper length and paper width.
constexpr int DeviceNameChars = 32;
constexpr quint32 FieldOrientation = 0x1;
constexpr quint32 FieldPaperSize = 0x2;
constexpr quint32 FieldPaperLength = 0x4;
constexpr quint32 FieldPaperWidth = 0x8;

// With a wide name the size field lies at 64 + 4 = 68, the field mask at 72 and the printer part
// at 76, so the paper width ends at byte 84. With an 8-bit name each of these is 32 lower.
std::optional<TPrinterSettings> FromWindowsBlock(const QByteArray &block, bool wide)
{
    const int nameBytes = wide ? DeviceNameChars * 2 : DeviceNameChars;
    const int sizeAt = nameBytes + 4;
    if (block.size() < nameBytes + 20)
        return std::nullopt;
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(block.constData() + at); };
    const quint16 size = u16(sizeAt);
    const quint16 extra = u16(sizeAt + 2);
    // the fixed part reaches at least to the paper width, and size and
    // driver extra lie within the data
    if (size < nameBytes + 20 || size > 1024 || qsizetype(size) + extra > block.size())
        return std::nullopt;
    const quint32 fields = qFromLittleEndian<quint32>(block.constData() + sizeAt + 4);
    TPrinterSettings settings;
    settings.FromWindows = true;
    if (wide) {
        QString name;
        // A name that fills all 32 characters has no terminator, so the count ends the loop as
        // well.
        for (int i = 0; i < DeviceNameChars; ++i) {
            const char16_t c = u16(i * 2);
            if (c == 0)
                break;
            name += QChar(c);
        }
        settings.PrinterName = name;
    } else {
        const QByteArray name = block.left(DeviceNameChars);
        const qsizetype end = name.indexOf('\0');
        settings.PrinterName = QString::fromLatin1(end < 0 ? name : name.left(end));
    }
    const int unionAt = sizeAt + 8;
    // A value is taken over when its bit is set in the mask; otherwise the default of
    // TPrinterSettings stays.
    if (fields & FieldOrientation)
        settings.Orientation = qint16(u16(unionAt)) == 2 ? 2 : 1;
    if (fields & FieldPaperSize)
        settings.PaperKind = qint16(u16(unionAt + 2));
    if (fields & FieldPaperLength)
        settings.PaperLength = qint16(u16(unionAt + 4));
    if (fields & FieldPaperWidth)
        settings.PaperWidth = qint16(u16(unionAt + 6));
    return settings;
}

} // namespace

QByteArray TPrinterSettings::ToBlock() const
{
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Written raw, without the length QDataStream puts before a QByteArray, so that FromBlock
    // finds the marker at byte 0.
    out.writeRawData(g_magic.constData(), int(g_magic.size()));
    out << g_version << PrinterName << qint32(PaperKind) << qint32(Orientation)
        << qint32(PaperWidth) << qint32(PaperLength);
    return block;
}

std::optional<TPrinterSettings> TPrinterSettings::FromBlock(const QByteArray &block)
{
    if (block.startsWith(g_magic)) {
        QDataStream in(block.mid(g_magic.size()));
        in.setByteOrder(QDataStream::LittleEndian);
        quint16 version = 0;
        TPrinterSettings settings;
        qint32 paper = 0;
        qint32 orientation = 0;
        qint32 width = 0;
        qint32 length = 0;
        in >> version >> settings.PrinterName >> paper >> orientation >> width >> length;
        // Higher versions are accepted and their leading values read as in version 1. A block that
        // ends too early leaves a status other than Ok.
        if (in.status() != QDataStream::Ok || version < 1) {
            qCWarning(lcPrint) << "printer settings block cannot be read";
            return std::nullopt;
        }
        settings.PaperKind = paper;
        settings.Orientation = orientation == 2 ? 2 : 1;
        settings.PaperWidth = width;
        settings.PaperLength = length;
        return settings;
    }
    // a wide DEVMODE: its name's characters have a zero high byte
    const bool wide = block.size() > 2 && block.at(0) != 0 && block.at(1) == 0;
    if (auto settings = FromWindowsBlock(block, wide))
        return settings;
    qCWarning(lcPrint) << "printer settings block of" << block.size() << "bytes not recognised";
    return std::nullopt;
}
