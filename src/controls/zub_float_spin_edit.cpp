/*
 * Keeps a spin box on a fixed number of decimals. SetValue, which SetDecimal and the page keys
 * also use, rounds half to even before storing, while validate tidies typed text before the base
 * class judges it.
 */
#include "controls/zub_float_spin_edit.h"

#include "foundation/text/zub_string_utils.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cfenv>
#include <cmath>

double RoundToDecimals(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Round to nearest, an exact half to the even neighbour.
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set here and put back for the
    // code that runs afterwards.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(mode);
    return rounded;
}

TQKFloatSpinEdit::TQKFloatSpinEdit(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setRange(-1e12, 1e12);
    setDecimals(m_decimal);
    setGroupSeparatorShown(false);
}

void TQKFloatSpinEdit::SetDecimal(int decimal)
{
    if (decimal < 0 || decimal == m_decimal)
        return;
    // Read before setDecimals, which rounds the stored value itself. SetValue then rounds the old
    // value, so 0.25 at one decimal gives 0.2.
    const double current = value();
    m_decimal = decimal;
    setDecimals(decimal);
    SetValue(current);
}

void TQKFloatSpinEdit::SetValue(double value)
{
    setValue(RoundToDecimals(value, m_decimal));
}

QValidator::State TQKFloatSpinEdit::validate(QString &input, int &pos) const
{
    const QString separator = locale().decimalPoint();
    const QString doubled = separator + separator;
    const qsizetype first = input.indexOf(doubled);
    if (first >= 0) {
        input = ReplaceAll(input, doubled, separator);
        // In "1,,5" the pair starts at 1, so the cursor goes to 2, behind the remaining comma.
        pos = int(first + separator.size());
    }
    return QDoubleSpinBox::validate(input, pos);
}

void TQKFloatSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        const double step = event->key() == Qt::Key_PageUp ? m_largeIncrement : -m_largeIncrement;
        SetValue(value() + step);
        selectAll();
        event->accept();
        // Not passed on, as the base class would page by ten single steps.
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

#include "moc_zub_float_spin_edit.cpp"
