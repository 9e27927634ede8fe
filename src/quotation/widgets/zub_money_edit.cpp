#include "quotation/widgets/zub_money_edit.h"

#include "quotation/zub_order_prices.h"

#include "foundation/text/zub_format.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString MoneyEditText(const TZubDecimal &value, int minDecimals)
{
    return value.ToFixedText(std::max(value.Scale(), std::max(minDecimals, 0)));
}

bool ReadMoneyText(
    const QString &text, const TZubDecimal &minimum, const TZubDecimal &maximum, TZubDecimal &value)
{
    const QString trimmed = text.trimmed();
    // digits, one decimal character and a sign: an exponent would hide how
    // large the figure is, and more decimals than a decimal keeps would be
    // rounded away unseen
    qsizetype decimals = -1;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar ch = trimmed.at(i);
        if ((ch == u'-' || ch == u'+') && i == 0)
            continue;
        if (ch == u'.' || ch == u',') {
            if (decimals >= 0)
                return false;
            decimals = 0;
            continue;
        }
        if (!ch.isDigit() || ch.unicode() > u'9')
            return false;
        if (decimals >= 0)
            ++decimals;
    }
    if (decimals > TZubDecimal::MaxScale)
        return false;
    TZubDecimal read;
    if (!TZubDecimal::TryParse(trimmed, read) || read < minimum || read > maximum)
        return false;
    value = read;
    return true;
}

QString MoneyRefusedText(const QString &text, const QString &field)
{
    return WideFormat(TranslateW(u"!!Der Wert \"%s\" passt nicht in das Feld %s"_s),
        { text.trimmed(), field });
}

TZubMoneyEdit::TZubMoneyEdit(const QString &field, QWidget *parent)
    : QLineEdit(parent)
    , m_field(field)
    , m_maximum(MaxMoneyAmount())
{
    setObjectName(u"MoneyEditor"_s);
    setAlignment(Qt::AlignRight);
}

void TZubMoneyEdit::SetRange(const TZubDecimal &minimum, const TZubDecimal &maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void TZubMoneyEdit::SetValue(const TZubDecimal &value)
{
    setText(MoneyEditText(value, m_minDecimals));
}

bool TZubMoneyEdit::AcceptValue(TZubDecimal &value) const
{
    if (ReadMoneyText(text(), m_minimum, m_maximum, value))
        return true;
    NotifyUser(MoneyRefusedText(text(), m_field), mtWarning);
    return false;
}
