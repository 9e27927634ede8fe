#include "quotation/widgets/zub_money_edit.h"

#include "quotation/zub_order_prices.h"

#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString MoneyEditText(const TZubDecimal &value, int minDecimals)
{
    // the interface language's decimal character, without grouping, so that
    // the text reads back as it stands
    return DisplayAmountText(value, std::max(value.Scale(), std::max(minDecimals, 0)), false);
}

bool ReadMoneyText(
    const QString &text, const TZubDecimal &minimum, const TZubDecimal &maximum, TZubDecimal &value)
{
    // digits in the interface language's form (or with the other decimal
    // character where it cannot be taken for grouping) and a sign: an
    // exponent would hide how large the figure is, and more decimals than a
    // decimal keeps would be rounded away unseen
    const QString plain = PlainNumberOfTyped(text);
    if (plain.isEmpty())
        return false;
    const qsizetype point = plain.indexOf(u'.');
    if (point >= 0 && plain.size() - point - 1 > TZubDecimal::MaxScale)
        return false;
    TZubDecimal read;
    if (!TZubDecimal::TryParse(plain, read) || read < minimum || read > maximum)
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
