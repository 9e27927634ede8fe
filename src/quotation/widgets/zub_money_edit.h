#pragma once

// The editor of a money figure: prices, rates, tax rates and charges. It
// reads and writes the exact decimal, never a double: it shows the value
// with as many decimals as it has (at least the editor's minimum) in the
// interface language's form, reads that form (and the other decimal
// character where it cannot be taken for grouping) and refuses, with a message naming
// its field, a text that is no plain number (an exponent, two decimal
// characters), that has more decimals than a decimal holds or that lies
// outside the editor's range.

#include "foundation/text/zub_decimal.h"

#include <QLineEdit>
#include <QString>

// The text an editor starts with: the value with its own decimals, at
// least minDecimals, the interface language's decimal character.
QString MoneyEditText(const TZubDecimal &value, int minDecimals);
// The value of a typed text when it is a plain number within minimum ..
// maximum with at most TZubDecimal::MaxScale decimals.
bool ReadMoneyText(
    const QString &text, const TZubDecimal &minimum, const TZubDecimal &maximum, TZubDecimal &value);
// The message that refuses the text for the field.
QString MoneyRefusedText(const QString &text, const QString &field);

class TZubMoneyEdit : public QLineEdit
{
    Q_OBJECT

public:
    // field: the caption the refusal names.
    TZubMoneyEdit(const QString &field, QWidget *parent = nullptr);

    void SetRange(const TZubDecimal &minimum, const TZubDecimal &maximum);
    void SetMinDecimals(int decimals) { m_minDecimals = decimals; }
    void SetValue(const TZubDecimal &value);
    // The typed value; false after telling the user (NotifyUser) that it
    // does not fit, and the value stays as it was.
    bool AcceptValue(TZubDecimal &value) const;
    QString Field() const { return m_field; }

private:
    QString m_field;
    TZubDecimal m_minimum;
    TZubDecimal m_maximum;
    int m_minDecimals = 0;
};
