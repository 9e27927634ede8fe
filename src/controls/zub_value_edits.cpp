#include "controls/zub_value_edits.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QResizeEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Combo base

TQKComboEdit::TQKComboEdit(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

void TQKComboEdit::SelectFoundOrFirst(int found)
{
    if (count() == 0)
        setCurrentIndex(-1);
    else
        setCurrentIndex(found >= 0 ? found : 0);
}

// ---------------------------------------------------------------------------
// Tokens with texts

TQKComboTokenTextEdit::TQKComboTokenTextEdit(QWidget *parent)
    : TQKComboEdit(parent)
{
}

void TQKComboTokenTextEdit::SetTokenTexts(const QStringList &tokens, const QStringList &texts)
{
    AssignTokenTexts(tokens, texts, GetLanguage());
}

void TQKComboTokenTextEdit::AssignTokenTexts(
    const QStringList &tokens, const QStringList &texts, const QString &language)
{
    if (tokens.size() != texts.size())
        throw QKException(TranslateW(u"!!Ungültige Übergabewerte."_s));
    if (QSet<QString>(tokens.begin(), tokens.end()).size() != tokens.size())
        throw QKException(TranslateW(u"!!Die Übergabewerte sind nicht eindeutig."_s));
    m_tokens = tokens;
    m_texts = texts;
    SetLanguage(language);
}

QString TQKComboTokenTextEdit::GetItemText(int index) const
{
    if (index < 0 || index >= m_tokens.size())
        return QString();
    switch (m_displayMode) {
    case dmToken:
        return m_tokens.at(index);
    case dmTokenAndText:
        return m_tokens.at(index) + u' ' + TranslateW(m_texts.at(index), m_language);
    case dmText:
    default:
        return TranslateW(m_texts.at(index), m_language);
    }
}

void TQKComboTokenTextEdit::SetLanguage(const QString &language)
{
    m_language = language;
    const int selected = currentIndex();
    const QSignalBlocker blocker(this);
    clear();
    for (int i = 0; i < m_tokens.size(); ++i)
        addItem(GetItemText(i));
    if (selected < count())
        setCurrentIndex(selected);
}

void TQKComboTokenTextEdit::SetDisplayMode(TDisplayMode mode)
{
    m_displayMode = mode;
    SetLanguage(m_language);
}

QString TQKComboTokenTextEdit::GetValue() const
{
    return m_tokens.value(currentIndex());
}

void TQKComboTokenTextEdit::SetValue(const QString &token)
{
    if (!CanTakeValue())
        return;
    SelectFoundOrFirst(IndexOfToken(token));
}

void TQKComboTokenTextEdit::InsertItem(int index, const QString &token, const QString &text)
{
    index = std::clamp(index, 0, int(m_tokens.size()));
    m_tokens.insert(index, token);
    m_texts.insert(index, text);
    insertItem(index, GetItemText(index));
}

// ---------------------------------------------------------------------------
// Languages

TQKComboSprachEdit::TQKComboSprachEdit(QWidget *parent)
    : TQKComboTokenTextEdit(parent)
{
    m_displayMode = dmTokenAndText;
}

void TQKComboSprachEdit::LoadLanguages(TZubConfig *config, const QString &language)
{
    QStringList codes;
    QStringList names;
    if (config) {
        codes = config->GetDokuLanguages();
        for (const QString &code : std::as_const(codes))
            names.append(TZubConfig::GetLanguageText(code, false));
    }
    AssignTokenTexts(codes, names, language);
    m_config = config;
}

QString TQKComboSprachEdit::GetValue() const
{
    if (currentIndex() < 0)
        return m_freeCode;
    return TQKComboTokenTextEdit::GetValue();
}

void TQKComboSprachEdit::SetValue(const QString &code)
{
    if (!CanTakeValue())
        return;
    const int index = IndexOfToken(code);
    if (index >= 0) {
        m_freeCode.clear();
        setPlaceholderText(QString());
        setCurrentIndex(index);
    } else {
        // A code the project does not list is shown and kept as it stands.
        m_freeCode = code;
        setCurrentIndex(-1);
        setPlaceholderText(code);
    }
}

QString TQKComboSprachEdit::GetDisplayText() const
{
    return currentIndex() < 0 ? m_freeCode : currentText();
}

TQKComboSprachEditP_Sprach::TQKComboSprachEditP_Sprach(QWidget *parent)
    : TQKComboSprachEdit(parent)
{
}

void TQKComboSprachEditP_Sprach::LoadLanguages(TZubConfig *config, const QString &language)
{
    TQKComboSprachEdit::LoadLanguages(config, language);
    InsertItem(0, QString::fromUtf16(NoLanguageToken), u"!!(Keine Sprache)"_s);
}

QString TQKComboSprachEditP_Sprach::GetValue() const
{
    const QString code = TQKComboSprachEdit::GetValue();
    return code == QStringView(NoLanguageToken) ? QString() : code;
}

void TQKComboSprachEditP_Sprach::SetValue(const QString &code)
{
    TQKComboSprachEdit::SetValue(code.isEmpty() ? QString::fromUtf16(NoLanguageToken) : code);
}

// ---------------------------------------------------------------------------
// Order kinds

TQKComboNrSprachBox::TQKComboNrSprachBox(QWidget *parent)
    : TQKComboEdit(parent)
{
}

int TQKComboNrSprachBox::AddItem(int number, const TZubMultiSprache &names, bool isDefault)
{
    TQKOrderKindItem kind;
    kind.Number = number;
    kind.IsDefault = isDefault;
    kind.Names = names;
    m_kinds.push_back(std::move(kind));
    addItem(names.GetText(m_language));
    return count() - 1;
}

void TQKComboNrSprachBox::ClearItems()
{
    m_kinds.clear();
    clear();
}

int TQKComboNrSprachBox::DefaultIndex() const
{
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (m_kinds[i].IsDefault)
            return int(i);
    }
    return -1;
}

int TQKComboNrSprachBox::IndexOfNumber(int number) const
{
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        if (m_kinds[i].Number == number)
            return int(i);
    }
    return -1;
}

int TQKComboNrSprachBox::GetValue() const
{
    const int index = currentIndex();
    if (index < 0 || index >= KindCount())
        return -1;
    return m_kinds[size_t(index)].Number;
}

void TQKComboNrSprachBox::SelectValue(int number)
{
    int index = IndexOfNumber(number);
    if (index < 0)
        index = DefaultIndex();
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TQKComboNrSprachBox::SetValue(int number)
{
    if (!CanTakeValue())
        return;
    SelectFoundOrFirst(IndexOfNumber(number));
}

QString TQKComboNrSprachBox::GetItemText(int index) const
{
    if (index < 0 || index >= KindCount())
        return QString();
    return m_kinds[size_t(index)].Names.GetText(m_language);
}

void TQKComboNrSprachBox::SetLanguage(const QString &language)
{
    m_language = language;
    for (int i = 0; i < count() && i < KindCount(); ++i)
        setItemText(i, GetItemText(i));
}

// ---------------------------------------------------------------------------
// Yes / no

TQKBooleanSelect::TQKBooleanSelect(QWidget *parent)
    : TQKComboEdit(parent)
    , m_language(GetLanguage())
{
    Fill();
}

void TQKBooleanSelect::SetLanguage(const QString &language, bool withEmptyEntry)
{
    m_language = language;
    m_withEmpty = withEmptyEntry;
    Fill();
}

void TQKBooleanSelect::Fill()
{
    const QSignalBlocker blocker(this);
    clear();
    m_values.clear();
    if (m_withEmpty) {
        addItem(QString());
        m_values.append(QString());
    }
    addItem(TranslateW(u"!!Ja"_s, m_language));
    m_values.append(u"1"_s);
    addItem(TranslateW(u"!!Nein"_s, m_language));
    m_values.append(u"0"_s);
    setCurrentIndex(-1);
}

QString TQKBooleanSelect::GetValue() const
{
    return m_values.value(currentIndex());
}

void TQKBooleanSelect::SetValue(const QString &text)
{
    if (!CanTakeValue())
        return;
    if (!text.isEmpty()) {
        setCurrentIndex(int(m_values.indexOf(TextToBool(text) ? u"1"_s : u"0"_s)));
        return;
    }
    setCurrentIndex(findText(QString(), Qt::MatchExactly));
}

// ---------------------------------------------------------------------------
// Free text with proposals

TQKLookupComboBox::TQKLookupComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    connect(this, &QComboBox::activated, this, &TQKLookupComboBox::Picked);
}

void TQKLookupComboBox::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (lineEdit())
        lineEdit()->setReadOnly(readOnly);
}

void TQKLookupComboBox::showPopup()
{
    m_textBeforePopup = currentText();
    // The list starts on the entry that matches the typed text, or on none,
    // so that closing it does not replace the text by an entry.
    const int typed = findText(m_textBeforePopup, Qt::MatchExactly);
    if (typed != currentIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(typed);
        setEditText(m_textBeforePopup);
    }
    QComboBox::showPopup();
}

void TQKLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // Closed without a choice (a choice follows as Picked): what was typed
    // stays, where the platform would show the list's entry.
    if (currentText() != m_textBeforePopup)
        setEditText(m_textBeforePopup);
}

void TQKLookupComboBox::Picked(int index)
{
    if (m_readOnly)
        return;
    if (index >= 0 && index < count())
        setEditText(itemText(index));
    if (lineEdit() && !currentText().isEmpty()) {
        lineEdit()->setCursorPosition(0);
        lineEdit()->end(false);
    }
    m_modified = true;
    Q_EMIT UserChanged();
}

// ---------------------------------------------------------------------------
// Integer

TQKIntegerEdit::TQKIntegerEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setToolTip(QString());
    connect(this, &QLineEdit::textChanged, this, &TQKIntegerEdit::CheckText);
}

QString TQKIntegerEdit::EmptyValue() const
{
    return m_allowEmpty ? QString() : u"0"_s;
}

void TQKIntegerEdit::SetAllowEmpty(bool allowEmpty)
{
    m_allowEmpty = allowEmpty;
    setText(EmptyValue());
}

QString TQKIntegerEdit::GetValue() const
{
    const QString value = text().trimmed();
    if (value.isEmpty() || value == u"-"_s || !IsIntegerText(value))
        return EmptyValue();
    return value;
}

void TQKIntegerEdit::SetValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    setText(IsIntegerText(trimmed) ? trimmed : EmptyValue());
}

void TQKIntegerEdit::CheckText(const QString &value)
{
    if (m_checking)
        return;
    if (!value.isEmpty() && value != u"-"_s && !IsIntegerText(value)) {
        // Undo the edit that made it no integer.
        m_checking = true;
        const int cursor = cursorPosition() - int(value.size() - m_lastGood.size());
        setText(m_lastGood);
        setCursorPosition(std::clamp(cursor, 0, int(m_lastGood.size())));
        m_checking = false;
        return;
    }
    m_lastGood = value;
    Q_EMIT ValueChanged();
}

// ---------------------------------------------------------------------------
// Picture names

TQKPictureEdit::TQKPictureEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_button(new QToolButton(this))
{
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setText(u"..."_s);
    connect(m_button, &QToolButton::clicked, this, &TQKPictureEdit::ButtonClicked);
}

void TQKPictureEdit::SetButtonCaption(const QString &caption)
{
    m_button->setText(caption);
}

void TQKPictureEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int height = this->height() - 2 * frame;
    const int width = std::max(m_button->sizeHint().width(), height);
    m_button->setGeometry(this->width() - frame - width, frame, width, height);
    setTextMargins(0, 0, width, 0);
}

#include "moc_zub_value_edits.cpp"
