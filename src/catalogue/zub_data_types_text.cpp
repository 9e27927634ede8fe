// The date, date-time and string types, and the regular expressions of
// string formats.

#include "catalogue/zub_data_types.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_data_type_html.h"
#include "catalogue/zub_prices.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_type_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_html_snippets.h"
#include "ui/zub_translate.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

// --- dates ----------------------------------------------------------------------------

QString TDataTypeDate::FormatValue(
    const QString &value, const QString &language, const TTypeConfig *config, bool &formatted)
{
    formatted = false;
    const auto *date = dynamic_cast<const TDateTypeConfig *>(config);
    if (!date || !IsValidDateStamp(value))
        return value;
    QDate result;
    const QString text = FormatDateStampTo(date, value, language, result);
    formatted = true;
    return text;
}

QString TDataTypeDateTime::FormatValue(
    const QString &value, const QString &language, const TTypeConfig *config, bool &formatted)
{
    formatted = false;
    const auto *date = dynamic_cast<const TDateTypeConfig *>(config);
    if (!date || !IsValidDateTimeStamp(value))
        return value;
    QDateTime result;
    const QString text = FormatDateTimeStampTo(date, value, language, result);
    formatted = true;
    return text;
}

QString TDataTypeDate::GetHtml(
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    bool formatted = false;
    // an invalid stamp is escaped as well: it is stored text like any other
    return HtmlWrapped(HtmlEscaped(FormatValue(value, language, config, formatted)), wrap);
}

QString TDataTypeDate::GetHtmlVariant(
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    return GetHtml(value, language, config, wrap);
}

QString TDataTypeDate::GetExportHtml(QStringList *, QStringList *, const QString &value,
    const QString &language, bool wrap, const QString &, const TTypeConfig *config)
{
    return GetHtml(value, language, config, wrap);
}

QString TDataTypeDate::GetPrintText(const QString &, const QString &, const QString &value,
    const QString &language, const TTypeConfig *config)
{
    bool formatted = false;
    return FormatValue(value, language, config, formatted);
}

// --- strings --------------------------------------------------------------------------

QString TDataTypeFormatString::FormatValue(
    const QString &value, const QString &language, const TTypeConfig *config)
{
    const auto *format = dynamic_cast<const TFormatStringTypeConfig *>(config);
    if (!format)
        return value;
    const auto attempt = [&](const QString &expression, const QString &templateText,
                             QString &result) {
        try {
            TQKRegExpr regex;
            regex.SetExpression(expression);
            regex.SetInputText(value);
            if (!regex.IsFullMatch(false))
                return false;
            result = regex.ReplaceWhole(templateText);
            return true;
        } catch (const std::exception &e) {
            qCWarning(lcCatalogue).noquote() << "string format failed:" << GetExceptionMessage(e);
            return false;
        }
    };
    QString result;
    const QString mainTemplate = format->FormatStringVisualMultiSprach.GetText(language);
    if (!format->FormatStringDBRegex.trimmed().isEmpty() && !mainTemplate.isEmpty()
        && attempt(format->FormatStringDBRegex, mainTemplate, result))
        return result;
    for (int i = 0; i < format->FormatCount(); ++i) {
        const QString expression = format->GetFormatInDB(i);
        const TZubMultiSprache *vis = format->GetFormatVis(i);
        const QString templateText = vis ? vis->GetText(language) : QString();
        if (expression.trimmed().isEmpty() || templateText.trimmed().isEmpty())
            continue;
        if (attempt(expression, templateText, result))
            return result;
    }
    return value;
}

namespace
{

// The quantity of a parts-list row and of a schematic's part link: stored as
// text with "," or "." as the catalogue was authored.
bool IsQuantityField(const QString &table, const QString &field)
{
    return (table == ZubTable::KATALOG && field == u"K_MENGE")
        || (table == ZubTable::EPARTLINK && field == u"EP_QUANT");
}

// The value as the string format shows it; a quantity that no format
// changes is shown as a number of the interface language.
QString ShownValue(const QString &table, const QString &field, const QString &value,
    const QString &language, const TTypeConfig *config)
{
    const QString text = TDataTypeFormatString::FormatValue(value, language, config);
    return text == value && IsQuantityField(table, field) ? DisplayStoredNumber(value) : text;
}

} // namespace

QString TDataTypeFormatString::GetFieldText(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config)
{
    return ShownValue(table, field, value, language, config);
}

QString TDataTypeFormatString::GetFieldHtml(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    return HtmlWrapped(HtmlEscaped(ShownValue(table, field, value, language, config)), wrap);
}

QString TDataTypeFormatString::GetFieldHtmlVariant(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    return GetFieldHtml(table, field, value, language, config, wrap);
}

QString TDataTypeFormatString::GetPrintText(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config)
{
    return DoubleHashes(ShownValue(table, field, value, language, config));
}

QString TDataTypeFormatString::GetExportText(const QString &, const QString &,
    const QString &value, const QString &, const TTypeConfig *config)
{
    QString result = value;
    if (result.startsWith(u"<html>"_s) && result.contains(u"</html>"_s)) {
        result.remove(u"<html>"_s);
        result.remove(u"</html>"_s);
    }
    const auto *format = dynamic_cast<const TFormatStringTypeConfig *>(config);
    if (format && !format->IsEmpty() && !format->CharsToRemoveAtVisToDBConversion.isEmpty()) {
        for (const QChar ch : format->CharsToRemoveAtVisToDBConversion)
            result.remove(ch);
    }
    return result;
}

// --- regular expressions --------------------------------------------------------------

bool TQKRegExpr::IsFullMatch(bool caseInsensitive) const
{
    if (m_expression.isEmpty())
        return false;
    return WholeMatch(caseInsensitive).hasMatch();
}

QRegularExpressionMatch TQKRegExpr::WholeMatch(bool caseInsensitive) const
{
    // an explicit anchor: the expression must cover the whole input
    const QRegularExpression regex(QRegularExpression::anchoredPattern(m_expression),
        caseInsensitive ? QRegularExpression::CaseInsensitiveOption
                        : QRegularExpression::NoPatternOption);
    if (m_expression.isEmpty() || !regex.isValid())
        return QRegularExpressionMatch();
    return regex.match(m_input);
}

namespace
{

// The template with "$n", "${n}" and "$$" filled from the match.
QString Substitute(const QString &templateText, const QRegularExpressionMatch &match)
{
    QString result;
    for (qsizetype i = 0; i < templateText.size(); ++i) {
        const QChar ch = templateText.at(i);
        if (ch != u'$' || i + 1 >= templateText.size()) {
            result += ch;
            continue;
        }
        const QChar next = templateText.at(i + 1);
        if (next == u'$') {
            result += u'$';
            ++i;
        } else if (next.isDigit()) {
            qsizetype end = i + 1;
            while (end < templateText.size() && templateText.at(end).isDigit()
                && templateText.mid(i + 1, end - i).toInt() <= match.lastCapturedIndex())
                ++end;
            // at least one digit, even for a group that does not exist
            if (end == i + 1)
                end = i + 2;
            const int group = templateText.mid(i + 1, end - i - 1).toInt();
            result += match.captured(group);
            i = end - 1;
        } else if (next == u'{') {
            const qsizetype close = templateText.indexOf(u'}', i + 2);
            bool ok = false;
            const int group
                = close > 0 ? templateText.mid(i + 2, close - i - 2).toInt(&ok) : -1;
            if (ok) {
                result += match.captured(group);
                i = close;
            } else {
                result += ch;
            }
        } else {
            result += ch;
        }
    }
    return result;
}

} // namespace

QString TQKRegExpr::ReplaceWhole(const QString &templateText) const
{
    const QRegularExpressionMatch match = WholeMatch(false);
    return match.hasMatch() ? Substitute(templateText, match) : m_input;
}

QString TQKRegExpr::Replace(const QString &templateText, bool useSubstitution) const
{
    const QRegularExpression regex(m_expression);
    if (m_expression.isEmpty() || !regex.isValid())
        return m_input;
    QString result;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = regex.globalMatch(m_input);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += m_input.mid(last, match.capturedStart() - last);
        result += useSubstitution ? Substitute(templateText, match) : templateText;
        last = match.capturedEnd();
    }
    result += m_input.mid(last);
    return result;
}

bool RegExMatches(const QString &expression, const QString &text)
{
    if (expression.isEmpty())
        return false;
    const QRegularExpression regex(expression);
    return regex.isValid() && regex.match(text).hasMatch();
}

QString RegExMatchGroup(
    const QString &expression, const QString &text, int group, bool showNoMatch)
{
    if (expression.isEmpty())
        return QString();
    const QRegularExpression regex(expression);
    if (regex.isValid()) {
        const QRegularExpressionMatch match = regex.match(text);
        if (match.hasMatch() && group >= 0 && group <= match.lastCapturedIndex())
            return match.captured(group);
    }
    return showNoMatch ? TranslateW(u"!!Keine Übereinstimmung gefunden"_s) : QString();
}
