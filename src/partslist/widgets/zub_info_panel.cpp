/*
 * Builds a two-column grid with a caption and a search cell per row, and hands the texts typed
 * there to a callback that does the searching. LoadFields turns the layout's visible fields into
 * rows through AddField, which asks EditorFor for an editor that suits the field's type. Model
 * rows, m_items and m_rowEditors share one index, so a row number is valid in each of them. An
 * edit copies the row's SearchText into the control when it begins and back when it is accepted,
 * and RunSearch closes open edits before it collects the texts. SetServices has to come before the
 * rows are added, because editors are built with the services known at that moment.
 */
#include "partslist/widgets/zub_info_panel.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "model/zub_field_types.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "controls/zub_inplace_edits.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_tree_grid_view.h"
#include "ui/widgets/zub_translated.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// An editor with the way to read and write its value.
struct TFormInfoPanel::TKindEditor {
    // Owns the editor. The two functions below hold a plain pointer to the same object under its
    // concrete type, so they must not be copied out and used after this struct is gone.
    std::unique_ptr<TQKInplaceEditorBase> Editor;
    std::function<void(const QString &)> SetValue;
    std::function<QString()> GetValue;
};

TFormInfoPanel::TFormInfoPanel(QWidget *owner, TSearchCallback callback)
    : QDialog(owner)
    , m_callback(std::move(callback))
{
    setObjectName(u"FormInfoPanel"_s);
    SetCaptionTranslated(this, u"!!In Stückliste suchen..."_s);
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QWidget(this);
    panel->setObjectName(u"PanelSuche"_s);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(
        TranslateW(u"!!Geben Sie Ihren Suchbegriff im entsprechenden Feld ein."_s), panel);
    m_title->setObjectName(u"QKTitle"_s);
    m_title->setWordWrap(true);
    panelLayout->addWidget(m_title);
    m_model = new QStandardItemModel(0, 2, this);
    m_grid = new TQKTreeGridView(panel);
    m_grid->setObjectName(u"GridSuche"_s);
    m_grid->setModel(m_model);
    m_grid->setRootIsDecorated(false);
    m_grid->setHeaderHidden(true);
    // The view must not start edits by itself: EditRow first has to give the delegate the editor
    // of the row in question.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_delegate = new TQKInplaceDelegate(m_grid);
    m_delegate->SetExplorerEditMode(true);
    m_grid->setItemDelegate(m_delegate);
    panelLayout->addWidget(m_grid, 1);
    layout->addWidget(panel, 1);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid())
                EditRow(current.row());
        });
    // currentRowChanged stays silent when the user clicks the row that is already current, so a
    // click is needed as a second trigger to reopen its editor.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            EditRow(index.row());
    });

    m_buttonPanel = new TQKButtonPanel(this);
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    m_buttonPanel->SetDialogStyle(dsCustom);
    m_buttonPanel->SetButtonsVisible({ btSchliessen, btCustom });
    m_btnGoTo = m_buttonPanel->AddCustomButton(u"BtnGoTo"_s, u"!!Suche starten"_s, 113);
    m_btnGoTo->setDefault(true);
    m_btnNext = m_buttonPanel->AddCustomButton(u"BtnNext"_s, u"!!Weitersuchen"_s, 113);
    // There is nothing to continue from until a search has found a row; RunSearch switches this
    // button after each run.
    m_btnNext->setEnabled(false);
    // Closing is the dialog's cancel and still ends it with OK.
    m_buttonPanel->SetOnClickSchliessen([this](QObject *) { done(QDialog::Accepted); });
    layout->addWidget(m_buttonPanel);
    connect(m_btnGoTo, &QPushButton::clicked, this, [this]() { RunSearch(true); });
    connect(m_btnNext, &QPushButton::clicked, this, [this]() { RunSearch(false); });
}

// The members, m_editors among them, are destroyed before the QWidget base deletes the grid.
// Ending the edits in the body means that their callbacks still find m_items alive.
TFormInfoPanel::~TFormInfoPanel()
{
    // The editors' controls live in the grid; end any edit before both go.
    for (auto &editor : m_editors) {
        if (editor->Editor->Editing())
            editor->Editor->CompleteOperation(false);
    }
}

// Affects only rows added later: EditorFor reads these three values while it builds an editor, and
// existing editors are not rebuilt. The pointers are kept without taking ownership.
void TFormInfoPanel::SetServices(
    TZubDbsBase *database, TVisObject *display, const QString &dataLanguage)
{
    m_database = database;
    m_display = display;
    m_dataLanguage = dataLanguage;
}

// Appends to the rows already present. Without a configuration, or with a layout name that is not
// found, it returns before adding a row and before fitting the height.
void TFormInfoPanel::LoadFields(TZubConfig *config, const QString &layoutName)
{
    if (!config)
        return;
    TStuecklistenDescription description;
    config->GetStuecklistenDescription(description);
    // Points into description, so that local has to live until the loop is done.
    const TEbenenDaten *level = description.FindEbene(layoutName);
    if (!level)
        return;
    TZubDataBaseDescription dictionary;
    config->GetDataBaseDescription(dictionary);
    const QString language = GetLanguage();
    for (int i = 0; i < level->Count(); ++i) {
        const TStuecklistenFeld *field = level->GetFeld(i);
        if (!field || !field->Visible)
            continue;
        const QString table = field->GetTableName();
        TZubDataBaseField entry;
        // Copied, since the dictionary is a local of this method while the field lives on in the
        // row's TItemInfo. A field the dictionary does not know gets an entry that carries just
        // its name.
        if (const TZubDataBaseField *known = dictionary.FindField(table, field->GetFieldName()))
            entry = *known;
        else
            entry.SetName(field->GetFieldName());
        // The caption is chosen in three steps: the layout's own text, then the dictionary's, then
        // the bare field name. StdText skips the first step, so a field with StdText set and no
        // dictionary caption in this language shows its name.
        QString caption = field->StdText ? QString() : field->Caption.GetText(language);
        if (caption.isEmpty())
            caption = entry.GetCaption(language);
        if (caption.isEmpty())
            caption = entry.Name();
        AddField(table, entry, caption);
    }
    FitHeight();
}

// Each call must add exactly one entry to the model, to m_items and to m_rowEditors, whichever way
// it leaves.
void TFormInfoPanel::AddField(
    const QString &table, const TZubDataBaseField &field, const QString &caption)
{
    auto *label = new QStandardItem(caption);
    label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    label->setBackground(palette().button());
    label->setForeground(Qt::black);
    auto *cell = new QStandardItem();
    const bool noEditor = field.Type() == FeldTyp::Preis || field.Type() == FeldTyp::Zusatzgrafik;
    cell->setFlags(
        noEditor ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    m_model->appendRow({ label, cell });
    if (noEditor) {
        // Null placeholders keep the later rows aligned. If row 1 is a price field, row 2 still
        // finds its data at index 2, and SearchTexts returns an empty string at position 1.
        m_items.push_back(nullptr);
        m_rowEditors.push_back(nullptr);
        return;
    }
    auto info = std::make_unique<TItemInfo>();
    info->TableName = table;
    info->Field = field;
    // Has to run before the move below, which leaves info empty.
    m_rowEditors.push_back(EditorFor(*info));
    m_items.push_back(std::move(info));
}

// Builds a new editor on each call, stores it in m_editors and returns a non-owning pointer. That
// pointer survives growth of the vector, because the vector holds unique_ptrs and the structs
// themselves do not move.
TFormInfoPanel::TKindEditor *TFormInfoPanel::EditorFor(const TItemInfo &item)
{
    const TZubFeldTyp type = item.Field.Type();
    QString enumName;
    // Only the two enumeration types depend on the database. When enumName stays empty, for want
    // of a database, a TZubDbs object, a high enough version or an entry, they fall through to the
    // plain text editor at the end of the chain.
    if ((type == FeldTyp::Aufzaehlung || type == FeldTyp::Aufzaehlungsliste) && m_database) {
        if (auto *database = qobject_cast<TZubDbs *>(m_database)) {
            try {
                // The small tolerance lets a version that floating-point rounding has left just
                // under 4.0 count as 4.0.
                if (database->GetConfig().GetDatabaseVersion() >= 4.0 - 1e-9)
                    database->GetFieldEnum(item.TableName + u'.' + item.Field.Name(), enumName);
            } catch (const std::exception &) {
                // A failed lookup may have left a partial name behind; clearing it selects the
                // text editor instead of letting the exception stop the building of the grid.
                enumName.clear();
            }
        }
    }
    auto kind = std::make_unique<TKindEditor>();
    if (type == FeldTyp::Boolean) {
        auto *editor = new TQKInplaceBooleanEdit();
        editor->SetLanguage(m_dataLanguage, true);
        kind->Editor.reset(editor);
        kind->SetValue = [editor](const QString &text) { editor->SetValue(text); };
        kind->GetValue = [editor]() { return editor->GetValue(); };
    } else if (type == FeldTyp::Integer) {
        auto *editor = new TQKInplaceIntegerEdit();
        kind->Editor.reset(editor);
        kind->SetValue = [editor](const QString &text) { editor->SetValue(text); };
        // The integer editor's value is taken from the text it displays, handed back through an
        // output parameter.
        kind->GetValue = [editor]() {
            QString text;
            editor->GetDisplayText(text);
            return text;
        };
    } else if (type == FeldTyp::Datum || type == FeldTyp::DatumMitUhrzeit) {
        // Both date editors are driven through the one base pointer, so the functions below serve
        // either kind.
        TQKInplaceSearchDateEdit *editor = type == FeldTyp::Datum
            ? new TQKInplaceSearchDateEdit()
            : new TQKInplaceSearchDateTimeEdit();
        kind->Editor.reset(editor);
        kind->SetValue = [editor](const QString &text) { editor->SetValue(text); };
        kind->GetValue = [editor]() { return editor->GetValue(); };
    } else if (type == FeldTyp::Aufzaehlung && !enumName.isEmpty()) {
        auto *editor = new TQKInplaceEnumEdit();
        editor->LoadFieldEnum(
            m_database, m_display, m_dataLanguage, item.TableName, item.Field.Name());
        kind->Editor.reset(editor);
        kind->SetValue = [editor](const QString &text) { editor->SetValue(text); };
        kind->GetValue = [editor]() { return editor->GetValue(); };
    } else if (type == FeldTyp::Aufzaehlungsliste && !enumName.isEmpty()) {
        // A type configuration that is absent or of another class makes the cast yield null, and
        // the field then gets the editor without the list box.
        const auto *config = dynamic_cast<const TSoEnumTypeConfig *>(item.Field.TypeConfig());
        if (config && config->SoEnumListBox) {
            auto *editor = new TQKInplaceSetOfEnumEditListBox();
            editor->LoadFieldEnum(
                m_grid, m_database, m_display, m_dataLanguage, item.TableName, item.Field.Name());
            kind->Editor.reset(editor);
            kind->SetValue = [editor](const QString &text) { editor->SetValue(text); };
            kind->GetValue = [editor]() { return editor->GetValue(); };
        } else {
            auto *editor = new TQKInplaceSetOfEnumEdit();
            editor->LoadFieldEnum(
                m_database, m_display, m_dataLanguage, item.TableName, item.Field.Name());
            kind->Editor.reset(editor);
            kind->SetValue = [editor](const QString &text) { editor->SetValue(text); };
            kind->GetValue = [editor]() { return editor->GetValue(); };
        }
    } else {
        auto *editor = new TQKElTreeInplaceAdvancedEdit();
        kind->Editor.reset(editor);
        kind->SetValue = [editor](const QString &text) { editor->ValueAsText = text; };
        kind->GetValue = [editor]() { return editor->Edit()->text(); };
    }
    // The row's search text goes in before the edit and comes back after it.
    TKindEditor *raw = kind.get();
    // The row is read from the editor at the time of the edit, not captured here, and is checked
    // against m_items before use. The bool argument is left untouched.
    raw->Editor->OnBeforeOperation = [this, raw](TQKInplaceEditorBase *editor, bool &) {
        const int row = editor->Item().row();
        if (row >= 0 && row < int(m_items.size()) && m_items.at(size_t(row))) {
            editor->ValueAsText = m_items.at(size_t(row))->SearchText;
            raw->SetValue(editor->ValueAsText);
        }
    };
    // A cancelled edit leaves SearchText as it was before the edit.
    raw->Editor->OnAfterOperation
        = [this, raw](TQKInplaceEditorBase *editor, bool &accepted, bool &) {
              const int row = editor->Item().row();
              if (accepted && row >= 0 && row < int(m_items.size()) && m_items.at(size_t(row)))
                  m_items.at(size_t(row))->SearchText = raw->GetValue();
          };
    m_editors.push_back(std::move(kind));
    return raw;
}

TQKInplaceEditorBase *TFormInfoPanel::EditorOfRow(int row) const
{
    if (row < 0 || row >= int(m_rowEditors.size()) || !m_rowEditors.at(size_t(row)))
        return nullptr;
    return m_rowEditors.at(size_t(row))->Editor.get();
}

void TFormInfoPanel::EditRow(int row)
{
    TQKInplaceEditorBase *editor = EditorOfRow(row);
    if (!editor)
        return;
    const QModelIndex cell = m_model->index(row, 1);
    // One click can arrive twice, first as a change of the current row and then as clicked.
    // Without this check the second call would start the edit over.
    if (editor->Editing() && editor->Item() == cell)
        return;
    // Must precede edit(), which makes the delegate open whichever editor it holds for column 1.
    m_delegate->SetEditor(1, editor);
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

// Writes the stored text and the visible cell together. An edit already open on the row is not
// updated, and accepting it replaces the text set here.
void TFormInfoPanel::SetSearchText(int row, const QString &text)
{
    if (row < 0 || row >= int(m_items.size()) || !m_items.at(size_t(row)))
        return;
    m_items.at(size_t(row))->SearchText = text;
    m_model->item(row, 1)->setText(text);
}

QStringList TFormInfoPanel::SearchTexts() const
{
    QStringList texts;
    for (const auto &item : m_items)
        texts.append(item ? item->SearchText : QString());
    return texts;
}

bool TFormInfoPanel::RunSearch(bool start)
{
    // A value still being edited counts.
    for (auto &editor : m_editors) {
        if (editor->Editor->Editing())
            editor->Editor->CompleteOperation(true);
    }
    // Has to follow the loop above, because SearchTexts reads the stored texts and not the open
    // controls. Without a callback the search counts as not found, which also disables the button
    // for continuing.
    const bool found = m_callback ? m_callback(start, SearchTexts()) : false;
    m_btnNext->setEnabled(found);
    return found;
}

void TFormInfoPanel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Queued so that the first row's editor opens after the show event has been handled. With this
    // as context the call is dropped if the dialog is destroyed first.
    if (!m_items.empty())
        QMetaObject::invokeMethod(
            this, [this]() { EditRow(0); }, Qt::QueuedConnection);
}

void TFormInfoPanel::FitHeight()
{
    m_grid->resizeColumnToContents(0);
    int height = 0;
    for (int r = 0; r < m_model->rowCount(); ++r)
        height += m_grid->visualRect(m_model->index(r, 0)).height();
    // Short lists get a grid exactly as high as their rows: three rows of 20 pixels with a frame
    // of 1 give 62. From seven rows on the layout decides the height, as it does when no row
    // height could be measured.
    if (m_model->rowCount() < 7 && height > 0)
        m_grid->setFixedHeight(height + 2 * m_grid->frameWidth());
}

#include "moc_zub_info_panel.cpp"
