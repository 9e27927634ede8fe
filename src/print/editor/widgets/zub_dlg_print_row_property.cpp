#include "print/editor/widgets/zub_dlg_print_row_property.h"

#include "print/editor/widgets/zub_print_property_dlg_base.h"
#include "print/editor/widgets/zub_print_property_dlg_database_field_help_dlg.h"

#include "print/zub_print_layout_structure.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "config/zub_config.h"
#include "controls/zub_adv_string_grid.h"
#include "controls/zub_float_spin_edit.h"
#include "foundation/core/zub_value_helpers.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_input_dialogs.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The operators of the popup menu's "new" entry, after "Feld".
const QStringList MenuOperators = { u"("_s, u")"_s, u"="_s, u"like"_s, u"not like"_s, u"<>"_s,
    u"<"_s, u">"_s, u"<="_s, u">="_s, u"and"_s, u"or"_s };
// The operators of the element dialog.
const QStringList DialogOperators = { u"="_s, u"like"_s, u"not like"_s, u"<>"_s, u"or"_s, u"and"_s,
    u"<"_s, u">"_s, u"("_s, u")"_s };
constexpr int DataRow = 1;

QIcon NamedIcon(const QString &name)
{
    QImage picture;
    GetNamedPng(name, picture);
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

} // namespace

// --- the row dialog ---------------------------------------------------------------------------

TFormDlgPrintRowProperty::TFormDlgPrintRowProperty(QWidget *owner)
    : TZubForm(owner)
    , m_filter(QString(), nullptr, QString())
    , m_editor(m_filter)
{
    setObjectName(u"FormDlgPrintRowProperty"_s);
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    QKTitle = new TQKTitle(this);
    QKTitle->setObjectName(u"QKTitle"_s);
    layout->addWidget(QKTitle);

    pnlRow = new QWidget(this);
    pnlRow->setObjectName(u"pnlRow"_s);
    auto *rowLayout = new QHBoxLayout(pnlRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(Translated(new QLabel(pnlRow), u"!!Zeilenhöhe"_s));
    EditSize = new TQKFloatSpinEdit(pnlRow);
    EditSize->setObjectName(u"EditSize"_s);
    EditSize->setRange(0, 5000);
    EditSize->setSingleStep(0.01);
    EditSize->SetDecimal(4);
    rowLayout->addWidget(EditSize);
    LabelUnit = new QLabel(pnlRow);
    rowLayout->addWidget(LabelUnit);
    cb_AutoHeight = Translated(new QCheckBox(pnlRow), u"!!Zeilenhöhe automatisch vergrößern"_s);
    cb_AutoHeight->setObjectName(u"cb_AutoHeight"_s);
    rowLayout->addWidget(cb_AutoHeight);
    rowLayout->addStretch(1);
    layout->addWidget(pnlRow);
    layout->addWidget(Translated(new QLabel(this), u"!!Filter"_s));

    PanelToolbar = new QWidget(this);
    PanelToolbar->setObjectName(u"PanelToolbar"_s);
    layout->addWidget(PanelToolbar);

    GridFilter = new TQKAdvStringGrid(this);
    GridFilter->setObjectName(u"GridFilter"_s);
    GridFilter->SetFixedRows(1);
    GridFilter->SetFixedCols(0);
    GridFilter->RowSelect = false;
    GridFilter->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridFilter->setHeaderHidden(false);
    GridFilter->header()->setSectionsMovable(true);
    GridFilter->header()->setFixedHeight(std::max(4, GridFilter->DefaultGridRowHeight() / 4));
    GridFilter->SetColCount(1);
    GridFilter->SetRowCount(2);
    GridFilter->OnGetCellColor = [this](TQKAdvStringGrid &, int row, int column, TGridDrawState,
                                     QBrush &brush, QFont &, QColor &) {
        if (row >= DataRow)
            brush
                = palette().color(column == m_editor.Current() ? QPalette::Button : QPalette::Base);
    };
    layout->addWidget(GridFilter, 1);

    popGrid = new QMenu(this);
    popGrid->setObjectName(u"popGrid"_s);
    BuildMenu();
    ToolBar = new TQKEditToolBar(this);
    ToolBar->setObjectName(u"ToolBar"_s);
    ToolBar->AssignMenu(popGrid);
    EmbedPanel(ToolBar, PanelToolbar);
    GridFilter->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GridFilter, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { popGrid->popup(GridFilter->viewport()->mapToGlobal(at)); });
    connect(GridFilter, &QAbstractItemView::doubleClicked, this, [this] { EditCurrent(); });
    connect(GridFilter->header(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        if (m_showing)
            return;
        m_editor.MoveColumn(from, to);
        ShowGrid();
    });

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen, btCustom });
    if (TQKControlButton *test
        = ButtonPanel->AddCustomButton(u"btnTest"_s, TranslateW(u"!!Test"_s), 75))
        test->OnClick = [this](QObject *) { RunTest(); };
    ButtonPanel->SetOnClickOk([this](QObject *) { ButtonPanelClickOk(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);
    setMinimumWidth(cb_AutoHeight->sizeHint().width() + 5);
    InitForm();
    ShowGrid();
}

TFormDlgPrintRowProperty::~TFormDlgPrintRowProperty() = default;

void TFormDlgPrintRowProperty::BuildMenu()
{
    QMenu *newMenu = popGrid->addMenu(NamedIcon(u"ImgNew"_s), TranslateW(u"!!Neu"_s));
    newMenu->setObjectName(u"PopupButtonNew"_s);
    newMenu->addAction(TranslateW(u"!!Feld"_s), this, [this] { NewField(); });
    for (const QString &token : MenuOperators)
        newMenu->addAction(token, this, [this, token] { NewOperator(token); });
    popGrid->addSeparator();
    popGrid->addAction(
        NamedIcon(u"ImgEdit"_s), TranslateW(u"!!Bearbeiten"_s), this, [this] { EditCurrent(); });
    popGrid->addAction(
        NamedIcon(u"ImgBack"_s), TranslateW(u"!!nach links"_s), this, [this] { MoveLeft(); });
    popGrid->addAction(
        NamedIcon(u"ImgForward"_s), TranslateW(u"!!nach rechts"_s), this, [this] { MoveRight(); });
    popGrid->addAction(
        NamedIcon(u"ImgDelete"_s), TranslateW(u"!!Löschen"_s), this, [this] { DeleteCurrent(); });
    popGrid->addSeparator();
    popGrid->addAction(NamedIcon(u"ImgToClipboard"_s), TranslateW(u"!!Kopieren"_s), this,
        [this] { CopyFilter(); });
    popGrid->addAction(NamedIcon(u"ImgFromClipboard"_s), TranslateW(u"!!Paste"_s), this,
        [this] { PasteFilter(); });
}

bool TFormDlgPrintRowProperty::Execute(double &rowHeight, bool &autoHeight,
    TPrintPropertyRowFilter &filter, int massSystem, bool showHigherLevel, int dataContext,
    bool rowMode)
{
    TFormDlgPrintRowProperty dialog(GetMainForm());
    dialog.Load(rowHeight, autoHeight, filter, massSystem, showHigherLevel, dataContext, rowMode);
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    rowHeight = dialog.RowHeight();
    autoHeight = dialog.cb_AutoHeight->isChecked();
    filter.Assign(dialog.WorkingFilter());
    return true;
}

void TFormDlgPrintRowProperty::Load(double rowHeight, bool autoHeight,
    const TPrintPropertyRowFilter &filter, int massSystem, bool showHigherLevel, int dataContext,
    bool rowMode)
{
    m_rowHeight = rowHeight;
    m_massSystem = massSystem;
    m_showHigherLevel = showHigherLevel;
    m_dataContext = dataContext;
    m_rowMode = rowMode;
    cb_AutoHeight->setChecked(autoHeight);
    m_root = LayoutRootOf(filter);
    m_filter.Assign(filter);
    const QString caption
        = TranslateW(rowMode ? u"!!Zeileneigenschaften"_s : u"!!Filtereigenschaften"_s);
    setWindowTitle(caption);
    QKTitle->SetCaption(caption);
    resize(std::max(width(), 480), rowMode ? 320 : 240);
    pnlRow->setVisible(rowMode);
    LabelUnit->setText(GetMassSystemUnitName(massSystem));
    EditSize->SetValue(ConvertToMassSystem(massSystem, rowHeight));
    ShowGrid();
}

void TFormDlgPrintRowProperty::ShowGrid()
{
    m_showing = true;
    const int kept = m_editor.Current();
    GridFilter->header()->blockSignals(true);
    // the header's visual order back to the model's after a drag
    for (int i = 0; i < GridFilter->header()->count(); ++i)
        GridFilter->header()->moveSection(GridFilter->header()->visualIndex(i), i);
    GridFilter->header()->blockSignals(false);
    GridFilter->SetColCount(m_editor.ColumnCount());
    ClearGridRows(*GridFilter);
    TZubConfig *config = LayoutConfigOf(m_root);
    for (int i = 0; i < m_filter.GetItemCount(); ++i) {
        const TPrintRowFilterItem *item = m_filter.GetItem(i);
        QString text;
        if (item->IsField())
            text = config ? item->Field->GetDisplayText(*config) : item->Field->Value;
        else if (item->Operator)
            text = item->Operator->Operator;
        GridFilter->SetCell(i, DataRow, text);
    }
    GridFilter->MinAutoSizeWidth = 10;
    AutoSizeGridCells(*GridFilter, true, 10, 0);
    m_editor.SetCurrent(kept);
    SelectColumn(m_editor.Current());
    m_showing = false;
}

void TFormDlgPrintRowProperty::SelectColumn(int column)
{
    m_editor.SetCurrent(column);
    if (GridFilter->RowCount() > DataRow)
        GridFilter->setCurrentIndex(GridFilter->model()->index(DataRow, m_editor.Current()));
    GridFilter->viewport()->update();
}

int TFormDlgPrintRowProperty::CurrentColumn()
{
    const int column = GridFilter->Col();
    if (column >= 0)
        m_editor.SetCurrent(column);
    return m_editor.Current();
}

void TFormDlgPrintRowProperty::NewField()
{
    CurrentColumn();
    TPrintRowFilterItem item
        = TPrintRowFilterItem::MakeField(std::make_unique<TPrintPropertyTextDataField>());
    item.Field->ValueTyp = tdkFixedText;
    if (!TFormDlgPrintRowPropertyFilterField::Execute(
            item, m_root, m_showHigherLevel, m_dataContext))
        return;
    m_editor.InsertRight(std::move(item));
    ShowGrid();
}

void TFormDlgPrintRowProperty::NewOperator(const QString &token)
{
    CurrentColumn();
    m_editor.InsertRight(TPrintRowFilterItem::MakeOperator(token));
    ShowGrid();
}

void TFormDlgPrintRowProperty::EditCurrent()
{
    const int column = CurrentColumn();
    if (column < 0 || column >= m_filter.GetItemCount())
        return;
    auto *item = const_cast<TPrintRowFilterItem *>(m_filter.GetItem(column));
    TFormDlgPrintRowPropertyFilterField::Execute(*item, m_root, m_showHigherLevel, m_dataContext);
    ShowGrid();
}

void TFormDlgPrintRowProperty::MoveLeft()
{
    CurrentColumn();
    if (m_editor.MoveLeft())
        ShowGrid();
}

void TFormDlgPrintRowProperty::MoveRight()
{
    CurrentColumn();
    if (m_editor.MoveRight())
        ShowGrid();
}

void TFormDlgPrintRowProperty::DeleteCurrent()
{
    CurrentColumn();
    if (m_editor.DeleteCurrent())
        ShowGrid();
}

void TFormDlgPrintRowProperty::CopyFilter()
{
    CopyFilterToClipboard(m_filter);
}

void TFormDlgPrintRowProperty::PasteFilter()
{
    CurrentColumn();
    if (m_editor.Paste())
        ShowGrid();
}

bool TFormDlgPrintRowProperty::RunTest()
{
    TZubConfig *config = LayoutConfigOf(m_root);
    const QString language = config ? config->GetViewerLanguage() : QString();
    for (int i = 0; i < m_filter.GetFieldCount(); ++i) {
        TPrintPropertyTextDataField *field = m_filter.GetField(i);
        if (field->ValueTyp == tdkFixedText) {
            field->DbValue.SetText(field->GetText(language));
            continue;
        }
        QString value;
        const QString prompt = config ? field->GetDisplayText(*config) : field->Value;
        if (!InputBox(TranslateW(u"!!Geben Sie den Wert ein"_s), prompt, value, false))
            return false;
        field->DbValue.SetText(value);
    }
    QString error;
    const bool value = m_filter.Evaluate(error);
    LastTestText = error.isEmpty() ? FilterTestExpression(m_filter, value) : error;
    ShowInfo(LastTestText);
    return true;
}

void TFormDlgPrintRowProperty::ButtonPanelClickOk()
{
    m_rowHeight
        = double(RoundHalfAwayFromZero(ConvertFromMassSystem(m_massSystem, EditSize->Value())));
    accept();
}

// --- the element dialog -----------------------------------------------------------------------

TFormDlgPrintRowPropertyFilterField::TFormDlgPrintRowPropertyFilterField(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormDlgPrintRowPropertyFilterField"_s);
    SetCaptionTranslated(this, u"!!Feld definieren"_s);
    auto *layout = new QVBoxLayout(this);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(u"Notebook"_s);
    tshStandard = new QWidget(Notebook);
    tshStandard->setObjectName(u"tshStandard"_s);
    tshFelder = new QWidget(Notebook);
    tshFelder->setObjectName(u"tshFelder"_s);
    Notebook->addWidget(tshStandard);
    Notebook->addWidget(tshFelder);
    auto *operatorLayout = new QFormLayout(tshFelder);
    ComboBoxOP = new QComboBox(tshFelder);
    ComboBoxOP->setObjectName(u"ComboBoxOP"_s);
    ComboBoxOP->addItems(DialogOperators);
    operatorLayout->addRow(TranslateW(u"!!Operator"_s), ComboBoxOP);
    layout->addWidget(Notebook, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { ButtonPanelClickOk(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);
    resize(460, 300);
    InitForm();
}

TFormDlgPrintRowPropertyFilterField::~TFormDlgPrintRowPropertyFilterField() = default;

bool TFormDlgPrintRowPropertyFilterField::Execute(
    TPrintRowFilterItem &item, TPrintConfigBase *root, bool showHigherLevel, int dataContext)
{
    TFormDlgPrintRowPropertyFilterField dialog(GetMainForm());
    dialog.Load(item, root, showHigherLevel, dataContext);
    return dialog.ShowModal() == QDialog::Accepted;
}

void TFormDlgPrintRowPropertyFilterField::Load(
    TPrintRowFilterItem &item, TPrintConfigBase *root, bool showHigherLevel, int dataContext)
{
    m_item = &item;
    if (!item.IsField()) {
        ComboBoxOP->setCurrentIndex(
            item.Operator ? DialogOperators.indexOf(item.Operator->Operator) : -1);
        Notebook->setCurrentWidget(tshFelder);
        return;
    }
    m_field.Assign(*item.Field);
    Picker = new TFormPrintPropertyDlgDataBaseFieldHelpDlg(this);
    Picker->hide();
    Picker->EmbedInto(tshStandard);
    Picker->SetKindChooserVisible(true);
    // database text, function, control file, fixed text, part property
    Picker->LoadField(&m_field, root, showHigherLevel, dataContext,
        quint16(TPrintConfigBaseObject::DefaultDataFieldOptions), 47, 1);
    Picker->SetTables({ u"KATALOG"_s, u"MAT"_s, u"PREISE"_s });
    Notebook->setCurrentWidget(tshStandard);
}

void TFormDlgPrintRowPropertyFilterField::ButtonPanelClickOk()
{
    if (m_item != nullptr) {
        if (m_item->IsField()) {
            m_item->Field->Assign(m_field);
        } else if (m_item->Operator && ComboBoxOP->currentIndex() >= 0) {
            m_item->Operator->Operator = ComboBoxOP->currentText();
        }
    }
    accept();
}
