/*
 * Builds the row that edits one filter type and carries values between that editor and the type in
 * the filter given by SetFilter. SetDatabase, SetFilter and SetDateLanguage belong before
 * AddFilterTyp, which already looks up type names, enumerations and date masks. The "..." edit and
 * the preset list write into the type at once through EditorChanged; the other editors hand over
 * their value in ApplyEditorValue, which needs FilterIndex. The type holds dates as stamps while
 * the editors show formatted text. ValidateDate has to run before ApplyEditorValue, which turns
 * unreadable date text into no value.
 */
#include "controls/zub_filter_panel.h"

#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "catalogue/zub_prices.h"
#include "catalogue/zub_stored_forms.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_date_texts.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_filter_value_editor.h"
#include "controls/zub_value_edits.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QString NoneText()
{
    return TranslateW(u"!!<Kein>"_s);
}

QString SeveralText()
{
    return TranslateW(u"!!mehrere Werte"_s);
}

bool IsDateKind(quint8 kind)
{
    return kind == faDatum || kind == faDatentypDatum || kind == faDatumUhrzeit;
}

// The set text of the items, each wrapped unless it is one already.
QString SoeTextFromList(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += WrapSoe(item);
    return text;
}

TQKFilterPanel::TValueEditorRunner &EditorRunner()
{
    // Shared by all panels and created on first use. An empty std::function counts as no runner,
    // and EditorChanged then shows the editor modally.
    static TQKFilterPanel::TValueEditorRunner runner;
    return runner;
}

// The value button edit: a read-only text with a "..." button.
class TFilterButtonEdit : public TQKPictureEdit
{
public:
    using TQKPictureEdit::TQKPictureEdit;
};

} // namespace

TQKFilterPanel::TQKFilterPanel(QWidget *owner)
    : TQKAdvancedPanel(owner)
    , m_dateConfig(std::make_unique<TDateTypeConfig>())
{
    // Without a configuration the built-in date mask.
    m_dateConfig->UseOsSettings = false;
    // The roll-up follows the type's active flag in UpdateState, so the panel offers no separate
    // button for it; the caption link opens and closes the panel by switching the type.
    MinimizeButton()->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *body = new QVBoxLayout(Body());
    body->setContentsMargins(2, 4, 4, 5);
    body->setSpacing(0);
    connect(this, &TQKAdvancedPanel::ExtTextLinkClick, this, [this] { ToggleActive(); });
}

TQKFilterPanel::~TQKFilterPanel() = default;

void TQKFilterPanel::SetValueEditorRunner(TValueEditorRunner runner)
{
    EditorRunner() = std::move(runner);
}

// Only stores the pointers. The panel does not own them and does not refresh a row that is already
// built, so a call after AddFilterTyp reloads neither the enumeration nor the date mask.
void TQKFilterPanel::SetDatabase(TZubConfig *config, TZubDbsBase *database, TVisObject *display)
{
    m_config = config;
    m_database = database;
    m_display = display;
}

QString TQKFilterPanel::GetDataLanguage() const
{
    return m_config ? m_config->GetDataBaseSprache() : QString();
}

void TQKFilterPanel::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    ApplyReadOnlyToEditor();
    UpdateState();
}

// Goes from a widget to its type by the tagged name, so one lookup serves both the panel and its
// editor. The result is null without a filter, without a widget or when the filter finds no type
// of that name, and callers have to test for it.
TZubFilterTyp *TQKFilterPanel::FindTyp(const QObject *tagged) const
{
    if (!m_filter || !tagged)
        return nullptr;
    return m_filter->FindFilterTyp(GetAttachedFilterName(tagged));
}

QString TQKFilterPanel::ComboText(const TZubFilterTyp &typ) const
{
    // The combo has one line of text, so only a single value can be shown. No value and several
    // values both read as "<Kein>".
    if (typ.ValueCount() != 1)
        return NoneText();
    const QString value = typ.FilterValue.first();
    if (IsDateKind(typ.Art) && !value.isEmpty())
        return StoredToDisplay(typ, value);
    return value.isEmpty() ? NoneText() : value;
}

void TQKFilterPanel::FillPresetItems(QComboBox *combo, const TZubFilterTyp &typ) const
{
    // Clearing and refilling changes the current index several times; the blocker keeps those
    // steps from reaching listeners as if the user had chosen something.
    QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(NoneText());
    for (const QString &value : typ.FilterPreValues)
        combo->addItem(
            IsDateKind(typ.Art) && !value.isEmpty() ? StoredToDisplay(typ, value) : value);
    const QString text = ComboText(typ);
    // Entry 0 is "<Kein>", which also stands in for a text that is not in the list: with presets
    // 10 and 30 and the value 20, findText gives -1 and entry 0 is selected.
    const int index = combo->findText(text);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

void TQKFilterPanel::FillLookupItems(QComboBox *combo, const TZubFilterTyp &typ) const
{
    QSignalBlocker block(combo);
    combo->clear();
    QStringList items;
    const auto add = [&](const QString &value) {
        if (value.isEmpty())
            return;
        // Duplicates are judged by the shown text, not the stored one, so a preset and an earlier
        // typed value that look alike appear once. The presets are added first and therefore keep
        // the upper places.
        const QString shown = IsDateKind(typ.Art) ? StoredToDisplay(typ, value) : value;
        if (!shown.isEmpty() && !items.contains(shown))
            items.append(shown);
    };
    for (const QString &value : typ.FilterPreValues)
        add(value);
    for (const QString &value : typ.FilterLookupValues)
        add(value);
    combo->addItems(items);
    // Has to follow addItems: Qt makes the first item current when an empty combo is filled, which
    // would leave that item's text in the edit line instead of the type's value.
    combo->setEditText(ComboText(typ));
}

void TQKFilterPanel::AddFilterTyp(TZubFilterTyp &typ)
{
    const quint8 kind = typ.Art;
    // These kinds get no row. The panel still needs its name tag, because UpdateState and
    // ToggleActive find the type through it.
    if (kind == faBoolean || kind > faDatumUhrzeit) {
        AttachFilterName(this, typ.Filtername);
        UpdateState();
        return;
    }
    // The mask must be loaded before the row is filled, since StoredToDisplay formats the values
    // with m_dateConfig. Without a configuration the mask set up in the constructor stays.
    if (IsDateKind(kind) && m_config)
        m_config->ReadDateTypeConfig(m_dateConfig.get());

    auto *row = new QWidget(Body());
    row->hide();
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 4, 4, 4);
    rowLayout->setSpacing(2);

    QWidget *editor = nullptr;
    // The two combo flags come before the kind: an enumeration type with FilterCombo gets the
    // plain preset list, not the enumeration combo. ApplyEditorValue has to cope with this and so
    // tests the editor's class as well as the kind.
    if (typ.FilterComboLookup) {
        auto *combo = new TQKLookupComboBox(row);
        combo->setEnabled(isEnabled());
        FillLookupItems(combo, typ);
        auto *clear = new QToolButton(row);
        clear->setObjectName(u"LookupDelete"_s);
        clear->setIcon(GetNamedIcon(u"ImgDelete_12"_s));
        clear->setFocusPolicy(Qt::NoFocus);
        connect(clear, &QToolButton::clicked, this, &TQKFilterPanel::ClearLookupValues);
        m_lookupDelete = clear;
        editor = combo;
        rowLayout->addWidget(combo, 1);
        rowLayout->addWidget(clear);
    } else if (typ.FilterCombo) {
        auto *combo = new QComboBox(row);
        combo->setEnabled(isEnabled());
        FillPresetItems(combo, typ);
        connect(combo, &QComboBox::activated, this, [this, combo] { EditorChanged(combo); });
        editor = combo;
        rowLayout->addWidget(combo, 1);
    } else if (kind == faAufzaehlung) {
        auto *combo = new TQKEnumComboBox(row);
        combo->setEnabled(isEnabled());
        // The type's first item names the table and field whose enumeration is offered. Without
        // items the enumeration name stays empty.
        const TZubFilterItem *item = typ.Items.Count() > 0 ? typ.Items.GetItem(0) : nullptr;
        const QString enumName
            = item ? FieldEnumName(m_database, item->Tabelle, item->Von) : QString();
        combo->LoadEnum(m_database, m_display, enumName, GetDataLanguage());
        // The presets are set first and the type's own single value last, so the own value has the
        // final word. Several values cannot be shown in this combo and set it to an empty value.
        for (const QString &value : typ.FilterPreValues)
            combo->SetValue(value);
        if (typ.ValueCount() == 1)
            combo->SetValue(typ.FilterValue.first());
        else if (typ.ValueCount() > 1)
            combo->SetValue(QString());
        editor = combo;
        rowLayout->addWidget(combo, 1);
    } else if (kind == faAufzaehlungsliste) {
        auto *combo = new TQKEnumCheckComboBox(row);
        const TZubFilterItem *item = typ.Items.Count() > 0 ? typ.Items.GetItem(0) : nullptr;
        if (item)
            combo->LoadFieldEnum(
                m_database, m_display, item->Tabelle, item->Von, GetDataLanguage());
        combo->SetValue(SoeTextFromList(typ.FilterPreValues));
        combo->SetValue(SoeTextFromList(typ.FilterValue));
        editor = combo;
        rowLayout->addWidget(combo, 1);
    } else if (kind == faDatentypBoolean) {
        auto *select = new TQKBooleanSelect(row);
        select->SetLanguage(m_config ? m_config->GetViewerLanguage() : QString(), false);
        if (typ.HasPreValues())
            select->SetValue(typ.FilterPreValues.first());
        if (typ.ValueCount() == 1)
            select->SetValue(typ.FilterValue.first());
        connect(select, &QComboBox::activated, this, [this, select] { EditorChanged(select); });
        editor = select;
        rowLayout->addWidget(select, 1);
    } else {
        auto *edit = new TFilterButtonEdit(row);
        edit->setEnabled(isEnabled());
        edit->setReadOnly(true);
        edit->SetButtonCaption(u"..."_s);
        // Presets go into the type's values here instead of only into the display, because
        // ApplyEditorValue reads nothing back from this edit. They have to be added before the
        // count below picks the text.
        if (typ.HasPreValues())
            typ.AddValues(typ.FilterPreValues);
        if (typ.ValueCount() == 1)
            edit->setText(IsDateKind(kind) ? StoredToDisplay(typ, typ.FilterValue.first())
                                           : typ.FilterValue.first());
        else
            edit->setText(typ.ValueCount() == 0 ? NoneText() : SeveralText());
        connect(edit, &TQKPictureEdit::ButtonClicked, this, [this, edit] { EditorChanged(edit); });
        editor = edit;
        rowLayout->addWidget(edit, 1);
    }

    AttachFilterName(editor, typ.Filtername);
    // The row must be in m_rows and its layout filled before ApplyReadOnlyToEditor runs, as
    // GetRowEditor finds the editor through both.
    m_rows.append(row);
    static_cast<QVBoxLayout *>(Body()->layout())->addWidget(row);
    row->show();
    ApplyReadOnlyToEditor();

    AttachFilterName(this, typ.Filtername);
    UpdateState();
    updateGeometry();
}

QWidget *TQKFilterPanel::GetRowEditor() const
{
    if (m_rows.isEmpty())
        return nullptr;
    QLayout *layout = m_rows.first()->layout();
    if (!layout || layout->count() == 0)
        return nullptr;
    // Relies on AddFilterTyp putting the editor into the layout first; the lookup combo's clear
    // button comes second and is reached through m_lookupDelete.
    return layout->itemAt(0)->widget();
}

void TQKFilterPanel::ApplyReadOnlyToEditor()
{
    QWidget *editor = GetRowEditor();
    if (!editor)
        return;
    // The text of this edit cannot be typed into anyway, so only its button is switched and the
    // text stays readable. The special classes are tested before the general branch, which
    // switches the whole widget.
    if (auto *edit = dynamic_cast<TQKPictureEdit *>(editor)) {
        edit->Button()->setEnabled(!m_readOnly);
    } else if (auto *lookup = qobject_cast<TQKLookupComboBox *>(editor)) {
        lookup->SetReadOnly(m_readOnly);
        if (m_lookupDelete)
            m_lookupDelete->setEnabled(!m_readOnly);
    } else if (auto *check = qobject_cast<TQKEnumCheckComboBox *>(editor)) {
        if (m_readOnly)
            check->setEnabled(false);
    } else {
        editor->setEnabled(!m_readOnly);
    }
}

void TQKFilterPanel::UpdateState()
{
    // A read-only panel gets plain grey text without an anchor, so there is no link to click.
    // ToggleActive checks the flag as well, which also covers calls from code.
    if (m_readOnly) {
        const QColor gray = palette().color(QPalette::Disabled, QPalette::WindowText);
        SetExtTextLinkColor(gray);
        QPalette labelPalette = ExtLabel()->palette();
        labelPalette.setColor(QPalette::WindowText, gray);
        ExtLabel()->setPalette(labelPalette);
        SetExtText(TranslateW(u"!!Nicht veränderbar"_s));
        SetCaptionBold(false);
    } else {
        const TZubFilterTyp *typ = FindTyp(this);
        const bool active = typ && typ->FilterAktiv;
        ExtLabel()->setPalette(palette());
        SetExtTextLinkColor(active ? QColor(0, 102, 204) : palette().color(QPalette::Highlight));
        const QString text
            = active ? TranslateW(u"!!Deaktivieren"_s) : TranslateW(u"!!Aktivieren"_s);
        SetExtText(u"<html><a href=\"act\">%1</a></html>"_s.arg(text.toHtmlEscaped()));
        SetCaptionBold(active);
    }
    // Runs for read-only panels too: a locked but active type stays open and shows its values.
    // Without a filter the roll-up is left as it is.
    if (m_filter) {
        const TZubFilterTyp *typ = FindTyp(this);
        SetMinimized(!(typ && typ->FilterAktiv));
    }
}

void TQKFilterPanel::ToggleActive()
{
    if (m_readOnly || !m_filter)
        return;
    TZubFilterTyp *typ = FindTyp(this);
    if (!typ)
        return;
    typ->FilterAktiv = !typ->FilterAktiv;
    // A type of kind faBoolean has no editor, so this is the one place in the panel where its
    // values are filled. The presets are copied on every switch, on as well as off.
    switch (typ->Art) {
    case faBoolean:
    case faDatentypBoolean:
        if (typ->HasPreValues())
            typ->FilterValue = typ->FilterPreValues;
        break;
    default:
        break;
    }
    UpdateState();
}

void TQKFilterPanel::SetActive(bool active)
{
    const TZubFilterTyp *typ = FindTyp(this);
    // Going through ToggleActive keeps the read-only check and the copying of presets in one
    // place. A flag that already has the wanted state causes no second toggle.
    if (typ && typ->FilterAktiv != active)
        ToggleActive();
}

void TQKFilterPanel::EditorChanged(QObject *sender)
{
    if (!m_filter)
        return;
    TZubFilterTyp *typ = FindTyp(sender);
    if (!typ)
        return;
    // TFilterButtonEdit declares no Q_OBJECT, so qobject_cast cannot identify it and dynamic_cast
    // is needed. The dialog works on a copy of the values; they reach the type only after it has
    // closed.
    if (auto *edit = dynamic_cast<TFilterButtonEdit *>(sender)) {
        std::unique_ptr<TFormEdFilter> editor = std::make_unique<TFormEdFilter>(this, m_config);
        editor->InitFromFilterTyp(DisplayToStored(*typ, edit->text()), typ->FilterValue, *typ);
        editor->InitialDir = m_filter->ImportFileName();
        editor->FileFilter = u"Alle Dateien (*.*)|*.*"_s;
        if (EditorRunner())
            EditorRunner()(*editor);
        else
            editor->ShowModal();
        // Whichever way the editor was closed, its values are taken.
        if (!editor->LastFileName.isEmpty())
            m_filter->SetImportFileName(
                NormalizePath(ExtractPathUpTo(editor->LastFileName, u"/\\"_s)));
        edit->setText(editor->GetSummaryText());
        QStringList values;
        editor->GetValues(&values);
        // The comparison needs the old values, so it must come before the assignment. The same
        // order holds wherever this class replaces FilterValue after noting a change.
        NoteValuesChange(*typ, values);
        typ->FilterValue = values;
        return;
    }
    // The select is a QComboBox as well and would otherwise run into the branch below, which would
    // store the shown text instead of the value from GetValue.
    if (qobject_cast<TQKBooleanSelect *>(sender))
        return; // taken by ApplyEditorValue
    if (auto *combo = qobject_cast<QComboBox *>(sender)) {
        const QString value = DisplayToStored(*typ, combo->currentText());
        NoteValueChange(*typ, IsRealFilterValue(value) ? value : QString());
        typ->FilterValue.clear();
        if (IsRealFilterValue(value))
            typ->AddValue(value);
        if (combo->currentText().isEmpty())
            combo->setCurrentText(NoneText());
    }
}

void TQKFilterPanel::ClearLookupValues()
{
    auto *combo = qobject_cast<QComboBox *>(GetRowEditor());
    // Without a row, or with an editor that is no combo, the cast gives null and FindTyp answers
    // null too, so the test below also protects the use of combo.
    TZubFilterTyp *typ = FindTyp(combo);
    if (!typ)
        return;
    typ->FilterValue.clear();
    // Only the typed values are forgotten. The refill still offers the presets.
    if (typ->FilterComboLookup)
        typ->FilterLookupValues.clear();
    FillLookupItems(combo, *typ);
    combo->setEditText(NoneText());
}

void TQKFilterPanel::ApplyEditorValue()
{
    // Unlike the other methods this one finds the type by FilterIndex. With the initial -1, or an
    // index beyond the filter's types, nothing is written.
    if (!m_filter || m_filterIndex < 0 || m_filterIndex >= m_filter->FilterTypCount())
        return;
    TZubFilterTyp &typ = *m_filter->GetFilterTyp(m_filterIndex);
    QWidget *editor = GetRowEditor();
    if (!editor)
        return;
    // Kind and class must both match. An enumeration type shown in a preset or lookup combo fails
    // the cast and is handled by the general combo code at the end.
    if (typ.Art == faAufzaehlung) {
        if (auto *combo = qobject_cast<TQKEnumComboBox *>(editor)) {
            const QString value = combo->GetValue();
            NoteValueChange(typ, value);
            typ.FilterValue.clear();
            if (!value.isEmpty())
                typ.AddValue(value);
            return;
        }
    }
    if (typ.Art == faAufzaehlungsliste) {
        if (auto *combo = qobject_cast<TQKEnumCheckComboBox *>(editor)) {
            // Splits the one set text of the check combo into single items, the reverse of
            // SoeTextFromList, which joined them when the row was built.
            QStringList list;
            SplitSoeText(&list, combo->GetValue(), false, false);
            NoteValuesChange(typ, list);
            typ.FilterValue.clear();
            if (!list.isEmpty())
                typ.AddValues(list);
            return;
        }
    }
    if (typ.Art == faDatentypBoolean) {
        if (auto *select = qobject_cast<TQKBooleanSelect *>(editor)) {
            const QString value = select->GetValue();
            NoteValueChange(typ, value);
            typ.FilterValue.clear();
            if (!value.isEmpty())
                typ.AddValue(value);
            return;
        }
    }
    if (dynamic_cast<TQKPictureEdit *>(editor))
        return; // the value list editor has written the values
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const QString text = combo->currentText();
        const QString value = DisplayToStored(typ, text);
        // "<Kein>" and an empty text choose no value.
        const QString chosen = IsRealFilterValue(value) ? value : QString();
        NoteValueChange(typ, chosen);
        typ.FilterValue.clear();
        if (!chosen.isEmpty())
            typ.AddValue(chosen);
        // Both refills choose the shown text from typ.FilterValue, so they have to follow its
        // update. A newly typed lookup value is remembered first and is then offered in the list;
        // an empty one is skipped by FillLookupItems.
        if (typ.FilterComboLookup) {
            typ.AddLookupValue(chosen);
            FillLookupItems(combo, typ);
        } else {
            FillPresetItems(combo, typ);
        }
    }
}

void TQKFilterPanel::NoteValueChange(const TZubFilterTyp &typ, const QString &value)
{
    // Once the filter counts as modified it stays so: a later editor with an unchanged value must
    // not reset the flag. For a type without values, value(0) gives an empty string, so choosing
    // nothing again is no change.
    if (!m_filter || m_filter->Modified())
        return;
    m_filter->SetModified(typ.FilterValue.value(0) != value);
}

void TQKFilterPanel::NoteValuesChange(const TZubFilterTyp &typ, const QStringList &values)
{
    if (!m_filter || m_filter->Modified())
        return;
    // Compares the whole lists, so a different order of the same values counts as a change.
    m_filter->SetModified(typ.FilterValue != values);
}

QString TQKFilterPanel::ExpectedDateFormat(quint8 kind) const
{
    const TDateTypeConfig &config = *m_dateConfig;
    if (kind == faDatumUhrzeit) {
        if (config.UseOsSettings)
            return (SystemDateMask() + u' ' + SystemTimeMask()).toLower();
        return config.GetDateMaskPlain(m_dateLanguage, true) + u' '
            + config.GetTimeMaskPlain(m_dateLanguage, true);
    }
    if (config.UseOsSettings)
        return SystemDateMask().toLower();
    return config.GetDateMaskPlain(m_dateLanguage, true);
}

bool TQKFilterPanel::ValidateDate()
{
    // Whatever holds no date combo passes: an index out of range, another kind, or the "..." edit,
    // whose dates were entered in the value list editor.
    if (!m_filter || m_filterIndex < 0 || m_filterIndex >= m_filter->FilterTypCount())
        return true;
    const TZubFilterTyp &typ = *m_filter->GetFilterTyp(m_filterIndex);
    if (!IsDateKind(typ.Art))
        return true;
    auto *combo = qobject_cast<QComboBox *>(GetRowEditor());
    if (!combo)
        return true;
    const QString text = combo->currentText();
    // "<Kein>" is accepted before any parsing, because DisplayToStored would turn it into an empty
    // string, just as it does with an unreadable date.
    if (text == NoneText() || typ.IsValidValue(DisplayToStored(typ, text)))
        return true;
    ShowErrorMessage(TranslateW(u"!!Die Eingabe entspricht nicht dem  vorgesehenen Datumsformat"_s)
        + u": "_s + ExpectedDateFormat(typ.Art));
    combo->setFocus();
    return false;
}

QString TQKFilterPanel::StoredToDisplay(const TZubFilterTyp &typ, const QString &text) const
{
    // Placeholder and empty texts are handed back untouched, since they cannot be parsed as dates.
    if (!IsRealFilterValue(text))
        return text;
    switch (typ.Art) {
    case faDatum:
    case faDatentypDatum:
        return FormatDate(m_dateLanguage, m_dateConfig.get(), ParseDateText(text, QDate()));
    case faDatumUhrzeit:
        return FormatDateTimeText(
            m_dateLanguage, m_dateConfig.get(), ParseDateTimeText(text, QDateTime()));
    default:
        return text;
    }
}

QString TQKFilterPanel::DisplayToStored(const TZubFilterTyp &typ, const QString &text) const
{
    // Date kinds give an empty string for a placeholder, for text that makes the parser throw and
    // for an invalid date alike. Other kinds return the text unchanged, placeholder included, so
    // callers still have to ask IsRealFilterValue.
    switch (typ.Art) {
    case faDatum:
    case faDatentypDatum:
        if (!IsRealFilterValue(text))
            return QString();
        try {
            const QDate date = ParseDate(text, m_dateLanguage, *m_dateConfig);
            return date.isValid() ? DateToStamp(date) : QString();
        } catch (const std::exception &) {
            return QString();
        }
    case faDatumUhrzeit:
        if (!IsRealFilterValue(text))
            return QString();
        try {
            const QDateTime dateTime = ParseDateTime(text, m_dateLanguage, *m_dateConfig);
            return dateTime.isValid() ? DateTimeToStamp(dateTime) : QString();
        } catch (const std::exception &) {
            return QString();
        }
    default:
        return text;
    }
}

#include "moc_zub_filter_panel.cpp"
