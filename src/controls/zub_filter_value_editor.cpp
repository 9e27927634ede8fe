/*
 * Runs the dialog in which a list of filter values is put together by typing, changing, deleting
 * or loading from a text file. Init fixes the kind, and the kind decides where the values live:
 * for dates m_storedValues holds the stamps and the list box only shows them formatted, row for
 * row; for other kinds the list box itself holds the values. Handlers that change stamps therefore
 * rebuild the list through ShowStoredValues and end with UpdateControls. The opener calls Init or
 * InitFromFilterTyp first and fetches the result with GetSummaryText and GetValues after closing.
 */
#include "controls/zub_filter_value_editor.h"

#include "catalogue/zub_filter_types.h"
#include "catalogue/zub_prices.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/core/zub_clock.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_date_texts.h"
#include "controls/zub_date_edits.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QPushButton *NewButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QPushButton(TranslateW(caption), parent);
    button->setObjectName(name);
    // Return in the input adds a value; no button is the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

bool IsDigit(QChar c)
{
    // Accepts the ASCII digits only. QChar::isDigit would also let digits of other scripts
    // through.
    return c >= u'0' && c <= u'9';
}

} // namespace

TFormEdFilter::TFormEdFilter(QWidget *owner, TZubConfig *config)
    : TZubForm(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dateConfig(std::make_unique<TDateTypeConfig>())
    , m_zubConfig(config)
{
    setObjectName(u"FormEdFilter"_s);
    SetCaptionTranslated(this, u"!!Filterwerte"_s);
    if (config) {
        SetConfig(config);
        config->ReadDateTypeConfig(m_dateConfig.get());
        m_language = config->GetDataBaseSprache();
    } else {
        // the built-in date mask
        m_dateConfig->UseOsSettings = false;
    }
    // Covers both a missing configuration and one that names no database language, so the date
    // functions always get a language.
    if (m_language.isEmpty())
        m_language = u"DE"_s;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle1"_s);
    m_title->SetCaption(TranslateW(u"!!Eingabe von Filterwerten"_s));
    layout->addWidget(m_title);

    auto *body = new QHBoxLayout();
    body->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(body, 1);

    auto *left = new QVBoxLayout();
    body->addLayout(left, 1);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"ed_value"_s);
    m_edit->hide();
    // Return and the digit check are handled in eventFilter, which sees the keys of this edit
    // before the edit itself does.
    m_edit->installEventFilter(this);
    left->addWidget(m_edit);
    m_dateEdit = new TQKDateEdit(this);
    m_dateEdit->hide();
    m_dateEdit->SetValue(DateToStamp(ClockNow().date()));
    left->addWidget(m_dateEdit);
    m_dateTimeEdit = new TQKDateTimeEdit(this);
    m_dateTimeEdit->hide();
    m_dateTimeEdit->SetValue(DateTimeToStamp(ClockNow()));
    left->addWidget(m_dateTimeEdit);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"Lbx_Values"_s);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    left->addWidget(m_list, 1);

    auto *buttons = new QVBoxLayout();
    body->addLayout(buttons);
    m_btnNew = NewButton(this, u"Btn_neu"_s, u"!!Hinzufügen"_s);
    m_btnChange = NewButton(this, u"Btn_change"_s, u"!!Ändern"_s);
    m_btnDelete = NewButton(this, u"btn_Delete"_s, u"!!Wert löschen"_s);
    m_btnLoad = NewButton(this, u"Btn_Load"_s, u"!!Laden"_s);
    m_btnDelAll = NewButton(this, u"btn_DelAll"_s, u"!!Alle löschen"_s);
    m_btnClose = NewButton(this, u"Btn_Close"_s, u"!!Schließen"_s);
    for (QPushButton *button : { m_btnNew, m_btnChange, m_btnDelete, m_btnLoad, m_btnDelAll })
        buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);

    connect(m_btnNew, &QPushButton::clicked, this, &TFormEdFilter::Btn_neuClick);
    connect(m_btnChange, &QPushButton::clicked, this, &TFormEdFilter::Btn_changeClick);
    connect(m_btnDelete, &QPushButton::clicked, this, &TFormEdFilter::btn_DeleteClick);
    connect(m_btnLoad, &QPushButton::clicked, this, &TFormEdFilter::Btn_LoadClick);
    connect(m_btnDelAll, &QPushButton::clicked, this, &TFormEdFilter::btn_DelAllClick);
    connect(m_btnClose, &QPushButton::clicked, this, &TFormEdFilter::Btn_CloseClick);
    // itemClicked comes from the user's clicks alone. SelectRow, called from code, therefore does
    // not copy a row back into the editor.
    connect(m_list, &QListWidget::itemClicked, this, &TFormEdFilter::Lbx_ValuesClick);
    // Catches text that arrives without single key presses, such as a paste, which the key check
    // in eventFilter does not see as digits or letters.
    connect(m_edit, &QLineEdit::textChanged, this, &TFormEdFilter::ed_valueChange);

    resize(420, 300);
    InitForm();
}

TFormEdFilter::~TFormEdFilter() = default;

bool TFormEdFilter::IsDateKind() const
{
    return m_kind == faDatum || m_kind == faDatentypDatum || m_kind == faDatumUhrzeit;
}

void TFormEdFilter::InitFromFilterTyp(
    const QString &currentText, const QStringList &values, const TZubFilterTyp &typ)
{
    Init(currentText, values, typ.Art);
}

void TFormEdFilter::Init(const QString &currentText, const QStringList &values, quint8 kind)
{
    // Must be set first: IsDateKind and the editor helpers ask for it, and so does ed_valueChange,
    // which already runs when the text is set below.
    m_kind = kind;
    if (IsDateKind()) {
        const bool withTime = kind == faDatumUhrzeit;
        if (withTime)
            m_dateTimeEdit->Configure(m_zubConfig, m_language);
        else
            m_dateEdit->Configure(m_zubConfig, m_language);
        // Gives the editor a defined value before the current one is tried, so a placeholder or a
        // value that throws leaves today's date or the present time in it.
        ResetEditorToNow();
        m_storedValues = values;
        ShowStoredValues();
        if (IsRealFilterValue(currentText)) {
            try {
                SetEditorValue(currentText);
                // A current value that is not in the list gives -1, which SelectRow takes as
                // "select nothing".
                SelectRow(int(m_storedValues.indexOf(currentText)));
            } catch (const std::exception &) {
                // a value the editor cannot show keeps the editor as it is
            }
        }
    } else {
        m_list->clear();
        m_list->addItems(values);
        const QList<QListWidgetItem *> found = m_list->findItems(currentText, Qt::MatchExactly);
        SelectRow(found.isEmpty() ? -1 : m_list->row(found.first()));
        // A placeholder such as "<Kein>" is no value and must not land in the input, where the add
        // button would put it into the list.
        if (IsRealFilterValue(currentText))
            m_edit->setText(currentText);
    }
    UpdateControls();
}

QString TFormEdFilter::DisplayDate(const QString &stored) const
{
    // The formatted text is for display only. Since the stamp itself stays in m_storedValues, the
    // fallback changes nothing in the values.
    try {
        if (m_kind == faDatumUhrzeit) {
            QDateTime dateTime;
            return FormatDateTimeStampTo(m_dateConfig.get(), stored, m_language, dateTime);
        }
        QDate date;
        return FormatDateStampTo(m_dateConfig.get(), stored, m_language, date);
    } catch (const std::exception &) {
        // an unreadable date is shown as it stands
        return stored;
    }
}

QString TFormEdFilter::EditorValue() const
{
    // Every kind other than date with time reads the plain date edit, so callers have to check
    // IsDateKind first. SetEditorValue and ResetEditorToNow follow the same rule.
    return m_kind == faDatumUhrzeit ? m_dateTimeEdit->GetValue() : m_dateEdit->GetValue();
}

void TFormEdFilter::SetEditorValue(const QString &stored)
{
    if (m_kind == faDatumUhrzeit)
        m_dateTimeEdit->SetValue(stored);
    else
        m_dateEdit->SetValue(stored);
}

void TFormEdFilter::ResetEditorToNow()
{
    if (m_kind == faDatumUhrzeit)
        m_dateTimeEdit->SetValue(DateTimeToStamp(ClockNow()));
    else
        m_dateEdit->SetValue(DateToStamp(ClockNow().date()));
}

void TFormEdFilter::ShowStoredValues()
{
    // Rebuilding keeps row i of the list in step with entry i of m_storedValues, which the
    // handlers use as a common index. It also drops the selection, so callers that want one set it
    // afterwards.
    m_list->clear();
    for (const QString &stored : std::as_const(m_storedValues))
        m_list->addItem(DisplayDate(stored));
}

void TFormEdFilter::SelectRow(int row)
{
    // Any row outside the list clears the selection, including the -1 of a failed search. The
    // explicit clearSelection matters because SelectedRow reads the selected items, not the
    // current row.
    if (row < 0 || row >= m_list->count()) {
        m_list->setCurrentRow(-1);
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(row);
}

int TFormEdFilter::SelectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void TFormEdFilter::UpdateControls()
{
    // Init usually runs before the dialog is shown, when setting the focus would be too early.
    // showEvent calls this method again and then the focus is set.
    const bool showing = isVisible();
    switch (m_kind) {
    case faNumerisch:
    case faAlphaNumerisch:
    case faBoolean:
        m_edit->show();
        m_dateEdit->hide();
        m_dateTimeEdit->hide();
        if (showing)
            m_edit->setFocus();
        break;
    case faDatum:
    case faDatentypDatum:
        m_dateEdit->show();
        m_edit->hide();
        m_dateTimeEdit->hide();
        if (showing)
            m_dateEdit->setFocus();
        break;
    case faDatumUhrzeit:
        m_dateTimeEdit->show();
        m_edit->hide();
        m_dateEdit->hide();
        if (showing)
            m_dateTimeEdit->setFocus();
        break;
    default:
        break;
    }
    // Setting a shorter limit also cuts text already in the edit: a current value of 20 digits
    // keeps its first 18 there, while the list entry stays whole.
    m_edit->setMaxLength(m_kind == faNumerisch ? 18 : 32767);
    const bool hasEntries = m_list->count() > 0;
    // The buttons depend on entries being present, not on a selection. Btn_changeClick therefore
    // checks for a selected row itself, and btn_DeleteClick goes by the editor's value.
    m_btnChange->setEnabled(hasEntries);
    m_btnDelete->setEnabled(hasEntries);
}

void TFormEdFilter::Btn_neuClick()
{
    if (IsDateKind()) {
        const QString value = EditorValue();
        // Keeps the stamps free of duplicates; a value that is already there is only selected. The
        // new stamp goes to the end, so after the rebuild the last row is the new one.
        if (!value.isEmpty() && !m_storedValues.contains(value)) {
            m_storedValues.append(value);
            ShowStoredValues();
            SelectRow(m_list->count() - 1);
        } else if (!value.isEmpty()) {
            // as with the other kinds, a present value is selected
            SelectRow(int(m_storedValues.indexOf(value)));
        }
    } else {
        const QString value = m_edit->text();
        if (!value.isEmpty()) {
            const QList<QListWidgetItem *> found = m_list->findItems(value, Qt::MatchExactly);
            if (found.isEmpty()) {
                m_list->addItem(value);
                // Emptied only after a value was really added, so the next one can be typed
                // straight away. With a duplicate the text stays and its row is selected.
                m_edit->clear();
                SelectRow(m_list->count() - 1);
            } else {
                SelectRow(m_list->row(found.first()));
            }
        }
    }
    UpdateControls();
}

void TFormEdFilter::Btn_changeClick()
{
    const int row = SelectedRow();
    if (row >= 0) {
        if (IsDateKind()) {
            const QString value = EditorValue();
            // A change that would create a duplicate is dropped without a message: with 10 and 20
            // in the list and row 0 selected, entering 20 leaves both rows as they are. The text
            // branch below keeps the same rule.
            if (row < m_storedValues.size() && value != m_storedValues.at(row)
                && !m_storedValues.contains(value)) {
                m_storedValues[row] = value;
                ShowStoredValues();
                SelectRow(row);
            }
        } else {
            const QString value = m_edit->text();
            if (!(value.isEmpty() && m_list->count() == 0) && value != m_list->item(row)->text()
                && m_list->findItems(value, Qt::MatchExactly).isEmpty())
                m_list->item(row)->setText(value);
        }
    }
    UpdateControls();
}

void TFormEdFilter::btn_DeleteClick()
{
    if (IsDateKind()) {
        // Deletes by the value in the editor, not by the selected row. Clicking a row copies its
        // value into the editor, which is why clicking and then deleting removes that value.
        const qsizetype found = m_storedValues.lastIndexOf(EditorValue());
        if (found >= 0) {
            m_storedValues.removeAt(found);
            ShowStoredValues();
            ResetEditorToNow();
        }
    } else {
        const QString value = m_edit->text();
        // Searches from the end and stops at the first match, so one occurrence goes at a time:
        // from 5, 7, 5 with 5 in the edit, row 2 is removed and 5, 7 remain. Duplicates can come
        // in through a loaded file.
        for (int i = m_list->count() - 1; i >= 0; --i) {
            if (m_list->item(i)->text() == value) {
                // takeItem hands the item over to the caller, so it must be deleted here or it
                // would leak.
                delete m_list->takeItem(i);
                m_edit->clear();
                break;
            }
        }
    }
    SelectRow(-1);
    UpdateControls();
}

void TFormEdFilter::Lbx_ValuesClick()
{
    const int row = SelectedRow();
    if (row >= 0) {
        if (IsDateKind()) {
            if (row < m_storedValues.size())
                SetEditorValue(m_storedValues.at(row));
        } else {
            m_edit->setText(m_list->item(row)->text());
        }
    }
    UpdateControls();
}

void TFormEdFilter::btn_DelAllClick()
{
    if (IsDateKind()) {
        m_storedValues.clear();
        ShowStoredValues();
        ResetEditorToNow();
    } else {
        m_list->clear();
        m_edit->clear();
    }
    UpdateControls();
}

void TFormEdFilter::Btn_LoadClick()
{
    QString fileName = LastFileName;
    if (OpenFileDialog(this, DefaultExt, FileFilter, InitialDir, QString(), fileName)) {
        // Remembered before the file is read, because the filter panel takes the folder for the
        // next import from LastFileName. If the dialog returns false, the earlier name stays.
        LastFileName = fileName;
        if (WideFileExists(fileName))
            LoadValuesFromFile(fileName);
    }
    UpdateControls();
}

// Replaces the present values with the lines of the file, one value per line. It returns false
// only when a date kind rejects the file, and the values then stay as they were.
bool TFormEdFilter::LoadValuesFromFile(const QString &fileName)
{
    QStringList lines;
    {
        // The reader lives in its own block and is destroyed before the error message can wait for
        // the user.
        TUnicodeFileReader reader(fileName);
        while (!reader.Eof())
            lines.append(reader.ReadLine());
    }
    if (IsDateKind()) {
        // A stamp has 8 characters, with time 14. One line of another length, even a blank one,
        // rejects the whole file. The separate isEmpty test is needed because all_of is true for
        // no lines at all; for other kinds an empty file simply empties the list.
        const qsizetype length = m_kind == faDatumUhrzeit ? 14 : 8;
        const bool fits = !lines.isEmpty()
            && std::all_of(lines.cbegin(), lines.cend(),
                [length](const QString &line) { return line.size() == length; });
        if (!fits) {
            ShowErrorMessage(m_kind == faDatumUhrzeit
                    ? TranslateW(u"!!Dateiinhalt nicht im ISO 8601 - Datum mit Zeitformat"_s)
                    : TranslateW(u"!!Dateiinhalt nicht im ISO 8601 - Datums- und Uhrzeitformat"_s));
            UpdateControls();
            return false;
        }
        m_storedValues = lines;
        ShowStoredValues();
    } else {
        m_list->clear();
        m_list->addItems(lines);
        m_edit->clear();
    }
    UpdateControls();
    return true;
}

void TFormEdFilter::Btn_CloseClick()
{
    // The result code carries no meaning here: the filter panel takes the values however the
    // dialog was closed, so there is no way to discard changes by closing.
    reject();
}

QString TFormEdFilter::GetSummaryText() const
{
    // The count comes from the place where the kind keeps its values. The texts for none and for
    // several are the same ones the filter panel uses when it builds its edit.
    const int count = IsDateKind() ? int(m_storedValues.size()) : m_list->count();
    if (count == 0)
        return TranslateW(u"!!<Kein>"_s);
    if (count == 1)
        return IsDateKind() ? DisplayDate(m_storedValues.first()) : m_list->item(0)->text();
    return TranslateW(u"!!mehrere Werte"_s);
}

void TFormEdFilter::GetValues(QStringList *list) const
{
    // A null list is ignored; otherwise its former content is replaced in both branches. Dates are
    // handed out as stamps, not in the formatted form the list box shows.
    if (!list)
        return;
    if (IsDateKind()) {
        *list = m_storedValues;
        return;
    }
    list->clear();
    for (int i = 0; i < m_list->count(); ++i)
        list->append(m_list->item(i)->text());
}

void TFormEdFilter::ed_valueChange()
{
    if (m_kind != faNumerisch)
        return;
    const QString text = m_edit->text();
    QString digits;
    for (const QChar c : text)
        if (IsDigit(c))
            digits += c;
    // setText triggers this handler again, but then the text holds digits only and the test ends
    // the recursion.
    if (digits != text) {
        const int cursor = m_edit->cursorPosition();
        m_edit->setText(digits);
        // setText moves the cursor to the end, so the earlier position is put back, limited to the
        // new length: "12a3" with the cursor at 4 becomes "123" with the cursor at 3.
        m_edit->setCursorPosition(std::min(cursor, int(digits.size())));
    }
}

bool TFormEdFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return adds the value when it is released; the dialog does not see it.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        // Kind 0 takes digits only; editing keys pass.
        if (m_kind == faNumerisch) {
            const QString text = key->text();
            // Only printable characters are held back. Backspace and Ctrl+V carry control
            // characters or no text and pass, so a paste gets through and ed_valueChange strips
            // what is not a digit.
            if (!text.isEmpty() && text.at(0).isPrint() && !IsDigit(text.at(0)))
                return true;
        }
    } else if (watched == m_edit && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Clicking the button instead of calling Btn_neuClick makes Return take the same path
            // as the mouse, including a check that the button is enabled.
            m_btnNew->click();
            return true;
        }
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormEdFilter::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    UpdateControls();
}

#include "moc_zub_filter_value_editor.cpp"
