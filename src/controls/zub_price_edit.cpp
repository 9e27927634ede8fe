/*
 * Every change of the text, typed or set by code, runs through Validate, which keeps its verdict
 * in m_message: empty means the text is acceptable. GetValue and focusOutEvent act on that
 * verdict. PlainText and ShortestPriceText lead from the shown text to the stored form, and
 * DisplayNumber leads back with the decimals and decimal character of m_priceConfig. SetPriceField
 * replaces that configuration and carries the current value over.
 */
#include "controls/zub_price_edit.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_prices.h"
#include "catalogue/zub_stored_forms.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace
{

const QString ZeroPrice = u"0.00"_s;

QString Dotted(QString text)
{
    text.replace(u',', u'.');
    return text;
}

} // namespace

QString ShortestPriceText(const TPrice &value)
{
    return value.IsZero() ? ZeroPrice : value.ToText();
}

TQKPriceEdit::TQKPriceEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_priceConfig(std::make_unique<TPriceTypeConfig>())
    , m_symbol(new QLabel(this))
{
    // Digits, the two decimal characters and a sign; a wrong combination of
    // them is reported by the validation, not swallowed key by key.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"\\s*[-+]?[0-9.,]*\\s*"_s), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_symbol->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Connected before the first setText, so the starting text is validated like any later one.
    connect(this, &QLineEdit::textChanged, this, &TQKPriceEdit::Validate);
    ApplyConfig();
    setText(DisplayNumber(u"0"_s));
}

// Defined here because the header only forward-declares TPriceTypeConfig, and unique_ptr needs the
// complete type to delete it.
TQKPriceEdit::~TQKPriceEdit() = default;

void TQKPriceEdit::SetPriceField(const QString &table, const QString &field, TZubConfig *config)
{
    IRefZubDataBaseDescription dictionary;
    if (config)
        dictionary = config->GetDataBaseDescriptionRef();
    const TZubDataBaseField *description
        = dictionary ? dictionary->GetDescription()->FindField(table, field) : nullptr;
    // Thrown before any member is touched, which is what leaves the edit with its old settings. A
    // null config ends here too, as no dictionary is fetched for it.
    if (!description) {
        throw QKException(TranslateW(u"!!Das Feld %s ist nicht beschrieben."_s)
                              .replace(u"%s"_s, table + u'.' + field));
    }
    // The value is read in stored form while the old symbol still applies, because PlainText
    // removes the symbol shown at that moment. A text that is no price is carried over as it
    // stands.
    const QString shown = text();
    const bool hadValue = IsValueValid();
    const QString value = hadValue ? GetValue() : shown;
    m_table = table;
    m_field = field;
    m_config = config;
    m_priceConfig = std::make_unique<TPriceTypeConfig>();
    m_priceConfig->Assign(description->TypeConfig());
    // Must come before SetValue, which strips the new symbol.
    ApplyConfig();
    SetValue(value);
}

QString TQKPriceEdit::GetDisplayText() const
{
    const QString symbol = CurrencySymbol();
    return symbol.isEmpty() ? text().trimmed() : text().trimmed() + u' ' + symbol;
}

QString TQKPriceEdit::CurrencySymbol() const
{
    return m_symbol->text();
}

int TQKPriceEdit::Decimals() const
{
    if (m_priceConfig->PriceUseOsSettings)
        return SystemCurrencyDecimals();
    // A configured 7 becomes 4 and a negative count 0; the system's count above is returned
    // unclamped.
    return std::clamp(int(m_priceConfig->PriceDecCount), 0, 4);
}

QChar TQKPriceEdit::DecimalChar() const
{
    if (m_priceConfig->PriceUseOsSettings)
        return SystemDecimalChar();
    const QString configured = m_priceConfig->PriceDecChar;
    // Only the first character of the configured text counts; an empty one means a comma.
    return configured.isEmpty() ? QChar(u',') : configured.at(0);
}

void TQKPriceEdit::ApplyConfig()
{
    QString symbol;
    if (m_config) {
        symbol = m_priceConfig->PriceUseDefCurr
            ? m_config->GetCurrency()
            : GetCountryCurrency(m_priceConfig->PriceLandCode, m_config);
    }
    m_symbol->setText(symbol);
    PlaceSymbol();
}

// The symbol is a child label laid over the right end of the edit, and the text margin of the same
// width keeps the number from running under it. With an edit 120 wide, a frame of 1 and a symbol
// of 24 pixels, the label is 30 wide and starts at x 89. Call it again whenever the symbol or the
// size changes.
void TQKPriceEdit::PlaceSymbol()
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const QString symbol = m_symbol->text();
    const int width = symbol.isEmpty() ? 0 : fontMetrics().horizontalAdvance(symbol) + 6;
    m_symbol->setGeometry(this->width() - frame - width, frame, width, height() - 2 * frame);
    m_symbol->setVisible(width > 0);
    setTextMargins(0, 0, width, 0);
}

void TQKPriceEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceSymbol();
}

QString TQKPriceEdit::PlainText() const
{
    QString plain = StripCurrency(text(), m_config);
    const QString symbol = m_symbol->text();
    if (!symbol.isEmpty())
        plain.remove(symbol);
    plain.remove(u' ');
    if (plain.startsWith(u'+'))
        plain.remove(0, 1);
    return plain;
}

// Expects a text that PriceToDecimal can convert, as it passes on what that raises; SetValue and
// focusOutEvent check beforehand. Zero is built by hand: 2 decimals and a comma give "0,00", 0
// decimals give "0".
QString TQKPriceEdit::DisplayNumber(const QString &plain) const
{
    const int decimals = Decimals();
    if (PriceToDecimal(plain).IsZero())
        return decimals > 0 ? u"0"_s + DecimalChar() + QString(decimals, u'0') : u"0"_s;
    // The number is brought to "." first, so that the last replace can put in the configured
    // character whichever one was typed.
    QString padded = PadPriceDecimals(Dotted(plain), decimals);
    if (padded.endsWith(u'.'))
        padded.chop(1);
    padded.replace(u'.', DecimalChar());
    return padded;
}

void TQKPriceEdit::Validate()
{
    const QString plain = PlainText();
    QString message;
    // Tested ahead of the general check so that a text like "1.234,56" gets the message explaining
    // the separators.
    if (plain.contains(u'.') && plain.contains(u',')) {
        message = TranslateW(u"!!Ungültiger Preis: %s - ein Preis hat ein Dezimalzeichen "
                             u"(\",\" oder \".\") und keine Tausendertrennzeichen."_s)
                      .replace(u"%s"_s, text().trimmed());
    } else if (!plain.isEmpty() && plain != u"-"_s) {
        bool valid = IsValidPrice(plain);
        if (valid) {
            // The form can be right and the conversion still fail, for instance on a number out of
            // range, so the conversion is tried as well.
            try {
                PriceToDecimal(plain);
            } catch (const std::exception &) {
                valid = false;
            }
        }
        if (!valid) {
            message = TranslateW(u"!!Preisformatierung - Ungültiger Preis: %s"_s)
                          .replace(u"%s"_s, text().trimmed());
        }
    }
    // The message contains the typed text, so further wrong input gives a new message and a new
    // signal even though the edit stays invalid. Valid text after valid text ends here without a
    // signal.
    if (message == m_message)
        return;
    // Stored before the signal goes out, so a slot that asks IsValueValid gets the new state.
    m_message = message;
    QPalette colours = palette();
    if (m_message.isEmpty()) {
        // The normal colours come from the application's default palette, as the marked ones may
        // already be in this widget's own.
        colours.setColor(QPalette::Base, QPalette().color(QPalette::Base));
        colours.setColor(QPalette::Text, QPalette().color(QPalette::Text));
    } else {
        colours.setColor(QPalette::Base, QColor(255, 214, 214));
        colours.setColor(QPalette::Text, QColor(160, 0, 0));
    }
    setPalette(colours);
    setToolTip(m_message);
    Q_EMIT ValidationChanged(m_message.isEmpty(), m_message);
}

QString TQKPriceEdit::GetValue() const
{
    if (!IsValueValid())
        throw QKException(m_message);
    const QString plain = PlainText();
    // An empty edit or a lone minus sign passes the validation as a number still being typed, and
    // counts as zero here.
    if (plain.isEmpty() || plain == u"-"_s)
        return ZeroPrice;
    return ShortestPriceText(PriceToDecimal(plain));
}

void TQKPriceEdit::SetValue(const QString &value)
{
    try {
        QString plain = value.trimmed();
        if (plain.isEmpty()) {
            setText(DisplayNumber(u"0"_s));
            return;
        }
        // Stripping is tried only if the text is no price as it stands. With the symbol EUR,
        // "12.50 EUR" comes down to "12.50".
        if (!IsValidPrice(plain)) {
            plain = StripCurrency(plain, m_config);
            if (!m_symbol->text().isEmpty())
                plain.remove(m_symbol->text());
            plain = plain.trimmed();
        }
        if (IsValidPrice(plain)) {
            PriceToDecimal(plain); // a value beyond the range raises
            setText(DisplayNumber(plain));
        } else {
            // Kept as it stands and marked, so that it is not stored as 0.
            setText(value);
        }
    } catch (const std::exception &) {
        // The original text is shown, not the stripped one; setText leads to Validate, which marks
        // it.
        setText(value);
    }
}

void TQKPriceEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (!IsValueValid()) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), m_message, this);
        return;
    }
    // Leaving the edit rewrites a price with the configured decimals. Empty text and a lone minus
    // sign stay as typed.
    const QString plain = PlainText();
    if (!plain.isEmpty() && plain != u"-"_s)
        setText(DisplayNumber(plain));
}

#include "moc_zub_price_edit.cpp"
