/*
 * Lets the user edit lookup lists held in m_lists, with the grid as a view of the chosen one. Grid
 * row n stands for value n of the list, so additions and deletions change both together. Edits
 * travel from the delegate's editor to AcceptKey or AcceptTexts, which change the list and then
 * redraw the row from it. LoadData records how the lists would be stored, and SaveData writes only
 * if that form has changed since.
 */
#include "quotation/widgets/zub_list_edit_config.h"

#include "config/zub_config.h"
#include "config/zub_config_scratch.h"
#include "controls/zub_sprach_edit.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The in-place editors: a line edit for keys, the multilingual edit for
// texts; what they accept goes through the page's rules.
class TfrmListEditConfig::TValueDelegate : public QStyledItemDelegate
{
public:
    // The page is the parent and so owns the delegate; the grid does not take ownership of a
    // delegate set on it.
    explicit TValueDelegate(TfrmListEditConfig *page)
        : QStyledItemDelegate(page)
        , m_page(page)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        // Keys get Qt's default editor, a line edit for text cells, which is what setModelData
        // looks for.
        if (index.column() != ColumnText)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *editor = new TQKSprachEdit(parent);
        editor->setObjectName(u"TextEditor"_s);
        editor->SetEditorType(EditCtrl);
        editor->SetMultiLine(false);
        editor->SetReadOnly(false);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *texts = qobject_cast<TQKSprachEdit *>(editor);
        const TLookupField *list = m_page->CurrentList();
        if (!texts || !list || index.row() >= list->Count()) {
            QStyledItemDelegate::setEditorData(editor, index);
            return;
        }
        // The cell holds the text of one language only, so the editor is filled from the list. It
        // works on a copy with an entry for each interface language, and the list stays untouched
        // until the edit is accepted.
        TZubMultiSprache value(list->TextsAt(index.row()));
        value.AddMissingLanguages(m_page->Languages());
        texts->AssignValue(value);
        texts->SelectLanguage(m_page->Language());
    }

    // The model parameter is left unused: writing the cell directly would bypass the duplicate
    // check and leave the list without the change. The accept methods refresh the cells
    // themselves.
    void setModelData(
        QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *texts = qobject_cast<TQKSprachEdit *>(editor)) {
            m_page->AcceptTexts(index.row(), texts->Value());
            return;
        }
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            m_page->AcceptKey(index.row(), line->text());
    }

private:
    TfrmListEditConfig *m_page;
};

TfrmListEditConfig::TfrmListEditConfig(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"frmListEditConfig"_s);
    SetTitle(TranslateW(u"!!Auswahllisten"_s));
    setWindowTitle(Title());
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    lblListTypes = Translated(new QLabel(this), u"!!Auswahllisten:"_s);
    cbxListTypes = new QComboBox(this);
    cbxListTypes->setObjectName(u"cbxListTypes"_s);
    lblListTypes->setBuddy(cbxListTypes);
    btnNew = Translated(new QPushButton(this), u"!!Neu"_s);
    btnNew->setObjectName(u"btnNew"_s);
    btnDelete = Translated(new QPushButton(this), u"!!Löschen"_s);
    btnDelete->setObjectName(u"btnDelete"_s);
    top->addWidget(lblListTypes);
    top->addWidget(cbxListTypes, 1);
    top->addWidget(btnNew);
    top->addWidget(btnDelete);
    layout->addLayout(top);

    gridValues = new QTableWidget(0, 2, this);
    gridValues->setObjectName(u"gridValues"_s);
    gridValues->setHorizontalHeaderLabels(
        { TranslateW(u"!!Schlüssel"_s), TranslateW(u"!!Text"_s) });
    gridValues->horizontalHeader()->setStretchLastSection(true);
    gridValues->verticalHeader()->setVisible(false);
    gridValues->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridValues->setSelectionMode(QAbstractItemView::SingleSelection);
    gridValues->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    gridValues->setItemDelegate(new TValueDelegate(this));
    layout->addWidget(gridValues, 1);

    // Filling the chooser changes its current index as well. The guard keeps LoadData from filling
    // the grid for a chooser that is only partly built.
    connect(cbxListTypes, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling)
            ChooseList(index);
    });
    connect(btnNew, &QPushButton::clicked, this, &TfrmListEditConfig::NewValue);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmListEditConfig::DeleteValue);
    connect(
        gridValues, &QTableWidget::itemSelectionChanged, this, &TfrmListEditConfig::UpdateButtons);
    UpdateButtons();
}

TfrmListEditConfig::~TfrmListEditConfig()
{
    // An editor still open when the page goes (the window closed with a cell
    // being edited) is dropped, as Escape would drop it: it must not commit
    // into the lists while the dialog base hides what is left of the page.
    gridValues->itemDelegate()->blockSignals(true);
    delete gridValues;
}

QString TfrmListEditConfig::Language() const
{
    TZubConfig *config = const_cast<TfrmListEditConfig *>(this)->GetConfig();
    return config->GetViewerLanguage();
}

void TfrmListEditConfig::LoadData()
{
    m_languages = GetConfig()->GetViewerLanguages(false);
    m_lists.LoadOrBuiltIn(*GetSecondConfig(), m_languages);
    // Taken straight after loading, so built-in lists that were never stored also count as
    // unchanged.
    m_shownState = StoredState();
    {
        QScopedValueRollback filling(m_filling, true);
        cbxListTypes->clear();
        for (int i = 0; i < m_lists.Count(); ++i)
            cbxListTypes->addItem(Translate(m_lists.Field(i).Caption));
    }
    // Adding the first entry to an empty chooser already selects it, so this call may emit no
    // change signal. The grid is therefore filled by the explicit ChooseList below. Without lists
    // the index is -1 and the grid becomes empty.
    cbxListTypes->setCurrentIndex(m_lists.Count() > 0 ? 0 : -1);
    ChooseList(cbxListTypes->currentIndex());
}

// Runs the same Save as SaveData, but into a scratch configuration, so the result can be compared
// byte for byte without touching the stored one.
QByteArray TfrmListEditConfig::StoredState() const
{
    return StoredByWriter(
        [this](TZubConfig &scratch) { m_lists.Save(scratch, LookupFieldsKey.toString()); });
}

void TfrmListEditConfig::SaveData()
{
    // lists the user did not change stay as they are stored (built-in lists
    // stay built in)
    const QByteArray state = StoredState();
    if (state == m_shownState)
        return;
    m_lists.Save(*GetSecondConfig(), LookupFieldsKey.toString());
    // The saved form becomes the new baseline, so a second save without further edits writes
    // nothing.
    m_shownState = state;
}

TLookupField *TfrmListEditConfig::CurrentList() const
{
    // The chooser shows no entry as index -1, which gives null here; callers test for that before
    // using the list.
    const int index = cbxListTypes->currentIndex();
    return index >= 0 && index < m_lists.Count() ? &m_lists.Field(index) : nullptr;
}

void TfrmListEditConfig::ChooseList(int index)
{
    if (index != cbxListTypes->currentIndex()) {
        cbxListTypes->setCurrentIndex(index); // runs ChooseList again
        return;
    }
    FillGrid();
}

void TfrmListEditConfig::FillGrid()
{
    const TLookupField *list = CurrentList();
    gridValues->clearSelection();
    gridValues->setRowCount(list ? list->Count() : 0);
    for (int row = 0; row < gridValues->rowCount(); ++row)
        FillRow(row);
    // Lists without keys still have the column filled, only hidden, so the column numbers are the
    // same for both sorts of list.
    gridValues->setColumnHidden(ColumnKey, !list || !list->IsRef);
    UpdateButtons();
}

void TfrmListEditConfig::FillRow(int row)
{
    const TLookupField *list = CurrentList();
    if (!list || row < 0 || row >= list->Count())
        return;
    // Builds new items from the list, and setItem replaces the old ones. AcceptKey relies on this
    // to put the stored key back after a refusal.
    gridValues->setItem(row, ColumnKey, new QTableWidgetItem(list->KeyAt(row)));
    gridValues->setItem(
        row, ColumnText, new QTableWidgetItem(list->TextsAt(row).GetText(Language())));
}

void TfrmListEditConfig::UpdateButtons()
{
    btnNew->setEnabled(CurrentList() != nullptr);
    btnDelete->setEnabled(CurrentList() && !gridValues->selectionModel()->selectedRows().isEmpty());
}

void TfrmListEditConfig::NewValue()
{
    TLookupField *list = CurrentList();
    if (!list)
        return;
    // the empty key must be filled before another value comes
    if (list->IsRef && list->IndexOfKey(QString()) >= 0)
        return;
    auto texts = std::make_unique<TZubMultiSprache>();
    for (const QString &language : m_languages)
        texts->SetText(language, QString());
    list->AddValue(QString(), std::move(texts));
    // The new value is the last one: in a list that held 3 values it gets row 3, and the grid
    // grows to 4 rows before the row is filled.
    const int row = list->Count() - 1;
    gridValues->setRowCount(list->Count());
    FillRow(row);
    // Editing starts in the key column where there are keys; elsewhere that column is hidden, so
    // the text cell is opened.
    const int column = list->IsRef ? ColumnKey : ColumnText;
    gridValues->selectRow(row);
    gridValues->setCurrentCell(row, column);
    gridValues->editItem(gridValues->item(row, column));
    SetModified(true);
    UpdateButtons();
}

void TfrmListEditConfig::DeleteValue()
{
    TLookupField *list = CurrentList();
    const QModelIndexList rows = gridValues->selectionModel()->selectedRows();
    if (!list || rows.isEmpty())
        return;
    const int row = rows.first().row();
    if (row >= list->Count())
        return;
    // The list and the grid drop the same row number, which keeps the later rows matched to their
    // values.
    list->DeleteValue(row);
    gridValues->removeRow(row);
    SetModified(true);
    UpdateButtons();
}

bool TfrmListEditConfig::AcceptKey(int row, const QString &key)
{
    TLookupField *list = CurrentList();
    if (!list || row < 0 || row >= list->Count())
        return false;
    // The row itself is skipped, so confirming an unchanged key is accepted. With keys A and B,
    // typing A in row 1 meets row 0: the user is told, the cell shows B again and the list is
    // unchanged. An empty key is compared like the others.
    for (int i = 0; i < list->Count(); ++i) {
        if (i != row && list->KeyAt(i) == key) {
            NotifyUser(TranslateW(u"!!Schlüssel ist bereits vorhanden"_s), mtInformation);
            FillRow(row);
            return false;
        }
    }
    list->SetKey(row, key);
    FillRow(row);
    SetModified(true);
    return true;
}

// Unlike keys, texts may repeat, so only the row is checked. The whole multilingual value is
// stored, though the cell shows just the interface language.
void TfrmListEditConfig::AcceptTexts(int row, const TZubMultiSprache &texts)
{
    TLookupField *list = CurrentList();
    if (!list || row < 0 || row >= list->Count())
        return;
    list->SetTexts(row, texts);
    FillRow(row);
    SetModified(true);
}
