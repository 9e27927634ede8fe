#include "foundation/text/zub_html_snippets.h"

#include "foundation/text/zub_string_list.h"

#include <QStringList>

#include <optional>

namespace
{

const QString HtmlOpen = QStringLiteral("<html>");
const QString HtmlClose = QStringLiteral("</html>");
const QString ImgSrc = QStringLiteral("<img src=");
const QString BoolPrefix = QStringLiteral("BOOL_");

QString CharRef(char32_t code)
{
    return QStringLiteral("&#%1;").arg(quint32(code));
}

// Decodes the numeric references from the left; the first one that is not a
// number (or a "&#" without a later ";") ends the decoding.
QString DecodeReferences(const QString &text)
{
    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = result.indexOf(QLatin1String("&#"), from);
        if (start < 0)
            break;
        const qsizetype end = result.indexOf(QLatin1Char(';'), start + 2);
        if (end < 0)
            break;
        const QStringView digits = QStringView(result).mid(start + 2, end - start - 2);
        bool isNumber = !digits.isEmpty();
        for (QChar c : digits)
            isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const uint code = isNumber ? digits.toUInt(&isNumber) : 0;
        if (!isNumber || code > 0x10FFFF)
            break;
        const char32_t ucs4 = code;
        const QString character = QString::fromUcs4(&ucs4, 1);
        result.replace(start, end - start + 1, character);
        from = start + character.size();
    }
    return result;
}

// The text between "<img src=" and a double quote and the next double quote.
QString FirstImageReference(const QString &text)
{
    const QString marker = ImgSrc + QLatin1Char('"');
    const qsizetype start = text.indexOf(marker);
    if (start < 0)
        return QString();
    const qsizetype from = start + marker.size();
    const qsizetype end = text.indexOf(QLatin1Char('"'), from);
    if (end < 0)
        return QString();
    return text.mid(from, end - from);
}

// The value a check-box picture shows (the part after "BOOL_" of its third
// field), or nothing.
std::optional<QString> CheckBoxValue(const QString &reference)
{
    QString fields = reference;
    const qsizetype semicolon = fields.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        fields[semicolon] = QLatin1Char(',');
    const QStringList parts = fields.split(QLatin1Char(','));
    if (parts.size() < 3 || !parts.at(2).startsWith(BoolPrefix))
        return std::nullopt;
    return parts.mid(2).join(QLatin1Char(',')).mid(BoolPrefix.size());
}

// The HTML blocks of a text: while the rest is an HTML text, the part up to
// and including its first "</html>".
QStringList HtmlBlocks(const QString &text)
{
    QStringList blocks;
    QString rest = text;
    while (IsHtmlText(rest)) {
        const qsizetype end = rest.indexOf(HtmlClose) + HtmlClose.size();
        blocks.append(rest.left(end));
        rest.remove(0, end);
    }
    return blocks;
}

} // namespace

bool IsHtmlText(const QString &text)
{
    return text.startsWith(HtmlOpen) && text.contains(HtmlClose);
}

QString HtmlWrap(const QString &text, bool wrap)
{
    return wrap ? HtmlOpen + text + HtmlClose : text;
}

QString HtmlUnwrap(const QString &text)
{
    if (!IsHtmlText(text))
        return text;
    QString result = text;
    result.remove(HtmlOpen);
    result.remove(HtmlClose);
    return result;
}

bool HasHtmlImage(const QString &text)
{
    return text.contains(ImgSrc + QLatin1Char('"'));
}

QString TextToHtml(const QString &text, bool nonBreakingBlanks, bool lineBreaks)
{
    QString result;
    result.reserve(text.size() + text.size() / 4);
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u > 0x7F) {
            // A surrogate pair is one character and gets one reference.
            if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
                result += CharRef(QChar::surrogateToUcs4(c, text.at(i + 1)));
                ++i;
            } else {
                result += CharRef(u);
            }
        } else if (u == '"' || u == '&' || u == '<' || u == '>') {
            result += CharRef(u);
        } else if (u == ' ') {
            result += nonBreakingBlanks ? QStringLiteral("&#160;") : QStringLiteral(" ");
        } else if (u == '\r' || u == '\n') {
            if (u == '\r' && i + 1 < length && text.at(i + 1) == QLatin1Char('\n')) {
                if (lineBreaks)
                    result += QStringLiteral("<br>");
                else if (nonBreakingBlanks)
                    result += QStringLiteral("&#160;");
                ++i;
            }
        } else {
            result += c;
        }
    }
    return result;
}

QString TextToHtmlLabel(const QString &text)
{
    return HtmlWrap(TextToHtml(text, true, true), true);
}

QString HtmlToText(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("<br>"), CrLf);
    for (;;) {
        const qsizetype open = result.indexOf(QLatin1Char('<'));
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break;
        result.remove(open, close - open + 1);
    }
    if (result.contains(QLatin1String("&#")) && result.contains(QLatin1Char(';')))
        result = DecodeReferences(result);
    result.replace(QChar(0x00A0), QLatin1Char(' '));
    return result;
}

QString HtmlImageSource(const QString &text, int fieldIndex)
{
    if (!IsHtmlText(text) || !HasHtmlImage(text))
        return QString();
    QString reference = FirstImageReference(text);
    if (fieldIndex < 0)
        return reference;
    const qsizetype semicolon = reference.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        reference[semicolon] = QLatin1Char(',');
    qsizetype from = 0;
    for (int comma = 0; comma <= fieldIndex; ++comma) {
        const qsizetype found = reference.indexOf(QLatin1Char(','), from);
        if (found < 0)
            return reference;
        from = found + 1;
    }
    return reference.mid(from);
}

QString HtmlImageSources(const QString &text)
{
    QStringList references;
    for (const QString &block : HtmlBlocks(text)) {
        const QString reference = HtmlImageSource(block);
        if (!reference.isEmpty())
            references.append(reference);
    }
    return references.join(QLatin1Char(';'));
}

QString HtmlLabelToText(const QString &text, bool oneLine)
{
    if (!IsHtmlText(text))
        return text;
    QStringList values;
    for (const QString &block : HtmlBlocks(text)) {
        if (const auto value = CheckBoxValue(HtmlImageSource(block)))
            values.append(*value);
    }
    QString result = values.join(QLatin1Char(';')) + HtmlToText(text);
    if (oneLine)
        result.replace(CrLf, QStringLiteral(" "));
    return result;
}

QString HtmlImage(const QString &pictureName, bool wrap)
{
    return HtmlWrap(QStringLiteral("<img src=\"%1\">").arg(pictureName), wrap);
}

QString HtmlAlign(const QString &text, int alignment)
{
    if (!IsHtmlText(text))
        return text;
    const QString align = alignment == HtmlAlignLeft ? QStringLiteral("left")
        : alignment == HtmlAlignRight                ? QStringLiteral("right")
                                                     : QStringLiteral("center");
    return HtmlWrap(QStringLiteral("<p align=\"%1\">%2</p>").arg(align, HtmlUnwrap(text)));
}

QString HtmlFontColor(const QString &text, const QColor &colour)
{
    if (!IsHtmlText(text))
        return text;
    return HtmlWrap(QStringLiteral("<font color=\"%1\">%2</font>")
                        .arg(colour.name(QColor::HexRgb), HtmlUnwrap(text)));
}

QString HtmlLink(const QString &text, const QString &target)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text);
}

QString EscapeToPathName(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QString result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char b = bytes.at(i);
        const bool kept = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')
            || b == '-' || b == '.' || b == '\\' || b == '~' || (b == ':' && i == 1);
        if (kept)
            result += QLatin1Char(b);
        else if (b == '_')
            result += QStringLiteral("__");
        else
            result += QStringLiteral("_%1").arg(uint(quint8(b)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}
