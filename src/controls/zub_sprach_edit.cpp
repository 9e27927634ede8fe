/*
 * Edits a text that exists in several languages: a combo picks the language and an exchangeable
 * editor shows and stores its text in m_value. Typing passes through EditChanged, which filters,
 * adjusts the case, stores and then emits Changed; a change of m_value comes back through
 * RefillLanguages and ShowLanguageText. The m_showing flag keeps these two directions from
 * triggering each other. A separate dialog edits texts of several lines, for this panel as well as
 * for the simpler memo edit. It works with LF breaks inside and hands out CR LF.
 */
#include "controls/zub_sprach_edit.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QColor BtnFace(0xF0, 0xF0, 0xF0);
const QColor InactiveBorder(0xF4, 0xF7, 0xFC);

// The static is created on first use, so a runner can be installed even while other globals are
// still being initialised.
TMultilineDialogRunner &DialogRunner()
{
    static TMultilineDialogRunner runner;
    return runner;
}

void Paint(QLineEdit *edit, const QColor &color)
{
    // Base is the palette role a line edit uses for the background of its text.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    edit->setPalette(palette);
}

QString ApplyCase(const QString &text, TElEditCharCase charCase)
{
    switch (charCase) {
    case eecUpperCase:
        return text.toUpper();
    case eecLowerCase:
        return text.toLower();
    case eecNormal:
        break;
    }
    return text;
}

} // namespace

// --- character sets -----------------------------------------------------------------------

bool IsFileNameChar(QChar c)
{
    // Only printable ASCII from 32 to 126 passes, less the excluded characters. A space is
    // accepted, while an umlaut such as "ä" with code 228 is refused.
    const ushort code = c.unicode();
    if (code < 32 || code > 126)
        return false;
    static const QString excluded = u"\"'*/:<>?\\|"_s;
    return !excluded.contains(c);
}

// Colon and backslash are let in for drives and folders; the forward slash stays excluded.
bool IsDirectoryChar(QChar c)
{
    return IsFileNameChar(c) || c == u':' || c == u'\\';
}

QString FilterEditFileNameChars(const QString &text)
{
    QString result = text;
    // Runs from the end so that a removal does not shift the positions still to be checked. "a/b?"
    // becomes "ab".
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (!IsFileNameChar(result.at(i)))
            result.remove(i, 1);
    }
    return result;
}

// Works like FilterEditFileNameChars with the wider set: "C:\a/b" becomes "C:\ab".
QString FilterDirectoryChars(const QString &text)
{
    QString result = text;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (!IsDirectoryChar(result.at(i)))
            result.remove(i, 1);
    }
    return result;
}

// Counts CR characters, so the text must have CR LF breaks: "a", CR, LF, "b" gives 2. Text with LF
// alone counts as one line, and so does an empty text.
int MultilineLineCount(const QString &text)
{
    return int(text.count(u'\r')) + 1;
}

// --- multi-line dialog --------------------------------------------------------------------

void SetMultilineDialogRunner(TMultilineDialogRunner runner)
{
    DialogRunner() = std::move(runner);
}

// An installed runner takes the place of the modal loop and decides the result. Setting an empty
// runner brings back the normal dialog.
bool RunMultilineDialog(TDlgMultilineEditForm &dialog)
{
    if (DialogRunner())
        return DialogRunner()(dialog);
    return dialog.ShowModal() == QDialog::Accepted;
}

TDlgMultilineEditForm::TDlgMultilineEditForm(QWidget *owner)
    : TQKForm(owner, Qt::Tool | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    SetCaptionTranslated(this, u"!!Mehrzeiligen Text bearbeiten"_s);
    resize(486, 348);
    setMinimumSize(300, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    m_edit = new QPlainTextEdit(panel);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text editor has the focus and gets the keys first, so Escape has to be caught in the
    // filter.
    m_edit->installEventFilter(this);
    panelLayout->addWidget(m_edit);
    layout->addWidget(panel, 1);
    m_status = new QLabel(this);
    m_status->setVisible(false);
    m_buttons = new TQKButtonPanel(this);
    m_buttons->SetButtonsVisible({ btOK, btAbbrechen });
    m_buttons->SetOnClickOk([this](QObject *) { accept(); });
    m_buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    // The status line stands below the buttons' bar when shown.
    layout->addWidget(m_buttons);
    layout->addWidget(m_status);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &TDlgMultilineEditForm::EditChanged);
    m_edit->setFocus();
}

void TDlgMultilineEditForm::SetText(const QString &text)
{
    // The editor keeps LF line breaks; the stored texts use CR LF.
    QString shown = text;
    shown.replace(u"\r\n"_s, u"\n"_s);
    // Must come after the CR LF replacement. The other way round, each CR LF would turn into two
    // line breaks.
    shown.replace(u'\r', u'\n');
    m_edit->setPlainText(shown);
    UpdateLineCount();
}

QString TDlgMultilineEditForm::Text() const
{
    QString text = m_edit->toPlainText();
    text.replace(u'\n', u"\r\n"_s);
    return text;
}

void TDlgMultilineEditForm::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_edit->setReadOnly(readOnly);
}

// The limit is measured on the editor's own text, where a line break counts as one character. Zero
// or less means no limit.
void TDlgMultilineEditForm::EditChanged()
{
    if (m_maxLength > 0) {
        const QString text = m_edit->toPlainText();
        if (text.size() > m_maxLength) {
            // Without the block, setPlainText would call this method again from within itself.
            QSignalBlocker block(m_edit);
            m_edit->setPlainText(text.left(m_maxLength));
            // setPlainText puts the cursor at the start, so it is moved to the end, where the text
            // was cut.
            m_edit->moveCursor(QTextCursor::End);
        }
    }
    UpdateLineCount();
}

void TDlgMultilineEditForm::UpdateLineCount()
{
    // Text() is used instead of the editor's content because the count relies on the CR
    // characters.
    const int lines = MultilineLineCount(Text());
    if (lines >= 2) {
        m_status->setText(TranslateW(u"!!%d Zeilen"_s).replace(u"%d"_s, QString::number(lines)));
        m_status->setVisible(true);
    } else {
        m_status->clear();
        m_status->setVisible(false);
    }
}

// The read-only state is set after construction, so the buttons are adapted only on showing.
// Cancel takes over the caption of OK and OK disappears; closing by button then ends in a reject.
// Showing the dialog again changes nothing further.
void TDlgMultilineEditForm::showEvent(QShowEvent *event)
{
    if (m_readOnly) {
        TQKControlButton *ok = m_buttons->GetButton(btOK);
        TQKControlButton *cancel = m_buttons->GetButton(btAbbrechen);
        if (ok != nullptr && cancel != nullptr) {
            cancel->setText(ok->text());
            m_buttons->SetButtonVisible(btOK, false);
        }
    }
    UpdateLineCount();
    TQKForm::showEvent(event);
}

bool TDlgMultilineEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        reject();
        // Returning true keeps the key from the editor, since the dialog has already been
        // rejected.
        return true;
    }
    return TQKForm::eventFilter(watched, event);
}

// --- memo edit ----------------------------------------------------------------------------

TQKMemoEdit::TQKMemoEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_button = new QToolButton(this);
    m_button->setText(u"..."_s);
    m_button->setFixedWidth(17);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // The field shows one line only, so the tooltip carries the whole text. Changed is emitted
        // for texts set by the program as well as for typed ones.
        m_edit->setToolTip(m_edit->text());
        Q_EMIT Changed();
    });
    connect(m_button, &QToolButton::clicked, this, &TQKMemoEdit::OpenDialog);
}

QString TQKMemoEdit::Text() const
{
    return m_edit->text();
}

void TQKMemoEdit::SetText(const QString &text)
{
    m_edit->setText(text);
    m_edit->setToolTip(text);
}

bool TQKMemoEdit::ReadOnly() const
{
    return m_edit->isReadOnly();
}

void TQKMemoEdit::SetReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void TQKMemoEdit::OpenDialog()
{
    TDlgMultilineEditForm dialog(this);
    dialog.SetText(Text());
    dialog.SetReadOnly(ReadOnly());
    // The result is checked against the read-only state too, because a runner may return true for
    // a dialog that was only for reading.
    if (RunMultilineDialog(dialog) && !ReadOnly())
        SetText(dialog.Text());
}

// --- language selector ------------------------------------------------------------------

TSprachCombo::TSprachCombo(TQKSprachEdit *panel)
    : QComboBox(panel)
    , m_panel(panel)
{
    setMaxVisibleItems(20);
}

// The panel sees the key first, so arrows and F4 act alike in the combo and in the editor.
void TSprachCombo::keyPressEvent(QKeyEvent *event)
{
    if (m_panel->HandleKey(event))
        return;
    QComboBox::keyPressEvent(event);
}

// --- the panel ----------------------------------------------------------------------------

TQKSprachEdit::TQKSprachEdit(QWidget *parent)
    : QWidget(parent)
    , m_color(Qt::white)
{
    m_value.SetIsFile(false);
    // RefillLanguages works on m_combo, so the value must not report a change before the combo is
    // created below.
    m_value.OnChange = [this](TZubMultiSprache *) { RefillLanguages(); };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_combo = new TSprachCombo(this);
    // Scales the 42 pixels with the screen resolution but never goes below them: 144 dpi gives 63,
    // while 72 dpi would give 31 and stays at 42.
    m_combo->setFixedWidth(42 * logicalDpiX() / 96 < 42 ? 42 : 42 * logicalDpiX() / 96);
    m_combo->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_combo);
    m_editorHost = new QWidget(this);
    auto *hostLayout = new QHBoxLayout(m_editorHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->setSpacing(0);
    layout->addWidget(m_editorHost, 1);
    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { ShowLanguageText(); });
    CreateEditor();
    UpdateLook();
}

TQKSprachEdit::~TQKSprachEdit()
{
    // m_value is destroyed after this body has run; without the hook it can no longer call into a
    // panel that is being taken down.
    m_value.OnChange = nullptr;
}

void TQKSprachEdit::AssignValue(const TZubMultiSprache &value)
{
    // Read before Assign, so that the panel's own setting can be put back afterwards.
    const bool isFile = m_value.IsFile();
    m_value.Assign(&value);
    // The editor kind decides whether the texts are file names.
    m_value.SetIsFile(isFile);
}

void TQKSprachEdit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    UpdateLook();
}

// Makes the line edit that every editor kind is built on, with a button beside it if wanted. It
// starts read-only, and ApplyLook opens it once a known language is selected. The event filter
// delivers language keys, refused characters and focus changes to the panel.
QLineEdit *TQKSprachEdit::CreateLineEditor(bool withButton)
{
    auto *edit = new QLineEdit(m_editorHost);
    m_editorHost->layout()->addWidget(edit);
    edit->setReadOnly(true);
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { EditChanged(); });
    if (withButton) {
        m_editButton = new QToolButton(m_editorHost);
        m_editButton->setFixedWidth(m_editorType == MemoCtrl ? 17 : 19);
        m_editButton->setText(u"..."_s);
        m_editorHost->layout()->addWidget(m_editButton);
    }
    return edit;
}

QLineEdit *TQKSprachEdit::CreateEdit()
{
    return CreateLineEditor(false);
}

QLineEdit *TQKSprachEdit::CreateMemo()
{
    QLineEdit *edit = CreateLineEditor(true);
    connect(m_editButton, &QToolButton::clicked, this, [this] { OpenMultiLineEditor(); });
    return edit;
}

// Expects an empty host, since it adds to the layout without removing anything. File and folder
// kinds share one editor and differ only in BrowseFile.
void TQKSprachEdit::CreateEditor()
{
    switch (m_editorType) {
    case EditCtrl:
        m_value.SetIsFile(false);
        m_edit = CreateEdit();
        break;
    case MemoCtrl:
        m_value.SetIsFile(false);
        m_edit = CreateMemo();
        break;
    case FileEditCtrl:
    case DirEditCtrl:
        m_value.SetIsFile(true);
        m_edit = CreateLineEditor(true);
        m_edit->setToolTip(QString());
        connect(m_editButton, &QToolButton::clicked, this, &TQKSprachEdit::BrowseFile);
        break;
    }
    m_edit->setEnabled(isEnabled());
    Paint(m_edit, m_color);
    // Called for every new editor, so whoever attaches something to the line edit can do it again
    // after a change of kind.
    if (OnEditorCreated)
        OnEditorCreated(this);
}

// Replaces the editor while keeping length limit, character case and the selected language's text.
// Pointers to the old line edit become invalid. As the old widgets are deleted at once, this must
// not be called from one of their own signals.
void TQKSprachEdit::SetEditorType(TQKSprachEditorType type)
{
    const TElEditCharCase charCase = m_charCase;
    m_editorType = type;
    // Has to be read before the old editor is deleted; 32767 is the default limit of a line edit.
    const int maxLength = m_edit != nullptr ? m_edit->maxLength() : 32767;
    // Everything beside the editor (its buttons) goes with it.
    const QList<QWidget *> old = m_editorHost->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // The pointers are cleared before the deletion, so that events arising from it find no
    // half-destroyed editor.
    m_edit = nullptr;
    m_editButton = nullptr;
    qDeleteAll(old);
    // a new editor selects nothing by itself until asked to
    m_autoSelect = false;
    CreateEditor();
    m_edit->setMaxLength(maxLength);
    UpdateLook();
    // SetCharCase returns at once when the case is unchanged, so it is reset first.
    m_charCase = eecNormal;
    SetCharCase(charCase);
    ShowLanguageText();
}

void TQKSprachEdit::BrowseFile()
{
    if (GetReadOnly() || !IsLanguageKnown())
        return;
    QString chosen;
    if (m_editorType == DirEditCtrl)
        chosen = QFileDialog::getExistingDirectory(this, QString(), m_edit->text());
    else
        chosen = QFileDialog::getOpenFileName(this, QString(), m_edit->text(), m_filter);
    // A cancelled dialog returns an empty string and leaves the text alone. A chosen path runs
    // through EditChanged like typed text, and is filtered and stored there.
    if (!chosen.isEmpty())
        m_edit->setText(chosen);
}

// To the outside 0 means no limit, inside it is 32767. SetMaxLength translates the other way, so a
// value of 0 survives the round trip.
int TQKSprachEdit::MaxLength() const
{
    const int length = m_edit->maxLength();
    return length == 32767 ? 0 : length;
}

void TQKSprachEdit::SetMaxLength(int length)
{
    m_edit->setMaxLength(length <= 0 ? 32767 : length);
}

// The two character sets exclude each other: switching one on switches the other off. Text already
// in the editor is not filtered until it next changes.
void TQKSprachEdit::SetUseFilenameChar(bool on)
{
    m_useFilenameChar = on;
    if (on)
        m_useDirectoryChar = false;
}

void TQKSprachEdit::SetUseDirectoryChar(bool on)
{
    m_useDirectoryChar = on;
    if (on)
        m_useFilenameChar = false;
}

void TQKSprachEdit::SetShowLineHint(bool on)
{
    m_showLineHint = on;
}

void TQKSprachEdit::SetCharCase(TElEditCharCase charCase)
{
    if (charCase == m_charCase)
        return;
    m_charCase = charCase;
    // The changed text passes through EditChanged and so reaches m_value. A read-only editor keeps
    // its text, and only the setting is remembered.
    if (m_charCase != eecNormal && m_edit != nullptr && !m_edit->isReadOnly())
        m_edit->setText(ApplyCase(m_edit->text(), m_charCase));
}

void TQKSprachEdit::SetColor(const QColor &color)
{
    m_color = color;
    if (m_edit != nullptr)
        Paint(m_edit, color);
}

void TQKSprachEdit::SetMultiLine(bool multiLine)
{
    m_multiLine = multiLine;
}

QString TQKSprachEdit::GetLanguage() const
{
    return m_combo->currentText();
}

// False with an empty combo or when m_value lacks the selected language; the editor is then
// locked, because there is nowhere to store a text.
bool TQKSprachEdit::IsLanguageKnown() const
{
    return m_combo->currentIndex() >= 0 && m_value.HasLanguage(GetLanguage());
}

// Falls back from the wanted code to EN, then to the first entry. With DE and FR in the list, "IT"
// selects DE. The comparison is case-sensitive, and an empty list leaves no selection.
void TQKSprachEdit::SelectLanguage(const QString &code)
{
    QString wanted = code;
    int index = m_combo->findText(wanted, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) {
        wanted = u"EN"_s;
        index = m_combo->findText(wanted, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index < 0 && m_combo->count() > 0) {
            index = 0;
            wanted = m_combo->itemText(0);
        }
    }
    {
        // The combo stays silent because ShowLanguageText is called below anyway, also when the
        // index does not change and no signal would come.
        QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(index);
    }
    ShowLanguageText();
}

void TQKSprachEdit::SetLanguageText(const QString &code, const QString &text)
{
    m_value.SetText(code, text);
}

void TQKSprachEdit::RefillLanguages()
{
    // Has to be read before the combo is cleared, as the current text is gone afterwards.
    const QString remembered = GetLanguage();
    {
        // Clearing and refilling move the index; without the block the editor would show texts of
        // passing selections.
        QSignalBlocker block(m_combo);
        m_combo->clear();
        m_combo->addItems(m_value.Languages());
    }
    if (m_value.Languages().contains(remembered))
        SelectLanguage(remembered);
    else if (m_combo->count() > 0)
        SelectLanguage(m_combo->itemText(0));
    else
        ShowLanguageText();
}

void TQKSprachEdit::ShowLanguageText()
{
    // During storing in EditChanged the flag is already set, so the text being typed is not
    // overwritten. Only the look is then brought up to date.
    if (!m_showing && m_edit != nullptr) {
        m_showing = true;
        const QString code = GetLanguage();
        if (m_combo->currentIndex() < 0 || !m_value.HasLanguage(code)) {
            m_edit->setText(QString());
            m_edit->setToolTip(QString());
        } else {
            const QString text = m_value.GetText(code);
            // An equal text is not set again, since setText would move the caret to the end.
            if (m_edit->text() != text)
                m_edit->setText(text);
            m_edit->setToolTip(m_showLineHint ? text : QString());
        }
        m_showing = false;
    }
    UpdateLook();
}

// The button stays usable in a read-only editor, so a long text can still be read in the dialog.
// BrowseFile checks the state itself.
void TQKSprachEdit::ApplyLook(bool readOnly)
{
    if (m_edit == nullptr)
        return;
    m_edit->setReadOnly(readOnly);
    Paint(m_edit, readOnly ? BtnFace : m_color);
    if (m_editorType == MemoCtrl && m_editButton != nullptr)
        m_editButton->setToolTip(readOnly ? u"QKSPRACHEDITREADONLY"_s : u"QKSPRACHEDITMEMO"_s);
}

void TQKSprachEdit::UpdateLook()
{
    ApplyLook(m_readOnly || !IsLanguageKnown());
}

void TQKSprachEdit::FireChanged()
{
    Q_EMIT Changed();
}

// Handles each change not made under m_showing: filter first, then case, then storage. The setText
// calls in here run with the flag set, so one edit gives one Changed signal. The signal comes even
// when no known language could take the text.
void TQKSprachEdit::EditChanged()
{
    if (m_showing)
        return;
    QString text = m_edit->text();
    const int caret = m_edit->cursorPosition();
    // Character filtering: the file-name kind always takes the file-name set,
    // the folder kind the folder set.
    if (m_useFilenameChar || m_useDirectoryChar) {
        bool directory = m_useDirectoryChar;
        if (m_editorType == FileEditCtrl)
            directory = false;
        else if (m_editorType == DirEditCtrl)
            directory = true;
        const QString filtered
            = directory ? FilterDirectoryChars(text) : FilterEditFileNameChars(text);
        if (filtered != text) {
            // Counts what is removed to the left of the caret, because setText moves the caret to
            // the end. If "?" arrives between "a" and "b", the caret stands at 2; one character
            // goes, and it returns to 1.
            const int removedBefore = int(text.left(caret).size())
                - int((directory ? FilterDirectoryChars(text.left(caret))
                                 : FilterEditFileNameChars(text.left(caret)))
                          .size());
            text = filtered;
            m_showing = true;
            m_edit->setText(text);
            m_showing = false;
            m_edit->setCursorPosition(qMax(0, caret - removedBefore));
        }
    }
    if (m_charCase != eecNormal) {
        const QString cased = ApplyCase(text, m_charCase);
        if (cased != text) {
            const int at = m_edit->cursorPosition();
            text = cased;
            m_showing = true;
            m_edit->setText(text);
            m_showing = false;
            m_edit->setCursorPosition(at);
        }
    }
    if (IsLanguageKnown()) {
        const int at = m_edit->cursorPosition();
        // Storing may report back through OnChange and RefillLanguages; the flag stops that path
        // from writing to the editor.
        m_showing = true;
        SetLanguageText(GetLanguage(), text);
        m_showing = false;
        m_edit->setCursorPosition(at);
    }
    FireChanged();
}

// Returns true if the key is used up. Plain Up and Down are taken even at the ends of the list,
// where the selection stays; with Shift, Ctrl or Alt the arrows go on to the widget.
bool TQKSprachEdit::HandleKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4) {
        if (m_combo->view()->isVisible())
            m_combo->hidePopup();
        else
            m_combo->showPopup();
        return true;
    }
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0)
        return false;
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)
        return false;
    const int index = m_combo->currentIndex();
    if (event->key() == Qt::Key_Up && index > 0)
        SelectLanguage(m_combo->itemText(index - 1));
    else if (event->key() == Qt::Key_Down && index >= 0 && index < m_combo->count() - 1)
        SelectLanguage(m_combo->itemText(index + 1));
    ShowLanguageText();
    return true;
}

bool TQKSprachEdit::eventFilter(QObject *watched, QEvent *event)
{
    // Refuses a typed character before it appears. Codes below 32, such as 8 for Backspace, pass.
    // Pasted text does not come this way and is filtered in EditChanged, as are the file and
    // folder kinds.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (HandleKey(key))
            return true;
        // A typed character outside the file-name set is refused.
        if (m_useFilenameChar && (m_editorType == EditCtrl || m_editorType == MemoCtrl)
            && !key->text().isEmpty() && key->text().at(0).unicode() >= 32
            && !IsFileNameChar(key->text().at(0)))
            return true;
    }
    if (watched == m_edit && event->type() == QEvent::FocusIn && m_autoSelect) {
        // entered without the mouse: the whole text is selected
        auto *focus = static_cast<QFocusEvent *>(event);
        // The selection is queued so that it happens after the line edit has handled the focus
        // event. With the mouse the caret stays where the user clicked.
        if (focus->reason() != Qt::MouseFocusReason)
            QMetaObject::invokeMethod(m_edit, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TQKSprachEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && m_edit != nullptr)
        Paint(m_edit, isEnabled() ? m_color : InactiveBorder);
    QWidget::changeEvent(event);
}

void TQKSprachEdit::setEnabledHook(bool enabled)
{
    setEnabled(enabled);
}

void TQKSprachEdit::FocusEdit()
{
    if (m_edit == nullptr) {
        setFocus();
        return;
    }
    const bool wasEnabled = m_edit->isEnabled();
    m_edit->setEnabled(true);
    m_edit->setFocus();
    m_edit->setEnabled(wasEnabled);
}

// File and folder editors ignore the call. SetEditorType switches the option off, so it has to be
// set again after a change of kind.
void TQKSprachEdit::SetAutoSelect(bool on)
{
    if (m_editorType == EditCtrl || m_editorType == MemoCtrl)
        m_autoSelect = on;
}

// Opens in a read-only state too, but then only shows the text. An accepted result is set on the
// line edit and so takes the usual way through EditChanged.
void TQKSprachEdit::OpenMultiLineEditor()
{
    TDlgMultilineEditForm dialog(this);
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) {
        QRect frame = dialog.frameGeometry();
        frame.moveCenter(QCursor::pos());
        const QRect area = screen->availableGeometry();
        // Keeps the dialog within the usable screen. With a right edge of 1919 and a width of 486,
        // a mouse at 1900 asks for a left edge of 1658 and gets 1433. The qMax keeps the upper
        // bound from falling below the lower one when the dialog is wider than the screen.
        frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() - frame.width())));
        frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() - frame.height())));
        dialog.move(frame.topLeft());
    }
    dialog.SetText(m_edit->text());
    dialog.SetReadOnly(GetReadOnly() || !IsLanguageKnown());
    // A MaxLength of 0 fits the dialog's own rule that only positive values limit the text.
    dialog.SetMaxLength(MaxLength());
    m_dialogOpen = true;
    bool ok = false;
    try {
        ok = RunMultilineDialog(dialog);
    } catch (...) {
        // The flag must not stay set when the dialog throws, so it is cleared before the exception
        // goes on.
        m_dialogOpen = false;
        throw;
    }
    m_dialogOpen = false;
    // Tested again because the state may have changed while the dialog's event loop was running.
    if (ok && !GetReadOnly() && IsLanguageKnown())
        m_edit->setText(dialog.Text());
    FocusEdit();
    QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
}

#include "moc_zub_sprach_edit.cpp"
