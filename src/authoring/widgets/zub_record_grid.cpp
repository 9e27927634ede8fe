#include "authoring/widgets/zub_record_grid.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "authoring/zub_edit_settings.h"
#include "authoring/zub_grid_sort.h"

#include "catalogue/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "ui/zub_translate.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace
{

const QString kStampField = u"T_STAMP"_s;

bool IsMemoOrBlob(quint8 type)
{
    return type == FeldTyp::Memo || type == FeldTyp::Blob;
}

bool IsArrayColumn(const THeaderSectionInfo &column)
{
    return (column.FieldFlags & FieldFlag::Array) != 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The model

TZubRecordGridModel::TZubRecordGridModel(TFormZubRecordGrid *grid)
    : QAbstractTableModel(grid)
    , m_grid(grid)
{
}

TZubRecordGridModel::~TZubRecordGridModel() = default;

int TZubRecordGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TZubRecordGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

TZubRecordGridModel::TRow *TZubRecordGridModel::Loaded(int row) const
{
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    TRow *entry = m_rows[size_t(row)].get();
    if (entry->Limit)
        return nullptr;
    if (!entry->Cache) {
        // without a reader the row stays unread and shows nothing
        if (!m_grid->OnLoadRecord)
            return nullptr;
        entry->Cache = std::make_unique<TCacheRec>();
        m_grid->ReadRecord(entry->Keys, entry->Cache->Record);
    }
    if (entry->Cache->Record.FieldCount() == 0) {
        // the record is gone: the row leaves the grid once the paint is over
        auto *self = const_cast<TZubRecordGridModel *>(this);
        QMetaObject::invokeMethod(
            self, [self, entry] { self->RemoveGoneRow(entry); }, Qt::QueuedConnection);
        return nullptr;
    }
    return entry;
}

void TZubRecordGridModel::RemoveGoneRow(const TRow *row)
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].get() == row) {
            RemoveRow(int(i));
            return;
        }
    }
}

QVariant TZubRecordGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()) || index.column() >= m_columns)
        return {};
    const TRow &row = *m_rows[size_t(index.row())];
    if (role == LimitRowRole)
        return row.Limit;
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != HtmlRole)
        return {};
    if (row.Limit)
        return index.column() == 0 ? QVariant(row.LimitMessage) : QVariant(QString());
    if (!Loaded(index.row()))
        return QString();
    const QString text = m_grid->CellText(index.row(), index.column());
    if (role == HtmlRole)
        return text.startsWith(u"<html>"_s);
    if (role == Qt::ToolTipRole)
        return text.startsWith(u"<html>"_s) ? HtmlToText(text) : text;
    return text;
}

QVariant TZubRecordGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QString caption
        = section < m_grid->Captions.size() ? m_grid->Captions[section] : QString();
    if (role == Qt::ToolTipRole)
        return caption;
    const QString search = m_grid->Columns.GetSearchText(section);
    return search.isEmpty() ? caption : caption + u"\n ("_s + search + u')';
}

void TZubRecordGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns || column >= m_grid->Columns.Count())
        return;
    const THeaderSectionInfo &info = *m_grid->Columns.GetSection(column);
    const bool byDisplay = info.MultiLanguage || info.DataType == FeldTyp::Aufzaehlung
        || info.DataType == FeldTyp::Aufzaehlungsliste;
    const bool numeric = info.DataType == FeldTyp::Preis;

    // one key per row, made once
    std::vector<TGridSortKey> keys(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->Limit) {
            keys[i] = TGridSortKey::Make(QString(), false, true);
            continue;
        }
        QString value;
        if (const TRow *row = Loaded(int(i))) {
            value = byDisplay ? HtmlToText(m_grid->CellText(int(i), column))
                              : TEditFelder::GetFieldValue(info, row->Cache->Record);
        }
        keys[i] = TGridSortKey::Make(value, numeric);
    }
    std::vector<int> order_(m_rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    const auto less = order == Qt::AscendingOrder ? &GridSortLess : &GridSortLessDescending;
    std::stable_sort(order_.begin(), order_.end(),
        [&](int a, int b) { return less(keys[size_t(a)], keys[size_t(b)]); });

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newRowOf(m_rows.size());
    std::vector<std::unique_ptr<TRow>> sorted;
    sorted.reserve(m_rows.size());
    for (size_t to = 0; to < order_.size(); ++to) {
        newRowOf[size_t(order_[to])] = int(to);
        sorted.push_back(std::move(m_rows[size_t(order_[to])]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(this->index(newRowOf[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TZubRecordGridModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void TZubRecordGridModel::BeginLoad()
{
    beginResetModel();
    m_loading = true;
    m_rows.clear();
}

void TZubRecordGridModel::AppendKeyRow(const QStringList &keys)
{
    auto row = std::make_unique<TRow>();
    row->Keys = keys;
    if (!m_loading)
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.push_back(std::move(row));
    if (!m_loading)
        endInsertRows();
}

void TZubRecordGridModel::AppendLimitRow(const QString &message)
{
    auto row = std::make_unique<TRow>();
    row->Limit = true;
    row->LimitMessage = message;
    if (!m_loading)
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.push_back(std::move(row));
    if (!m_loading)
        endInsertRows();
}

void TZubRecordGridModel::EndLoad()
{
    if (!m_loading)
        return;
    m_loading = false;
    endResetModel();
}

void TZubRecordGridModel::SetColumnCount(int count)
{
    if (count == m_columns)
        return;
    if (m_loading) {
        m_columns = count; // the load's reset covers it
        return;
    }
    beginResetModel();
    m_columns = count;
    endResetModel();
}

void TZubRecordGridModel::RemoveRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

bool TZubRecordGridModel::IsLimitRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)]->Limit;
}

const TZubRecord *TZubRecordGridModel::RecordOfRow(int row) const
{
    const TRow *entry = Loaded(row);
    return entry ? &entry->Cache->Record : nullptr;
}

QStringList TZubRecordGridModel::KeysOfRow(int row) const
{
    return row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)]->Keys : QStringList();
}

void TZubRecordGridModel::RefreshRow(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    m_rows[size_t(row)]->Cache.reset();
    Q_EMIT dataChanged(index(row, 0), index(row, qMax(0, m_columns - 1)));
}

void TZubRecordGridModel::CaptionsChanged()
{
    if (m_columns > 0 && !m_loading)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

// ---------------------------------------------------------------------------
// HTML cells

void THtmlCellDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.data(TZubRecordGridModel::HtmlRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString html = opt.text;
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QTextDocument document;
    document.setDefaultFont(opt.font);
    document.setHtml(html);
    document.setTextWidth(opt.rect.width());
    painter->save();
    painter->translate(opt.rect.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// ---------------------------------------------------------------------------
// The form

TFormZubRecordGrid::TFormZubRecordGrid(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormZubRecordGrid"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    PanelToolbar = new QWidget(PanelMain);
    PanelToolbar->setObjectName(u"PanelToolbar"_s);
    mainLayout->addWidget(PanelToolbar);
    Grid = new QTreeView(PanelMain);
    Grid->setObjectName(u"Grid"_s);
    Grid->setRootIsDecorated(false);
    Grid->setUniformRowHeights(true);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    Grid->setItemDelegate(new THtmlCellDelegate(Grid));
    Model = new TZubRecordGridModel(this);
    Grid->setModel(Model);
    mainLayout->addWidget(Grid, 1);
    layout->addWidget(PanelMain);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(u"PopupGrid"_s);
    const auto add = [this](QMenu *menu, const QString &name, const QString &caption) {
        QAction *item = menu->addAction(TranslateW(caption));
        item->setObjectName(name);
        return item;
    };
    miNeu = add(PopupGrid, u"miNeu"_s, u"!!Neu..."_s);
    miEdit = add(PopupGrid, u"miEdit"_s, u"!!Bearbeiten..."_s);
    miDelete = add(PopupGrid, u"miDelete"_s, u"!!Löschen"_s);
    miCreateCopy = add(PopupGrid, u"miCreateCopy"_s, u"!!Kopie erzeugen..."_s);
    PopupGrid->addSeparator();
    auto *copyMenu = new QMenu(TranslateW(u"!!Kopieren"_s), PopupGrid);
    miCopy = PopupGrid->addMenu(copyMenu);
    miCopy->setObjectName(u"miCopy"_s);
    miCopyRecord = add(copyMenu, u"miCopyRecord"_s, u"!!Datensatz kopieren"_s);
    miCopyCell = add(copyMenu, u"miCopyCell"_s, u"!!Zelle"_s);
    miCopyRow = add(copyMenu, u"miCopyRow"_s, u"!!Zeile"_s);
    miCopyCol = add(copyMenu, u"miCopyCol"_s, u"!!Spalte"_s);
    miCopyAll = add(copyMenu, u"miCopyAll"_s, u"!!Alles"_s);
    miUsage = add(PopupGrid, u"miUsage"_s, u"!!Verwendung"_s);

    const auto fire = [this](QAction *item, TNotify TFormZubRecordGrid::*event) {
        connect(item, &QAction::triggered, this, [this, event] {
            if (this->*event)
                (this->*event)(this);
        });
    };
    fire(miNeu, &TFormZubRecordGrid::OnNew);
    fire(miEdit, &TFormZubRecordGrid::OnEdit);
    fire(miDelete, &TFormZubRecordGrid::OnDelete);
    fire(miCreateCopy, &TFormZubRecordGrid::OnCreateCopy);
    fire(miUsage, &TFormZubRecordGrid::OnUsage);
    fire(miCopyRecord, &TFormZubRecordGrid::OnCopyRecord);
    connect(miCopyCell, &QAction::triggered, this, &TFormZubRecordGrid::CopyCell);
    connect(miCopyRow, &QAction::triggered, this, &TFormZubRecordGrid::CopyRows);
    connect(miCopyCol, &QAction::triggered, this, &TFormZubRecordGrid::CopyColumn);
    connect(miCopyAll, &QAction::triggered, this, &TFormZubRecordGrid::CopyAll);

    SpinToolbar = new TFormQKEditSpinToolbar(this);
    SpinToolbar->Bar->AssignMenu(PopupGrid);
    SpinToolbar->EmbedInto(PanelToolbar);

    Grid->installEventFilter(this);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        ClickColumn = qMax(0, Grid->columnAt(at.x()));
        UpdateCommands();
        PopupGrid->popup(Grid->viewport()->mapToGlobal(at));
    });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnDblClick)
            OnDblClick(this);
    });
    connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFormZubRecordGrid::CurrentRowChanged);
    connect(Grid->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!IsColumnSearchable(section))
            return;
        // the header's search field over the section
        auto *edit = new QLineEdit(Grid->header());
        edit->setText(Columns.GetSearchText(section));
        edit->setGeometry(Grid->header()->sectionViewportPosition(section), 0,
            Grid->header()->sectionSize(section), Grid->header()->height());
        connect(edit, &QLineEdit::returnPressed, this, [this, edit, section] {
            SetSearchText(section, edit->text());
            edit->deleteLater();
            StartSearch();
        });
        connect(edit, &QLineEdit::editingFinished, edit, &QObject::deleteLater);
        edit->show();
        edit->setFocus();
    });

    UpdateCommands();
    InitForm();
}

TFormZubRecordGrid::~TFormZubRecordGrid()
{
    // the view goes first: on its way out it still reports selection and
    // focus changes, which read the columns and events of this form
    Grid->selectionModel()->disconnect(this);
    delete PanelMain;
    PanelMain = nullptr;
    Grid = nullptr;
    PanelToolbar = nullptr;
}

TZubDbsBase *TFormZubRecordGrid::Database()
{
    try {
        return GetDbs();
    } catch (const QKException &) {
        return nullptr;
    }
}

void TFormZubRecordGrid::ReadRecord(const QStringList &keys, TZubRecord &record)
{
    record.Clear();
    if (OnLoadRecord)
        OnLoadRecord(Database(), keys, record);
}

QString TFormZubRecordGrid::ColumnLanguage(int column)
{
    const THeaderSectionInfo *info = Columns.GetSection(column);
    if (info && info->MultiLanguage && !info->Language.isEmpty()
        && Columns.HasFieldTwice(info->GetTableName(), info->GetFieldName()))
        return info->Language;
    QString language;
    GetDataBaseLanguage(language);
    if (OnGetLanguage)
        OnGetLanguage(language);
    return language;
}

QString TFormZubRecordGrid::StandardCellText(const TZubRecord &record, int column)
{
    const THeaderSectionInfo &info = *Columns.GetSection(column);
    const QString value = TEditFelder::GetFieldValue(info, record);
    TZubDbsBase *database = Database();
    if (info.MultiLanguage && MultiLangTexts && database) {
        QString text;
        database->GetFieldText(
            info.GetTableName(), info.GetFieldName(), text, true, value, ColumnLanguage(column));
        return text;
    }
    if (info.GetFieldName() == kStampField)
        return FormatStamps ? FormatHexStamp(value, StampFormat) : value;
    if (info.DataType == FeldTyp::Boolean) {
        const bool on = value == u"1"_s || value.compare(u"true"_s, Qt::CaseInsensitive) == 0;
        return on ? TranslateW(u"!!Ja"_s, ColumnLanguage(column)) : QString();
    }
    return value;
}

QString TFormZubRecordGrid::CellText(int row, int column)
{
    if (column < 0 || column >= Columns.Count())
        return QString();
    if (Model->IsLimitRow(row))
        return column == 0 ? Model->data(Model->index(row, 0)).toString() : QString();
    TZubDbsBase *database = Database();
    if (!database || !database->IsConnected())
        return QString();
    const TZubRecord *record = Model->RecordOfRow(row);
    if (!record)
        return QString();
    const THeaderSectionInfo &info = *Columns.GetSection(column);
    QString text;
    bool handled = false;
    if (OnGetCellText)
        OnGetCellText(database, *record, info, text, handled);
    if (!handled)
        text = StandardCellText(*record, column);
    if (OnAfterCellText)
        OnAfterCellText(this, row, column, text);
    return text;
}

void TFormZubRecordGrid::Load(TZubQueryHandle query, const QString &table,
    const QStringList &keyFieldNames, const TEditFelder &editFields, int limit, bool &complete,
    const std::function<bool(const TZubRecord &record)> &rowFilter)
{
    Q_UNUSED(table);
    complete = false;
    if (!query)
        return;
    TZubDbsBase *database = Database();
    if (!database)
        return;
    TZubConfig &config = database->GetConfig();
    Model->BeginLoad();
    try {
        // the columns, when the fields or the data language changed
        QString language;
        GetDataBaseLanguage(language);
        bool differs = Columns.Count() != editFields.Count() || language != CaptionLanguage;
        for (int i = 0; !differs && i < editFields.Count(); ++i)
            differs = Columns.GetFeld(i)->Name() != editFields.GetFeld(i)->Name();
        if (differs) {
            CaptionLanguage = language;
            TZubDataBaseDescription dictionary;
            config.GetDataBaseDescription(dictionary);
            Columns.BuildFrom(editFields, dictionary);
            BuildColumns();
            Columns.GetSearchTexts(SavedSearchTexts);
        }
        // the key fields
        QStringList current;
        for (int i = 0; i < KeyFields.Count(); ++i)
            current.append(KeyFields.GetFeld(i)->GetFieldName());
        if (!keyFieldNames.isEmpty() && keyFieldNames != current) {
            KeyFields.Clear();
            for (const QString &name : keyFieldNames) {
                for (int i = 0; i < editFields.Count(); ++i) {
                    if (editFields.GetFeld(i)->GetFieldName() == name) {
                        KeyFields.AddFeld(editFields.GetFeld(i)->Clone());
                        break;
                    }
                }
            }
        }
        // the rows: key values only
        int count = 0;
        TZubRecord record;
        while (!database->AbfrageEof(query)) {
            database->AbfrageGetRecord(query, record);
            if (!rowFilter || rowFilter(record)) {
                ++count;
                if (limit > 0 && count > limit)
                    break;
                QStringList keys;
                KeyFields.GetValues(record, keys);
                Model->AppendKeyRow(keys);
            }
            database->AbfrageNext(query);
        }
        complete = database->AbfrageEof(query);
        if (!complete)
            Model->AppendLimitRow(
                TranslateW(
                    u"!!Die Anzahl der Datensätze wurde beschränkt auf die maximale Anzahl"_s)
                + u' ' + QString::number(GetSelectLimit(config)));
    } catch (...) {
        Model->EndLoad();
        if (OnAfterLoad)
            OnAfterLoad(this);
        throw;
    }
    Model->EndLoad();
    const int sorted
        = Grid->header()->isSortIndicatorShown() ? Grid->header()->sortIndicatorSection() : -1;
    if (sorted >= 0 && sorted < Columns.Count())
        Model->sort(sorted, Grid->header()->sortIndicatorOrder());
    NotLoaded = false;
    if (OnAfterLoad)
        OnAfterLoad(this);
}

void TFormZubRecordGrid::BuildColumns()
{
    TZubDbsBase *database = Database();
    Model->SetColumnCount(Columns.Count());
    m_searchable.assign(size_t(Columns.Count()), false);
    if (!database)
        return;
    TZubConfig &config = database->GetConfig();
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    TColumnWidths widths;
    ComputeColumnWidths(Columns, dictionary, painter, Grid->font(), widths,
        GetMaxDefColWidth(config), GetMinDefColWidth(config));
    painter.end();
    UpdateCaptions();
    QHeaderView *header = Grid->header();
    header->setSortIndicatorShown(false);
    for (int i = 0; i < Columns.Count(); ++i) {
        const THeaderSectionInfo &column = *Columns.GetSection(i);
        int width = i < widths.Pixels.size() ? widths.Pixels[i] : 60;
        if (column.DataType == FeldTyp::Boolean || column.DataType == FeldTyp::Zusatzgrafik)
            width = qMax(width, 16);
        header->resizeSection(i, width);
        bool visible = column.Visible;
        if (visible && OnIsColumnVisible)
            OnIsColumnVisible(column, visible);
        Grid->setColumnHidden(i, !visible);
        if (!visible || IsMemoOrBlob(column.DataType))
            continue;
        bool searchable = false;
        if (!IsArrayColumn(column) && OnIsColumnSearchable)
            OnIsColumnSearchable(column, searchable);
        m_searchable[size_t(i)] = searchable;
        bool sortable = false;
        if (OnIsColumnSortable)
            OnIsColumnSortable(column, sortable);
        if (sortable) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(i, Qt::AscendingOrder);
        }
    }
}

void TFormZubRecordGrid::UpdateCaptions()
{
    TZubDbsBase *database = Database();
    if (!database)
        return;
    TZubConfig &config = database->GetConfig();
    Columns.GetColumnCaptions(
        config, config.GetViewerLanguage(), Captions, EditGlobals().CaptionMode);
    for (int i = 0; i < Captions.size() && i < Columns.Count(); ++i) {
        if (OnGetColumnCaption) {
            bool handled = false;
            OnGetColumnCaption(database, *Columns.GetSection(i), Captions[i], handled);
        }
    }
    Model->CaptionsChanged();
}

bool TFormZubRecordGrid::IsColumnSearchable(int column) const
{
    return column >= 0 && column < int(m_searchable.size()) && m_searchable[size_t(column)];
}

void TFormZubRecordGrid::SetSearchText(int column, const QString &text)
{
    if (THeaderSectionInfo *info = Columns.GetSection(column)) {
        info->SearchText = text;
        Model->CaptionsChanged();
    }
}

void TFormZubRecordGrid::StartSearch()
{
    TStuecklistenFelder columns;
    for (int i = 0; i < Columns.Count(); ++i) {
        std::unique_ptr<TStuecklistenFeld> copy = Columns.GetFeld(i)->Clone();
        if (copy->MultiLanguage)
            copy->Language = ColumnLanguage(i);
        columns.Add(std::move(copy));
    }
    Columns.GetSearchTexts(SavedSearchTexts);
    if (OnSearch)
        OnSearch(columns, SavedSearchTexts);
}

void TFormZubRecordGrid::SortByColumn(int column, Qt::SortOrder order)
{
    Columns.ClearSort();
    Grid->header()->setSortIndicatorShown(true);
    Grid->header()->setSortIndicator(column, order);
    Model->sort(column, order);
}

// --- rows ----------------------------------------------------------------------------

const TZubRecord *TFormZubRecordGrid::GetRecordOfRow(int row)
{
    return Model->RecordOfRow(row);
}

const TZubRecord *TFormZubRecordGrid::GetSelectedRecord()
{
    return GetRecordOfRow(FocusedIndex());
}

QList<int> TFormZubRecordGrid::SelectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = Grid->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormZubRecordGrid::GetSelectedRecords(TZubRecords &records)
{
    records.Clear();
    const QList<int> rows = SelectedRows();
    for (int row : rows) {
        if (const TZubRecord *record = GetRecordOfRow(row))
            records.Add(*record);
    }
}

int TFormZubRecordGrid::FindRow(const QStringList &keys)
{
    const int focused = FocusedIndex();
    if (focused >= 0 && Model->KeysOfRow(focused) == keys && !Model->IsLimitRow(focused))
        return focused;
    for (int row = 0; row < Model->rowCount(); ++row) {
        if (!Model->IsLimitRow(row) && Model->KeysOfRow(row) == keys)
            return row;
    }
    return -1;
}

int TFormZubRecordGrid::FindRowBackwards(const QStringList &keys, int start)
{
    if (start < 0 || start >= Model->rowCount())
        return -1;
    for (int row = start; row >= 0; --row) {
        if (!Model->IsLimitRow(row) && Model->KeysOfRow(row) == keys)
            return row;
    }
    return -1;
}

void TFormZubRecordGrid::FocusRecord(const TZubRecord &record)
{
    QStringList keys;
    KeyFields.GetValues(record, keys);
    const int row = FindRow(keys);
    if (row >= 0)
        FocusRow(row);
}

void TFormZubRecordGrid::FocusRow(int row)
{
    if (row < 0 || row >= Model->rowCount())
        return;
    Grid->selectionModel()->clearSelection();
    const QModelIndex index = Model->index(row, 0);
    Grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(index);
    if (isVisible() && isEnabled())
        Grid->setFocus();
}

void TFormZubRecordGrid::RefreshRow(const QStringList &keys)
{
    const int row = FindRow(keys);
    if (row >= 0)
        Model->RefreshRow(row);
}

void TFormZubRecordGrid::DeleteRow(int index)
{
    Model->RemoveRow(index);
}

bool TFormZubRecordGrid::IsEmpty() const
{
    return Model->rowCount() == 0;
}

int TFormZubRecordGrid::SelectedCount() const
{
    return int(Grid->selectionModel()->selectedRows().size());
}

int TFormZubRecordGrid::FocusedIndex() const
{
    const QModelIndex current = Grid->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFormZubRecordGrid::SelectRowIndex(int index)
{
    if (index < 0 || index >= Model->rowCount())
        return;
    FocusRow(index);
    if (OnSelectionChanged)
        OnSelectionChanged(this);
    UpdateCommands();
}

void TFormZubRecordGrid::CurrentRowChanged()
{
    if (OnSelectionChanged)
        OnSelectionChanged(this);
    UpdateCommands();
}

// --- form life -----------------------------------------------------------------------

void TFormZubRecordGrid::SetActive(bool active)
{
    TZubForm::SetActive(active);
    if (active) {
        GetDataBaseLanguage(CaptionLanguage);
        UpdateCommands();
        RefreshOnIdle = true;
    }
}

void TFormZubRecordGrid::DoIdle(bool &done)
{
    TZubDbsBase *database = Database();
    if (!IsActive() || !database || !database->IsConnected())
        return;
    TZubForm::DoIdle(done);
    UpdateCommands();
    SpinToolbar->DoIdle(done);
    if (RefreshOnIdle) {
        RefreshOnIdle = false;
        QMetaObject::invokeMethod(
            this, [this] { Grid->viewport()->update(); }, Qt::QueuedConnection);
    }
}

void TFormZubRecordGrid::DatabaseStateChanged()
{
    TZubForm::DatabaseStateChanged();
    TZubDbsBase *database = Database();
    if (database && database->IsConnected())
        return;
    Model->Clear();
    Model->SetColumnCount(0);
    KeyFields.Clear();
    Columns.Clear();
    SavedSearchTexts.clear();
    Captions.clear();
}

void TFormZubRecordGrid::EmbedInto(QWidget *parent)
{
    QWidget *target = parent != nullptr ? parent : this;
    if (PanelMain->parentWidget() != target)
        PanelMain->setParent(target);
    if (target->layout() == nullptr) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (target->layout()->indexOf(PanelMain) < 0)
        target->layout()->addWidget(PanelMain);
    PanelMain->show();
}

void TFormZubRecordGrid::SetHtmlCells(bool flag)
{
    HtmlCells = flag;
    BuildColumns();
}

void TFormZubRecordGrid::SetCommandsEnabled(bool flag)
{
    CommandsEnabled = flag;
    PanelToolbar->setVisible(flag);
    UpdateCommands();
}

void TFormZubRecordGrid::GetSortFields(TEditFelder &list) const
{
    Columns.GetSortFields(list);
}

void TFormZubRecordGrid::UpdateCommands()
{
    const bool focused = FocusedIndex() >= 0 && !Model->IsLimitRow(FocusedIndex());
    const QList<QAction *> all { miNeu, miEdit, miDelete, miCreateCopy, miUsage, miCopyRecord };
    if (!CommandsEnabled) {
        for (QAction *item : all)
            item->setVisible(false);
        miCopy->setVisible(focused);
        miCopy->setEnabled(focused);
        miUsage->setVisible(focused);
        miUsage->setEnabled(focused);
        return;
    }
    miNeu->setVisible(bool(OnNew));
    miEdit->setVisible(bool(OnEdit));
    miDelete->setVisible(bool(OnDelete));
    miCreateCopy->setVisible(bool(OnCreateCopy));
    miUsage->setVisible(bool(OnUsage));
    miCopyRecord->setVisible(bool(OnCopyRecord));
    miCopy->setVisible(true);
    bool canNew = true;
    const TZubRecord *record = focused ? GetSelectedRecord() : nullptr;
    if (OnCanNew)
        OnCanNew(this, record, canNew);
    miNeu->setEnabled(canNew);
    for (QAction *item : { miEdit, miDelete, miCreateCopy, miUsage, miCopy, miCopyRecord })
        item->setEnabled(focused);
    if (OnUpdateCommands)
        OnUpdateCommands(0, 0, record);
}

bool TFormZubRecordGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && OnDelete) {
            OnDelete(this);
            return true;
        }
        if (event->type() == QEvent::KeyRelease
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2 && OnEdit) {
            OnEdit(this);
            return true;
        }
    }
    return TZubForm::eventFilter(watched, event);
}

// --- copying -------------------------------------------------------------------------

void TFormZubRecordGrid::EmitCopy(const QString &text)
{
    if (OnCopyText)
        OnCopyText(text);
    else if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void TFormZubRecordGrid::CopyCell()
{
    const int row = FocusedIndex();
    if (row < 0 || Model->IsLimitRow(row))
        return;
    QString text = CellText(row, ClickColumn);
    if (text.startsWith(u"<html>"_s))
        text = HtmlToText(text);
    EmitCopy(CopyCellText(text));
}

namespace
{

QStringList RowCells(TFormZubRecordGrid &grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid.Columns.Count(); ++column) {
        if (grid.Grid->isColumnHidden(column))
            continue;
        QString text = grid.CellText(row, column);
        if (text.startsWith(u"<html>"_s))
            text = HtmlToText(text);
        cells.append(text);
    }
    return cells;
}

} // namespace

void TFormZubRecordGrid::CopyRows()
{
    QList<QStringList> lines;
    const QList<int> rows = SelectedRows();
    for (int row : rows) {
        if (!Model->IsLimitRow(row))
            lines.append(RowCells(*this, row));
    }
    EmitCopy(CopyLinesText(lines));
}

void TFormZubRecordGrid::CopyColumn()
{
    QList<QStringList> lines;
    for (int row = 0; row < Model->rowCount(); ++row) {
        if (Model->IsLimitRow(row))
            continue;
        QString text = CellText(row, ClickColumn);
        if (text.startsWith(u"<html>"_s))
            text = HtmlToText(text);
        lines.append({ text });
    }
    EmitCopy(CopyLinesText(lines));
}

void TFormZubRecordGrid::CopyAll()
{
    QList<QStringList> lines;
    for (int row = 0; row < Model->rowCount(); ++row) {
        if (!Model->IsLimitRow(row))
            lines.append(RowCells(*this, row));
    }
    EmitCopy(CopyLinesText(lines));
}

#include "moc_zub_record_grid.cpp"
