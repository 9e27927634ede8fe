/*
 * Finds, reads and rewrites the anchors of an HTML line by searching its text, without building a
 * document. GetLinkText and ReplaceLinkText search for the literal href attribute, while
 * GetLinkInfo steps from anchor tag to anchor tag and reads attributes through AttributeValue.
 * Texts pass through these functions still escaped: a caller encodes with ParamValueToLinkText
 * before writing and decodes with LinkTextToParamValue after reading. No state is kept between
 * calls.
 */
#include "controls/zub_param_links.h"

#include "foundation/text/zub_comma_separated_info.h"
#include "foundation/text/zub_html_snippets.h"

using namespace Qt::StringLiterals;

namespace
{

const QString HrefStart = QStringLiteral("href=\"");

// The value of the attribute name="..." in a tag; empty when missing.
QString AttributeValue(const QString &tag, const QString &name)
{
    qsizetype from = 0;
    const QString start = name + u"=\""_s;
    while (true) {
        const qsizetype found = tag.indexOf(start, from, Qt::CaseInsensitive);
        if (found < 0)
            return QString();
        // Only a whole attribute name counts ("xhref" is not "href").
        if (found > 0 && !tag.at(found - 1).isSpace()) {
            from = found + 1;
            continue;
        }
        const qsizetype valueStart = found + start.size();
        const qsizetype end = tag.indexOf(u'"', valueStart);
        // A value without a closing quote runs to the end of the tag.
        return end < 0 ? tag.mid(valueStart) : tag.mid(valueStart, end - valueStart);
    }
}

} // namespace

bool GetLinkText(const QString &line, const QString &href, QString &text)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype found = line.indexOf(HrefStart, from, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        const qsizetype valueStart = found + HrefStart.size();
        const qsizetype valueEnd = line.indexOf(u'"', valueStart);
        if (valueEnd < 0)
            return false;
        // Moved on before the comparison, so that a link with another name resumes the search
        // behind its own value.
        from = valueEnd + 1;
        if (QStringView(line)
                .mid(valueStart, valueEnd - valueStart)
                .compare(href, Qt::CaseInsensitive)
            != 0)
            continue;
        const qsizetype close = line.indexOf(u'>', valueEnd);
        if (close < 0)
            return false;
        // Up to the closing tag, so that a value holding "<br>" is read whole.
        qsizetype textEnd = line.indexOf(u"</a"_s, close + 1, Qt::CaseInsensitive);
        if (textEnd < 0)
            textEnd = line.indexOf(u'<', close + 1);
        // In <a href="w">12</a> the '>' is at 11 and "</a" at 14, so two characters from 12 on are
        // taken: "12".
        text = textEnd < 0 ? line.mid(close + 1) : line.mid(close + 1, textEnd - close - 1);
        return true;
    }
}

bool ReplaceLinkText(QString &line, const QString &href, const QString &value)
{
    QString old;
    if (!GetLinkText(line, href, old))
        return false;
    // The attribute with its closing quote, so that "ab" does not find "abc".
    const QString attribute = HrefStart + href + u'"';
    const qsizetype start = line.indexOf(attribute, 0, Qt::CaseInsensitive);
    if (start < 0)
        return false;
    // Framed by '>' and the closing tag, so that the old text matches as the whole element and not
    // inside an attribute or a longer text.
    const QString oldPart = u'>' + old + u"</A"_s;
    const qsizetype found = line.indexOf(oldPart, start, Qt::CaseInsensitive);
    if (found < 0)
        return false;
    // The closing tag keeps its letter case.
    const QString closing = line.mid(found + 1 + old.size(), 3);
    // The value goes in as it is, so it must already be escaped.
    line.replace(found, oldPart.size(), u'>' + value + closing);
    return true;
}

bool GetLinkInfo(const QString &line, const QString &href, TParamLinkInfo &info)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype found = line.indexOf(u"<a"_s, from, Qt::CaseInsensitive);
        if (found < 0)
            return false;
        from = found + 2;
        // A blank has to follow, otherwise "<abbr" would pass for an anchor.
        if (found + 2 >= line.size() || !line.at(found + 2).isSpace())
            continue;
        const qsizetype tagEnd = line.indexOf(u'>', found);
        if (tagEnd < 0)
            return false;
        const QString tag = line.mid(found, tagEnd - found);
        if (AttributeValue(tag, u"href"_s).compare(href, Qt::CaseInsensitive) != 0)
            continue;
        const qsizetype textEnd = line.indexOf(u"</"_s, tagEnd + 1);
        if (textEnd < 0)
            continue;
        info.Class = AttributeValue(tag, u"class"_s).toUpper();
        info.Props = AttributeValue(tag, u"props"_s);
        info.Text = line.mid(tagEnd + 1, textEnd - tagEnd - 1);
        return true;
    }
}

QString ParamValueToLinkText(const QString &value)
{
    return TextToHtml(value, true, true);
}

QString LinkTextToParamValue(const QString &text)
{
    return HtmlToText(text);
}

QStringList ParamListChoices(const QString &props)
{
    TCommaSeparatedInfo choices;
    // An attribute value ends at its first double quote, so quotes around an item can stand in
    // props only in escaped form. They must be decoded before the comma text is split.
    choices.SetCommaText(HtmlToText(props));
    return choices.Fields();
}
