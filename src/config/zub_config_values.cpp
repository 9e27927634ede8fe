#include "config/zub_config_values.h"

#include "foundation/text/zub_string_utils.h"

using namespace Qt::StringLiterals;

namespace
{

// "#" and four hexadecimal digits become that character; any other "#" stays.
QString DecodeListItem(QStringView item)
{
    QString out;
    out.reserve(item.size());
    for (qsizetype i = 0; i < item.size(); ++i) {
        const QChar c = item.at(i);
        if (c == u'#' && i + 4 < item.size()) {
            int code = 0;
            bool valid = true;
            for (qsizetype k = 1; k <= 4; ++k) {
                const int digit = HexDigitValue(item.at(i + k).unicode());
                if (digit < 0) {
                    valid = false;
                    break;
                }
                code = code * 16 + digit;
            }
            if (valid) {
                out += QChar(static_cast<char16_t>(code));
                i += 4;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

namespace zubconfig
{

QChar TypeLetter(int type)
{
    switch (type) {
    case cvtString:
        return u's';
    case cvtInteger:
        return u'i';
    case cvtBoolean:
        return u'b';
    case cvtStrings:
        return u'l';
    default:
        return QChar();
    }
}

int TypeOfLetter(QChar letter)
{
    switch (letter.unicode()) {
    case u's':
        return cvtString;
    case u'i':
        return cvtInteger;
    case u'b':
        return cvtBoolean;
    case u'l':
        return cvtStrings;
    default:
        return -1;
    }
}

bool SplitTypedValue(const QString &value, int &type, QString &text)
{
    if (value.isEmpty())
        return false;
    const int found = TypeOfLetter(value.at(0));
    if (found < 0)
        return false;
    type = found;
    text = value.mid(1);
    return true;
}

QString StringValueOf(const QString &stored, const QString &defaultValue)
{
    return stored.startsWith(u's') ? stored.mid(1) : defaultValue;
}

QString IntegerValueText(int value)
{
    return QString::number(value);
}

bool ParseIntegerValue(QStringView text, int &value)
{
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (ok)
        value = parsed;
    return ok;
}

QString BoolValueText(bool value)
{
    return value ? u"True"_s : u"False"_s;
}

bool BoolValueOf(QStringView text)
{
    return text != u"False";
}

QString TrimControlsAndBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

bool ChopLoneTrailingLf(QString &text)
{
    if (!text.endsWith(u'\n') || (text.size() >= 2 && text.at(text.size() - 2) == u'\r'))
        return false;
    text.chop(1);
    return true;
}

} // namespace zubconfig

QString EncodeConfigList(const QStringList &items)
{
    QString out = u"l"_s;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += u'|';
        out += u's';
        for (const QChar c : items.at(i)) {
            if (c == u'|')
                out += u"#007C"_s;
            else if (c == u'#')
                out += u"#0023"_s;
            else
                out += c;
        }
    }
    return out;
}

QStringList DecodeConfigList(QStringView text)
{
    QStringList items;
    if (text.isEmpty())
        return items;
    for (const QStringView item : text.split(u'|'))
        items.append(DecodeListItem(item.mid(qMin<qsizetype>(1, item.size()))));
    return items;
}
