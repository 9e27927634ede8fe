/*
 * Builds a column of labels and editors from a field list and carries values between those editors
 * and a record. Everything hangs on one index: Init appends editor i, its width and its form label
 * together, in the order of the visible fields, and later methods find them again by that number.
 * Init comes first, then SetLabelPosition and Layout give the controls their places, and
 * RecordToControls and ControlsToRecord move the data. Clear undoes Init and also runs at the
 * start of a new one. The form is borrowed, while the editors are freed here.
 */
#include "authoring/widgets/zub_edit_user_controls.h"

#include "authoring/zub_edit_settings.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_datensatz.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_form.h"

#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Labels and editors are spaced by these pixels.
constexpr int kRowGap = 4;
constexpr int kLabelGap = 8;
constexpr int kMaxEditorWidth = 400;
constexpr int kMinEditorChars = 30;

} // namespace

TEditUserControls::TEditUserControls() = default;

TEditUserControls::~TEditUserControls()
{
    for (QObject *&editor : Editors)
        EditControlFree(editor);
}

void TEditUserControls::Clear()
{
    for (QObject *&editor : Editors)
        EditControlFree(editor);
    Editors.clear();
    // The form's whole label list goes, so nothing else may register labels with the same form;
    // LabelOf relies on this too when it takes label i for editor i. The labels are deleted before
    // the list is emptied because the list is the way to reach them.
    if (Form) {
        for (int i = 0; i < Form->LabeledControlCount(); ++i)
            delete Form->GetLabel(i);
        Form->ClearLabeledControls();
    }
    Fields.Clear();
    Widths.clear();
    LabelWidthKnown = false;
}

QLabel *TEditUserControls::LabelOf(int index) const
{
    if (!Form || index < 0 || index >= Form->LabeledControlCount())
        return nullptr;
    return qobject_cast<QLabel *>(Form->GetLabel(index));
}

// Null outside the editors. The loops over Count use the result unchecked, which holds as long as
// the visible fields stay as Init found them.
TEditFeld *TEditUserControls::FieldOfEditor(int index) const
{
    return index >= 0 && index < Count() ? Fields.GetVisibleField(index) : nullptr;
}

void TEditUserControls::Init(TZubForm *form, const TEditFelder &fields, QWidget *container)
{
    if (!form)
        throw QKException(u"TEditUserControls.Init: Invalid Form: nil"_s);
    // Clear must run while Form still names the old form, whose labels it removes. It also empties
    // Fields before the copy, so the argument must not be this object's own Fields. A null form
    // throws before this point and leaves the old controls in place.
    Clear();
    Form = form;
    Fields.AssignEditFelder(fields);
    TZubDbsBase *database = form->GetDbs();
    TZubConfig &config = database->GetConfig();
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);

    // fields that cannot be edited here leave the list
    for (int i = Fields.Count() - 1; i >= 0; --i) {
        // Counting down keeps the indexes still to come valid, as a deletion shifts just the
        // entries already visited. Fields unknown to the dictionary go too, which is why the next
        // loop uses its lookup result without a null test.
        const TStuecklistenFeld *entry = Fields.GetFeld(i);
        const TZubDataBaseField *described
            = dictionary.FindField(entry->GetTableName(), entry->GetFieldName());
        if (!described || described->Type() == FeldTyp::Blob || described->IsArray())
            Fields.Delete(i);
    }

    QString dataLanguage;
    form->GetDataBaseLanguage(dataLanguage);
    const QString viewerLanguage = config.GetViewerLanguage();
    const TFieldCaptionMode captionMode = EditGlobals().CaptionMode;

    for (int i = 0; i < Fields.VisibleCount(); ++i) {
        TEditFeld *entry = Fields.GetVisibleField(i);
        const QString table = entry->GetTableName();
        const QString field = entry->GetFieldName();
        const TZubDataBaseField *described = dictionary.FindField(table, field);

        auto *label = new QLabel(container);
        label->setText(
            TEditFelder::GetFieldCaption(*entry, config, viewerLanguage, captionMode));
        if (entry->Mandatory) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }

        TQKEditControl *editor = nullptr;
        if (described->MultiLanguage) {
            // A field's own language counts when it is set and the field does not follow the data
            // language: "en" without FollowDataLanguage gives "en", an empty one gives
            // dataLanguage.
            const QString language
                = entry->FollowDataLanguage || entry->Language.isEmpty() ? dataLanguage
                                                                         : entry->Language;
            editor = EditControlCreateForRecord(form, database, container, table, field,
                dataLanguage, viewerLanguage, QString(), language);
            EditControlSetOnlyTextIdAllowed(editor, entry->OnlyTextIdAllowed);
            EditControlSetEditTextIdAllowed(editor, entry->TextIdEditable);
            // One field can occur in several editors, and a change in one has to reach the others.
            // The callback keeps this, so the editors must not outlive the object; the destructor
            // frees them.
            EditControlSetOnChange(editor, [this](QObject *sender) { SyncSameField(sender); });
        } else {
            editor = EditControlCreateForRecord(form, database, container, table, field,
                dataLanguage, viewerLanguage, QString(), dataLanguage);
        }
        label->show();
        EditControlSetVisible(editor, true);
        EditControlSetCharCase(editor, entry->CharCase);

        // at least 30 characters of "A" wide
        const int chars = std::max(kMinEditorChars, entry->Width);
        // A Width of 12 is measured as 30 characters, one of 50 as 50. The one-pixel image just
        // gives the painter a device to measure on; nothing is drawn.
        const QFont *font = EditControlGetFont(editor);
        QImage scratch(1, 1, QImage::Format_ARGB32);
        QPainter painter(&scratch);
        const int width = TextWidthForChars(painter, font ? *font : label->font(), chars);
        painter.end();
        EditControlSetWidth(editor, width);
        Widths.append(width);

        Editors.append(editor);
        form->AddLabeledControl(table + u'.' + field, label, EditControlGetControl(editor));
    }
}

void TEditUserControls::SetLabelPosition(int left, int top, int height)
{
    LabelLeft = left;
    LabelTop = top;
    LabelHeight = height;
}

void TEditUserControls::SetCaptions(const QString &language)
{
    if (!Form)
        return;
    TZubConfig &config = Form->GetDbs()->GetConfig();
    for (int i = 0; i < Count(); ++i) {
        if (QLabel *label = LabelOf(i))
            label->setText(TEditFelder::GetFieldCaption(
                *FieldOfEditor(i), config, language, EditGlobals().CaptionMode));
    }
    // New texts change the label widths, so the cached column width has to be measured again.
    Layout(true);
}

// The label column is measured once and then reused until force or Clear. With LabelLeft 10,
// LabelTop 0 and a widest label of 80, editors start at 10 + 80 + 8 = 98, and if the first is 21
// high the second starts at 0 + 21 + 4 = 25. An editor measured at 520 is cut to 400.
void TEditUserControls::Layout(bool force)
{
    if (force || !LabelWidthKnown) {
        LabelColumnWidth = 0;
        for (int i = 0; i < Count(); ++i) {
            if (QLabel *label = LabelOf(i))
                LabelColumnWidth = std::max(LabelColumnWidth, label->sizeHint().width());
        }
        LabelWidthKnown = true;
    }
    int top = LabelTop;
    const int editorLeft = LabelLeft + LabelColumnWidth + kLabelGap;
    for (int i = 0; i < Count(); ++i) {
        QObject *editor = Editors[i];
        const int height = EditControlGetHeight(editor);
        EditControlSetBoundsRect(
            editor, QRect(editorLeft, top, std::min(kMaxEditorWidth, Widths.value(i)), height));
        if (QLabel *label = LabelOf(i)) {
            const int labelHeight = LabelHeight > 0 ? LabelHeight : label->sizeHint().height();
            // The label is centred on its editor's height. Its inset of 2 and its width of column
            // + 6 make it end exactly where the editor begins (12 + 86 = 98 for a left of 10 and a
            // column of 80), so these numbers must change together with kLabelGap.
            label->setGeometry(LabelLeft + 2, top + (height - labelHeight) / 2,
                LabelColumnWidth + 10 - 4, labelHeight);
        }
        top += height + kRowGap;
    }
}

// The list can mix fields of several tables. Editors of another table, or of a field the record
// lacks, keep their content, so one call per record fills the column bit by bit. A null from
// GetFieldMultiLang selects the plain value.
void TEditUserControls::RecordToControls(TZubDbsBase *database, const TZubDatenSatz &record)
{
    Q_UNUSED(database);
    for (int i = 0; i < Count(); ++i) {
        const TEditFeld *entry = FieldOfEditor(i);
        const QString table = entry->GetTableName();
        const QString field = entry->GetFieldName();
        if (table.compare(record.TableName(), Qt::CaseInsensitive) != 0
            || !record.GetRecord().HasField(field))
            continue;
        if (TZubMultiSprache *text = record.GetFieldMultiLang(table, field))
            EditControlSetMultiSprache(Editors[i], *text);
        else
            EditControlSetValue(Editors[i], TEditFelder::GetFieldValue(*entry, record.GetRecord()));
    }
}

void TEditUserControls::ControlsToRecord(TZubDbsBase *database, TZubDatenSatz &record, bool all)
{
    for (int i = 0; i < Count(); ++i) {
        const TEditFeld *entry = FieldOfEditor(i);
        const QString table = entry->GetTableName();
        const QString field = entry->GetFieldName();
        if (table.compare(record.TableName(), Qt::CaseInsensitive) != 0
            || !record.GetRecord().HasField(field))
            continue;
        if (TZubMultiSprache *current = record.GetFieldMultiLang(table, field)) {
            TZubMultiSprache *typed = EditControlGetMultiSprache(Editors[i]);
            if (!typed)
                continue;
            if (!all && current->IsEqualIgnoringMissing(*typed))
                continue;
            // each text cut to the length the text table holds, as plain
            // values are, so that saving them cannot fail
            TZubMultiSprache cut = *typed;
            // Works on the copy, so the editor's own value stays as typed. Without a database
            // nothing is cut.
            if (database) {
                for (int t = 0; t < cut.Count(); ++t) {
                    QString shorter;
                    database->TruncateToFieldLength(
                        cut.GetTextAt(t), u"SPRACHE"_s, shorter, true, u"S_BENENN"_s);
                    cut.SetText(cut.GetLanguage(t), shorter);
                }
            }
            record.SetFieldMultiLang(table, field, cut);
            continue;
        }
        QString value;
        EditControlGetValue(Editors[i], value);
        if (database) {
            QString cut;
            database->TruncateToFieldLength(value, table, cut, true, field);
            value = cut;
        }
        // The comparison follows the cut: with room for 3 characters, a typed "ABCD" becomes "ABC"
        // and, if the record already holds "ABC", is not written.
        if (!all && value == record.GetFieldText(table, field))
            continue;
        record.SetFieldValue(table, field, value);
    }
}

bool TEditUserControls::FitsLength(int index) const
{
    if (index < 0 || index >= Count())
        return true;
    return EditControlValueFitsField(Editors[index]);
}

bool TEditUserControls::IsReadOnly(int index) const
{
    return index >= 0 && index < Count() ? EditControlIsReadOnly(Editors[index]) : true;
}

void TEditUserControls::SetReadOnly(int index, bool flag)
{
    if (index < 0 || index >= Count() || EditControlIsReadOnly(Editors[index]) == flag)
        return;
    EditControlSetReadOnly(Editors[index], flag);
}

void TEditUserControls::SetColor(int index, QRgb colour)
{
    if (index >= 0 && index < Count())
        EditControlSetColor(Editors[index], colour);
}

void TEditUserControls::SetEnabledAll(bool flag)
{
    for (QObject *editor : std::as_const(Editors))
        EditControlSetEnabled(editor, flag);
}

void TEditUserControls::FocusEditor(int index)
{
    if (Editors.isEmpty())
        return;
    if (index < 0 || index >= Count())
        index = 0;
    EditControlSetFocus(Editors[index]);
}

// If no editor is both enabled and writable, the focus stays where it was.
void TEditUserControls::FocusFirstEditable()
{
    for (QObject *editor : std::as_const(Editors)) {
        if (EditControlIsEnabled(editor) && !EditControlIsReadOnly(editor)) {
            EditControlSetFocus(editor);
            return;
        }
    }
}

// The first match wins and the table is not compared, so a field name present in two tables gives
// the earlier editor. Check for the -1 of a miss before calling FocusEditor, which turns it into
// editor 0.
int TEditUserControls::IndexOfField(const QString &fieldName) const
{
    for (int i = 0; i < Count(); ++i) {
        if (FieldOfEditor(i)->GetFieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TEditUserControls::LabelCaption(int index) const
{
    const QLabel *label = LabelOf(index);
    return label ? label->text() : QString();
}

// Measured from the container's top, so LabelTop is included and the gap after the last editor is
// not: two editors of 21 from LabelTop 5 sit at 5 and 30 and give 51. Call it after Layout, which
// sets the bounds.
int TEditUserControls::TotalHeight() const
{
    int bottom = 0;
    for (QObject *editor : Editors)
        bottom = std::max(bottom, EditControlGetTop(editor) + EditControlGetHeight(editor));
    return bottom;
}

int TEditUserControls::TotalWidth() const
{
    int right = 0;
    for (QObject *editor : Editors)
        right = std::max(right, EditControlGetLeft(editor) + EditControlGetWidth(editor));
    return right;
}

// Setting another editor's value may raise its change callback, which leads back here; m_syncing
// ends such a nested call at once, so two editors of one field cannot go on updating each other.
void TEditUserControls::SyncSameField(QObject *changed)
{
    if (m_syncing)
        return;
    QString table;
    QString field;
    EditControlGetTableName(changed, table);
    EditControlGetFieldName(changed, field);
    TZubMultiSprache *value = EditControlGetMultiSprache(changed);
    if (!value)
        return;
    const TZubMultiSprache copy = *value;
    m_syncing = true;
    for (QObject *editor : std::as_const(Editors)) {
        if (editor == changed)
            continue;
        QString otherTable;
        QString otherField;
        EditControlGetTableName(editor, otherTable);
        EditControlGetFieldName(editor, otherField);
        if (otherTable.compare(table, Qt::CaseInsensitive) == 0
            && otherField.compare(field, Qt::CaseInsensitive) == 0)
            EditControlSetMultiSprache(editor, copy);
    }
    m_syncing = false;
}
