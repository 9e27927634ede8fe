#include "model/zub_sen_line.h"

#include "foundation/text/zub_format.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString FormatSenLine(int left, int top, int right, int bottom, const QString &art,
    const QString &text, bool *clamped)
{
    bool changed = false;
    const auto field = [&changed](int value) {
        const int kept = std::clamp(value, SenCoordinateMin, SenCoordinateMax);
        changed = changed || kept != value;
        return kept;
    };
    const QString line = WideFormat(u"%5.5d%5.5d%5.5d%5.5d%s%s"_s, field(left), field(top),
        field(right), field(bottom), art.left(1), text);
    if (clamped)
        *clamped = changed;
    return line;
}
