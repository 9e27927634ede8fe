/*
 * Edits a discount table in which each row is a material category and each discount group adds a
 * percent column and, when limits are in use, a limit column. LoadData fills the table from the
 * catalogue or the quotation settings, RebuildColumns draws it, and the edits change the table
 * first and then the cells or the whole grid. The grid shows the table's content and is not read
 * back when saving. SetMode has to run before LoadData, because the mode picks the settings
 * section. SaveData compares a serialised snapshot with the one taken at loading and writes only
 * on a difference.
 */
#include "quotation/widgets/zub_config_rabatt.h"

#include "quotation/zub_quotation_config_batch.h"
#include "quotation/zub_quotation_currency.h"

#include "authoring/widgets/zub_select_field_dialog.h"
#include "config/zub_config.h"
#include "config/zub_config_scratch.h"
#include "controls/zub_sprach_edit.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_input_dialogs.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Kept untranslated here; both file dialogs pass it through TranslateW at the moment they open.
const QString FileFilter = u"!!Rabattdateien(*.csv)|*.csv|Rabattdateien(*.xml)|*.xml"_s;

} // namespace

// The value columns take a number in their range, the description its texts.
class TFormConfigRabatt::TValueDelegate : public QStyledItemDelegate
{
public:
    explicit TValueDelegate(TFormConfigRabatt *page)
        : QStyledItemDelegate(page)
        , m_page(page)
    {
    }

    // Returning no editor keeps the category name out of in-place editing; names change through
    // EditName, which checks for duplicates.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (index.column() == ColCategory)
            return nullptr;
        if (index.column() == ColDescription) {
            auto *edit = new TQKSprachEdit(parent);
            edit->SetEditorType(EditCtrl);
            edit->SetMultiLine(false);
            return edit;
        }
        auto *spin = new QDoubleSpinBox(parent);
        spin->setDecimals(2);
        if (m_page->IsLimitColumn(index.column())) {
            // A limit runs from 0 to the largest 32-bit signed integer, while a percent may be
            // negative down to -100 and reach 1000.
            spin->setRange(0, 2147483647);
            spin->setSingleStep(100);
        } else {
            spin->setRange(-100, 1000);
            spin->setSingleStep(1);
        }
        return spin;
    }

    // The description editor is filled from the table, because the cell shows the text of one
    // language only. The number editor starts from the cell's shown text, read with the default
    // locale; text that is no number gives 0.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *texts = dynamic_cast<TQKSprachEdit *>(editor)) {
            const TRabattCategory &category = m_page->Table().Category(index.row());
            // Missing languages are added to this local object, so opening the editor and leaving
            // it without a commit does not add languages to the table.
            TZubMultiSprache value(category.Descriptions);
            TZubConfig *config = m_page->GetConfig();
            value.AddMissingLanguages(config->GetViewerLanguages(false));
            texts->AssignValue(value);
            QString language;
            m_page->GetDataBaseLanguage(language);
            texts->SelectLanguage(language);
        } else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor)) {
            spin->setValue(QLocale().toDouble(index.data().toString()));
        }
    }

    // The model argument is ignored on purpose: the page stores the value in its table and then
    // sets the cell's text from there, so the grid cannot show a value the table did not take.
    void setModelData(
        QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *texts = dynamic_cast<TQKSprachEdit *>(editor))
            m_page->AcceptDescription(index.row(), texts->Value());
        else if (auto *spin = qobject_cast<QDoubleSpinBox *>(editor))
            m_page->AcceptValue(index.row(), index.column(), spin->value());
    }

private:
    TFormConfigRabatt *m_page;
};

TFormConfigRabatt::TFormConfigRabatt(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormConfigRabatt"_s);
    SetTitle(u"Rabatt Config"_s);
    setWindowTitle(Title());
    // The name prompt is a replaceable function, so EditName can run with another source of names
    // than the input box. Returning false counts as cancelled.
    AskName = [](const QString &caption, const QString &prompt, QString &value) {
        return InputBox(caption, prompt, value, false);
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(PanelMain);
    auto *main = new QVBoxLayout(PanelMain);

    // The group header stands apart from the grid and has its own model, since one of its sections
    // spans several grid columns. RebuildColumns keeps the section widths in step with the columns
    // below.
    m_headerModel = new QStandardItemModel(this);
    headerDiscountGroups = new QHeaderView(Qt::Horizontal, PanelMain);
    headerDiscountGroups->setObjectName(u"headerDiscountGroups"_s);
    headerDiscountGroups->setModel(m_headerModel);
    headerDiscountGroups->setSectionsClickable(true);
    headerDiscountGroups->setSectionResizeMode(QHeaderView::Fixed);
    headerDiscountGroups->setDefaultAlignment(Qt::AlignCenter);
    headerDiscountGroups->setContextMenuPolicy(Qt::CustomContextMenu);
    main->addWidget(headerDiscountGroups);
    GridRabatt = new QTableWidget(PanelMain);
    GridRabatt->setObjectName(u"GridRabatt"_s);
    GridRabatt->verticalHeader()->setVisible(false);
    GridRabatt->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    GridRabatt->setSelectionMode(QAbstractItemView::SingleSelection);
    GridRabatt->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // A view does not take ownership of its delegate; the page is the delegate's parent and
    // deletes it.
    GridRabatt->setItemDelegate(new TValueDelegate(this));
    main->addWidget(GridRabatt, 1);
    // The separate header has no scroll bar of its own and follows the grid's horizontal one,
    // otherwise the group names would stay put while the columns move.
    connect(GridRabatt->horizontalScrollBar(), &QScrollBar::valueChanged, headerDiscountGroups,
        &QHeaderView::setOffset);

    PanelButtons = new QWidget(PanelMain);
    PanelButtons->setObjectName(u"PanelButtons"_s);
    auto *buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    const auto button = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(TranslateW(caption), PanelButtons);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    btnNew = button(u"btnNew"_s, u"!!Neu"_s);
    btnRename = button(u"btnRename"_s, u"!!Umbenennen"_s);
    btnDelete = button(u"btnDelete"_s, u"!!Löschen"_s);
    buttons->addStretch(1);
    btnLoad = button(u"btnLoad"_s, u"!!Laden"_s);
    btnSave = button(u"btnSave"_s, u"!!Speichern"_s);
    main->addWidget(PanelButtons);

    PanelSettings = new QWidget(PanelMain);
    PanelSettings->setObjectName(u"PanelSettings"_s);
    auto *settings = new QHBoxLayout(PanelSettings);
    auto *fields = Translated(new QGroupBox(PanelSettings), u"!!Feldkonfiguration"_s);
    auto *fieldsLayout = new QHBoxLayout(fields);
    fieldsLayout->addWidget(Translated(new QLabel(fields), u"!!Feld Material Kategorie:"_s));
    edtMatCategory = new QLineEdit(fields);
    edtMatCategory->setObjectName(u"edtMatCategory"_s);
    edtMatCategory->setReadOnly(true);
    btnChooseField = new QToolButton(fields);
    btnChooseField->setText(u"…"_s);
    btnClearField = new QToolButton(fields);
    btnClearField->setText(u"×"_s);
    fieldsLayout->addWidget(edtMatCategory, 1);
    fieldsLayout->addWidget(btnChooseField);
    fieldsLayout->addWidget(btnClearField);
    settings->addWidget(fields, 1);
    gbxViewerEdit = new QGroupBox(PanelSettings);
    gbxViewerEdit->setObjectName(u"gbxViewerEdit"_s);
    auto *viewer = new QVBoxLayout(gbxViewerEdit);
    cbxDealerEditDiscountGroups
        = Translated(new QCheckBox(gbxViewerEdit), u"!!Händler kann Gruppen Editieren"_s);
    cbxDealerEditDiscountGroups->setObjectName(u"cbxDealerEditDiscountGroups"_s);
    cbxUseDiscountLimits
        = Translated(new QCheckBox(gbxViewerEdit), u"!!Bereichsgrenzen verwenden"_s);
    cbxUseDiscountLimits->setObjectName(u"cbxUseDiscountLimits"_s);
    viewer->addWidget(cbxDealerEditDiscountGroups);
    viewer->addWidget(cbxUseDiscountLimits);
    settings->addWidget(gbxViewerEdit);
    main->addWidget(PanelSettings);

    // the authoring edition's buttons drop down what they act on
    const auto kindMenu = [this](const QString &name, auto category, auto group) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        connect(Translated(menu->addAction(u"!!Material Kategorie"_s), u"!!Material Kategorie"_s), &QAction::triggered, this,
            category);
        connect(
            Translated(menu->addAction(u"!!Rabatt-Gruppe"_s), u"!!Rabatt-Gruppe"_s), &QAction::triggered, this, group);
        return menu;
    };
    menuNew = kindMenu(
        u"menuNew"_s, [this] { EditName(true, -1); }, [this] { EditName(false, -1); });
    menuRename = kindMenu(
        u"menuRename"_s, [this] { EditName(true, GridRabatt->currentRow()); },
        [this] { EditName(false, CurrentGroup()); });
    menuDelete = kindMenu(
        u"menuDelete"_s, [this] { DeleteCategory(GridRabatt->currentRow()); },
        [this] { DeleteGroup(CurrentGroup()); });
    // the context menus: categories on the grid, groups on their header
    const auto actionMenu = [this](const QString &name, auto onNew, auto onRename, auto onDelete) {
        auto *menu = new QMenu(this);
        menu->setObjectName(name);
        connect(Translated(menu->addAction(QString()), u"!!Neu"_s), &QAction::triggered, this,
            onNew);
        connect(Translated(menu->addAction(QString()), u"!!Umbenennen"_s), &QAction::triggered,
            this, onRename);
        connect(Translated(menu->addAction(QString()), u"!!Löschen"_s), &QAction::triggered, this,
            onDelete);
        return menu;
    };
    menuMatCategory = actionMenu(
        u"menuMatCategory"_s, [this] { EditName(true, -1); },
        [this] { EditName(true, GridRabatt->currentRow()); },
        [this] { DeleteCategory(GridRabatt->currentRow()); });
    // Rename and delete use the section stored by PrepareGroupMenu, not the grid's current column.
    // Section 0 is the material section, so section 3 stands for group 2.
    menuDiscountGroup = actionMenu(
        u"menuDiscountGroup"_s, [this] { EditName(false, -1); },
        [this] { EditName(false, m_menuSection - 1); },
        [this] { DeleteGroup(m_menuSection - 1); });
    connect(GridRabatt, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PrepareCategoryMenu(at);
        menuMatCategory->popup(GridRabatt->viewport()->mapToGlobal(at));
    });
    connect(headerDiscountGroups, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) {
            PrepareGroupMenu(at);
            menuDiscountGroup->popup(headerDiscountGroups->mapToGlobal(at));
        });
    // The edition is asked at each click. In the authoring edition the menu opens at the button's
    // lower edge to choose between category and group; elsewhere the button acts on groups
    // straight away, as categories are fixed there.
    const auto popup = [this](QPushButton *b, QMenu *menu, auto direct) {
        connect(b, &QPushButton::clicked, this, [this, b, menu, direct] {
            if (IsAuthoring())
                menu->popup(b->mapToGlobal(QPoint(0, b->height())));
            else
                direct();
        });
    };
    popup(btnNew, menuNew, [this] { EditName(false, -1); });
    popup(btnRename, menuRename, [this] { EditName(false, CurrentGroup()); });
    popup(btnDelete, menuDelete, [this] { DeleteGroup(CurrentGroup()); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        QString file;
        if (SaveFileDialog(this, u"xml"_s, TranslateW(FileFilter), 2, QString(), QString(), file,
                ofOverwritePrompt))
            SaveToFile(file);
    });
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        QString file;
        if (OpenFileDialog(this, u"xml"_s, TranslateW(FileFilter), QString(), QString(), file,
                ofFileMustExist))
            LoadFromFile(file);
    });
    // Handles the user's toggle only. LoadData and LoadFromFile block this signal while they set
    // the box from the table, because they rebuild the grid themselves afterwards.
    connect(cbxUseDiscountLimits, &QCheckBox::toggled, this, [this](bool on) {
        m_table.UseLimit = on;
        RebuildColumns();
    });
    connect(btnChooseField, &QToolButton::clicked, this, [this] {
        QString chosen;
        // Confirming the dialog with an empty choice keeps the present field; emptying it is left
        // to the clear button.
        if (ShowSelectFieldDialog(*GetConfig(), { u"MAT"_s, u"PREISE"_s }, edtMatCategory->text(),
                TFieldTypeSet(), true, nullptr, false, false, chosen)
            && !chosen.isEmpty())
            edtMatCategory->setText(chosen);
    });
    connect(btnClearField, &QToolButton::clicked, edtMatCategory, &QLineEdit::clear);
    connect(headerDiscountGroups, &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 1)
            return;
        // Jumps to the group's percent column. With value columns starting at 2, section 2 leads
        // to column 4 when limits are shown (2 + 1 * 2) and to column 3 when they are not. Without
        // a current row, row 0 is taken.
        const int column = FirstValueColumn + (section - 1) * (m_table.UseLimit ? 2 : 1);
        GridRabatt->setCurrentCell(qMax(0, GridRabatt->currentRow()), column);
        UpdateButtons();
    });
    connect(GridRabatt, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
    connect(GridRabatt->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        const int row = GridRabatt->currentRow() >= 0 ? GridRabatt->currentRow() : 0;
        if (GridRabatt->rowCount() > 0)
            GridRabatt->setCurrentCell(row, c);
    });
    InitForm();
}

TFormConfigRabatt::~TFormConfigRabatt() = default;

// A null parent brings the panel back into the form itself.
void TFormConfigRabatt::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

bool TFormConfigRabatt::IsAuthoring()
{
    return GetConfig()->IsAuthoringMode();
}

void TFormConfigRabatt::SetMode(int mode)
{
    m_mode = mode;
    gbxViewerEdit->setVisible(mode == ModeQuote);
}

// Any mode other than ModeOrder works on the quote section. The path is the common prefix for the
// settings and also for the table inside XML files, so an exported XML file carries the mode's
// section.
QString TFormConfigRabatt::Section() const
{
    return m_mode == ModeOrder ? u"QUOTATION\\Order"_s : u"QUOTATION\\Quote"_s;
}

// Expects the mode to be set already. The dealer check box is filled before the panel and menu
// visibility are derived from it, and the snapshot is taken last, when the table and all controls
// hold the loaded state.
void TFormConfigRabatt::LoadData()
{
    TZubConfig *catalogue = GetConfig();
    TZubConfig *quotation = GetSecondConfig();
    const bool authoring = IsAuthoring();
    const QString section = Section();
    const QString key = section + u"\\Discount\\Discounts"_s;
    PanelSettings->setVisible(authoring);
    // In order mode the box is never checked, so outside the authoring edition neither the buttons
    // nor the group menu are available there. In quote mode a missing setting counts as allowed.
    cbxDealerEditDiscountGroups->setChecked(
        m_mode == ModeQuote && catalogue->ReadBool(section + u"\\Discount"_s, true));
    edtMatCategory->setText(catalogue->ReadString(section + u"\\MatCategoryField"_s, QString()));
    // Outside the authoring edition a table stored in the quotation settings takes precedence, and
    // the catalogue's table is used until one exists. The authoring edition reads the catalogue's
    // table in every case.
    if (!authoring && quotation->KeyExists(key))
        m_table.Load(*quotation, key);
    else
        m_table.Load(*catalogue, key);
    {
        // Without the blocker a changed check state would run the toggle handler and build the
        // grid once more.
        const QSignalBlocker blocker(cbxUseDiscountLimits);
        cbxUseDiscountLimits->setChecked(m_table.UseLimit);
    }
    // outside the authoring edition categories are neither added, renamed
    // nor deleted
    GridRabatt->setContextMenuPolicy(authoring ? Qt::CustomContextMenu : Qt::NoContextMenu);
    if (!authoring)
        PanelButtons->setVisible(cbxDealerEditDiscountGroups->isChecked());
    // a dealer the catalogue does not let edit the groups gets no menu for
    // them either
    headerDiscountGroups->setContextMenuPolicy(authoring || cbxDealerEditDiscountGroups->isChecked()
            ? Qt::CustomContextMenu
            : Qt::NoContextMenu);
    RebuildColumns();
    m_shownState = StoredState();
}

// Writes what SaveData would store into a scratch configuration and returns the bytes, so two
// states can be compared without comparing fields. The catalogue's own settings go in only in the
// authoring edition. As a side effect the table takes over the limit check box there; elsewhere it
// keeps the flag it was loaded with.
QByteArray TFormConfigRabatt::StoredState()
{
    if (IsAuthoring())
        m_table.UseLimit = cbxUseDiscountLimits->isChecked();
    return StoredByWriter([this](TZubConfig &scratch) {
        if (IsAuthoring()) {
            scratch.WriteString(u"MatCategoryField"_s, edtMatCategory->text());
            scratch.WriteBool(u"Discount"_s, cbxDealerEditDiscountGroups->isChecked());
        }
        m_table.Save(scratch, u"Discounts"_s);
    });
}

void TFormConfigRabatt::SaveData()
{
    // a table the user did not change stays as it is stored (a catalogue's
    // table is not copied into the quotation settings)
    const QByteArray state = StoredState();
    if (state == m_shownState)
        return;
    // The snapshot moves on with the save, so a second call without further edits writes nothing.
    m_shownState = state;
    TZubConfig *catalogue = GetConfig();
    const QString section = Section();
    // The block ends this batch before the next one is opened, which in the authoring edition
    // works on the same catalogue.
    if (IsAuthoring()) {
        TQuotationConfigBatch batch(*catalogue);
        catalogue->WriteString(section + u"\\MatCategoryField"_s, edtMatCategory->text());
        // In order mode the flag is written as false whatever the check box holds, matching
        // LoadData, which never checks the box in that mode.
        catalogue->WriteBool(section + u"\\Discount"_s,
            m_mode == ModeOrder ? false : cbxDealerEditDiscountGroups->isChecked());
        m_table.UseLimit = cbxUseDiscountLimits->isChecked();
    }
    // Edits made outside the authoring edition go to the quotation settings under the same key,
    // where the next LoadData finds them ahead of the catalogue's table.
    TZubConfig *target = IsAuthoring() ? catalogue : GetSecondConfig();
    TQuotationConfigBatch batch(*target);
    m_table.Save(*target, section + u"\\Discount\\Discounts"_s);
}

QStringList TFormConfigRabatt::GroupNames() const
{
    QStringList names;
    m_table.GroupNames(names);
    return names;
}

// Gives -1 for the category and description columns and for no column. There is no upper bound
// here, so callers compare the result with the number of groups. With limits and value columns
// starting at 2, columns 4 and 5 both give group 1.
int TFormConfigRabatt::GroupOfColumn(int column) const
{
    if (column < FirstValueColumn)
        return -1;
    return m_table.UseLimit ? (column - FirstValueColumn) / 2 : column - FirstValueColumn;
}

bool TFormConfigRabatt::IsLimitColumn(int column) const
{
    // The parity test works because the value columns start at an even index and the percent comes
    // first: of columns 2 and 3 the odd one is the limit. Another number of leading columns needs
    // another test.
    return m_table.UseLimit && column >= FirstValueColumn && (column % 2) == 1;
}

QString TFormConfigRabatt::CellText(int row, int column) const
{
    if (row < 0 || row >= m_table.Count())
        return QString();
    TRabattCategory &category = m_table.Category(row);
    if (column == ColCategory)
        return category.Name;
    if (column == ColDescription) {
        // The cast is needed only because GetConfig is not const; nothing is changed through it.
        TZubConfig *config = const_cast<TFormConfigRabatt *>(this)->GetConfig();
        return category.Descriptions.GetText(config->GetViewerLanguage());
    }
    const QStringList names = GroupNames();
    const int group = GroupOfColumn(column);
    if (group < 0 || group >= names.size())
        return QString();
    // A category need not hold every group found in the table; the cell then stays blank, and
    // AcceptValue ignores input for it.
    const TRabattsatzRec *cell = category.FindGroup(names[group]);
    if (!cell)
        return QString();
    return LocaleAmountText(IsLimitColumn(column) ? cell->Limit : cell->Percent, 2);
}

// Has to follow every change to the groups, the categories or the limit flag, since the column
// count and the captions depend on them. Three groups with limits give 2 + 3 * 2 = 8 grid columns
// under a header of 4 sections.
void TFormConfigRabatt::RebuildColumns()
{
    const QStringList names = GroupNames();
    const bool limits = m_table.UseLimit;
    const int columns = FirstValueColumn + int(names.size()) * (limits ? 2 : 1);
    GridRabatt->clear();
    GridRabatt->setColumnCount(columns);
    GridRabatt->setRowCount(m_table.Count());
    QStringList captions { TranslateW(u"!!Kategorie"_s), TranslateW(u"!!Beschreibung"_s) };
    // The captions follow the column order that GroupOfColumn and IsLimitColumn assume: percent,
    // then limit, for each group.
    for (int g = 0; g < names.size(); ++g) {
        captions.append(TranslateW(u"!!Prozent"_s));
        if (limits)
            captions.append(TranslateW(u"!!Grenze"_s));
    }
    GridRabatt->setHorizontalHeaderLabels(captions);
    GridRabatt->setColumnWidth(ColCategory, ScaleValue(60));
    GridRabatt->setColumnWidth(ColDescription, ScaleValue(120));
    for (int c = FirstValueColumn; c < columns; ++c)
        GridRabatt->setColumnWidth(c, ScaleValue(limits ? 60 : 120));
    for (int row = 0; row < m_table.Count(); ++row) {
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem(CellText(row, c));
            if (c == ColCategory)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (c >= FirstValueColumn)
                item->setTextAlignment(Qt::AlignCenter);
            GridRabatt->setItem(row, c, item);
        }
    }
    m_groupHeader = QStringList { TranslateW(u"!!Material"_s) + u" -"_s } + names;
    m_headerModel->clear();
    m_headerModel->setColumnCount(int(m_groupHeader.size()));
    m_headerModel->setHorizontalHeaderLabels(m_groupHeader);
    // The first section covers both leading columns. Each group section is as wide as one percent
    // column of 120 or a pair of 60, so it stands above its own columns.
    headerDiscountGroups->resizeSection(
        0, GridRabatt->columnWidth(ColCategory) + GridRabatt->columnWidth(ColDescription));
    for (int g = 0; g < names.size(); ++g)
        headerDiscountGroups->resizeSection(g + 1, ScaleValue(120));
    UpdateButtons();
}

// Takes x relative to the visible header and walks the right edges. Scrolled by 30 with widths
// 180, 120 and 120, the edges lie at 150, 270 and 390, so x = 160 hits section 1. Right of the
// last section the result is -1.
int TFormConfigRabatt::GroupSectionAt(int x) const
{
    int right = -headerDiscountGroups->offset();
    for (int section = 0; section < headerDiscountGroups->count(); ++section) {
        right += headerDiscountGroups->sectionSize(section);
        if (x < right)
            return section;
    }
    return -1;
}

void TFormConfigRabatt::PrepareCategoryMenu(const QPoint &at)
{
    const int row = GridRabatt->rowAt(at.y());
    // The menu's actions read the grid's current row, so the row under the pointer is made current
    // first. A click below the last row keeps the current row, and the entries then act on that
    // one.
    if (row >= 0)
        GridRabatt->setCurrentCell(row, qMax(0, GridRabatt->currentColumn()));
    const bool onRow = GridRabatt->currentRow() >= 0 && GridRabatt->currentRow() < m_table.Count();
    const QList<QAction *> actions = menuMatCategory->actions();
    actions[1]->setEnabled(onRow);
    actions[2]->setEnabled(onRow);
}

void TFormConfigRabatt::PrepareGroupMenu(const QPoint &at)
{
    // Stored for the menu's actions, which run after this method has returned.
    m_menuSection = GroupSectionAt(at.x());
    // the material section is no group
    const bool onGroup = m_menuSection >= 1;
    const QList<QAction *> actions = menuDiscountGroup->actions();
    // Rename must be off outside a group: the material section would pass index -1 to EditName,
    // which takes a negative index as a request for a new group.
    actions[1]->setEnabled(onGroup);
    actions[2]->setEnabled(onGroup);
}

int TFormConfigRabatt::CurrentGroup() const
{
    if (m_groupHeader.size() < 2)
        return -1;
    return GroupOfColumn(GridRabatt->currentColumn());
}

// Runs after each rebuild and each move of the current cell. Groups alone are enough to enable
// rename and delete; a selected row counts only in the authoring edition, where categories can be
// changed. An empty table cannot be exported.
void TFormConfigRabatt::UpdateButtons()
{
    const bool groups = !GroupNames().isEmpty();
    const bool row = GridRabatt->currentRow() >= 0;
    const bool authoring = GetConfig()->IsAuthoringMode();
    btnDelete->setEnabled(groups || (row && authoring));
    btnRename->setEnabled(groups || (row && authoring));
    for (QMenu *menu : { menuDelete, menuRename })
        menu->actions().value(1)->setEnabled(groups);
    btnSave->setEnabled(m_table.Count() > 0);
}

// A negative index creates, any other renames. Returns false when the user cancels, the index is
// too high, or a group is asked for while there is no category.
bool TFormConfigRabatt::EditName(bool category, int index)
{
    const QStringList names = GroupNames();
    // Groups exist only as entries inside the categories, so with no category a new group would be
    // stored nowhere.
    if (!category && m_table.Count() == 0) {
        NotifyUser(
            TranslateW(
                u"!!Anlegen von Rabatt-Gruppe nicht möglich da keine Material-Kategory definiert ist!"_s),
            mtError);
        return false;
    }
    if (category && index >= m_table.Count())
        return false;
    if (!category && index >= names.size())
        return false;
    QString name;
    if (index >= 0)
        name = category ? m_table.Category(index).Name : names[index];
    const QString caption = TranslateW(category ? u"!!Bezeichnung für Material Kategorie"_s
                                                : u"!!Bezeichnung für Discount-Gruppe"_s);
    // Asks again until the name is unique or the prompt is cancelled; the refused name stays in
    // the variable and is offered again. The entry's own index is skipped, so confirming a rename
    // unchanged is accepted, while index -1 compares with all names. The comparison is
    // case-sensitive.
    for (;;) {
        if (!AskName || !AskName(caption, TranslateW(u"!!Bezeichnung"_s), name))
            return false;
        bool clash = false;
        if (category) {
            for (int i = 0; i < m_table.Count() && !clash; ++i)
                clash = i != index && m_table.Category(i).Name == name;
        } else {
            for (int i = 0; i < names.size() && !clash; ++i)
                clash = i != index && names[i] == name;
        }
        if (!clash)
            break;
        NotifyUser(TranslateW(u"!!Der Name existiert schon"_s), mtError);
    }
    if (category) {
        if (index < 0)
            m_table.AddCategory(name);
        else
            m_table.Category(index).Name = name;
    } else if (index < 0) {
        // A new group goes into every category with percent and limit 0, so it has an editable
        // cell in each row.
        for (int i = 0; i < m_table.Count(); ++i)
            m_table.Category(i).SetGroup(name, 0, 0);
    } else {
        m_table.RenameGroup(names[index], name);
    }
    RebuildColumns();
    return true;
}

void TFormConfigRabatt::DeleteCategory(int row)
{
    if (row < 0 || row >= m_table.Count())
        return;
    m_table.DeleteCategory(row);
    RebuildColumns();
}

void TFormConfigRabatt::DeleteGroup(int group)
{
    const QStringList names = GroupNames();
    if (group < 0 || group >= names.size())
        return;
    // The position is read before the rebuild, which empties the grid, and is restored one column
    // to the left. With groups in columns 2 and 3, deleting the one in column 3 leaves columns 0
    // to 2 and selects column 2. The bounds keep the column valid when none was current.
    const int row = GridRabatt->currentRow();
    const int column = GridRabatt->currentColumn();
    m_table.DeleteGroup(names[group]);
    RebuildColumns();
    if (row >= 0 && GridRabatt->columnCount() > 0)
        GridRabatt->setCurrentCell(row, qBound(0, column - 1, GridRabatt->columnCount() - 1));
}

// Called by the cell editor. A row or column outside the table, or a group the category does not
// hold, leaves everything unchanged. Only the one cell is redrawn, as its value changes neither
// groups nor columns.
void TFormConfigRabatt::AcceptValue(int row, int column, double value)
{
    const QStringList names = GroupNames();
    const int group = GroupOfColumn(column);
    if (row < 0 || row >= m_table.Count() || group < 0 || group >= names.size())
        return;
    TRabattsatzRec *cell = m_table.Category(row).FindGroup(names[group]);
    if (!cell)
        return;
    // the editor shows two decimals; the value keeps exactly those
    const TZubDecimal exact = TZubDecimal::FromDouble(value).RoundTo(2);
    if (IsLimitColumn(column))
        cell->Limit = exact;
    else
        cell->Percent = exact;
    if (QTableWidgetItem *item = GridRabatt->item(row, column))
        item->setText(CellText(row, column));
}

void TFormConfigRabatt::AcceptDescription(int row, const TZubMultiSprache &texts)
{
    if (row < 0 || row >= m_table.Count())
        return;
    m_table.Category(row).SetDescriptions(texts);
    if (QTableWidgetItem *item = GridRabatt->item(row, ColDescription))
        item->setText(CellText(row, ColDescription));
}

// Merges a file into the table, or replaces its content if the user agrees to delete the present
// entries. Only the table in memory changes; storing it is left to SaveData. The extension decides
// the format, regardless of case.
void TFormConfigRabatt::LoadFromFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return;
    const bool authoring = IsAuthoring();
    if (AskUserYesNo(TranslateW(u"!!Wollen Sie die vorhandenen Einträge löschen?"_s))) {
        // Outside the authoring edition only the groups are cleared, because the categories belong
        // to the catalogue. The import is told the edition for CSV files as well.
        if (authoring)
            m_table.Clear();
        else
            m_table.ClearGroups();
    }
    const QString extension = u'.' + QFileInfo(fileName).suffix().toUpper();
    try {
        if (extension == u".XML"_s)
            m_table.LoadFromFile(fileName, Section() + u"\\Discount\\Discounts"_s);
        else if (extension == u".CSV"_s)
            m_table.ImportText(fileName, u'\t', authoring);
    } catch (...) {
        // The table may already be cleared or partly filled when reading fails, so the grid is
        // rebuilt to match it before the error goes on to the caller.
        RebuildColumns();
        throw;
    }
    {
        const QSignalBlocker blocker(cbxUseDiscountLimits);
        // The limit flag may have changed with the file, so the box follows the table before the
        // columns are built.
        cbxUseDiscountLimits->setChecked(m_table.UseLimit);
    }
    RebuildColumns();
}

// The extension is matched without regard to case and written in lower case: "list.XML" is saved
// as "list.xml". Only the last suffix is replaced, so "a.b.csv" keeps its "a.b". With any other
// extension nothing is written.
void TFormConfigRabatt::SaveToFile(const QString &fileName)
{
    TWaitCursor wait;
    const QFileInfo info(fileName);
    const QString extension = u'.' + info.suffix().toUpper();
    const QString base = info.path() + u'/' + info.completeBaseName();
    if (extension == u".XML"_s)
        m_table.SaveToFile(base + u".xml"_s, Section() + u"\\Discount\\Discounts"_s);
    else if (extension == u".CSV"_s)
        m_table.ExportText(base + u".csv"_s, u'\t');
}
