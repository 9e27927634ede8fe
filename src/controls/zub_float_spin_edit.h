#pragma once

// TQKFloatSpinEdit: a number spin edit with a fixed number of decimals. A set
// value is rounded to those decimals (an exact half to the even neighbour) and
// shown with exactly that many, in the widget's own locale; typing the
// decimal separator twice in a row leaves one.

#include <QDoubleSpinBox>

// The value rounded to the decimals; an exact half goes to the even
// neighbour (0.125 -> 0.12, 0.375 -> 0.38 for two decimals).
double RoundToDecimals(double value, int decimals);

class TQKFloatSpinEdit : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit TQKFloatSpinEdit(QWidget *parent = nullptr);

    // The number of decimals, 2 at first; negative values are ignored.
    int Decimal() const { return m_decimal; }
    void SetDecimal(int decimal);

    double Value() const { return value(); }
    void SetValue(double value);

    // The flat look (no frame).
    bool Flat() const { return !hasFrame(); }
    void SetFlat(bool flat) { setFrame(!flat); }
    // The step of Page Up and Page Down (the spin's large increment).
    double LargeIncrement() const { return m_largeIncrement; }
    void SetLargeIncrement(double increment) { m_largeIncrement = increment; }

    QValidator::State validate(QString &input, int &pos) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_decimal = 2;
    double m_largeIncrement = 1.0;
};
