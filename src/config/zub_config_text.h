#pragma once

// Small text conversions of configuration values.

#include <QString>
#include <QStringView>

namespace zubconfig
{

// Removes leading and trailing characters up to and including the blank.
inline QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

// True when the text is not empty and begins with 1, J, T, W, X or Y (either case).
inline bool TextToBool(QStringView text)
{
    if (text.isEmpty())
        return false;
    switch (text.at(0).toUpper().unicode()) {
    case u'1':
    case u'J':
    case u'T':
    case u'W':
    case u'X':
    case u'Y':
        return true;
    default:
        return false;
    }
}

// The shortest decimal text (up to 15 significant digits) with "." as separator.
inline QString FloatToStrDot(double value)
{
    return QString::number(value, 'g', 15);
}

// "," or "." as decimal separator; 0 for a text that is no number.
inline double StrToFloatDot(QString text)
{
    bool ok = false;
    const double value = text.replace(u',', u'.').toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace zubconfig
