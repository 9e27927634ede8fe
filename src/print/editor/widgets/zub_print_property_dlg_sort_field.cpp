#include "print/editor/widgets/zub_print_property_dlg_sort_field.h"

#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_structure.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- the list editor --------------------------------------------------------------------------

TFormPrintPropertyListDlg::TFormPrintPropertyListDlg(const QString &name, const QString &caption,
    const QString &listLabel, const QString &editorLabel, const QString &groupTitle)
    : TFormPrintPropertyDlgBase(name, caption)
{
    GroupBoxList = new QGroupBox(groupTitle, Content);
    GroupBoxList->setObjectName(u"GroupBoxList"_s);
    GroupBoxList->setCheckable(!groupTitle.isEmpty());
    GroupBoxList->setFlat(groupTitle.isEmpty());
    auto *listLayout = new QVBoxLayout(GroupBoxList);
    if (groupTitle.isEmpty())
        listLayout->setContentsMargins(0, 0, 0, 0);
    LabelFields = new QLabel(listLabel, GroupBoxList);
    LabelFields->setObjectName(u"LabelFields"_s);
    listLayout->addWidget(LabelFields);
    auto *row = new QHBoxLayout;
    ListBoxFields = new QListWidget(GroupBoxList);
    ListBoxFields->setObjectName(u"ListBoxFields"_s);
    ListBoxFields->setMinimumSize(ScaleValue(320), ScaleValue(120));
    row->addWidget(ListBoxFields, 1);
    auto *buttons = new QVBoxLayout;
    const auto addButton = [&](const QString &objectName, const QString &text) {
        auto *button = new QPushButton(text, GroupBoxList);
        button->setObjectName(objectName);
        buttons->addWidget(button);
        return button;
    };
    ButtonNew = addButton(u"ButtonNew"_s, u"!!Neu"_s);
    ButtonDelete = addButton(u"ButtonDelete"_s, u"!!Löschen"_s);
    ButtonUp = addButton(u"ButtonUp"_s, u"!!Nach oben"_s);
    ButtonDown = addButton(u"ButtonDown"_s, u"!!Nach unten"_s);
    buttons->addStretch(1);
    row->addLayout(buttons);
    listLayout->addLayout(row, 1);
    ContentLayout->addWidget(GroupBoxList, 1);

    LabelProperty = new QLabel(editorLabel, Content);
    LabelProperty->setObjectName(u"LabelProperty"_s);
    ContentLayout->addWidget(LabelProperty);
    auto *editorArea = new QWidget(Content);
    editorArea->setObjectName(u"PanelEditor"_s);
    EditorLayout = new QVBoxLayout(editorArea);
    EditorLayout->setContentsMargins(0, 0, 0, 0);
    ContentLayout->addWidget(editorArea);

    connect(ListBoxFields, &QListWidget::currentRowChanged, this, [this](int current) {
        if (!m_filling)
            OpenRowEditor(current);
    });
    connect(ButtonNew, &QPushButton::clicked, this, [this] { ClickNew(); });
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { ClickDelete(); });
    connect(ButtonUp, &QPushButton::clicked, this, [this] { ClickUp(); });
    connect(ButtonDown, &QPushButton::clicked, this, [this] { ClickDown(); });
}

void TFormPrintPropertyListDlg::FillList()
{
    const int kept = ListBoxFields->currentRow();
    m_filling = true;
    const int count = EntryCount();
    while (ListBoxFields->count() > count)
        delete ListBoxFields->takeItem(ListBoxFields->count() - 1);
    for (int i = 0; i < count; ++i) {
        if (i < ListBoxFields->count())
            ListBoxFields->item(i)->setText(RowText(i));
        else
            ListBoxFields->addItem(RowText(i));
    }
    ListBoxFields->setCurrentRow(kept < count ? kept : -1);
    m_filling = false;
}

void TFormPrintPropertyListDlg::SelectRow(int row)
{
    m_filling = true;
    ListBoxFields->setCurrentRow(row >= 0 && row < ListBoxFields->count() ? row : -1);
    m_filling = false;
    OpenRowEditor(ListBoxFields->currentRow());
}

int TFormPrintPropertyListDlg::SelectedRow() const
{
    return ListBoxFields->currentRow();
}

void TFormPrintPropertyListDlg::ClickNew()
{
    AppendEntry();
    FillList();
    SelectRow(EntryCount() - 1);
}

void TFormPrintPropertyListDlg::ClickDelete()
{
    const int row = SelectedRow();
    if (row < 0 || row >= EntryCount())
        return;
    // the editor is bound to the entry: it goes first
    OpenRowEditor(-1);
    DeleteEntry(row);
    m_filling = true;
    ListBoxFields->setCurrentRow(-1);
    m_filling = false;
    FillList();
    SelectRow(RowAfterDelete(row));
}

void TFormPrintPropertyListDlg::ClickUp()
{
    Move(-1);
}

void TFormPrintPropertyListDlg::ClickDown()
{
    Move(1);
}

void TFormPrintPropertyListDlg::Move(int by)
{
    const int row = SelectedRow();
    const int other = row + by;
    if (row < 0 || other < 0 || other >= EntryCount())
        return;
    ExchangeEntries(row, other);
    FillList();
    SelectRow(other);
}

// --- the field-list editor --------------------------------------------------------------------

TFormPrintPropertyFieldListDlg::TFormPrintPropertyFieldListDlg(const QString &name,
    const QString &caption, const QString &groupTitle, quint8 allowedKinds, bool numberedRows)
    : TFormPrintPropertyListDlg(
        name, caption, u"!!Felder:"_s, u"!!Eigenschaft des Feldes"_s, groupTitle)
    , m_allowedKinds(allowedKinds)
    , m_numbered(numberedRows)
{
    PanelFormatField = new QWidget(this);
    PanelFormatField->setObjectName(u"PanelFormatField"_s);
    PanelFormatField->setMinimumHeight(ScaleValue(150));
    auto *layout = new QVBoxLayout(PanelFormatField);
    layout->setContentsMargins(0, 0, 0, 0);
    m_noField = new QLabel(u"!!kein Feld ausgewählt"_s, PanelFormatField);
    m_noField->setObjectName(u"LabelNoField"_s);
    m_noField->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noField, 1);
    EditorLayout->addWidget(PanelFormatField, 1);
}

TFormPrintPropertyFieldListDlg::~TFormPrintPropertyFieldListDlg()
{
    FreePicker();
}

void TFormPrintPropertyFieldListDlg::Bind(TPrintPropertyFieldList &work,
    const TPrintProperty &property, const QStringList &tables, bool higherLevel)
{
    FreePicker();
    m_work = &work;
    m_root = LayoutRootOf(property);
    m_tables = tables;
    m_higherLevel = higherLevel;
    FillList();
    SelectRow(0);
}

int TFormPrintPropertyFieldListDlg::EntryCount() const
{
    return m_work ? m_work->GetFieldCount() : 0;
}

QString TFormPrintPropertyFieldListDlg::RowText(int row) const
{
    const TPrintPropertyTextDataField *field = m_work->GetField(row);
    if (!m_numbered)
        return field->Value;
    TZubConfig *config = LayoutConfigOf(m_root);
    return TranslateW(u"!!Feld"_s) + u' ' + QString::number(row + 1) + u':'
        + (config ? field->GetDisplayText(*config) : field->Value);
}

void TFormPrintPropertyFieldListDlg::AppendEntry()
{
    m_work->AddField(std::make_unique<TPrintPropertyTextDataField>());
}

void TFormPrintPropertyFieldListDlg::DeleteEntry(int row)
{
    m_work->DeleteField(row);
}

void TFormPrintPropertyFieldListDlg::ExchangeEntries(int i, int j)
{
    m_work->ExchangeFields(i, j);
}

void TFormPrintPropertyFieldListDlg::FreePicker()
{
    if (!Picker)
        return;
    // the picker's panel lives in ours
    delete Picker->PanelMain;
    delete Picker;
    Picker = nullptr;
}

void TFormPrintPropertyFieldListDlg::OpenRowEditor(int row)
{
    FreePicker();
    const bool selected = m_work && row >= 0 && row < m_work->GetFieldCount();
    m_noField->setVisible(!selected);
    if (!selected)
        return;
    Picker = new TFormPrintPropertyDlgDataBaseFieldHelpDlg(this);
    Picker->hide();
    Picker->EmbedInto(PanelFormatField);
    Picker->SetKindChooserVisible(true);
    Picker->SetTables(m_tables);
    Picker->LoadField(m_work->GetField(row), m_root, m_higherLevel, 0,
        quint16(TPrintConfigBaseObject::DefaultDataFieldOptions), m_allowedKinds, 0);
    Picker->OnChange = [this](QObject *) { FillList(); };
}

// --- the sort ---------------------------------------------------------------------------------

TFormPrintPropertyDlgSortField::TFormPrintPropertyDlgSortField()
    : TFormPrintPropertyFieldListDlg(u"FormPrintPropertyDlgSortField"_s,
        u"!!Sortierung festlegen..."_s, QString(),
        quint8(tdbDatabase | tdbFunction | tdbControlFile | tdbPartProperty), false)
    , m_work(std::make_unique<TPrintPropertySort>(u"Text"_s, nullptr, u"Text"_s))
{
}

TFormPrintPropertyDlgSortField::~TFormPrintPropertyDlgSortField() = default;

void TFormPrintPropertyDlgSortField::Init(TPrintPropertySort &property)
{
    m_property = &property;
    m_work->Assign(property);
    Bind(*m_work, property, m_work->Tables, m_work->AllowHigherLevel);
}

void TFormPrintPropertyDlgSortField::WriteBack()
{
    if (!m_property)
        return;
    m_property->Clear();
    m_property->Assign(*m_work);
}

int TFormPrintPropertyDlgSortField::Execute(const QPoint &, TPrintPropertySort &property)
{
    TFormPrintPropertyDlgSortField dialog;
    dialog.Init(property);
    return dialog.RunModal();
}
