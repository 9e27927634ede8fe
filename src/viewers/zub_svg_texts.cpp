/*
 * Converts numbers and colours to and from SVG attribute text through the C locale, so the user's
 * locale never changes the result.
 */
#include "viewers/zub_svg_texts.h"

#include "config/zub_config_font.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

QString FormatSvgNumber(double value)
{
    QString text = QLocale::c().toString(value, 'f', 3);
    qsizetype n = text.size();
    // The point stops this loop, so zeros of the whole part stay: "100.000" becomes "100." and
    // then "100".
    while (n > 0 && text.at(n - 1) == u'0')
        --n;
    if (n > 0 && text.at(n - 1) == u'.')
        --n;
    text.truncate(n);
    return text;
}

double ParseSvgNumber(const QString &text)
{
    QString dotted = text;
    dotted.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(dotted, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString ColorToSvgColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    const QLatin1Char zero('0');
    return u"#%1%2%3"_s.arg(rgb.red(), 2, 16, zero)
        .arg(rgb.green(), 2, 16, zero)
        .arg(rgb.blue(), 2, 16, zero)
        .toUpper();
}

QString ColorToSvgColor(int color)
{
    return ColorToSvgColor(TColorToQColor(color));
}
