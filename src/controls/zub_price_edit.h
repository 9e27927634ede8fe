#pragma once

// TQKPriceEdit: the editor of a price field. The number is typed with its
// decimal character ("," or "."); the currency code stands right of it. The
// value passes to and from the owner in the stored form: a decimal number in
// its shortest form with "." and no thousands separator, zero as "0.00".
//
// The number of decimals, the decimal character and the currency come from
// the field's price display configuration in the data dictionary
// (SetPriceField). A text that is no plain number - most often one with both
// "." and ",", as thousands separators would give - is never taken as zero:
// the edit keeps it, marks itself invalid with a message, and GetValue
// raises that message instead of giving a value to store.

#include "catalogue/zub_prices.h"

#include <QLineEdit>
#include <QString>

#include <memory>

class QLabel;
class TPriceTypeConfig;
class TZubConfig;

class TQKPriceEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQKPriceEdit(QWidget *parent = nullptr);
    ~TQKPriceEdit() override;

    // Takes the field's price display configuration and the currency. Raises
    // when the field is not described in the data dictionary; the edit then
    // keeps its settings.
    virtual void SetPriceField(const QString &table, const QString &field, TZubConfig *config);

    // The stored form of the shown number ("0.00" for zero or an empty
    // edit). Raises the validation message while the text is no price.
    virtual QString GetValue() const;
    // Shows a stored or imported price (a currency code after the number is
    // dropped) with the configured decimals. Never raises: a text that is no
    // price is shown as it stands and marked invalid.
    virtual void SetValue(const QString &text);
    // The shown number with the currency after it.
    QString GetDisplayText() const;

    // Whether the shown text is a price; the message says why not.
    bool IsValueValid() const { return m_message.isEmpty(); }
    QString ValidationMessage() const { return m_message; }

    QString TableName() const { return m_table; }
    QString FieldName() const { return m_field; }
    const TPriceTypeConfig &PriceConfig() const { return *m_priceConfig; }
    QString CurrencySymbol() const;
    int Decimals() const;
    QChar DecimalChar() const;

Q_SIGNALS:
    // The validity of the text changed; the message is empty when valid.
    void ValidationChanged(bool valid, const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void ApplyConfig();
    void Validate();
    // The shown number of a plain number text, padded to the decimals.
    QString DisplayNumber(const QString &plain) const;
    // The typed text without the currency code and blanks.
    QString PlainText() const;
    void PlaceSymbol();

    QString m_table;
    QString m_field;
    TZubConfig *m_config = nullptr;
    std::unique_ptr<TPriceTypeConfig> m_priceConfig;
    QLabel *m_symbol;
    QString m_message;
};

// The shortest stored form of a price value: "." as decimal character,
// trailing zeros dropped, "0.00" for zero.
QString ShortestPriceText(const TPrice &value);
