#include "update/zub_transfer_texts.h"

#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace
{

const QStringList &Units(bool rate, TTransferMode mode)
{
    static const QStringList rates { u"Byte/sec"_s, u"kB/sec"_s, u"MB/sec"_s };
    static const QStringList sizes { u"Byte"_s, u"kB"_s, u"MB"_s };
    static const QStringList percent { u"Prozent"_s, u"Prozent"_s, u"Prozent"_s };
    if (mode == tmUpload)
        return percent;
    return rate ? rates : sizes;
}

void Scale(qint64 value, double &scaled, int &unit)
{
    scaled = double(value);
    unit = 0;
    while (scaled > 1024 && unit < 2) {
        scaled /= 1000;
        ++unit;
    }
}

} // namespace

QString TransferSizeText(qint64 position, qint64 maximum, TTransferMode mode)
{
    const QStringList &units = Units(false, mode);
    double value = 0;
    int unit = 0;
    Scale(position, value, unit);
    if (maximum == 0)
        return WideFormat(DisplayFormatSettings(), u"%.2f %s"_s, { value, units.at(unit) });
    double maxValue = 0;
    int maxUnit = 0;
    Scale(maximum, maxValue, maxUnit);
    return WideFormat(DisplayFormatSettings(), u"%.2f %s %s %.2f %s"_s,
        { value, units.at(unit), TranslateW(u"!!von"_s), maxValue, units.at(maxUnit) });
}

QString TransferRateText(qint64 bytesPerSecond, TTransferMode mode)
{
    double value = 0;
    int unit = 0;
    Scale(bytesPerSecond, value, unit);
    return WideFormat(DisplayFormatSettings(), u"%.2f %s"_s, { value, Units(true, mode).at(unit) });
}
