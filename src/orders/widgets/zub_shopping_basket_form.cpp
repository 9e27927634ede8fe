/*
 * Shows an order list as a grid and lets the user add, edit, delete, total, copy and export its
 * lines. The lines live in m_model; RefreshGrid() rebuilds the grid from them, so grid row n is
 * line n and the columns follow the visible layout fields. PrepareModel() connects the model to
 * configuration, database and plug-ins when first needed. New lines are built as detached entries,
 * compared with the existing ones, then merged into an equal line or added as a copy.
 * BeginUpdate() and EndUpdate() bracket a batch, which is redrawn and saved at its end.
 */
#include "orders/widgets/zub_shopping_basket_form.h"

#include "orders/widgets/zub_std_dlg_menge.h"
#include "orders/zub_order_fields.h"

#include "catalogue/zub_dbs.h"
#include "foundation/text/zub_decimal.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "exchange/zub_table_file.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_parts_list_layout.h"
#include "foundation/system/zub_general.h"
#include "relatedinfo/zub_related_info_registry.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"
#include "schematics/zub_edocu_order_fields.h"
#include "schematics/zub_edocu_schematic.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace
{

const QString SettingGlobal = u"USER\\Bestellung\\BestUseGlobal"_s;
const QString SettingTotal = u"DATABASE\\Bestellung\\Gesamtpreis"_s;
const QString SettingManual = u"DATABASE\\Bestellung\\ManuelleEingabe"_s;
const QString SettingCopyHidden = u"DATABASE\\Bestellung\\CopyHiddenFields"_s;
const QString SettingMenge1 = u"DATABASE\\Bestellung\\Menge1"_s;
const QString TotalField = u"B_GESAMT"_s;
// The name the plug-ins' labels on the totals panel are found by.
const char *const PluginLabelProperty = "zubPluginLabel";

// The MIME type of the workbooks the basket writes.
const QString XlsxMimeType = u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s;

QString Cell(const QString &html)
{
    return HtmlWrap(HtmlUnwrap(html));
}

// The caption of an additional-data block in the language with its
// placeholders %1 ... filled, trailing blanks removed.
QString AddDataText(const TAddDataInfo &info, const QString &language, const QStringList &items)
{
    // A placeholder at the end that is filled with an empty value leaves its separating blank
    // behind. With the caption "%1 %2" and the items "A" and "" the text is "A " and becomes "A".
    QString text = ReplacePlaceholders(info.Header.Caption.GetText(language), items);
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

// Asks the desktop through xdg-mime which program opens a workbook; an empty answer means none. A
// query that cannot start, fails or takes longer than ten seconds counts as none too. The result
// is kept for the life of the process, so a program installed meanwhile is noticed after a
// restart.
bool HasSpreadsheetProgram()
{
    static const bool registered = [] {
        QProcess query;
        query.start(u"xdg-mime"_s, { u"query"_s, u"default"_s, XlsxMimeType });
        if (!query.waitForFinished(10000) || query.exitStatus() != QProcess::NormalExit
            || query.exitCode() != 0)
            return false;
        return !QString::fromUtf8(query.readAllStandardOutput()).trimmed().isEmpty();
    }();
    return registered;
}

// --- TKatalogHirachie ---------------------------------------------------------------------

void TKatalogHirachie::Load(TZubDbsBase &database, const TNavigationPath &path)
{
    // Levels keeps the order of the path. A level whose record is not found is left out, so there
    // can be fewer records than path entries, and an index into Levels need not be an index into
    // the path.
    Levels.Clear();
    const QString katalog = ZubTable::KATALOG.toString();
    for (int i = 0; i < path.Count(); ++i) {
        const QString module = path.GetModuleId(i).Module;
        const QString version = path.GetModuleId(i).Version;
        auto row = std::make_unique<TZubRecord>();
        // The values pair up with the field names by position: K_VARI and K_SACH both take the
        // module, K_VER and K_SVER both its version. This finds the record in which the assembly
        // stands for itself.
        if (database.ReadRecord(*row, katalog, { module, module, version, version },
                { u"K_VARI"_s, u"K_SACH"_s, u"K_VER"_s, u"K_SVER"_s }))
            Levels.Add(std::move(row));
    }
}

// --- the form ------------------------------------------------------------------------------

TShoppingBasketForm::TShoppingBasketForm(QWidget *owner)
    : TZubForm(owner)
    , m_model(std::make_unique<TSimpleSB>())
{
    setObjectName(u"ShoppingBasketForm"_s);
    SetCaptionTranslated(this, u"!!Warenkorb"_s);
    // Builds widgets only. The model gets its configuration and database later, in PrepareModel().
    BuildForm();
}

TShoppingBasketForm::~TShoppingBasketForm() = default;

// Everything is placed inside m_panelMain and not on the form itself, so that EmbedInto() can move
// the whole content in one piece.
void TShoppingBasketForm::BuildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    outer->addWidget(m_panelMain);
    auto *main = new QVBoxLayout(m_panelMain);
    main->setContentsMargins(0, 0, 0, 0);

    auto *toolBar = new QWidget(m_panelMain);
    toolBar->setObjectName(u"TBar_ManOrder"_s);
    auto *tools = new QHBoxLayout(toolBar);
    tools->setContentsMargins(2, 2, 2, 2);
    const auto tool
        = [toolBar, tools](const QString &name, const QString &hint, const QString &picture) {
              auto *button = new QToolButton(toolBar);
              button->setObjectName(name);
              WithTranslatedHint(button, hint);
              button->setIcon(GetNamedIcon(picture));
              button->setAutoRaise(true);
              tools->addWidget(button);
              return button;
          };
    m_btnEdit = tool(u"BitBtnBearbeiten"_s, u"!!Aktuellen Eintrag bearbeiten"_s, u"ImgEdit"_s);
    m_btnDelete
        = tool(u"BitBtnEintragLoeschen"_s, u"!!Aktuellen Eintrag löschen"_s, u"ImgDelete"_s);
    m_btnNew = tool(u"BitBtnNeuPosition"_s, u"!!Neuen Eintrag anlegen"_s, u"ImgNew"_s);
    // Hidden until LoadBasket() has read whether manual entries are allowed.
    m_btnNew->hide();
    tools->addStretch(1);
    main->addWidget(toolBar);
    connect(m_btnEdit, &QToolButton::clicked, this, &TShoppingBasketForm::GridBestellisteDblClick);
    connect(
        m_btnDelete, &QToolButton::clicked, this, &TShoppingBasketForm::BitBtnEintragLoeschenClick);
    connect(m_btnNew, &QToolButton::clicked, this, &TShoppingBasketForm::BitBtnNeuPositionClick);

    auto *panelGrid = new QWidget(m_panelMain);
    panelGrid->setObjectName(u"PanelGrid"_s);
    auto *gridLayout = new QVBoxLayout(panelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new TQKStringGrid(panelGrid);
    m_grid->setObjectName(u"GridBestelliste"_s);
    // A click on a header must not sort: the code takes a grid row as the index of the line in the
    // model.
    m_grid->header()->setSectionsClickable(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    gridLayout->addWidget(m_grid, 1);
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &) { GridBestellisteDblClick(); });
    connect(
        m_grid, &QWidget::customContextMenuRequested, this, &TShoppingBasketForm::PopupGridPopup);
    // The hint is handed over as a table of one cell. With an empty text show becomes false and
    // the cells are left as they are.
    m_grid->OnGetHintCells = [this](TQKStringGrid &, TCustom2DStringArray &cells, int row,
                                 int column, int pictureIndex, const QPoint &, bool &show) {
        const QString hint = CellHint(row, column, pictureIndex);
        show = !hint.isEmpty();
        if (!show)
            return;
        cells.SetColCount(1);
        cells.SetRowCount(1);
        cells.SetCell(0, 0, hint);
    };
    m_grid->SetShowHintWindow(true);

    m_panGesamt = new QWidget(panelGrid);
    m_panGesamt->setObjectName(u"Pan_gesamt"_s);
    m_panGesamt->setMinimumHeight(ScaleValue(24));
    m_lbSummeText = Translated(new QLabel(m_panGesamt), u"!!Gesamtsumme:"_s);
    m_lbSummeText->setObjectName(u"Lb_summetxt"_s);
    m_lbSumme = new QLabel(m_panGesamt);
    m_lbSumme->setObjectName(u"lb_gSumme"_s);
    // RefreshGrid() shows the panel when there is a total column. The filter lets eventFilter()
    // see its resizing, since the labels on it are placed by hand and not by a layout.
    m_panGesamt->hide();
    m_panGesamt->installEventFilter(this);
    gridLayout->addWidget(m_panGesamt);
    main->addWidget(panelGrid, 1);

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupGrid"_s);
    m_menuInfo = m_popup->addAction(
        GetNamedIcon(u"ImgRelatedInfo"_s), TranslateW(u"!!Zusatzinformationen"_s));
    m_menuInfo->setObjectName(u"menuZusatzinformationen"_s);
    m_menuUsage = m_popup->addAction(GetNamedIcon(u"ImgUsage"_s), TranslateW(u"!!Verwendung"_s));
    m_menuUsage->setObjectName(u"menuVerwendung"_s);
    m_menuExcel = m_popup->addAction(
        GetNamedIcon(u"ImgExcel"_s), TranslateW(u"!!Warenkorb in Excel öffnen..."_s));
    m_menuExcel->setObjectName(u"menuExcelExport"_s);
    // shown once the desktop was asked for a spreadsheet program, when the
    // menu first opens: the question runs a program, too slow for the start
    m_menuExcel->setVisible(false);
    m_popup->addSeparator();
    m_menuCopy = m_popup->addMenu(GetNamedIcon(u"ImgToClipboard"_s), TranslateW(u"!!Kopieren"_s));
    m_menuCopy->setObjectName(u"menuCopy"_s);
    m_menuCell = Translated(m_menuCopy->addAction(u"!!Zelle"_s), u"!!Zelle"_s);
    m_menuCell->setObjectName(u"menuClipboard"_s);
    m_menuRow = Translated(m_menuCopy->addAction(u"!!Zeile"_s), u"!!Zeile"_s);
    m_menuRow->setObjectName(u"menuCopyRow"_s);
    m_menuCol = Translated(m_menuCopy->addAction(u"!!Spalte"_s), u"!!Spalte"_s);
    m_menuCol->setObjectName(u"menuCopyCol"_s);
    m_menuAll = Translated(m_menuCopy->addAction(u"!!Alles"_s), u"!!Alles"_s);
    m_menuAll->setObjectName(u"menuCopyGridToClipBoard"_s);
    connect(
        m_menuInfo, &QAction::triggered, this, &TShoppingBasketForm::menuZusatzinformationenClick);
    connect(m_menuUsage, &QAction::triggered, this, &TShoppingBasketForm::menuVerwendungClick);
    connect(m_menuExcel, &QAction::triggered, this, &TShoppingBasketForm::menuExcelExportClick);
    connect(m_menuCell, &QAction::triggered, this, &TShoppingBasketForm::menuClipboardClick);
    connect(m_menuRow, &QAction::triggered, this, &TShoppingBasketForm::menuCopyRowClick);
    connect(m_menuCol, &QAction::triggered, this, &TShoppingBasketForm::menuCopyColClick);
    connect(
        m_menuAll, &QAction::triggered, this, &TShoppingBasketForm::menuCopyGridToClipBoardClick);
    UpdateToolBar();
}

// Adding the panel to another layout also gives it a new parent, so the content leaves the form. A
// null parent brings it back into the form. A target without a layout gets one first.
void TShoppingBasketForm::EmbedInto(QWidget *parent)
{
    QWidget *target = parent != nullptr ? parent : this;
    if (target->layout() == nullptr)
        new QVBoxLayout(target);
    target->layout()->addWidget(m_panelMain);
}

// Watches the panel only and passes the event on, so the panel still handles its own resize.
bool TShoppingBasketForm::eventFilter(QObject *watched, QEvent *event)
{
    // the totals stay under the total column when the grid's width changes
    if (watched == m_panGesamt && event->type() == QEvent::Resize && m_totalColumn)
        PlaceTotals();
    return TZubForm::eventFilter(watched, event);
}

// Finds the layout field behind a grid column and asks for the hint of one picture in that cell.
// The number column, the total column and cells without a picture give an empty text, as does a
// failing lookup.
QString TShoppingBasketForm::CellHint(int row, int column, int pictureIndex)
{
    if (row < 0 || row >= m_model->Count() || column <= 0 || pictureIndex < 0)
        return QString();
    // the grid's columns after the number are the visible layout fields
    int visible = 0;
    // Hidden fields are skipped before the counter moves. With the fields A visible, B hidden and
    // C visible, column 2 is reached at C.
    for (int i = 0; i < m_model->Layout.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        if (!field.Visible || ++visible != column)
            continue;
        const int kind = m_model->GetItem(row)->ItemKind;
        try {
            return GetVisObject()->GetPictureHint(field.GetTableName(kind),
                field.GetFieldName(kind), true, pictureIndex, GetConfig()->GetDataBaseSprache(),
                m_model->GetFieldValueAt(row, field.GetKey(kind, true)));
        } catch (const QKException &) {
            return QString();
        }
    }
    return QString();
}

// Reaches the database through PrepareModel(), so it can be called before a basket was loaded. The
// callers dereference the result, so the program's database has to be a TZubDbs.
TZubDbs *TShoppingBasketForm::Database()
{
    PrepareModel();
    return m_model->Database;
}

// Does its work on the first call only. Methods that need the model's connections call it first,
// so the form can be created before configuration and database are used.
void TShoppingBasketForm::PrepareModel()
{
    if (m_prepared)
        return;
    TZubConfig *config = GetConfig();
    m_prepared = true;
    // A global basket is kept under an empty user name, so a name given through SetUser() is
    // dropped here. Otherwise a given name wins over that of the current user.
    if (config->ReadBool(SettingGlobal, false))
        m_user.clear();
    else if (m_user.isEmpty())
        m_user = GetCurrentUserName(false);
    m_model->SetConfig(config);
    // The cast gives null if the program's database is of another type.
    m_model->SetDatabase(dynamic_cast<TZubDbs *>(GetDbs()));
    m_model->SetPluginManager(GetApiPluginManagerOrNil());
    // SetUser() and SetSatzId() may have been called before this point. The model gets the final
    // values here, after the global setting was applied.
    m_model->User = m_user;
    m_model->SatzId = m_satzId;
    BuildColumns();
}

// --- order list ------------------------------------------------------------------------------

void TShoppingBasketForm::SetUser(const QString &user)
{
    // The name is held twice and must stay the same in both places: EditLine() reads the stored
    // row by m_user, while the model has its own copy.
    m_user = user;
    m_model->User = user;
}

// Switches to another order list. The lines of the old list are saved first, which has to happen
// before the model gets the new id, or they would be saved under the wrong list. The new lines are
// not read here; that is the task of LoadBasket().
void TShoppingBasketForm::SetSatzId(const QString &satzId)
{
    if (!m_satzId.isEmpty() && m_satzId != satzId && m_prepared)
        m_model->Save();
    m_satzId = satzId;
    UpdateToolBar();
    m_model->SatzId = satzId;
}

// An empty id or "-1" means that no order list is chosen, and the buttons are disabled.
void TShoppingBasketForm::UpdateToolBar()
{
    const bool usable = !m_satzId.isEmpty() && m_satzId != u"-1";
    m_btnEdit->setEnabled(usable);
    m_btnDelete->setEnabled(usable);
    m_btnNew->setEnabled(usable);
}

// The order of the steps matters. The plug-ins may change which fields are visible, the columns
// are built from the visible fields, and the rows are filled to match the columns.
void TShoppingBasketForm::LoadBasket()
{
    PrepareModel();
    m_btnNew->setVisible(GetConfig()->ReadBool(SettingManual, false));
    m_model->Load(m_user, m_satzId);
    ApplyPluginFieldVisibility();
    BuildColumns();
    RefreshGrid();
}

void TShoppingBasketForm::SaveBasket()
{
    PrepareModel();
    m_model->Save();
}

void TShoppingBasketForm::ClearBasket()
{
    m_model->ClearEntries();
    RefreshGrid();
}

// Calls may be nested. While the counter is above zero, RefreshGrid() leaves the grid alone.
void TShoppingBasketForm::BeginUpdate()
{
    ++m_batchCount;
}

// Only the call that brings the counter back to zero saves and redraws. After two BeginUpdate()
// calls the first EndUpdate() goes from 2 to 1 and returns, the second reaches 0. A call without a
// matching BeginUpdate() is ignored.
void TShoppingBasketForm::EndUpdate()
{
    if (m_batchCount <= 0)
        return;
    if (--m_batchCount > 0)
        return;
    SaveBasket();
    RefreshGrid();
}

// --- columns and rows ----------------------------------------------------------------------

void TShoppingBasketForm::ApplyPluginFieldVisibility()
{
    TAPIPluginManager *plugins = m_model->PluginManager;
    if (plugins == nullptr)
        return;
    // The answer is stored in the layout itself, because the columns, the rows, the hints and the
    // copied text all go by this flag. It is asked with the field's key for
    // BasketItemKind::Mechanik.
    for (int i = 0; i < m_model->Layout.Count(); ++i) {
        TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        bool visible = field.Visible;
        for (int p = 0; p < plugins->PluginCount(); ++p)
            visible = plugins->AskOrderFlag(p, field.GetKey(BasketItemKind::Mechanik, false),
                field.Verwendungsfeld, field.Visible);
        field.Visible = visible;
    }
}

// Builds the sections in a fixed order: the number, the visible layout fields, then the total if
// there is one. RefreshGrid() fills its cells in the same order and CellHint() counts by it, so a
// change here has to be made there too. The rows are lost, and a refresh has to follow.
void TShoppingBasketForm::BuildColumns()
{
    TZubConfig *config = GetConfig();
    if (!m_model->LayoutLoaded)
        m_model->LoadFieldLayout();
    TQKGridModel *grid = m_grid->GridModel();
    grid->Clear();
    grid->SetColumnCount(0);
    const QString language = config->GetViewerLanguage();
    // The layout gives widths in letters. If an A is 8 pixels wide, a field width of 10 becomes 80
    // pixels; a width of 0 or less counts as one letter.
    const int letter = m_grid->fontMetrics().horizontalAdvance(u'A');
    QList<int> widths;
    grid->AddSection(TranslateW(u"!!Nr."_s), sftText, Qt::AlignHCenter);
    widths.append(ScaleValue(30));
    // Stays null when the object cannot be had. The columns are then built without currency signs
    // and without the minimum width for pictures.
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (const QKException &) {
    }
    for (int i = 0; i < m_model->Layout.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        if (!field.Visible)
            continue;
        // A column has one caption although its lines can be of different kinds; the captions are
        // those of BasketItemKind::Mechanik.
        const int kind = BasketItemKind::Mechanik;
        QString caption = OrderFieldCaption(field, kind, language);
        Qt::Alignment alignment = Qt::AlignLeft;
        if (field.IsPriceField(kind)) {
            if (vis != nullptr)
                caption = vis->AppendCurrency(
                    field.GetTableName(kind), field.GetFieldName(kind), caption);
            alignment = Qt::AlignRight;
        }
        grid->AddSection(caption, sftText, alignment);
        int width = letter * std::max(field.Breite, 1);
        if (vis != nullptr) {
            // Cells of these two types need room for a picture, whatever width in letters the
            // layout gives.
            const TZubFeldTyp type
                = vis->GetFieldType(field.GetTableName(kind), field.GetFieldName(kind));
            if (type == FeldTyp::Boolean || type == FeldTyp::Zusatzgrafik)
                width = std::max(width, ScaleValue(16));
        }
        widths.append(width);
    }
    // The total column needs both active prices and the setting. It is the last section, which
    // PlaceTotals() and the copying of the whole list rely on.
    m_totalColumn = m_model->PricesActive && config->ReadBool(SettingTotal, false);
    if (m_totalColumn) {
        const TTotalColumn total = ReadTotalColumn(*config, language);
        QString caption = total.Caption;
        if (caption.isEmpty())
            caption = TotalField;
        if (vis != nullptr)
            caption = vis->AppendCurrency(u"PREISE"_s, u"P_PREIS"_s, caption);
        // The width list must grow with every section added, as both are matched by index below.
        grid->AddSection(caption, sftText, Qt::AlignRight);
        // A width that is not set means 12 letters, which is 96 pixels if an A is 8 pixels wide.
        widths.append(letter * std::max(total.Width > 0 ? total.Width : 12, 1));
    }
    // never narrower than its title, so that every column says what it holds
    const QFontMetrics header = m_grid->header()->fontMetrics();
    for (int i = 0; i < widths.size(); ++i) {
        const QString title = grid->headerData(i, Qt::Horizontal).toString();
        // With a layout width of 24 pixels, a title of 60 and an unscaled margin of 12, the column
        // becomes 72 pixels wide.
        const int needed = header.horizontalAdvance(title) + ScaleValue(12);
        m_grid->header()->resizeSection(i, std::max(widths.at(i), needed));
    }
}

// Falls back to the plain value if no price text can be made, so a price does not vanish from the
// display. The cast is needed because GetVisObject() is not const.
QString TShoppingBasketForm::PriceText(const QString &value) const
{
    auto *self = const_cast<TShoppingBasketForm *>(this);
    try {
        const QString text = self->GetVisObject()->GetPriceText(u"PREISE"_s, u"P_PREIS"_s, value);
        return text.isEmpty() ? value : text;
    } catch (const QKException &) {
        return value;
    }
}

// Gives the content of one cell as HTML. Table, field and key are taken for the kind of this line,
// so one column can show different database fields in different rows.
QString TShoppingBasketForm::CellText(int row, const TStuecklistenFeldTyp &field) const
{
    const TSimpleEntry &line = *m_model->GetItem(row);
    const QString key = field.GetKey(line.ItemKind, true);
    const QString value = m_model->GetFieldValueAt(row, key);
    const QString table = field.GetTableName(line.ItemKind);
    const QString name = field.GetFieldName(line.ItemKind);
    // The layout field has no source for this kind of line and there is no value, so the cell
    // stays empty.
    if (table.isEmpty() && name.isEmpty() && value.isEmpty())
        return QString();
    auto *self = const_cast<TShoppingBasketForm *>(this);
    QString display;
    try {
        display = HtmlUnwrap(self->GetVisObject()->GetHtmlText(table, name, value,
            TVisObject::TypeOfField, false, nullptr, self->GetConfig()->GetViewerLanguage()));
    } catch (const QKException &) {
        // The cell is drawn as HTML, so the plain value has to be escaped: a value with a "<"
        // would otherwise be read as markup.
        display = value.toHtmlEscaped();
    }
    // The additional data has no column of its own. It goes below the text of the field marked for
    // it, after an empty line.
    if (field.AddData)
        display += u"<br><br>"_s + TextToHtml(line.Fixed.AddData, false, true);
    return Cell(display);
}

// Rebuilds all rows from the model and restores the selection. The plug-ins refresh the model even
// inside a batch; the redrawing then waits for EndUpdate(). The caller passes selectLine after an
// addition, so that the new line can be selected.
void TShoppingBasketForm::RefreshGrid(const TSimpleEntry *selectLine)
{
    m_model->RefreshWithPlugins();
    if (m_batchCount > 0)
        return;
    TQKGridModel *grid = m_grid->GridModel();
    // Read before the rows are cleared, as the selection goes with them.
    const int selected = m_grid->GetSelectedRow();
    grid->Clear();
    for (int row = 0; row < m_model->Count(); ++row) {
        // The number shown starts at 1 while rows and lines count from 0.
        QStringList cells { Cell(QString::number(row + 1)) };
        for (int i = 0; i < m_model->Layout.Count(); ++i) {
            const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
            if (field.Visible)
                cells += CellText(row, field);
        }
        if (m_totalColumn) {
            // shown as the price column shows a price, aligned like it
            const QString total = m_model->GetItem(row)->Fixed.Total;
            QString html;
            try {
                html = HtmlUnwrap(GetVisObject()->GetHtmlText(u"PREISE"_s, u"P_PREIS"_s, total,
                    TVisObject::TypeOfField, false, nullptr, GetConfig()->GetViewerLanguage()));
            } catch (const QKException &) {
                html = PriceText(total);
            }
            cells += Cell(html);
        }
        const QModelIndex index = grid->AddRow(cells);
        // Both roles are set per row: the cells contain HTML, and additional data takes more than
        // one text line.
        grid->setData(index, true, GridHtmlRole);
        grid->setData(index, true, GridMultiLineRole);
    }
    if (m_totalColumn) {
        m_panGesamt->show();
        const QString total = m_model->GetTotal();
        // A sum of zero is shown as an empty text. The value is parsed, so zero is recognised
        // however it is written.
        m_lbSumme->setText(!TZubDecimal::Parse(total).IsZero() ? PriceText(total) : QString());
    } else {
        m_panGesamt->hide();
    }
    // The last row is selected if it equals the line just added, or if nothing was selected and no
    // line was given. Otherwise the earlier row is kept within the new count: with row 4 of five
    // selected and one line gone, clamping gives row 3.
    const int count = m_model->Count();
    if (count > 0) {
        if (selectLine != nullptr && m_model->GetItem(count - 1)->IsEqual(*selectLine, Database()))
            SelectRowClamped(count - 1);
        else if (selectLine == nullptr && selected < 0)
            SelectRowClamped(count - 1);
        else if (selected >= 0)
            SelectRowClamped(selected);
    }
    if (m_totalColumn)
        PlaceTotals();
    m_model->RefreshWithPlugins();
}

// The empty grid is handled first, because std::clamp needs a lower bound that is not above the
// upper one, and count - 1 would be -1.
void TShoppingBasketForm::SelectRowClamped(int row)
{
    const int count = m_grid->RowCount();
    if (count == 0)
        return;
    m_grid->SelectRow(std::clamp(row, 0, count - 1));
}

// Places the caption and the sum by hand so that they end near the right edge of the last column,
// then lets the plug-ins put their labels beside them.
void TShoppingBasketForm::PlaceTotals()
{
    QHeaderView *header = m_grid->header();
    const int last = header->count() - 1;
    int columns = 0;
    for (int i = 0; i < last; ++i) {
        if (!header->isSectionHidden(i))
            columns += header->sectionSize(i);
    }
    const int w = columns + (last >= 0 ? header->sectionSize(last) : 0);
    m_lbSummeText->adjustSize();
    m_lbSumme->adjustSize();
    const int l = m_lbSummeText->width() + m_lbSumme->width();
    // The labels keep 16 pixels from the end of the columns and 12 from the edge of the panel,
    // whichever is further left. With columns of 600, labels of 150 and a panel of 500 pixels the
    // candidates are 434 and 338, so they start at 338. The outer limit of 4 keeps them from
    // starting left of the panel.
    const int left = std::max(4, std::min(w - l - 16, m_panGesamt->width() - l - 12));
    m_lbSummeText->move(left, 4);
    // QRect::right() is the last pixel inside, so 1 leads past the caption and 8 is the gap.
    m_lbSumme->move(m_lbSummeText->geometry().right() + 1 + 8, 4);

    TAPIPluginManager *plugins = m_model->PluginManager;
    if (plugins == nullptr)
        return;
    for (int p = 0; p < plugins->PluginCount(); ++p) {
        const int count = plugins->OrderRowItemCount(p);
        for (int n = 0; n < count; ++n) {
            // Items with an even number start from the position of the caption, odd ones from that
            // of the sum. The plug-in gets these coordinates and can change them.
            const QLabel *start = n % 2 == 0 ? m_lbSummeText : m_lbSumme;
            int x = start->x();
            int y = start->y();
            QString caption;
            QString name;
            plugins->GetOrderRowItem(p, n, caption, name, x, y, m_model->GetTotal());
            // The name identifies the label on the next call. Without it each resizing would add
            // another label. The second item of the first plug-in gets PluginLabel0_1.
            if (name.isEmpty())
                name = u"PluginLabel%1_%2"_s.arg(p).arg(n);
            // The lookup covers the panel's own labels too: a plug-in that gives the name
            // lb_gSumme or Lb_summetxt writes into that label.
            auto *label = m_panGesamt->findChild<QLabel *>(name, Qt::FindDirectChildrenOnly);
            if (label == nullptr) {
                label = new QLabel(m_panGesamt);
                label->setObjectName(name);
                label->setTextFormat(Qt::RichText);
                label->setProperty(PluginLabelProperty, true);
            }
            label->setText(caption);
            label->adjustSize();
            label->move(x, y);
            label->show();
            m_panGesamt->show();
        }
    }
}

// Goes by the property and not by the object name, which a plug-in may choose freely. The panel's
// own two labels do not carry it.
QList<QLabel *> TShoppingBasketForm::PluginLabels() const
{
    QList<QLabel *> labels;
    for (QLabel *label : m_panGesamt->findChildren<QLabel *>()) {
        if (label->property(PluginLabelProperty).toBool())
            labels.append(label);
    }
    return labels;
}

int TShoppingBasketForm::SelectedRow() const
{
    return m_grid->GetSelectedRow();
}

// A list of one line with neither an assembly nor a part number counts as empty. The menu then
// offers no copying of the cell or the whole list, and no related information.
bool TShoppingBasketForm::IsPlaceholderRow() const
{
    if (m_model->Count() != 1)
        return false;
    const TSimpleEntry &line = *m_model->GetItem(0);
    return line.Fixed.KVari.isEmpty() && line.Fixed.PartNo.isEmpty();
}

// --- additions -------------------------------------------------------------------------------

QString TShoppingBasketForm::StartQuantity(const TSimpleEntry &line, const QString &quantity)
{
    // The setting comes first and starts every line with 1. Next comes the given quantity unless
    // it is empty or "0", then K_MENGE of the catalogue record, which may itself be empty. Without
    // a record the start is 1.
    if (GetConfig()->ReadBool(SettingMenge1, false))
        return u"1"_s;
    if (!quantity.isEmpty() && quantity != u"0")
        return quantity;
    TZubRecord row;
    if (Database()->ReadRecord(row, ZubTable::KATALOG.toString(),
            { line.Fixed.KVari, line.Fixed.KVer, line.Fixed.KLfdNr },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }))
        return row.ValueOrEmpty(u"K_MENGE"_s);
    return u"1"_s;
}

bool TShoppingBasketForm::AskPluginsBeforeAdd(
    TSimpleEntry &line, bool first, TZubRecord *row, bool showDialog)
{
    // With no plug-in that wants to be asked, the addition is allowed.
    TAPIPluginManager *plugins = m_model->PluginManager;
    if (plugins == nullptr || !plugins->HasOrderRowsProvider())
        return true;
    // The plug-in works on the list of field values. A list that comes back filled is written into
    // the line whatever the answer is; an empty one leaves the line unchanged.
    QStringList values;
    m_model->GetFieldValues(line, values);
    const bool consent = plugins->AskOrderRows(
        line.Fixed.KVari, line.Fixed.KVer, first, row, showDialog, values, line.Fixed.KLfdNr);
    if (!values.isEmpty())
        m_model->SetFieldValues(line, values);
    return consent;
}

void TShoppingBasketForm::FillFromCatalogue(TSimpleEntry &line, const TZubRecord *row,
    const TZubRecord *material, const QString &language, const QString &materialNumber,
    const QString &materialVersion)
{
    const int kind = BasketItemKind::Mechanik;
    QStringList values;
    m_model->GetFieldValues(line, values);
    // The database expects a parts-list layout. The texts it returns are matched to the line's
    // values by index, so both lists have to follow the order of m_model->Layout.
    TStuecklistenFelder layout;
    m_model->Layout.ToStuecklistenFelder(layout);
    QStringList texts;
    // The marker tells a value that the row cannot give from one that is really empty: an empty
    // text replaces the value, "---" does not.
    const QString missing = u"---"_s;
    Database()->GetPartsListRowTexts(texts, language, missing, row, material,
        m_model->PluginManager, true, line.Fixed.KVari, line.Fixed.KVer, line.Fixed.KLfdNr, layout);
    for (int i = 0; i < values.size() && i < texts.size(); ++i) {
        // a value the row cannot give keeps what the line has
        if (texts.at(i) != missing)
            values[i] = texts.at(i);
    }
    // The part number and version given by the caller win over those in the records. Usage fields
    // are left out, since FillUsageFields() fills them from the path afterwards.
    for (int i = 0; i < m_model->Layout.Count() && i < values.size(); ++i) {
        const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        if (field.Verwendungsfeld)
            continue;
        const QString key = field.GetKey(kind, false);
        if (key == u"KATALOG.K_MATNR" || key == u"MAT.M_MATNR")
            values[i] = materialNumber;
        else if (key == u"KATALOG.K_MVER" || key == u"MAT.M_VER")
            values[i] = materialVersion;
    }
    m_model->SetFieldValues(line, values);
    line.Fixed.PartNo = materialNumber;
    line.Fixed.PartVer = materialVersion;
    // Comes after SetFieldValues(), because a quantity from the catalogue may be among the values.
    // The line starts at 0 until the caller or the dialog sets the amount.
    m_model->SetQuantity(line, u"0"_s);
}

QString TShoppingBasketForm::CatalogueAddData(
    const TZubRecord *row, const TZubRecord *material, const QString &language)
{
    // Without a block for this kind, or with one that names no fields, there is no additional
    // data.
    const TAddDataInfo *info = m_model->Layout.AddDataInfos.FindKind(BasketItemKind::Mechanik);
    if (info == nullptr || info->Header.Lines.isEmpty())
        return QString();
    TZubConfig &config = *GetConfig();
    const QString dataLanguage = config.GetDataBaseSprache();
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = reference ? reference->GetDescription() : nullptr;
    QStringList items;
    for (const QString &name : info->Header.Lines) {
        // Names have the form TABLE.FIELD: "MAT.M_MATNR" gives the table MAT and the field
        // M_MATNR.
        const qsizetype dot = name.indexOf(u'.');
        const QString table = name.left(dot);
        const QString field = name.mid(dot + 1);
        // A table other than these two, or a record that was not found, has no source, and the
        // value stays empty.
        const TZubRecord *source = table == ZubTable::MAT ? material
            : table == ZubTable::KATALOG                  ? row
                                                          : nullptr;
        QString value = source ? source->ValueOrEmpty(field) : QString();
        const TZubDataBaseField *description
            = dictionary ? dictionary->FindField(table, field) : nullptr;
        // For a multi-language field the record's value is not the text itself but is used to look
        // up the text in the data language.
        if (description != nullptr && description->MultiLanguage && !value.isEmpty()) {
            QString text;
            Database()->GetFieldText(table, field, text, true, value, dataLanguage);
            value = text;
        }
        try {
            value = GetVisObject()->GetDisplayText(table, field, value, language);
        } catch (const QKException &) {
        }
        // Empty values are added too. The placeholders are filled by position, and leaving one out
        // would shift all that follow.
        items += value;
    }
    return AddDataText(*info, dataLanguage, items);
}

// Fills the fields that describe where the part is used, with texts from the assemblies on the
// navigation path. It handles fields whose source is enabled and not of type 1. The texts come
// from the records of the levels, not from the part.
void TShoppingBasketForm::FillUsageFields(TSimpleEntry &line, const TNavigationPath &path, int kind)
{
    TKatalogHirachie levels;
    levels.Load(*Database(), path);
    const QString language = GetConfig()->GetDataBaseSprache();
    for (int i = 0; i < m_model->Layout.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        const TConfigDataFromHigherLevel &source = field.ExtendedBaugruppe;
        if (!field.Verwendungsfeld || !source.Enabled || source.Type == 1)
            continue;
        const QString key = field.GetKey(kind, true);
        // Emptied first, so a field for which no level is found does not keep an earlier value.
        m_model->SetFieldValue(line, key, QString());
        // Type 0 takes the first level. Type 2 counts from the end: of 5 levels, number 1 is index
        // 4 and number 2 is index 3. Type 3 searches backwards for a level with the given K_EBENE
        // and goes up by the correction: found at 3 with correction 1 gives 2.
        int picked = -1;
        const int count = levels.Count();
        switch (source.Type) {
        case 0:
            picked = count > 0 ? 0 : -1;
            break;
        case 2:
            picked = count - source.EbenenNo;
            break;
        case 3:
            for (int level = count - 1; level >= 0; --level) {
                if (levels.Levels.GetRecord(level)->ValueOrEmpty(u"K_EBENE"_s) == source.TypName) {
                    picked = level - source.LevelCorrection;
                    break;
                }
            }
            break;
        default:
            break;
        }
        // Counting from the end or the correction can lead outside the path; the field then stays
        // empty.
        if (picked < 0 || picked >= count)
            continue;
        // a one-field parts-list layout for the field
        TStuecklistenFelderTyp one;
        // Works on a copy, because the flag is cleared for the lookup while the basket's own
        // layout has to keep it.
        auto copy = std::make_unique<TStuecklistenFeldTyp>(field);
        copy->Verwendungsfeld = false;
        one.Add(std::move(copy));
        TStuecklistenFelder layout;
        one.ToStuecklistenFelder(layout);
        const auto textOf = [&](int level) {
            const TZubRecord &row = *levels.Levels.GetRecord(level);
            QStringList texts;
            Database()->GetPartsListRowTexts(texts, language, QString(), &row, nullptr,
                m_model->PluginManager, true, row.ValueOrEmpty(u"K_VARI"_s),
                row.ValueOrEmpty(u"K_VER"_s), row.ValueOrEmpty(u"K_LFDNR"_s), layout);
            return texts.value(0);
        };
        QString value;
        if (!source.IsPath) {
            value = textOf(picked);
        } else {
            // A path joins the texts from the chosen level down to the last. With 5 levels and
            // level 2 chosen these are the texts of 2, 3 and 4, with the delimiter between them. A
            // level without a text still takes its place.
            QStringList parts;
            for (int level = picked; level < count; ++level)
                parts += textOf(level);
            value = parts.join(source.Delimiter);
        }
        m_model->SetFieldValue(line, key, value);
    }
}

bool TShoppingBasketForm::AddCatalogueLine(const QString &kVari, const QString &kVer, int origin,
    const TNavigationPath *path, bool showDialog, const QString &language, const QString &quantity,
    const QString &materialVersion, const QString &materialNumber, const QString &kLfdNr)
{
    PrepareModel();
    // The entry is not part of the basket yet. If the user or a plug-in refuses, it is dropped and
    // the list has not changed.
    std::unique_ptr<TSimpleEntry> line = m_model->NewDetachedEntry();
    line->Fixed.KVari = kVari;
    line->Fixed.KVer = kVer;
    line->Fixed.KLfdNr = kLfdNr;
    line->ItemKind = BasketItemKind::Mechanik;
    line->Fixed.Quantity = u"0"_s;
    line->Fixed.ManPart = false;
    if (path != nullptr)
        line->Fixed.Path.Assign(path);

    TZubDbs &database = *Database();
    TZubRecord row;
    const bool haveRow = database.ReadRecord(row, ZubTable::KATALOG.toString(),
        { kVari, kVer, kLfdNr }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
    // An empty amount or "0" is replaced by the quantity of the catalogue record, if there is one.
    QString amount = quantity;
    if (amount.isEmpty() || amount == u"0")
        amount = haveRow ? row.ValueOrEmpty(u"K_MENGE"_s) : QString();
    TZubRecord material;
    const bool haveMaterial = database.ReadRecord(material, ZubTable::MAT.toString(),
        { materialNumber, materialVersion }, { u"M_MATNR"_s, u"M_VER"_s });
    // FillFromCatalogue() resets the quantity to 0, so the amount can only be set after it.
    FillFromCatalogue(*line, haveRow ? &row : nullptr, haveMaterial ? &material : nullptr, language,
        materialNumber, materialVersion);
    FillUsageFields(*line, line->Fixed.Path, BasketItemKind::Mechanik);
    // Without the dialog the amount goes into the line at once. With it the line stays at 0 and
    // the amount is offered as the start value.
    if (!showDialog)
        m_model->SetQuantity(*line, FloatToStrDot(StrToFloatDot(amount)));
    m_model->SetAddData(*line,
        CatalogueAddData(haveRow ? &row : nullptr, haveMaterial ? &material : nullptr, language));
    line->Fixed.Origin = origin;

    // an equal line takes the quantity; without a material or order-number
    // column nothing merges
    int found = -1;
    // One criterion is used: the material if the layout has such a field, otherwise the order
    // number. It is needed in addition to the comparison of the fixed data.
    const bool byMaterial = m_model->HasMaterialField();
    const bool byOrderNumber = !byMaterial && m_model->HasOrderNumberField();
    for (int i = 0; (byMaterial || byOrderNumber) && i < m_model->Count(); ++i) {
        if (!m_model->GetItem(i)->Fixed.IsEqual(line->Fixed, &database))
            continue;
        if (byMaterial ? m_model->SameMaterial(i, *line) : m_model->SameOrderNumber(i, *line)) {
            found = i;
            break;
        }
    }
    bool changed = false;
    if (found >= 0) {
        // EditLine() asks the plug-ins itself, so the questions below are for new lines only.
        changed = EditLine(found, StartQuantity(*line, amount), false, showDialog);
    } else {
        // The plug-ins are asked twice, before the dialog and again after it, when the values
        // entered by the user are known. A refusal at any step ends the addition.
        bool consent = AskPluginsBeforeAdd(*line, true, nullptr, showDialog);
        if (consent && showDialog)
            consent = EditBasketEntryOrderData(
                this, *m_model, *line, false, false, StartQuantity(*line, amount));
        if (consent)
            consent = AskPluginsBeforeAdd(*line, false, nullptr, showDialog);
        if (consent) {
            // The price is determined last, when the dialog and the plug-ins can no longer change
            // the line.
            m_model->UpdatePrice(*line);
            // The flag is false inside a batch, where EndUpdate() does the saving. The model gets
            // a copy; the local entry is still needed for the selection.
            m_model->AddEntryCopy(*line, m_batchCount == 0);
            changed = true;
        }
    }
    RefreshGrid(line.get());
    return changed;
}

QString TShoppingBasketForm::SchematicAddData(const TZubRecord &item, const TZubRecord &link,
    const TZubRecord &part, const TSimpleEntry &line, const QString &language)
{
    // The same procedure as in CatalogueAddData(), with the three schematic records as sources.
    const TAddDataInfo *info = m_model->Layout.AddDataInfos.FindKind(BasketItemKind::EDocu);
    if (info == nullptr || info->Header.Lines.isEmpty())
        return QString();
    const QString dataLanguage = GetConfig()->GetDataBaseSprache();
    QStringList items;
    for (const QString &name : info->Header.Lines) {
        const qsizetype dot = name.indexOf(u'.');
        const QString table = name.left(dot);
        const QString field = name.mid(dot + 1);
        QString value;
        if (table == ZubTable::EITEMS)
            value = item.ValueOrEmpty(field);
        else if (table == ZubTable::EPARTLINK)
            value = link.ValueOrEmpty(field);
        else if (table == ZubTable::EPARTS)
            value = part.ValueOrEmpty(field);
        else if (table == u"["_s + EDocuOrderFields::Table + u"]"_s)
            value = GetEDocuFieldText(*Database(), field, line.Fixed.Schema, line.Fixed.SchemaVer,
                line.Fixed.ItemType, line.Fixed.ItemId, line.Fixed.PartNo, line.Fixed.PartVer,
                dataLanguage);
        // A field of the bracketed table was already fetched as text in the data language, so it
        // is not formatted again.
        if (table != u"["_s + EDocuOrderFields::Table + u"]"_s) {
            try {
                value = GetVisObject()->GetDisplayText(table, field, value, language);
            } catch (const QKException &) {
            }
        }
        items += value;
    }
    return AddDataText(*info, dataLanguage, items);
}

bool TShoppingBasketForm::AddSchematicLine(const QString &schema, const QString &schemaVer,
    bool showDialog, const QString &quantity, const QString &partVer, const QString &partNo,
    const QString &itemId, const QString &itemType)
{
    PrepareModel();
    const int kind = BasketItemKind::EDocu;
    // As for catalogue lines, the entry stays outside the basket until it is confirmed.
    std::unique_ptr<TSimpleEntry> line = m_model->NewDetachedEntry();
    line->ItemKind = kind;
    line->Fixed.Schema = schema;
    line->Fixed.SchemaVer = schemaVer;
    line->Fixed.ItemType = itemType;
    line->Fixed.ItemId = itemId;
    line->Fixed.PartNo = partNo;
    line->Fixed.PartVer = partVer;
    line->Fixed.Quantity = quantity;
    line->Fixed.Origin = boEdoku;

    TZubDbs &database = *Database();
    TZubRecord item;
    TZubRecord link;
    TZubRecord part;
    // The results are not checked: a record that does not exist only leaves its fields empty, and
    // the line can still be ordered.
    database.ReadRecord(item, ZubTable::EITEMS.toString(), { schema, schemaVer, itemType, itemId },
        { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s });
    database.ReadRecord(link, ZubTable::EPARTLINK.toString(),
        { schema, schemaVer, itemType, itemId, partNo, partVer },
        { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_ITEMTYPE"_s, u"EP_ITEMID"_s, u"EP_PARTNO"_s,
            u"EP_PARTVER"_s });
    database.ReadRecord(part, ZubTable::EPARTS.toString(), { schema, schemaVer, partNo, partVer },
        { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s });
    const QString language = GetConfig()->GetDataBaseSprache();
    TEDocuSchematic schematic;
    // Loaded before the loop, as the descriptions below are translated by the schematic.
    schematic.Load(database, schema, schemaVer);
    for (int i = 0; i < m_model->Layout.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        const QString table = field.GetTableName(kind);
        const QString name = field.GetFieldName(kind);
        QString value;
        // A field that belongs to none of the schematic sources is skipped, and its value in the
        // new entry stays untouched.
        bool known = true;
        if (table == ZubTable::EITEMS)
            value = item.ValueOrEmpty(name);
        else if (table == ZubTable::EPARTLINK)
            value = link.ValueOrEmpty(name);
        else if (table == ZubTable::EPARTS)
            value = part.ValueOrEmpty(name);
        else if (IsBracketedFieldName(field.Names.GetName(kind)))
            value = GetEDocuFieldText(database, StripFieldBrackets(field.Names.GetName(kind)),
                schema, schemaVer, itemType, itemId, partNo, partVer, language);
        else
            known = false;
        if (!known)
            continue;
        // The name is tested without the table, so it applies to a description from whichever
        // source.
        if (name == u"EP_DESCRIPTION")
            value = schematic.TranslateText(database, value, language);
        m_model->SetFieldValue(*line, field.GetKey(kind, true), value);
    }
    m_model->SetAddData(*line, SchematicAddData(item, link, part, *line, language));
    m_model->UpdatePrice(*line);

    int found = -1;
    for (int i = 0; i < m_model->Count(); ++i) {
        // Unlike for catalogue lines, the comparison of the fixed data alone decides, whether or
        // not the layout has a material or order-number field.
        if (m_model->GetItem(i)->Fixed.IsEqual(line->Fixed, &database)) {
            found = i;
            break;
        }
    }
    const QString start = GetConfig()->ReadBool(SettingMenge1, false) ? u"1"_s : quantity;
    bool changed = false;
    if (found >= 0) {
        changed = EditLine(found, start, false, showDialog);
    } else {
        bool consent = true;
        if (showDialog) {
            // The quantity set at the start is taken out again, because the dialog gets it as its
            // start value. Without the dialog the line keeps it.
            m_model->SetQuantity(*line, u"0"_s);
            consent = EditBasketEntryOrderData(this, *m_model, *line, false, false, start);
        }
        if (consent) {
            m_model->UpdatePrice(*line);
            m_model->AddEntryCopy(*line, true);
            changed = true;
        }
    }
    RefreshGrid(line.get());
    return changed;
}

// Changes a line that is already in the basket, either in the dialog or by adding the quantity to
// it. The result is false, and the quantity stays, if the index is out of range, a plug-in refuses
// or the user cancels.
bool TShoppingBasketForm::EditLine(
    int index, const QString &quantity, bool skipPluginQuestion, bool showDialog)
{
    PrepareModel();
    if (index < 0 || index >= m_model->Count())
        return false;
    if (TAPIPluginManager *plugins = m_model->PluginManager) {
        // A plug-in may switch the dialog and the question on or off. The other five options are
        // passed to fill the list and are not read back.
        std::array<bool, 7> options { showDialog, skipPluginQuestion, false, false, false, false,
            false };
        if (plugins->AskOrderOptions(options)) {
            showDialog = options[0];
            skipPluginQuestion = options[1];
        }
    }
    TSimpleEntry &line = *m_model->GetItem(index);
    TZubRecord row;
    const bool haveRow = Database()->ReadRecord(row, ZubTable::BESTELL.toString(),
        { m_user, m_satzId, QString::number(index + 1) },
        { u"B_USER"_s, u"B_SATZID"_s, u"B_LFDNR"_s });
    if (!skipPluginQuestion
        && !AskPluginsBeforeAdd(line, true, haveRow ? &row : nullptr, showDialog))
        return false;
    if (showDialog) {
        // Hints are switched off while the dialog is open. The earlier state is restored before
        // the answer is looked at, so cancelling restores it too.
        const bool wasHint = m_grid->ShowHintWindow();
        m_grid->SetShowHintWindow(false);
        const bool confirmed = EditBasketEntryOrderData(this, *m_model, line,
            line.IsManualEntry(*GetConfig()), true, quantity.isEmpty() ? u"0"_s : quantity);
        m_grid->SetShowHintWindow(wasHint);
        if (!confirmed)
            return false;
    } else {
        // Without the dialog the quantities are added: a line with 2 that gets 3 more has 5.
        m_model->SetQuantity(
            line, FloatToStrDot(StrToFloatDot(line.Fixed.Quantity) + StrToFloatDot(quantity)));
    }
    m_model->UpdatePrice(line);
    RefreshGrid();
    return true;
}

void TShoppingBasketForm::UpdateFromRecords(const TZubRecords &records)
{
    PrepareModel();
    // Remembered before the lines change. If nothing was selected, the last row is chosen;
    // SelectRowClamped() copes with an empty list.
    const int selected = SelectedRow();
    m_model->UpdateFromRecords(records);
    RefreshGrid();
    SelectRowClamped(selected >= 0 ? selected : m_grid->RowCount() - 1);
}

// --- tool bar ------------------------------------------------------------------------------

void TShoppingBasketForm::GridBestellisteDblClick()
{
    // Also serves the edit button. It passes no quantity to add and skips the question to the
    // plug-ins, as no line is being added.
    const int row = SelectedRow();
    if (row < 0 || row >= m_model->Count())
        return;
    EditLine(row, QString(), true, true);
}

void TShoppingBasketForm::BitBtnNeuPositionClick()
{
    PrepareModel();
    std::unique_ptr<TSimpleEntry> line = m_model->NewDetachedEntry();
    // Marks the line as entered by hand before the dialog opens.
    line->Fixed.ManPart = true;
    if (!EditBasketEntryOrderData(this, *m_model, *line, true, false, u"1"_s))
        return;
    line->Fixed.Origin = boManual;
    // The plug-ins are asked once, after the dialog, because before it there are no values to
    // judge.
    if (!AskPluginsBeforeAdd(*line, false, nullptr, false))
        return;
    TZubConfig &config = *GetConfig();
    int found = -1;
    // Only other manual entries can take the quantity. The first criterion the layout offers is
    // used: the accumulation fields, then the material, then the order number. If it has none of
    // them, nothing merges and a new line is added.
    for (int i = 0; i < m_model->Count(); ++i) {
        if (!m_model->GetItem(i)->IsManualEntry(config))
            continue;
        bool same = false;
        if (m_model->HasAccumulationFields())
            same = m_model->SameAccumulationFields(i, *line);
        else if (m_model->HasMaterialField())
            same = m_model->SameMaterial(i, *line);
        else if (m_model->HasOrderNumberField())
            same = m_model->SameOrderNumber(i, *line);
        if (same) {
            found = i;
            break;
        }
    }
    if (found >= 0) {
        TSimpleEntry &existing = *m_model->GetItem(found);
        // An existing 2 and a new 1 become 3 in the line found; the new entry itself is dropped.
        m_model->SetFieldValue(existing, u"BESTELL.B_QUANTITY"_s,
            FloatToStrDot(
                StrToFloatDot(existing.Fixed.Quantity) + StrToFloatDot(line->Fixed.Quantity)));
    } else {
        m_model->AddEntryCopy(*line, true);
    }
    RefreshGrid(line.get());
}

void TShoppingBasketForm::BitBtnEintragLoeschenClick()
{
    const int row = SelectedRow();
    if (row < 0 || row >= m_model->Count())
        return;
    m_model->Delete(row);
    RefreshGrid();
    // The following line has moved up into this row and gets selected. After deleting the last
    // line, the new last one is.
    SelectRowClamped(row);
}

// --- the grid's menu -----------------------------------------------------------------------

void TShoppingBasketForm::PopupGridPopup(const QPoint &point)
{
    // The place of the click is kept for the copy actions, which run later, when the mouse is
    // already over the menu.
    m_popupPoint = point;
    m_popupColumn = m_grid->columnAt(point.x());
    const int row = SelectedRow();
    const bool hasRows = m_grid->RowCount() > 0;
    const bool placeholder = IsPlaceholderRow();
    const TSimpleEntry *line = row >= 0 && row < m_model->Count() ? m_model->GetItem(row) : nullptr;
    const bool usable = line != nullptr && !placeholder;
    // Usage is looked up by part, so a part number or version is needed. The related information
    // needs a place in the catalogue, that is an assembly or a running number.
    m_menuUsage->setEnabled(
        usable && !(line->Fixed.PartNo.isEmpty() && line->Fixed.PartVer.isEmpty()));
    m_menuInfo->setEnabled(
        usable && !(line->Fixed.KVari.isEmpty() && line->Fixed.KLfdNr.isEmpty()));
    m_menuCopy->setEnabled(hasRows);
    m_menuExcel->setVisible(HasSpreadsheetProgram());
    m_menuExcel->setEnabled(hasRows);
    m_menuAll->setEnabled(!placeholder);
    m_menuCell->setEnabled(!placeholder);
    if (isVisible())
        m_popup->popup(m_grid->viewport()->mapToGlobal(point));
}

// Opens the related information for the selected line. An empty section leaves the choice open,
// otherwise the section is appended to the parts-list context. The catalogue record is tried
// first, then the material alone; if neither exists, nothing opens.
void TShoppingBasketForm::ShowLineRelatedInfo(const QString &section)
{
    const int index = SelectedRow();
    if (index < 0 || index >= m_model->Count() || IsPlaceholderRow())
        return;
    const TSimpleEntry &line = *m_model->GetItem(index);
    TZubDbs &database = *Database();
    TRelInfoData request;
    const QString context = RelatedInfoSection::PartsList.toString();
    request.SetKey(1, section.isEmpty() ? QString() : context + section);
    TZubRecord row;
    if ((!line.Fixed.KVari.isEmpty() || !line.Fixed.KLfdNr.isEmpty())
        && database.ReadRecord(row, ZubTable::KATALOG.toString(),
            { line.Fixed.KVari, line.Fixed.KVer, line.Fixed.KLfdNr },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })) {
        // The key is taken from the record, as it needs the item and its version, which the line
        // does not supply here. The path goes along to tell where the part is used.
        request.SetPartsListKey({ row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                                    row.ValueOrEmpty(u"K_LFDNR"_s), row.ValueOrEmpty(u"K_SACH"_s),
                                    row.ValueOrEmpty(u"K_SVER"_s), row.ValueOrEmpty(u"K_MATNR"_s),
                                    row.ValueOrEmpty(u"K_MVER"_s) },
            &line.Fixed.Path);
        ShowRelatedInfo(&request);
        return;
    }
    if (!database.RecordExists(ZubTable::MAT.toString(), { u"M_MATNR"_s, u"M_VER"_s },
            { line.Fixed.PartNo, line.Fixed.PartVer }))
        return;
    // The key has the same order as above, with the five catalogue parts empty and only the part
    // number and version filled.
    request.SetPartsListKey({ QString(), QString(), QString(), QString(), QString(),
                                line.Fixed.PartNo, line.Fixed.PartVer },
        nullptr);
    ShowRelatedInfo(&request);
}

void TShoppingBasketForm::menuZusatzinformationenClick()
{
    ShowLineRelatedInfo(QString());
}

void TShoppingBasketForm::menuVerwendungClick()
{
    ShowLineRelatedInfo(u"\\Usage"_s);
}

void TShoppingBasketForm::menuExcelExportClick()
{
    // Collects the columns the user can see, as indexes of the grid model, so hidden ones stay out
    // of the workbook.
    QList<int> columns;
    for (int i = 0; i < m_grid->GridModel()->ColumnCount(); ++i) {
        if (!m_grid->isColumnHidden(i))
            columns.append(i);
    }
    TQKExcel excel;
    excel.ExportGrid(*m_grid->GridModel(), columns, 0, false);
}

void TShoppingBasketForm::menuClipboardClick()
{
    // Takes the cell under the remembered click, which need not be in the selected row. A click
    // beside the cells gives an invalid index, and the clipboard is left alone.
    const QModelIndex index = m_grid->indexAt(m_popupPoint);
    if (!index.isValid())
        return;
    QApplication::clipboard()->setText(m_grid->GetCellText(index.row(), index.column(), true));
}

void TShoppingBasketForm::menuCopyRowClick()
{
    m_grid->CopySelectedRows(true, true);
}

void TShoppingBasketForm::menuCopyColClick()
{
    // The column is -1 if the click was to the right of the last one.
    if (m_popupColumn >= 0)
        m_grid->CopyColumn(m_popupColumn, false, true);
}

void TShoppingBasketForm::menuCopyGridToClipBoardClick()
{
    // the header line of the captions, then every line; hidden columns too
    // when the catalogue says so
    const bool hidden = GetConfig()->ReadBool(SettingCopyHidden, true);
    const QString language = GetConfig()->GetViewerLanguage();
    // The text is built from the model and not from the grid, since the grid has no cells for
    // hidden fields. Header and lines use this one list, so their columns match.
    QList<const TStuecklistenFeldTyp *> fields;
    QStringList header { TranslateW(u"!!Nr."_s) };
    for (int i = 0; i < m_model->Layout.Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_model->Layout.GetItem(i);
        if (!field.Visible && !hidden)
            continue;
        fields.append(&field);
        QString caption = OrderFieldCaption(field, BasketItemKind::Mechanik, language);
        // A line break in a caption would split the header line. The pair is replaced before the
        // single characters, so it becomes one blank and not two.
        header += caption.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ').replace(u'\r', u' ');
    }
    // The total is no layout field, so its caption is taken from the last section of the grid.
    if (m_totalColumn)
        header += QString(m_grid->GridModel()->Section(m_grid->GridModel()->ColumnCount() - 1).Text)
                      .replace(u'\n', u' ');
    // Tabs between the cells and a line end after each row let a spreadsheet paste the text as a
    // table.
    QString text = header.join(u'\t') + u"\r\n"_s;
    for (int row = 0; row < m_model->Count(); ++row) {
        QStringList cells { QString::number(row + 1) };
        for (const TStuecklistenFeldTyp *field : fields)
            cells += HtmlToText(CellText(row, *field));
        if (m_totalColumn)
            cells += HtmlToText(PriceText(m_model->GetItem(row)->Fixed.Total));
        text += cells.join(u'\t') + u"\r\n"_s;
    }
    QApplication::clipboard()->setText(text);
}
