/*
 * Shows the quotes and orders of the quotation database in a grid, and offers a dialog in which
 * the user picks one or copies it. The base form points the grid at the second configuration and
 * database of its host, if there is one. The orders form adds the columns, the query and two drawn
 * check columns, and keeps a single order object that is reloaded from the selected row. The
 * dialog embeds that form, switches its buttons with the selection and closes with the id of the
 * chosen or newly copied order. Much of the control flow runs through grid callbacks, which are
 * detached before their targets are destroyed.
 */
#include "quotation/widgets/zub_quotation_grids.h"

#include "quotation/zub_quotation_selects.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_display_format.h"
#include "orders/zub_order_lists.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_form_config.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Inside TFormSelectOrder the name Orders means the embedded form, a member that hides this
// constant.
const QString Orders = QuotationTable::Orders;
using QuotationTable::Users;

// Decides two things for a column: whether its text is formatted as a date and whether it can be
// searched.
bool IsTimeField(const QString &field)
{
    return field == u"O_CTIME"_s || field == u"O_QFTIME"_s || field == u"O_OFTIME"_s;
}

} // namespace

// ---------------------------------------------------------------------------
// The base

TOrderZubGridForm::TOrderZubGridForm(QWidget *owner)
    : TZubGridForm(owner)
{
    // everything the grid reads and writes goes to the quotation database
    if (TZubForm *host = OwnerForm(); host && host->HasSecondDbs()) {
        // Without a host that has a second database, the form keeps the configuration and database
        // it already had.
        SetConfig(host->GetSecondConfigObject());
        SetDbs(host->GetSecondDbs());
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(u"pnlMain"_s);
    layout->addWidget(pnlMain);
    Grid->EmbedInto(pnlMain);
}

TZubConfig *TOrderZubGridForm::GetFormConfig()
{
    return GetConfig();
}

void TOrderZubGridForm::EmbedInto(QWidget *parent)
{
    EmbedPanel(pnlMain, parent != nullptr ? parent : this);
}

void TOrderZubGridForm::Refresh()
{
    // The form becomes active even without a connection; only the reload below needs one.
    SetActive(true);
    TZubDbsBase *database = GetDbs();
    if (!database || !database->IsConnected())
        return;
    ReloadKeepingFocus(nullptr);
}

void TOrderZubGridForm::SetDefaultColumns(const QList<TColumnSpec> &columns)
{
    RefreshKeyFields();
    // Clearing first lets the field list be loaded repeatedly without the columns piling up.
    EditFields.Clear();
    AddColumns(columns);
}

void TOrderZubGridForm::ApplyDataLanguage()
{
    QString language;
    GetDataBaseLanguage(language);
    EditFields.ApplyLanguage(language);
}

// ---------------------------------------------------------------------------
// Quotes and orders

TFormOrders::TFormOrders(QWidget *owner)
    : TOrderZubGridForm(owner)
    , m_order(std::make_unique<TOrder>())
{
    setObjectName(u"FormOrders"_s);
    TableName = Orders;
    RecordClass = [] { return std::make_unique<TOrder>(); };
    QTreeView *view = Grid->Grid;
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setFrameShape(QFrame::StyledPanel);
    // the selection keeps its colour, in button face, when the grid has no focus
    QPalette palette = view->palette();
    palette.setColor(
        QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Button));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
        palette.color(QPalette::Active, QPalette::ButtonText));
    view->setPalette(palette);
    Grid->OnAfterCellText = [this](QObject *, int row, int column, QString &text) {
        AfterCellText(row, column, text);
    };
    Grid->OnItemDraw = [this](QObject *, int row, QPainter *painter, const QRect &rect,
                           int column) { DrawCheckCell(row, painter, rect, column); };
    Grid->OnAfterLoad = [this](QObject *) { AfterLoad(); };
    // Titles can change without a reload, for example with the language, and then need new widths.
    // FitColumnTitles sets no header data itself, so it does not raise this signal again.
    connect(Grid->Model, &QAbstractItemModel::headerDataChanged, this,
        [this] { FitColumnTitles(); });
    // the check columns are "Q" and "O" in every language
    Grid->OnGetColumnCaption
        = [this](TZubDbsBase *, const THeaderSectionInfo &column, QString &caption, bool &handled) {
              // Compared by address, not by field name: O_QFTIME and O_OFTIME each appear twice,
              // as a date column and as a check column. A test by name would also retitle the date
              // columns.
              if (&column == Grid->Columns.GetSection(ColumnQuoteFinal)) {
                  caption = u"Q"_s;
                  handled = true;
              } else if (&column == Grid->Columns.GetSection(ColumnOrderFinal)) {
                  caption = u"O"_s;
                  handled = true;
              }
          };
    InitForm();
}

TFormOrders::~TFormOrders()
{
    // The callbacks capture this form, but Grid belongs to the base class and outlives this
    // destructor. Clearing them keeps the grid from calling into a form that is already partly
    // destroyed.
    Grid->OnAfterCellText = nullptr;
    Grid->OnItemDraw = nullptr;
    Grid->OnAfterLoad = nullptr;
    Grid->OnGetColumnCaption = nullptr;
    // An exception leaving a destructor would end the program, so a failing close is swallowed.
    try {
        CloseQuery();
    } catch (...) {
        // the database may be gone already
    }
}

void TFormOrders::LoadFieldList()
{
    SetDefaultColumns({
        { Orders, u"O_ID"_s, false, 0 },
        { Orders, u"O_DISPID"_s, true, 10 },
        { Users, u"U_COMPANY"_s, true, 20 },
        { Users, u"U_NAME"_s, true, 20 },
        { Orders, u"O_COMMENT"_s, true, 30 },
        { Orders, u"O_QFTIME"_s, true, 18 },
        { Orders, u"O_QFUSER"_s, true, 15 },
        { Orders, u"O_OFTIME"_s, true, 18 },
        { Orders, u"O_OFUSER"_s, true, 18 },
    });
    TZubConfig *config = GetFormConfig();
    QStringList languages = config->GetViewerLanguages(true);
    const QString current = config->GetViewerLanguage();
    // The current language may be absent from the configured list; it is added so that the titles
    // Q and O are given for it as well.
    if (!current.isEmpty() && !languages.contains(current))
        languages.append(current);
    // The two finish times are added a second time, under the constants that the text, drawing and
    // caption callbacks test for.
    AddColumn(Orders, u"O_QFTIME"_s, true, 5, ColumnQuoteFinal, languages, u"Q"_s);
    AddColumn(Orders, u"O_OFTIME"_s, true, 5, ColumnOrderFinal, languages, u"O"_s);
    ApplyDataLanguage();
}

void TFormOrders::OpenQuery(quint8 mode, int limit)
{
    TZubDbsBase *database = GetDbs();
    TSqlDbsSelect select;
    // Mode 0 ignores the configured columns and the search values; any other mode builds the query
    // from both. The row limit applies either way.
    if (mode == 0)
        SelectAllOrders(select, *GetFormConfig());
    else
        SelectConfiguredOrders(select, *database, EditFields, SearchValues);
    select.RowLimit = limit;
    Query = database->CreateAbfrageSql(select);
}

bool TFormOrders::LoadRowRecord(
    TZubDbsBase *database, const QStringList &keyValues, TZubRecord &record)
{
    const bool found = TOrderZubGridForm::LoadRowRecord(database, keyValues, record);
    if (!found || record.FieldCount() == 0)
        return found;
    QStringList userFields;
    for (int i = 0; i < EditFields.Count(); ++i) {
        // Collects the name of each user column once. These fields belong to another table than
        // the order and are filled in below.
        const TStuecklistenFeld *field = EditFields.GetFeld(i);
        if (field->GetTableName() == Users && !userFields.contains(field->GetFieldName()))
            userFields.append(field->GetFieldName());
    }
    if (userFields.isEmpty())
        return found;
    TZubRecord user;
    const QString userId = record.ValueOrEmpty(u"O_UID"_s);
    // The order's O_UID is looked up as U_ID. For an order with O_UID 7 and a U_NAME column, user
    // 7 is read and its name is put into the order's record.
    const bool hasUser
        = !userId.isEmpty() && database->ReadRecordByLists(user, Users, { userId }, { u"U_ID"_s });
    // Without a matching user the fields are set to empty texts, and the row still counts as
    // found, because the result speaks only for the order.
    for (const QString &field : std::as_const(userFields))
        record.SetValue(field, hasUser ? user.ValueOrEmpty(field) : QString());
    return found;
}

void TFormOrders::IsColumnSearchable(const THeaderSectionInfo &field, bool &result)
{
    // The check columns carry the same field names as the time columns, so this excludes them from
    // the search too.
    result = !IsTimeField(field.GetFieldName());
}

void TFormOrders::DatabaseStateChanged()
{
    TOrderZubGridForm::DatabaseStateChanged();
    // a quotation database whose tables are not created yet has no rows to
    // show (and its query would fail)
    TZubDbsBase *database = GetDbs();
    // Only a connected database without the table stops here; with no connection the reload still
    // runs.
    if (database && database->IsConnected() && !database->TableExists(Orders))
        return;
    Reload();
}

// The result points to the form's one order object, which the next call or SelectOrder overwrites,
// so callers must not keep it across calls. With no selected row that object is reset and null is
// returned. A database must be set in both cases, as both branches use it.
TOrder *TFormOrders::GetCurrentOrder()
{
    const TZubRecord *row = Grid->GetSelectedRecord();
    TZubDbsBase *database = GetDbs();
    if (!row) {
        m_order->InitNew(*database);
        return nullptr;
    }
    m_order->LoadById(*database, row->ValueOrEmpty(u"O_ID"_s));
    return m_order.get();
}

bool TFormOrders::HasSelectedRow()
{
    return Grid->GetSelectedRecord() != nullptr;
}

void TFormOrders::SelectOrder(const QString &orderId)
{
    // The order is loaded even if the grid does not hold its row, for instance because of the row
    // limit; the selection then stays as it was.
    m_order->LoadById(*GetDbs(), orderId);
    const int row = Grid->FindRow({ orderId });
    if (row >= 0)
        Grid->SelectRowIndex(row);
}

// No check state is stored: a box is ticked when the order has the matching finish time. An order
// with O_QFTIME filled and O_OFTIME empty shows Q ticked and O clear.
bool TFormOrders::IsChecked(int row, int column)
{
    const TZubRecord *record = Grid->GetRecordOfRow(row);
    if (!record)
        return false;
    if (column == ColumnQuoteFinal)
        return !record->ValueOrEmpty(u"O_QFTIME"_s).isEmpty();
    if (column == ColumnOrderFinal)
        return !record->ValueOrEmpty(u"O_OFTIME"_s).isEmpty();
    return false;
}

QString TFormOrders::CellText(int row, int column)
{
    return Grid->CellText(row, column);
}

void TFormOrders::AfterCellText(int row, int column, QString &text)
{
    Q_UNUSED(row);
    if (column == ColumnQuoteFinal || column == ColumnOrderFinal) {
        // The value behind a check column is a time text, which would otherwise appear along with
        // the box.
        text.clear();
        return;
    }
    const THeaderSectionInfo *info = Grid->Columns.GetSection(column);
    if (!info || text.isEmpty())
        return;
    // The test by name also catches the time columns when their data type is neither of the two
    // date types.
    const bool dateKind = info->DataType == FeldTyp::Datum
        || info->DataType == FeldTyp::DatumMitUhrzeit || IsTimeField(info->GetFieldName());
    if (!dateKind)
        return;
    // a text that is no date stays as it is
    const QDateTime parsed = ParseDateTimeText(text, QDateTime());
    if (parsed.isValid())
        text = DisplayDateTimeText(parsed);
}

void TFormOrders::DrawCheckCell(int row, QPainter *painter, const QRect &rect, int column)
{
    if (column != ColumnQuoteFinal && column != ColumnOrderFinal)
        return;
    QStyleOptionButton box;
    QStyle *style = Grid->Grid->style();
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, Grid->Grid);
    // the indicator's own size, in the middle of the cell
    box.rect = QRect(QPoint(), indicator.size());
    // In a cell of 51 by 21 pixels at the origin the centre is (25, 10), so an indicator of 13 by
    // 13 gets its top left corner at (19, 4).
    box.rect.moveCenter(rect.center());
    box.state
        = QStyle::State_Enabled | (IsChecked(row, column) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, Grid->Grid);
}

void TFormOrders::AfterLoad()
{
    QHeaderView *header = Grid->Grid->header();
    for (int column : { ColumnQuoteFinal, ColumnOrderFinal }) {
        // The model may have fewer columns than these constants assume, so each is checked before
        // its title is centred.
        if (column < Grid->Model->columnCount())
            Grid->Model->setHeaderData(
                column, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    }
    FitColumnTitles();
    header->viewport()->update();
}

void TFormOrders::FitColumnTitles()
{
    // every column as wide as its title at least, so that it says what it
    // holds, also when the titles follow another interface language
    QHeaderView *header = Grid->Grid->header();
    const QFontMetrics metrics = header->fontMetrics();
    for (int column = 0; column < Grid->Model->columnCount(); ++column) {
        // A hidden section reports size 0 and would always seem too narrow; resizing it would
        // replace the width it gets back when shown.
        if (header->isSectionHidden(column))
            continue;
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        const int needed = metrics.horizontalAdvance(title) + ScaleValue(12);
        // Columns are only widened. At a scale of 1 a title of 40 pixels needs 52: a column of 45
        // grows to 52, while one of 80 that the user has set stays.
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
}

// ---------------------------------------------------------------------------
// The basket chooser

TFormSelectOrder::TFormSelectOrder(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSelectOrder"_s);
    SetCaptionTranslated(this, u"!!Warenkorb auswählen"_s);
    auto *layout = new QVBoxLayout(this);
    auto *host = new QWidget(this);
    host->setObjectName(u"PanelOrders"_s);
    layout->addWidget(host, 1);
    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetButtonsVisible({ btOK, btAbbrechen });
    Buttons->SetOnClickOk([this](QObject *) { OkClick(); });
    Buttons->SetOnClickAbbrechen([this](QObject *) { CancelClick(); });
    btnCopy = Buttons->AddCustomButton(u"btnCopy"_s, TranslateW(u"!!Kopieren"_s), 75);
    btnCopy->OnClick = [this](QObject *) { CopyClick(); };
    layout->addWidget(Buttons);

    Orders = new TFormOrders(this);
    Orders->EmbedInto(host);
    // The handler switches the dialog's buttons, so it is attached only after they have been
    // created.
    Orders->OnSelectionChanged = [this](QObject *) { SelectionChanged(); };
    Buttons->GetButton(btOK)->setEnabled(false);
    btnCopy->setEnabled(false);
    resize(640, 400);
    InitForm();
}

TFormSelectOrder::~TFormSelectOrder()
{
    // Detached first, so that a selection change while the grid is torn down does not reach a
    // dialog under destruction.
    Orders->OnSelectionChanged = nullptr;
    // before the panel that holds its grid
    delete Orders;
}

void TFormSelectOrder::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    Orders->Refresh();
    // Called directly because the refresh need not report a selection change, and the buttons must
    // match the rows now shown.
    SelectionChanged();
}

void TFormSelectOrder::SelectionChanged()
{
    const TZubRecord *row = Orders->Grid->GetSelectedRecord();
    const bool finalQuote = row && !row->ValueOrEmpty(u"O_QFTIME"_s).isEmpty();
    // A finished quote can be copied but not chosen: with O_QFTIME filled, OK is off and Copy
    // stays on.
    Buttons->GetButton(btOK)->setEnabled(row && !finalQuote);
    btnCopy->setEnabled(row != nullptr);
}

void TFormSelectOrder::OkClick()
{
    TOrder *order = Orders->GetCurrentOrder();
    // The button state rests on the row in the grid, while the order has just been loaded again by
    // its id. A quote finished in the meantime is refused here and the dialog stays open.
    if (!order || order->IsQuoteFinished())
        return;
    m_chosenId = order->Id();
    done(Accepted);
}

void TFormSelectOrder::CancelClick()
{
    // Drops an id left from an earlier choice, so that a cancelled dialog does not hand it out.
    m_chosenId.clear();
    done(Rejected);
}

void TFormSelectOrder::CopyClick()
{
    TOrder *order = Orders->GetCurrentOrder();
    if (!order)
        return;
    QString newId;
    order->CreateFollowUp(*Orders->GetDbs(), newId);
    // The caller gets the id of the new order, not of the selected one. It is set only after the
    // copy has succeeded; if that throws, the dialog stays open with its previous id.
    m_chosenId = newId;
    done(Accepted);
}

// The OK, cancel and copy handlers all end here, so the query is closed in one place. The next
// showEvent loads the rows again, and an error while closing does not keep the dialog open.
void TFormSelectOrder::done(int result)
{
    try {
        Orders->CloseQuery();
    } catch (...) {
        // the database may be gone already
    }
    TZubForm::done(result);
}
