/*
 * Runs the catalogue search pages: the base form lays out one editor per search field and turns
 * their contents into criteria, and the form derived from it adds the result grid, the start/stop
 * button and the course of a search. Editors are tied to m_searchFields by index, so BuildEditors
 * has to run again when that list changes. A click goes from StartSearch through ClearResults and
 * AddToHistory to RunSearchNow, which waits while a query is busy and then brackets DoSearch with
 * BeforeSearch and AfterSearch. Selection, links and open requests come back from the grid through
 * the callbacks set in CreateResultGrid.
 */
#include "search/widgets/zub_such_form.h"

#include "search/widgets/zub_search_form_services.h"
#include "search/widgets/zub_search_paint_hold.h"
#include "search/widgets/zub_search_value_editor.h"
#include "search/zub_auto_completion.h"
#include "search/zub_module_hierarchie_net.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_navigation_path.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// A column of editors ends once its running measure passes this many
// screen pixels.
constexpr int ColumnHeightLimit = 500;

// Keeps the start button as wide as the wider of its two captions ("start"
// and, while a search runs, "stop"), so that changing them moves nothing:
// the caption's change repaints the button alone, not the whole page laid
// out anew. Made again when the language, font or style changes.
class TStartButtonSize : public QObject
{
public:
    // The button is the parent as well as the watched object, so the helper is deleted together
    // with it and needs no other owner.
    explicit TStartButtonSize(QPushButton *button) : QObject(button), m_button(button)
    {
        button->installEventFilter(this);
        Fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Besides the first call in the constructor, these three events are what lead to a new
        // measurement, since each can change the size hint of a caption.
        if (watched == m_button
            && (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange
                || event->type() == QEvent::StyleChange))
            Fit();
        // The event is passed on in any case, because the button still has to handle it itself.
        return false;
    }

private:
    void Fit()
    {
        // Setting texts and sizes below may send further events to the button; the flag keeps them
        // from starting a second measurement inside the first.
        if (m_fitting)
            return;
        m_fitting = true;
        const QString shown = m_button->text();
        QSize size;
        // The caption shown now is measured too, so a text other than the two known ones still
        // fits. expandedTo takes the larger width and height separately: hints of 90x24 and 110x22
        // give 110x24.
        for (const QString &caption :
            { TranslateW(u"!!Suche starten"_s), TranslateW(u"!!Suche abbrechen"_s), shown }) {
            m_button->setText(caption);
            size = size.expandedTo(m_button->sizeHint());
        }
        // The caption must be put back after measuring, as the loop has overwritten it.
        m_button->setText(shown);
        m_button->setFixedSize(size);
        m_fitting = false;
    }

    QPushButton *m_button;
    bool m_fitting = false;
};

} // namespace

// ==========================================================================================
// TZubSuchForm

TZubSuchForm::TZubSuchForm(QWidget *owner) : TZubViewerForm(owner) { }

TZubSuchForm::~TZubSuchForm() = default;

// Converts a length given for 96 dpi to the dpi of this widget. At 144 dpi, 8 becomes 8 * 144 / 96
// = 12; the integer division drops fractions, so 5 at 120 dpi becomes 6. Multiplying first keeps
// the loss to this one rounding.
int TZubSuchForm::Scaled(int pixels) const
{
    return pixels * logicalDpiX() / 96;
}

// Turns the exception of GetConfig into nullptr, so that the form can be built and painted without
// a configuration. Callers have to test the result; SafeDbs and SafeVis follow the same rule.
TZubConfig *TZubSuchForm::SafeConfig()
{
    try {
        return GetConfig();
    } catch (const QKException &) {
        return nullptr;
    }
}

TZubDbsBase *TZubSuchForm::SafeDbs()
{
    try {
        return GetDbs();
    } catch (const QKException &) {
        return nullptr;
    }
}

TVisObject *TZubSuchForm::SafeVis()
{
    try {
        return GetVisObject();
    } catch (const QKException &) {
        return nullptr;
    }
}

bool TZubSuchForm::DatabaseConnected()
{
    TZubDbsBase *database = SafeDbs();
    return database && database->IsConnected();
}

QString TZubSuchForm::DatabaseLanguage()
{
    QString language;
    try {
        GetDataBaseLanguage(language);
    } catch (const QKException &) {
        // An exception may come after part of the text was written, so the language is emptied and
        // callers see either a complete value or none.
        language.clear();
    }
    return language;
}

// The base form names no search text. Both outputs are emptied so that a caller never keeps values
// from an earlier call.
void TZubSuchForm::GetSearchText(QString &text, QString &fieldName)
{
    text.clear();
    fieldName.clear();
}

// Splits the name at its first dot: "T.F" gives table T and field F, and further dots stay in the
// field part. Entries whose UsageKind is not 0 are passed over even when table and field match.
bool TZubSuchForm::KnowsField(const QString &name)
{
    const QString table = name.section(u'.', 0, 0);
    const QString field = name.section(u'.', 1);
    for (int i = 0; i < m_searchFields.Count(); ++i) {
        const TStuecklistenFeld *entry = m_searchFields.GetFeld(i);
        if (entry->UsageKind == 0 && entry->GetTableName() == table
            && entry->GetFieldName() == field)
            return true;
    }
    return false;
}

// Rebuilds fields and values from the editors, dropping what the caller had in them.
// CollectSearchValue gets both lists, so GetSearchText can afterwards read them by the same index.
// Without a TVisObject the text converter stays empty and the field type is passed as -1.
void TZubSuchForm::CollectCriteria(
    TStuecklistenFelder &fields, QStringList &values, bool keepSingleValues, quint8 wildcardFlags)
{
    fields.Clear();
    values.clear();
    TVisObject *vis = SafeVis();
    // the plug-ins may change each value (and the text its editor shows)
    TSearchValueHook pluginHook;
    // The hook is set only if at least one plug-in is loaded; otherwise an empty function is
    // handed on.
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        plugins && plugins->PluginCount() > 0) {
        pluginHook = [plugins](const QString &table, const QString &field, bool &updateEditor,
                         QString &editorText, QString &value) {
            return plugins->ChangeSearchTexts(table, field, updateEditor, editorText, value);
        };
    }
    TSearchValueConverter toStored;
    if (vis != nullptr) {
        const QString language = DatabaseLanguage();
        // The lambda holds the bare vis pointer and its own copy of the language. It is used
        // within this call only, so the pointer need not outlive it.
        toStored
            = [vis, language](const QString &table, const QString &field, const QString &text) {
                  return vis->ToStoredText(table, field, language, text);
              };
    }
    for (const TSearchEditor &entry : m_editors) {
        // The editor may be gone, and the index may lie past the end if the field list has become
        // shorter since the editors were built.
        if (!entry.Editor || entry.Index >= m_searchFields.Count())
            continue;
        const TStuecklistenFeld *field = m_searchFields.GetFeld(entry.Index);
        const int type = vis ? int(vis->GetFieldType(field->GetTableName(), field->GetFieldName()))
                             : -1;
        const TSearchValueEditor view = EditControlSearchValueEditor(entry.Editor);
        CollectSearchValue(&fields, &values, field, toStored, pluginHook, keepSingleValues,
            wildcardFlags, type, &view);
    }
}

// Keeps the fields whose type in the database description can be entered in an editor. A field the
// description doesn't know is removed, and so is every field when there is no configuration or no
// description.
void TZubSuchForm::RemoveUntypableFields(TStuecklistenFelder &layout)
{
    TZubConfig *config = SafeConfig();
    const IRefZubDataBaseDescription ref
        = config ? config->GetDataBaseDescriptionRef() : IRefZubDataBaseDescription();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    // Runs from the end because Delete moves the later entries down; going forward would skip the
    // entry after each deleted one.
    for (int i = layout.Count() - 1; i >= 0; --i) {
        const TStuecklistenFeld *field = layout.GetFeld(i);
        const TZubDataBaseField *described
            = dictionary ? dictionary->FindField(field->GetTableName(), field->GetFieldName())
                         : nullptr;
        bool typable = false;
        if (described) {
            switch (described->Type()) {
            case FeldTyp::String:
            case FeldTyp::Memo:
            case FeldTyp::Boolean:
            case FeldTyp::Integer:
            case FeldTyp::Datum:
            case FeldTyp::Aufzaehlung:
            case FeldTyp::Aufzaehlungsliste:
            case FeldTyp::DatumMitUhrzeit:
                typable = true;
                break;
            default:
                break;
            }
        }
        if (!typable)
            layout.Delete(i);
    }
}

// Writes the value into the first editor whose field matches "table.field" and stops there, so a
// second editor for the same field keeps its content. The result tells whether a field was found.
bool TZubSuchForm::PutSearchValue(const QString &value, const QString &name)
{
    const QString table = name.section(u'.', 0, 0);
    const QString field = name.section(u'.', 1);
    for (const TSearchEditor &entry : m_editors) {
        const TStuecklistenFeld *searchField = m_searchFields.GetFeld(entry.Index);
        if (entry.Editor && searchField->GetTableName() == table
            && searchField->GetFieldName() == field) {
            entry.Editor->SetValue(value);
            return true;
        }
    }
    return false;
}

// Gives the hint the space to the right of the widest control, so it has to be called after
// BuildEditors has placed the editors and sized the inner panel. At 96 dpi, with the last control
// ending at 400 in a panel 900 wide, the hint starts at 416 and is 900 - 416 - 16 = 468 wide.
void TZubSuchForm::PlaceHintLabel(QLabel *hint)
{
    int right = 0;
    for (const TSearchEditor &entry : m_editors)
        if (QWidget *control = EditControlGetControl(entry.Editor))
            right = std::max(right, control->x() + control->width());
    if (m_scopeEdit)
        right = std::max(right, m_scopeEdit->x() + m_scopeEdit->width());
    const int left = right + Scaled(16);
    // A panel too narrow for the hint would give a negative width here; at least one pixel is
    // kept.
    const int width = std::max(1, m_inner->width() - left - Scaled(16));
    const int height = std::max(1, m_inner->height() - Scaled(8) - Scaled(16));
    hint->setGeometry(left, Scaled(8), width, height);
}

void TZubSuchForm::FocusFirstEditor()
{
    if (m_editors.empty())
        return;
    if (QWidget *first = EditControlGetControl(m_editors.front().Editor))
        first->setFocus();
    // Brings the top left corner into view, even if the area was scrolled down before.
    if (m_scrollBox)
        m_scrollBox->ensureVisible(0, 0);
}

// Builds the text shown in the scope box. It starts with the root node's text, unless the page is
// still being created or there is no configuration, and passes that on to
// GetModuleHeaderIfPresent. Without fields, an open database or a TVisObject the start text is the
// result, which may be empty. A null fields pointer stands for the form's own m_searchFields.
QString TZubSuchForm::ScopeCaption(const TNavigationPath &path, const QString &number,
    const QString &version, bool creating, const TStuecklistenFelder *fields)
{
    if (!fields)
        fields = &m_searchFields;
    QString text;
    if (!creating && SafeConfig()) {
        try {
            text = GetRootNodeText();
        } catch (const QKException &) {
            text.clear();
        }
    }
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    TVisObject *vis = SafeVis();
    if (fields->Count() > 0 && database && database->IsConnected() && vis) {
        TZubConfig *config = SafeConfig();
        const QString uiLanguage = config ? config->GetViewerLanguage() : QString();
        text = GetModuleHeaderIfPresent(*database, *vis, nullptr, path, DatabaseLanguage(),
            uiLanguage, true, text, version, number);
    }
    return text;
}

// Lets the user pick the assembly to search below, starting from the end of the current path.
// Returns false, with path untouched, when no picker service is set or the picker reports false.
bool TZubSuchForm::ChooseScopePath(TNavigationPath &path, const QString &rootNumber,
    const QString &rootVersion, const QString &language, QString &caption)
{
    const TAssemblyPickerService &picker = AssemblyPickerService();
    if (!picker)
        return false;
    QString number = path.GetLastModule();
    QString version = path.GetLastVersion();
    if (!picker(number, version, caption, true, this, rootNumber, rootVersion, language, -1))
        return false;
    // The new path is the root, followed by the chosen assembly if it differs from the root.
    // Choosing the root therefore gives a path with one entry instead of the root twice; levels in
    // between are not recorded.
    TNavigationPath chosen;
    chosen.AddModule(rootNumber, rootVersion);
    if (number != rootNumber || version != rootVersion)
        chosen.AddModule(number, version);
    // Assigned only after the picker has succeeded and both entries are in place, so path never
    // holds a half-built scope.
    path.Assign(&chosen);
    return true;
}

// Asks FindReachableModule for the scope with the filter active and compares: a different number
// or version coming back means the scope itself can't be reached. The root, an inactive filter and
// a closed database count as not hidden.
bool TZubSuchForm::ScopeHiddenByFilter(
    const TNavigationPath &path, const QString &rootNumber, const QString &rootVersion)
{
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    const QString scope = path.GetLastModule();
    const QString scopeVersion = path.GetLastVersion();
    if (!database || !database->IsConnected() || !database->IsFilterActive()
        || (scope == rootNumber && scopeVersion == rootVersion))
        return false;
    // Copies are handed over, as the call may change them and the originals are needed for the
    // comparison.
    QString number = scope;
    QString version = scopeVersion;
    FindReachableModule(*database, rootNumber, rootVersion, number, version);
    return number != scope || version != scopeVersion;
}

void TZubSuchForm::ClearFields()
{
    for (const TSearchEditor &entry : m_editors)
        if (entry.Editor)
            entry.Editor->SetValue(QString());
    if (OnFieldsCleared)
        OnFieldsCleared(this);
}

// Takes over the controls the derived page has made and moves them onto a new inner panel that
// scrolls as a whole. Must run before BuildEditors, which does nothing without that panel. The
// language controls and the scope controls may each be null.
void TZubSuchForm::AttachEditorArea(QScrollArea *scrollBox, QWidget *mainPanel,
    QLabel *languageLabel, QWidget *languageCombo, QWidget *scopeEdit, QLabel *scopeLabel)
{
    m_scrollBox = scrollBox;
    m_mainPanelArea = mainPanel;
    m_languageLabel = languageLabel;
    m_languageCombo = languageCombo;
    m_scopeEdit = scopeEdit;
    m_scopeLabel = scopeLabel;
    // Made without a parent; setWidget below hands it to the scroll area, which then owns it and
    // the controls on it.
    m_inner = new QWidget;
    m_inner->setObjectName(u"PanelEditors"_s);
    m_inner->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // the controls placed in the scroll box so far move onto the inner panel
    for (QWidget *child : { static_cast<QWidget *>(languageLabel), languageCombo, scopeEdit,
             static_cast<QWidget *>(scopeLabel) }) {
        if (!child)
            continue;
        child->setParent(m_inner);
        child->resize(child->sizeHint());
    }
    scrollBox->setWidget(m_inner);
    // The form sizes the inner panel itself in BuildEditors, so the scroll area must not stretch
    // or shrink it.
    scrollBox->setWidgetResizable(false);
    scrollBox->installEventFilter(this);
    // A resize of the main panel changes the height the editors may take; eventFilter passes it to
    // FitEditorArea.
    if (mainPanel)
        mainPanel->installEventFilter(this);
}

bool TZubSuchForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == m_mainPanelArea)
        FitEditorArea();
    // The result grid's focus events arrive here as well, because CreateResultGrid installs this
    // form as its filter. The cast leaves out forms without a grid.
    if (auto *self = qobject_cast<TZubSuchFormWithResultGrid *>(this);
        self && self->ResultGrid() && watched == self->ResultGrid()->Grid())
        self->GridFocusChanged(event);
    return TZubViewerForm::eventFilter(watched, event);
}

// Deletes the old editors and lays out one label and one editor for each search field, in columns,
// with the scope and language rows beneath. Values typed into the old editors are lost. The
// positions passed in are used as they are, while the distances added here go through Scaled.
void TZubSuchForm::BuildEditors(int top, int labelWidth, int editorWidth, int editorLeft)
{
    if (!m_inner)
        return;
    // Painting is held back until the new layout is complete, so the half-built panel is not seen;
    // it must be switched on again at the end.
    m_inner->setUpdatesEnabled(false);
    for (TSearchEditor &entry : m_editors) {
        delete entry.Label.data();
        delete entry.Editor.data();
    }
    m_editors.clear();

    TZubConfig *config = SafeConfig();
    const QString uiLanguage = config ? config->GetViewerLanguage() : QString();
    const QString dataLanguage = DatabaseLanguage();
    const int labelLeft = Scaled(8);
    const int gap = Scaled(8);
    int y = top;
    // measure adds up the y reached after each row, so it grows faster than the height. With top
    // 8, rows of 24 and a gap of 8, y runs 40, 72, 104, 136, 168 and measure 48, 120, 224, 360,
    // 528: the fifth row passes 500 and ends the column.
    int measure = top;
    int columnLabelLeft = labelLeft;
    int columnEditorLeft = editorLeft;
    int widestRight = 0;
    int lowest = top;

    for (int i = 0; i < m_searchFields.Count(); ++i) {
        const TStuecklistenFeld *field = m_searchFields.GetFeld(i);
        TSearchEditor entry;
        entry.FieldName = field->Name();
        entry.Index = i;

        QString caption = field->Caption.GetText(uiLanguage);
        if (caption.isEmpty())
            caption = field->Name();
        auto *label = new QLabel(caption, m_inner);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedWidth(labelWidth);
        // Wrapping is turned on only for captions wider than the label, so short ones keep to a
        // single line.
        label->setWordWrap(label->fontMetrics().horizontalAdvance(caption) > labelWidth);
        label->adjustSize();
        label->setFixedWidth(labelWidth);

        TQKEditControl *editor = EditControlCreateForSearch(this, SafeDbs(), SafeVis(), m_inner,
            field->GetTableName(), field->GetFieldName(), dataLanguage, uiLanguage, QString(),
            field->SearchDisjunctive);
        QWidget *control = EditControlGetControl(editor);
        // The control is as wide as this many letters A, one more than the field's width but
        // between 5 and 60: width 10 gives 11, width 0 gives 5 and width 80 gives 60.
        const int letters = std::min(60, std::max(5, field->Width + 1));
        if (control) {
            control->setParent(m_inner);
            control->setFixedWidth(control->fontMetrics().horizontalAdvance(u'A') * letters);
            control->setVisible(true);
        }
        editor->SetCharCase(field->CharCase);
        const quint8 kind = HistoryKind;
        // OnGetCompletionList is looked up when suggestions are asked for, so it may be set after
        // the editors are built; until then the answer is false. The history kind, by contrast, is
        // fixed here.
        editor->OnGetSuggestions = [this, kind](QStringList &values, const QString &tbl,
                                       const QString &fld, const QString &text) {
            return OnGetCompletionList && OnGetCompletionList(values, kind, tbl, fld, text);
        };
        label->setBuddy(control);
        entry.Label = label;
        entry.Editor = editor;

        const int editorHeight = control ? control->sizeHint().height() : 0;
        // The taller of label and editor sets the row, and the other is centred in it: a label of
        // 16 beside an editor of 24 is moved down by 4.
        const int rowHeight = std::max(label->height(), editorHeight);
        label->move(columnLabelLeft, y + (rowHeight - label->height()) / 2);
        if (control) {
            control->resize(control->width(), editorHeight);
            control->move(columnEditorLeft, y + (rowHeight - editorHeight) / 2);
            widestRight = std::max(widestRight, control->x() + control->width());
        }
        label->show();
        // lowest keeps the deepest point of all columns, since y starts again at the top with each
        // new one and the last column may be short.
        lowest = std::max(lowest, y + rowHeight + gap);
        y += rowHeight + gap;
        measure += y;
        // The test for a further field keeps a full last column from opening an empty one.
        if (measure > ColumnHeightLimit && i + 1 < m_searchFields.Count()) {
            // the next row starts a new column at the top
            columnLabelLeft = std::max(editorLeft + editorWidth + Scaled(8), widestRight + Scaled(12));
            // The new column starts to the right of the widest control placed so far, or of the
            // nominal editor width if that reaches further, so columns of long editors don't
            // overlap.
            columnEditorLeft = columnLabelLeft + labelWidth + Scaled(8);
            y = top;
            measure = top;
        }
        m_editors.push_back(entry);
    }

    // the scope row below the editors, the language row below it
    int bottom = lowest;
    // the labels fit their texts in the language shown
    for (QLabel *label : { m_scopeLabel.data(), m_languageLabel.data() }) {
        if (label != nullptr)
            label->adjustSize();
    }
    if (m_scopeEdit) {
        // The scope row lines up with the editors of the first column, but below the deepest
        // column.
        m_scopeEdit->move(editorLeft, lowest + Scaled(6));
        if (m_scopeLabel)
            m_scopeLabel->move(labelLeft,
                m_scopeEdit->y() + (m_scopeEdit->height() - m_scopeLabel->height()) / 2);
        bottom = m_scopeEdit->y() + m_scopeEdit->height();
    }
    if (m_languageCombo) {
        // Asks isHidden and not isVisible, because children of a panel that is not on the screen
        // yet are not visible either and would lose their place.
        if (!m_languageCombo->isHidden()) {
            const int scopeTop = m_scopeEdit ? m_scopeEdit->y() : lowest;
            m_languageCombo->move(editorLeft, scopeTop + Scaled(30));
            if (m_languageLabel)
                m_languageLabel->move(labelLeft,
                    m_languageCombo->y()
                        + (m_languageCombo->height() - m_languageLabel->height()) / 2);
            bottom = m_languageCombo->y() + m_languageCombo->height();
        } else {
            // A hidden language row is moved to the top, so it doesn't remain at a position from
            // an earlier layout.
            m_languageCombo->move(m_languageCombo->x(), 0);
            if (m_languageLabel)
                m_languageLabel->move(m_languageLabel->x(), 0);
        }
    }
    // the inner panel holds all its controls, and fills at least the box
    QRect used;
    QList<QWidget *> placed { m_scopeEdit, m_scopeLabel, m_languageCombo, m_languageLabel };
    for (const TSearchEditor &entry : m_editors)
        placed << entry.Label << EditControlGetControl(entry.Editor);
    // Hidden controls take no part, so they don't enlarge the scrolled area.
    for (QWidget *child : std::as_const(placed))
        if (child && !child->isHidden())
            used = used.united(child->geometry());
    QSize size(used.right() + Scaled(8), std::max(bottom, used.bottom()) + Scaled(8));
    // The height is noted before the panel is stretched to the viewport. FitEditorArea works from
    // it; with the stretched height the box could no longer shrink after the number of fields has
    // gone down.
    m_contentHeight = size.height();
    if (m_scrollBox)
        size = size.expandedTo(m_scrollBox->viewport()->size());
    m_inner->resize(size);
    m_inner->setUpdatesEnabled(true);
    // Comes last, as it needs the new m_contentHeight.
    FitEditorArea();
}

// Makes the scroll box as high as its content, but leaves Scaled(100) of the main panel for the
// rest and never goes below Scaled(80). At 96 dpi in a panel of 600 the limit is 500: content of
// 320 with a frame of 1 gives 322, content of 700 gives 500 and scrolls.
void TZubSuchForm::FitEditorArea()
{
    // Nothing is done without an open database or while the panel is 50 pixels high or less, as
    // its height gives no useful limit then. m_fitting stops a resize caused by the new height
    // from coming back in here.
    if (m_fitting || !m_scrollBox || !m_mainPanelArea || !DatabaseConnected()
        || m_mainPanelArea->height() <= 50 || !m_inner)
        return;
    m_fitting = true;
    QWidget *box = m_scrollBox;
    const int wanted = m_contentHeight + 2 * m_scrollBox->frameWidth();
    const int limit = std::max(Scaled(80), m_mainPanelArea->height() - Scaled(100));
    box->setFixedHeight(std::max(Scaled(80), std::min(wanted, limit)));
    m_fitting = false;
}

// Passes the content of each filled editor to OnAddHistory, as the editor returns it and without
// the conversions of CollectCriteria. Does nothing when completion is switched off or no handler
// is set.
void TZubSuchForm::AddToHistory()
{
    TZubConfig *config = SafeConfig();
    if (!config || !SearchHistory::IsAutoCompletionOn(*config) || !OnAddHistory)
        return;
    for (const TSearchEditor &entry : m_editors) {
        if (!entry.Editor || entry.Index >= m_searchFields.Count())
            continue;
        QString value;
        entry.Editor->GetValue(value);
        if (value.isEmpty())
            continue;
        const TStuecklistenFeld *field = m_searchFields.GetFeld(entry.Index);
        OnAddHistory(HistoryKind, field->GetTableName(), field->GetFieldName(), value);
    }
}

// Turns the exact search off for date fields, with or without a time, and leaves the other fields
// as they are. Without a TVisObject the types are unknown and the layout stays unchanged.
void TZubSuchForm::CheckExactFields(TStuecklistenFelder &layout)
{
    TVisObject *vis = SafeVis();
    if (!vis)
        return;
    for (int i = 0; i < layout.Count(); ++i) {
        TStuecklistenFeld *field = layout.GetFeld(i);
        if (!field->ExactSearch)
            continue;
        const TZubFeldTyp type = vis->GetFieldType(field->GetTableName(), field->GetFieldName());
        if (type == FeldTyp::Datum || type == FeldTyp::DatumMitUhrzeit)
            field->ExactSearch = false;
    }
}

// ==========================================================================================
// TZubSuchFormWithResultGrid

TZubSuchFormWithResultGrid::TZubSuchFormWithResultGrid(QWidget *owner)
    : TZubSuchForm(owner), m_startTimer(new QTimer(this))
{
    // This timer is the retry of RunSearchNow while a query is busy. It fires once, and
    // RunSearchNow starts it again as long as that is needed.
    m_startTimer->setInterval(10);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, &TZubSuchFormWithResultGrid::RunSearchNow);
}

TZubSuchFormWithResultGrid::~TZubSuchFormWithResultGrid() = default;

QWidget *TZubSuchFormWithResultGrid::GetResultGrid()
{
    return m_grid;
}

int TZubSuchFormWithResultGrid::GetRowCount()
{
    return m_grid ? m_grid->Grid()->RowCount() : 0;
}

// -1 means that there is no grid or that it has no rows.
int TZubSuchFormWithResultGrid::GetSelectedRowIndex()
{
    return m_grid && m_grid->Grid()->RowCount() > 0 ? m_grid->Grid()->GetSelectedRow() : -1;
}

void TZubSuchFormWithResultGrid::PrintResults()
{
    if (m_grid)
        m_grid->PrintResults();
}

void TZubSuchFormWithResultGrid::FireCountChanged()
{
    if (OnCountChanged)
        OnCountChanged(this, GetSelectedRowIndex(), GetRowCount());
}

// Creates the grid in the panel and connects its callbacks to this form. Configuration, TVisObject
// and database are fetched through the Safe methods and may be null. The start button is kept so
// that GridFocusChanged can switch its default state.
void TZubSuchFormWithResultGrid::CreateResultGrid(
    QWidget *panel, QAbstractButton *startButton, bool multiSelect)
{
    m_grid = new TFormSearchResultGrid(panel);
    if (!panel->layout()) {
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(m_grid);
    m_startButton = startButton;
    m_grid->SetConfig(SafeConfig());
    m_grid->SetVisObject(SafeVis());
    m_grid->SetDatabase(SafeDbs());
    m_grid->Grid()->installEventFilter(this);
    m_grid->OnEntrySelected = [this](TFormSearchResultGrid &, TResultEntryInfo &entry) {
        EntrySelected(this, entry);
    };
    m_grid->OnOpenResult = [this](TFormSearchResultGrid &) { OpenSelected(); };
    m_grid->OnStopRequest = [this](TFormSearchResultGrid &) {
        // A stop request is passed on only while a search runs; at other times there is nothing to
        // stop.
        if (m_busy)
            StopSearch();
    };
    m_grid->OnGetRoot = [this](TFormSearchResultGrid &, QStringList &root) {
        return GetRoot(root);
    };
    m_grid->OnLinkClick = [this](TFormSearchResultGrid &, const QString &target) {
        LinkClicked(this, target);
    };
    m_grid->OnOrder = [this](TFormSearchResultGrid &) { Order(true); };
    m_grid->OnShowRelatedInfo
        = [this](const TRelatedInfoRequest &hit) { ShowRelatedInfoOfHit(hit); };
    m_grid->SetOrderingEnabled(m_orderingEnabled);
    m_grid->SetMultiSelect(multiSelect);
    if (auto *button = qobject_cast<QPushButton *>(startButton))
        button->setDefault(true);
}

// Fills the request differently for the two sorts of hit: a document hit gets its own section and
// keys 13 to 19, a parts-list hit the entry's keys and the root searched below.
void TZubSuchFormWithResultGrid::ShowRelatedInfoOfHit(const TRelatedInfoRequest &hit)
{
    // the request's key texts: 1 the page, 2 to 8 the parts-list entry, 9
    // and 10 the assembly searched below, 13 to 19 the document's chapter
    // and the document
    TRelInfoData request;
    request.SetKey(1, hit.Page);
    const TZubRecord &row = hit.Row;
    if (hit.Doku) {
        request.Section = u"DATABASE\\RelatedInfo\\Doku"_s;
        const QStringList fields { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s,
            u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s };
        // The order of the list sets the key: K_SPRACH goes to 13, K_LFDNR to 16 and D_VER to 19.
        // Inserting or moving a name shifts the keys after it.
        for (int i = 0; i < fields.size(); ++i)
            request.SetKey(13 + i, row.ValueOrEmpty(fields[i]));
    } else {
        const QString assembly = row.ValueOrEmpty(u"K_VARI"_s);
        const QString version = row.ValueOrEmpty(u"K_VER"_s);
        TNavigationPath path;
        path.AddModule(assembly, version);
        request.SetPartsListKey({ assembly, version, row.ValueOrEmpty(u"K_LFDNR"_s),
                                    row.ValueOrEmpty(u"K_SACH"_s), row.ValueOrEmpty(u"K_SVER"_s),
                                    row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
            &path);
        request.SetKey(9, hit.RootNumber);
        request.SetKey(10, hit.RootVersion);
    }
    TZubForm::ShowRelatedInfo(&request);
}

// Builds the page shared by the search forms: editors and buttons above, results below, with a
// splitter between. buildLower may supply a lower half of its own; otherwise a panel with a result
// grid is made. The parts are returned and also kept in m_page for the busy display.
TZubSuchFormWithResultGrid::TSearchPageParts TZubSuchFormWithResultGrid::BuildSearchPage(
    QLabel *languageLabel, QWidget *languageCombo, bool multiSelect,
    std::function<void()> beforeTick,
    const std::function<QWidget *(QSplitter *splitter, QPushButton *start)> &buildLower)
{
    TSearchPageParts parts;
    QWidget *main = MainPanel();
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    parts.Splitter = new QSplitter(Qt::Vertical, main);
    parts.Splitter->setObjectName(u"Splitter1"_s);
    mainLayout->addWidget(parts.Splitter);

    parts.Upper = new QWidget(parts.Splitter);
    parts.Upper->setObjectName(u"PanelOben"_s);
    auto *upperLayout = new QVBoxLayout(parts.Upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    parts.Buttons = new QWidget(parts.Upper);
    parts.Buttons->setObjectName(u"PanelButtons"_s);
    parts.ButtonRow = new QHBoxLayout(parts.Buttons);
    parts.Start = Translated(new QPushButton(parts.Buttons), u"!!Suche starten"_s);
    parts.Start->setObjectName(u"OKBtn"_s);
    parts.Clear = Translated(new QPushButton(parts.Buttons), u"!!Suchfelder leeren"_s);
    parts.Clear->setObjectName(u"Btn_Clear"_s);
    new TStartButtonSize(parts.Start);
    parts.ButtonRow->addWidget(parts.Start);
    parts.ButtonRow->addWidget(parts.Clear);
    parts.ButtonRow->addStretch();

    parts.Scroll = new QScrollArea(parts.Upper);
    parts.Scroll->setObjectName(u"PanelScroll"_s);
    upperLayout->addWidget(parts.Scroll);
    upperLayout->addWidget(parts.Buttons);
    upperLayout->addStretch();
    parts.Buttons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    parts.LabelTemplate = new QLabel(parts.Scroll);
    parts.LabelTemplate->setFixedWidth(Scaled(140));
    parts.LabelTemplate->hide();
    parts.EditTemplate = new QLineEdit(parts.Scroll);
    // Never shown, like the label template; they hold the measures of a row. 156 is the left
    // margin of 8, the label's 140 and a gap of 8.
    parts.EditTemplate->setGeometry(
        Scaled(156), Scaled(8), Scaled(200), parts.EditTemplate->sizeHint().height());
    parts.EditTemplate->hide();
    parts.ScopeLabel = Translated(new QLabel, u"!!Suche in"_s);
    parts.ScopeLabel->setObjectName(u"LabelSucheIn"_s);
    parts.Scope = new TQKButtonEdit;
    parts.Scope->setObjectName(u"ComboSucheIn"_s);
    parts.Scope->setReadOnly(true);
    parts.Scope->SetButtonCaption(u"..."_s);
    parts.Scope->SetButtonVisible(true);
    parts.Scope->setFixedWidth(Scaled(300));
    AttachEditorArea(
        parts.Scroll, main, languageLabel, languageCombo, parts.Scope, parts.ScopeLabel);
    // Has to follow AttachEditorArea, which creates the inner panel.
    parts.Hint = new QLabel(u"..."_s, InnerPanel());
    parts.Hint->setObjectName(u"lblHint"_s);
    parts.Hint->setWordWrap(true);
    parts.Hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    if (buildLower) {
        parts.Results = buildLower(parts.Splitter, parts.Start);
    } else {
        parts.Results = new QWidget(parts.Splitter);
        parts.Results->setObjectName(u"PanelResult"_s);
        CreateResultGrid(parts.Results, parts.Start, multiSelect);
    }
    // On resizing, the additional height goes to the results; the upper part keeps its own.
    parts.Splitter->setStretchFactor(0, 0);
    parts.Splitter->setStretchFactor(1, 1);

    // Only set up here; SetPageBusy starts and stops it. While a search runs, it refreshes the
    // cursor every 300 milliseconds.
    parts.MouseTimer = new QTimer(this);
    parts.MouseTimer->setInterval(300);
    QPushButton *start = parts.Start;
    connect(parts.MouseTimer, &QTimer::timeout, this, [start, beforeTick = std::move(beforeTick)] {
        if (beforeTick)
            beforeTick();
        UpdateWaitCursor(start);
    });
    // The same button starts and stops: StartSearch looks at m_busy to decide.
    connect(parts.Start, &QPushButton::clicked, this, [this] { StartSearch(); });
    connect(parts.Clear, &QPushButton::clicked, this, [this] {
        ClearFields();
        ClearResults();
    });
    m_page = parts;
    return parts;
}

// Sets the flag that turns the start button into a stop button, and keeps the timer and the wait
// cursor in step with it. The timer is missing if the page wasn't built by BuildSearchPage.
void TZubSuchFormWithResultGrid::SetPageBusy(bool busy)
{
    m_busy = busy;
    if (m_page.MouseTimer) {
        if (busy)
            m_page.MouseTimer->start();
        else
            m_page.MouseTimer->stop();
    }
    SetWaitCursor(busy);
}

// Marks the page as busy for as long as this object lives. As the destructor takes it back, the
// page becomes idle again even if the search is left by an exception.
TZubSuchFormWithResultGrid::TPageSearchRun::TPageSearchRun(TZubSuchFormWithResultGrid &form)
    : m_form(form)
{
    m_form.SetPageBusy(true);
    m_form.SetInfoText(QString());
    SetCaptionTranslated(m_form.m_page.Start, u"!!Suche abbrechen"_s);
}

TZubSuchFormWithResultGrid::TPageSearchRun::~TPageSearchRun()
{
    // OnSearchEnd is told while the page still counts as busy; the flag, the cursor and the
    // caption change afterwards.
    if (m_form.OnSearchEnd)
        m_form.OnSearchEnd(&m_form);
    m_form.SetPageBusy(false);
    SetCaptionTranslated(m_form.m_page.Start, u"!!Suche starten"_s);
    m_form.m_page.Clear->setEnabled(true);
}

// The value becomes the only one: all editors are emptied first. If no field has this name, they
// stay empty and the result is false.
bool TZubSuchFormWithResultGrid::WriteSearchValue(const QString &value, const QString &name)
{
    ClearFields();
    return PutSearchValue(value, name);
}

void TZubSuchFormWithResultGrid::ActivateEditors()
{
    if (m_editors.empty())
        return;
    FocusFirstEditor();
    FitEditorArea();
    UpdateButtons();
}

// Runs a search started from code rather than from the button, so nothing goes into the history.
// The old results are cleared first, so that JumpToFirstHit can't pick a row from an earlier
// search.
void TZubSuchFormWithResultGrid::RunSearchJumping(bool jump)
{
    JumpToFirst = jump;
    ClearResults();
    if (OnSearchStart)
        OnSearchStart(this);
    RunSearchNow();
    JumpToFirstHit();
}

// Takes over the assembly to search below. Results are dropped when it differs from the last one
// or none was known, but the chosen scope goes back to the root on every call. The caption is
// built last, from the new path.
void TZubSuchFormWithResultGrid::TakeCatalogRoot(
    const QString &number, const QString &version, bool enabled, bool canChoose, bool creating)
{
    if (!m_root.Known || number != m_root.Number || version != m_root.Version)
        ClearResults();
    m_root.Known = true;
    m_root.Number = number;
    m_root.Version = version;
    m_root.Enabled = enabled;
    m_root.Path.Clear();
    m_root.Path.AddModule(number, version);
    if (m_scopeLabel)
        m_scopeLabel->setEnabled(canChoose);
    if (m_scopeEdit)
        m_scopeEdit->setEnabled(canChoose);
    if (auto *edit = qobject_cast<QLineEdit *>(m_scopeEdit.data()))
        edit->setText(ScopeCaption(m_root.Path, number, version, creating));
}

// On cancel the path and the text shown stay as they were, so the two keep matching.
bool TZubSuchFormWithResultGrid::ChooseCatalogScope(const QString &language)
{
    QString caption;
    if (!ChooseScopePath(m_root.Path, m_root.Number, m_root.Version, language, caption))
        return false;
    if (auto *edit = qobject_cast<QLineEdit *>(m_scopeEdit.data()))
        edit->setText(caption);
    return true;
}

bool TZubSuchFormWithResultGrid::CatalogScopeHiddenByFilter()
{
    return ScopeHiddenByFilter(m_root.Path, m_root.Number, m_root.Version);
}

void TZubSuchFormWithResultGrid::GridFocusChanged(QEvent *event)
{
    // Return in the grid opens a hit; elsewhere it starts the search
    auto *button = qobject_cast<QPushButton *>(m_startButton.data());
    if (!button)
        return;
    if (event->type() == QEvent::FocusIn)
        button->setDefault(false);
    else if (event->type() == QEvent::FocusOut)
        button->setDefault(true);
}

// While the page is busy a click means stop. Otherwise the old results go first, the typed values
// are added to the history, and listeners hear of the start before the search itself runs.
void TZubSuchFormWithResultGrid::StartSearch()
{
    if (m_busy) {
        StopSearch();
        return;
    }
    JumpToFirst = false;
    ClearResults();
    AddToHistory();
    if (OnSearchStart)
        OnSearchStart(this);
    RunSearchNow();
}

// Does the actual run, or puts it off: if OnQueryBusy reports a running query, the timer tries
// again after 10 milliseconds and nothing on the page has changed yet.
void TZubSuchFormWithResultGrid::RunSearchNow()
{
    // A direct call replaces a retry still waiting; otherwise the search could run a second time.
    m_startTimer->stop();
    bool busy = false;
    if (OnQueryBusy)
        OnQueryBusy(this, busy);
    if (busy) {
        m_startTimer->start();
        return;
    }
    // what the run changes is drawn once it has lasted a moment, or at its
    // end (the hold is let go after the end of the run below)
    const TSearchPaintHold hold(MainPanel(), m_grid ? m_grid->QuietMs : 0);
    UpdateButtons();
    ShowBusy(true);
    SetInfoText(QString());
    // Its destructor ends the run, also when DoSearch throws. As it is declared after the paint
    // hold, it is destroyed before it, and its changes are still covered by the hold.
    struct TEnd {
        TZubSuchFormWithResultGrid *form;
        ~TEnd()
        {
            // the hits still waiting are shown first: the end of the run
            // draws them and tells whether anything was found
            form->AfterSearch();
            if (form->m_grid)
                form->m_grid->EndResults();
            form->m_searchRunning = false;
            form->ForgetPartRowContext();
            form->ShowBusy(false);
        }
    };
    BeforeSearch();
    if (m_grid)
        m_grid->BeginResults();
    m_searchRunning = true;
    TEnd end { this };
    DoSearch();
}

// The base class does its idle work first and outside the try block, so only exceptions from
// IdleWork are swallowed.
void TZubSuchFormWithResultGrid::DoIdle(bool &done)
{
    TZubSuchForm::DoIdle(done);
    try {
        IdleWork();
    } catch (...) {
        // idle work never disturbs the user
    }
}

// Empties the grid and the records remembered for its rows, except the catalogue records if
// m_keepsCatalogueRecords is set. The count is reported after the grid is cleared, so listeners
// get the new numbers.
void TZubSuchFormWithResultGrid::ClearResults()
{
    if (!m_keepsCatalogueRecords)
        ForgetCatalogueRecords();
    ForgetPartRowContext();
    if (m_grid)
        m_grid->Clear();
    FireCountChanged();
    SetInfoText(QString());
}

void TZubSuchFormWithResultGrid::LinkClicked(QObject *, const QString &target)
{
    if (target == u"ImgShopBasket"_s)
        Order(false);
    else
        PluginIconClicked(target);
}

// Collects the indexes of the plug-in icons shown in searches. Failing to get the plug-in manager
// counts as having no plug-ins, and the list stays empty.
void TZubSuchFormWithResultGrid::ReadPluginIcons()
{
    m_pluginIcons.clear();
    TAPIPluginManager *plugins = nullptr;
    try {
        plugins = GetApiPluginManagerOrNil();
    } catch (const QKException &) {
        plugins = nullptr;
    }
    if (!plugins)
        return;
    const int count = plugins->IconCount();
    for (int i = 0; i < count; ++i)
        if (plugins->IsIconShownInSearch(i))
            m_pluginIcons.append(i);
}

// Takes the icon's number from the link, so "Plugin_3" means icon 3, and hands the plug-in the
// selected row with the screen position of its first cell.
void TZubSuchFormWithResultGrid::PluginIconClicked(const QString &target)
{
    static const QString prefix = u"Plugin_"_s;
    if (!target.contains(prefix) || !m_grid)
        return;
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    const TZubRecord *record = nullptr;
    QString type;
    if (!plugins || !database || !m_grid->GetSelected(record, type))
        return;
    const QString kVari = record->ValueOrEmpty(u"K_VARI"_s);
    const QString kVer = record->ValueOrEmpty(u"K_VER"_s);
    const QString kLfdnr = record->ValueOrEmpty(u"K_LFDNR"_s);
    TZubRecord row;
    // The hit supplies just the three key values; the entry's other columns are read from KATALOG
    // by them.
    database->ReadRecord(
        row, u"KATALOG"_s, { kVari, kVer, kLfdnr }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
    const QString matNr = row.ValueOrEmpty(u"K_MATNR"_s);
    const QString mVer = row.ValueOrEmpty(u"K_MVER"_s);
    QString text;
    database->GetMaterialText(DatabaseLanguage(), matNr, text, true, mVer);
    const int icon = target.mid(target.indexOf(prefix) + prefix.size()).toInt();
    TPluginRow pluginRow;
    pluginRow.View = u"K"_s;
    // The plug-in gets these values by position, so their order must stay as it is.
    pluginRow.Values = { kVari, kVer, kLfdnr, row.ValueOrEmpty(u"K_SACH"_s),
        row.ValueOrEmpty(u"K_SVER"_s), matNr, mVer, text };
    // the bottom right corner of the row's first cell, on the screen
    TQKStringGrid *grid = m_grid->Grid();
    const QRect cell = grid->visualRect(grid->model()->index(grid->GetSelectedRow(), 0));
    const QPoint corner = grid->viewport()->mapToGlobal(cell.bottomRight());
    plugins->IconClicked(icon, corner.x(), corner.y(), pluginRow);
}

// Gives the number and version last set by TakeCatalogRoot. Before its first call the result is
// false and root is left alone.
bool TZubSuchFormWithResultGrid::GetRoot(QStringList &root)
{
    if (!m_root.Known)
        return false;
    root = { m_root.Number, m_root.Version };
    return true;
}

void TZubSuchFormWithResultGrid::EntrySelected(QObject *, TResultEntryInfo &entry)
{
    if (OnEntrySelected)
        OnEntrySelected(this, entry);
    FireCountChanged();
}

// Accepts every field. GetSearchText and HasSearchValue ask it before they count an editor's
// value.
bool TZubSuchFormWithResultGrid::IsSearchField(const TStuecklistenFeld &)
{
    return true;
}

void TZubSuchFormWithResultGrid::MoveSelection(int delta)
{
    if (m_grid)
        m_grid->MoveSelection(delta);
}

// The type of the selected row decides which callback opens it. A type without a handler, or one
// not listed here, does nothing.
void TZubSuchFormWithResultGrid::OpenSelected()
{
    if (!DatabaseConnected() || !m_grid)
        return;
    const TZubRecord *record = nullptr;
    QString type;
    if (!m_grid->GetSelected(record, type))
        return;
    if (type == u"ImgDoku"_s && OnOpenDocument)
        OnOpenDocument(this);
    else if (type == u"ImgBauteil"_s && OnOpenPart)
        OnOpenPart(this);
    else if (type == u"ImgEDocu"_s && OnOpenSchematic)
        OnOpenSchematic(this);
}

// Names the search by a single text and field, if it has one. One filled field gives its value.
// Several entries count only if they all belong to the same enumeration field; their values are
// then joined. In all other cases both outputs stay empty.
void TZubSuchFormWithResultGrid::GetSearchText(QString &text, QString &fieldName)
{
    text.clear();
    fieldName.clear();
    TStuecklistenFelder fields;
    QStringList values;
    CollectCriteria(fields, values, true, NoAutoWildCard);
    // Fields and values are removed at the same index so the two lists stay in step, and from the
    // end so that the indexes still to come remain valid.
    for (int i = fields.Count() - 1; i >= 0; --i) {
        if (values.value(i).isEmpty() || !IsSearchField(*fields.GetFeld(i))) {
            fields.Delete(i);
            values.removeAt(i);
        }
    }
    if (fields.Count() == 1) {
        text = values.first();
        fieldName = fields.GetFeld(0)->Name();
        return;
    }
    if (fields.Count() < 2)
        return;
    const QString name = fields.GetFeld(0)->Name();
    for (int i = 1; i < fields.Count(); ++i)
        if (fields.GetFeld(i)->Name() != name)
            return;
    TVisObject *vis = SafeVis();
    const int type = vis ? vis->GetFieldTypeDotted(name) : -1;
    if (type != FeldTyp::Aufzaehlungsliste && type != FeldTyp::Aufzaehlung)
        return;
    // Values of a list type lose their first and last character before joining: ";3;" and ";5;"
    // give "35". Plain enumeration values are joined unchanged.
    for (const QString &value : values)
        text += type == FeldTyp::Aufzaehlungsliste ? value.mid(1, value.size() - 2) : value;
    fieldName = name;
}

// Blank text is refused in any case. Unless AllowWildCardSearch is set, at least one character
// other than *, ? and space is needed: "a*" passes, "* ?" doesn't.
bool TZubSuchFormWithResultGrid::IsAcceptableSearchText(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (AllowWildCardSearch)
        return true;
    return std::any_of(trimmed.begin(), trimmed.end(),
        [](QChar c) { return c != u'*' && c != u'?' && c != u' '; });
}

// Tests what the editors hold now, without conversion or plug-ins, and stops at the first value
// that would do for a search.
bool TZubSuchFormWithResultGrid::HasSearchValue()
{
    for (const TSearchEditor &entry : m_editors) {
        if (!entry.Editor || entry.Index >= m_searchFields.Count()
            || !IsSearchField(*m_searchFields.GetFeld(entry.Index)))
            continue;
        QString value;
        entry.Editor->GetValue(value);
        if (IsAcceptableSearchText(value))
            return true;
    }
    return false;
}

// True during a search as well, because the button then serves to stop it. Otherwise a busy query
// prevents the start.
bool TZubSuchFormWithResultGrid::CanStartSearch()
{
    if (m_busy)
        return true;
    bool busy = false;
    if (OnQueryBusy)
        OnQueryBusy(this, busy);
    return !busy;
}

QString TZubSuchFormWithResultGrid::GetWildcardHelpText()
{
    TZubConfig *config = SafeConfig();
    if (!config)
        return QString();
    TZubMultiSprache text;
    config->ReadMultiSprache(u"DATABASE\\Suche\\WildcardSettings\\HelpText"_s, text);
    return text.GetText(config->GetViewerLanguage());
}

// Qt keeps override cursors on a stack. Busy adds one; the end removes all of them, including any
// set elsewhere, so none is left behind after nested calls.
void TZubSuchFormWithResultGrid::SetWaitCursor(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Shows the arrow over the button, which can be clicked to stop, and the wait cursor elsewhere.
// changeOverrideCursor replaces the top of the stack instead of adding to it, so repeated timer
// ticks don't pile up cursors.
void TZubSuchFormWithResultGrid::UpdateWaitCursor(const QAbstractButton *button)
{
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(button && button->underMouse()
                ? QCursor(Qt::ArrowCursor)
                : QCursor(Qt::WaitCursor));
}

// Selects the first row and opens it, once per request. With no rows the flag stays set. A row
// count above 0 also means that m_grid exists, so it isn't tested again.
void TZubSuchFormWithResultGrid::JumpToFirstHit()
{
    if (!JumpToFirst || GetRowCount() == 0)
        return;
    m_grid->Grid()->SelectRow(0);
    OpenSelected();
    JumpToFirst = false;
}

#include "moc_zub_such_form.cpp"
