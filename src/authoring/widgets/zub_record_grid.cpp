/*
 * Shows catalogue records as a flat table in a tree view and turns menu items, keys and mouse
 * presses into callbacks of the owner, which does the actual creating, editing, deleting and
 * searching. Load builds Columns and KeyFields and gives the model key values only; records and
 * cached texts are then asked from the model row by row, and CellText makes plain or HTML text of
 * them. A load that hits its limit ends with a limit row that is no record, so code working on
 * rows has to test IsLimitRow. When the connection goes, the rows, Columns and KeyFields are
 * emptied, and the next Load builds them again.
 */
#include "authoring/widgets/zub_record_grid.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "authoring/zub_edit_settings.h"
#include "authoring/zub_grid_sort.h"

#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_value_pictures.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "ui/widgets/zub_translated.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures_image_list.h"
#include "ui/zub_translate.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace
{

// Columns of these types are neither searchable nor sortable: BuildColumns skips both questions
// for them and PrepareHeaderMenu hides the sort entry.
bool IsMemoOrBlob(quint8 type)
{
    return type == FeldTyp::Memo || type == FeldTyp::Blob;
}

// Tests the flag bit and not the data type. Array columns get their text from GetArrayText and are
// never searchable, but the owner may still declare them sortable.
bool IsArrayColumn(const THeaderSectionInfo &column)
{
    return (column.FieldFlags & FieldFlag::Array) != 0;
}

} // namespace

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
    Grid->setItemDelegate(new THtmlCellDelegate(this, Grid));
    Grid->setDragDropMode(QAbstractItemView::DropOnly);
    Grid->setDragEnabled(false);
    Grid->setAcceptDrops(true);
    Grid->setDropIndicatorShown(true);
    Model = new TZubRecordGridModel(this);
    // A view gets a new selection model with setModel, so this has to stay before the connection
    // to Grid->selectionModel() further down; otherwise the selection signals would come from an
    // object no longer in use.
    Grid->setModel(Model);
    mainLayout->addWidget(Grid, 1);
    layout->addWidget(PanelMain);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(u"PopupGrid"_s);
    // The object name is set from the code name and not from the caption, so an item can be found
    // by name whatever language its caption is in.
    const auto add = [this](QMenu *menu, const QString &name, const QString &caption) {
        QAction *item = Translated(menu->addAction(caption), caption);
        item->setObjectName(name);
        return item;
    };
    miNeu = add(PopupGrid, u"miNeu"_s, u"!!Neu..."_s);
    miEdit = add(PopupGrid, u"miEdit"_s, u"!!Bearbeiten..."_s);
    miDelete = add(PopupGrid, u"miDelete"_s, u"!!Löschen"_s);
    miCreateCopy = add(PopupGrid, u"miCreateCopy"_s, u"!!Kopie erzeugen..."_s);
    PopupGrid->addSeparator();
    auto *copyMenu = Translated(new QMenu(PopupGrid), u"!!Kopieren"_s);
    miCopy = PopupGrid->addMenu(copyMenu);
    miCopy->setObjectName(u"miCopy"_s);
    miCopyRecord = add(copyMenu, u"miCopyRecord"_s, u"!!Datensatz kopieren"_s);
    miCopyCell = add(copyMenu, u"miCopyCell"_s, u"!!Zelle"_s);
    miCopyRow = add(copyMenu, u"miCopyRow"_s, u"!!Zeile"_s);
    miCopyCol = add(copyMenu, u"miCopyCol"_s, u"!!Spalte"_s);
    miCopyAll = add(copyMenu, u"miCopyAll"_s, u"!!Alles"_s);
    miUsage = add(PopupGrid, u"miUsage"_s, u"!!Verwendung"_s);

    // Takes a pointer to the member and not the handler itself, so the handler is looked up when
    // the item is triggered. The owner can set or replace it after construction, and an empty one
    // makes the click do nothing.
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
    // The toolbar is given the popup menu after its items exist, and before the pictures are set
    // on the same actions below.
    SpinToolbar->Bar->AssignMenu(PopupGrid);
    SpinToolbar->EmbedInto(PanelToolbar);

    Grid->installEventFilter(this);
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // In this case the owner is called from the right mouse press in eventFilter, so opening
        // the popup here as well would show two menus.
        if (OnContextMenu)
            return; // the owner shows its own menu
        // columnAt gives -1 beyond the last column; qMax turns that into column 0, so the cell and
        // column copy commands start from an index that is not negative.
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
    connect(Grid->header(), &QHeaderView::sectionClicked, this,
        &TFormZubRecordGrid::ShowHeaderSearch);

    // the header menu
    PopupHeader = new QMenu(this);
    PopupHeader->setObjectName(u"PopupHeader"_s);
    miSearchAll = add(PopupHeader, u"miSearchAll"_s, u"!!Alle Datensätze anzeigen"_s);
    miSearchUnused
        = add(PopupHeader, u"miSearchUnused"_s, u"!!Nicht verwendete Datensätze anzeigen"_s);
    miLastSearch = add(PopupHeader, u"miLastSearch"_s, u"!!Letzte Suche wiederholen"_s);
    miPicturesAsText = add(PopupHeader, u"miPicturesAsText"_s, u"!!Bilder als Text anzeigen"_s);
    auto *sortMenu = new QMenu(TranslateW(u"!!Nach Spalte sortieren"_s), PopupHeader);
    miSort = PopupHeader->addMenu(sortMenu);
    miSort->setObjectName(u"miSort"_s);
    miSortUp = add(sortMenu, u"miSortUp"_s, u"!!Aufsteigend"_s);
    miSortDown = add(sortMenu, u"miSortDown"_s, u"!!Absteigend"_s);
    miSearchAll->setCheckable(true);
    miSearchUnused->setCheckable(true);
    connect(miSearchAll, &QAction::triggered, this, &TFormZubRecordGrid::SearchAllClick);
    connect(miSearchUnused, &QAction::triggered, this, &TFormZubRecordGrid::SearchUnusedClick);
    connect(miLastSearch, &QAction::triggered, this, &TFormZubRecordGrid::LastSearchClick);
    connect(miPicturesAsText, &QAction::triggered, this,
        &TFormZubRecordGrid::PicturesAsTextClick);
    connect(miSortUp, &QAction::triggered, this, [this] { SortMenuClick(Qt::AscendingOrder); });
    connect(
        miSortDown, &QAction::triggered, this, [this] { SortMenuClick(Qt::DescendingOrder); });
    Grid->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The entries depend on the column under the mouse, so they are set up on each opening,
        // before the menu is shown.
        PrepareHeaderMenu(Grid->header()->logicalIndexAt(at));
        PopupHeader->popup(Grid->header()->mapToGlobal(at));
    });

    // the pictures of the row commands
    ImageListMenu = std::make_unique<TPngImageList>();
    const QList<QPair<QAction *, QString>> pictures { { miNeu, u"ImgNew"_s },
        { miEdit, u"ImgEdit"_s }, { miDelete, u"ImgDelete"_s }, { miCreateCopy, u"ImgCopy"_s },
        { miCopy, u"ImgToClipboard"_s }, { miUsage, u"ImgUsage"_s } };
    for (const auto &[item, name] : pictures) {
        // The picture just added is the last one of the list, hence Count() - 1. An action whose
        // picture cannot be added keeps no icon.
        if (AddNamedPictureToImageList(*ImageListMenu, name))
            item->setIcon(ImageListMenu->Icon(ImageListMenu->Count() - 1));
    }

    Grid->viewport()->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held, and OnMouseMoveScreen would
    // miss plain hovering.
    Grid->viewport()->setMouseTracking(true);

    UpdateCommands();
    InitForm();
}

TFormZubRecordGrid::~TFormZubRecordGrid()
{
    // the view goes first: on its way out it still reports selection and
    // focus changes, which read the columns and events of this form
    Grid->selectionModel()->disconnect(this);
    Grid->viewport()->removeEventFilter(this);
    Grid->removeEventFilter(this);
    // Deleted by hand and not left to the form's own child cleanup, because EmbedInto can hand the
    // panel to another parent. Grid and PanelToolbar are children of it and go with it, which is
    // why their pointers are cleared next.
    delete PanelMain;
    PanelMain = nullptr;
    Grid = nullptr;
    PanelToolbar = nullptr;
}

// Turns the exception of GetVisObject into a null pointer, so painting and hint code can go on
// without a display object. Callers have to test the result.
TVisObject *TFormZubRecordGrid::VisObject()
{
    try {
        return GetVisObject();
    } catch (const QKException &) {
        return nullptr;
    }
}

// Works like VisObject: a QKException becomes null. Idle, paint and state code calls this at times
// when there may be no database.
TZubDbsBase *TFormZubRecordGrid::Database()
{
    try {
        return GetDbs();
    } catch (const QKException &) {
        return nullptr;
    }
}

// Clears the record first, so without a handler, or when the handler finds nothing, the caller
// gets no values left from an earlier row. The database handed on can be null.
void TFormZubRecordGrid::ReadRecord(const QStringList &keys, TZubRecord &record)
{
    record.Clear();
    if (OnLoadRecord)
        OnLoadRecord(Database(), keys, record);
}

// A column's own language counts only when the same field stands in the grid more than once, as
// with one text shown in two languages side by side. A field that occurs once follows the data
// language, which the owner can override through OnGetLanguage.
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

// Plain text for cells without HTML and without a text from the owner. The column index must be
// valid, since the section is dereferenced unchecked; CellText tests it beforehand.
QString TFormZubRecordGrid::StandardCellText(const TZubRecord &record, int column)
{
    const THeaderSectionInfo &info = *Columns.GetSection(column);
    const QString value = TEditFelder::GetFieldValue(info, record);
    if (info.GetFieldName() == TimeStampField)
        return FormatStamps ? FormatHexStamp(value, StampFormat) : value;
    if (info.DataType == FeldTyp::Boolean) {
        // Both "1" and "true" in any letter case count as set. A cell that is not set stays empty
        // and shows no word for no.
        const bool on = value == u"1"_s || value.compare(u"true"_s, Qt::CaseInsensitive) == 0;
        return on ? TranslateW(u"!!Ja"_s, ColumnLanguage(column)) : QString();
    }
    return value;
}

// Tries the sources in a fixed order: texts in the data language, array texts, the owner's own
// text, HTML by the dictionary, and last StandardCellText. Returns an empty string for a bad
// index, a lost connection or a row without record. wantsHtml may be null; otherwise it tells the
// caller to render the text as HTML.
QString TFormZubRecordGrid::CellText(int row, int column, bool *wantsHtml)
{
    if (wantsHtml)
        *wantsHtml = false;
    if (column < 0 || column >= Columns.Count())
        return QString();
    // The limit row has no record behind it. Its message stands in column 0 and the other columns
    // stay empty.
    if (Model->IsLimitRow(row))
        return column == 0 ? Model->data(Model->index(row, 0)).toString() : QString();
    TZubDbsBase *database = Database();
    if (!database || !database->IsConnected())
        return QString();
    const TZubRecord *record = Model->RecordOfRow(row);
    TCacheRec *cache = Model->CacheOfRow(row);
    if (!record || !cache)
        return QString();
    const THeaderSectionInfo &info = *Columns.GetSection(column);
    const QString table = info.GetTableName();
    const QString field = info.GetFieldName();
    const QString value = TEditFelder::GetFieldValue(info, *record);
    TVisObject *display = VisObject();
    QString text;
    if (info.MultiLanguage) {
        if (!MultiLangTexts) {
            text = value;
        } else {
            // computed once per row and language
            const QString language = ColumnLanguage(column);
            // The language is part of the key, so after a change of language a new text is fetched
            // while the old one stays usable. Table "T", field "F" and language "de" give "TF_de".
            const QString key = table + field + u'_' + language;
            if (cache->Texts.HasField(key)) {
                text = cache->Texts.Value(key);
            } else {
                database->GetFieldText(table, field, text, true, value, language);
                if (HtmlCells && display) {
                    const QString html = display->GetHtmlText(table, field, text,
                        TVisObject::TypeOfField, true, nullptr, language);
                    // HTML replaces the plain text only when there is some, so a field without an
                    // HTML form still shows its text.
                    if (!html.isEmpty())
                        text = html;
                }
                cache->Texts.SetValue(key, text);
            }
            // The cache keeps just the text and not whether it is HTML, so this is read from the
            // text's beginning on each call, for cached and fresh texts alike.
            if (wantsHtml && text.startsWith(u"<html>"_s))
                *wantsHtml = true;
        }
    } else if (IsArrayColumn(info)) {
        database->GetArrayText(table, field, text, nullptr, value);
    } else {
        bool handled = false;
        if (OnGetCellText) {
            OnGetCellText(database, *record, info, text, handled);
            if (wantsHtml)
                *wantsHtml = true;
        }
        if (!handled) {
            QString html;
            if (HtmlCells && display) {
                // This suffix keeps the entry apart from the language texts, which are stored in
                // the same cache under table and field too.
                const QString key = table + field + u"_html"_s;
                if (cache->Texts.HasField(key)) {
                    html = cache->Texts.Value(key);
                } else {
                    html = display->GetHtmlTextByDictionary(
                        table, field, value, nullptr, true, ColumnLanguage(column));
                    // An empty result is stored too, so a field without HTML is not looked up
                    // again on each repaint.
                    cache->Texts.SetValue(key, html);
                }
            }
            if (!html.isEmpty()) {
                if (wantsHtml)
                    *wantsHtml = true;
                // The time stamp is formatted from the value on each call instead of taking the
                // cached HTML, so a change of FormatStamps or StampFormat takes effect without
                // clearing the cache.
                if (field == TimeStampField) {
                    text = u"<html>"_s
                        + TextToHtml(FormatStamps ? FormatHexStamp(value, StampFormat) : value,
                            false, false)
                        + u"</html>"_s;
                } else if (info.DataType == FeldTyp::Zusatzgrafik && info.PicturesAsText) {
                    // The column is switched to text by PicturesAsTextClick. The display text is
                    // still wrapped as HTML, because wantsHtml is already set.
                    text = u"<html>"_s
                        + TextToHtml(display->GetDisplayText(
                                         table, field, value, ColumnLanguage(column)),
                            false, false)
                        + u"</html>"_s;
                } else {
                    text = html;
                }
            } else {
                text = StandardCellText(*record, column);
            }
        }
    }
    // Runs after the cache was filled, so the owner's change is not stored and the handler is
    // called each time the text is asked for. Keep such handlers quick. The early returns above do
    // not reach it.
    if (OnAfterCellText)
        OnAfterCellText(this, row, column, text);
    return text;
}

// Gives the first or second picture index of a row, or -1 for none. What is already known in the
// row's cache is returned at once; otherwise it is either computed here or, with PicturesWhenIdle,
// left to FillPicturesStep.
int TFormZubRecordGrid::RowImageIndex(int row, bool second)
{
    TCacheRec *cache = Model->CacheOfRow(row);
    const TZubRecord *record = Model->RecordOfRow(row);
    if (!cache || !record)
        return -1;
    // A reference into the cache, not a copy: the handlers below write to the cache, and the final
    // return reads the value they set.
    int &index = second ? cache->ImageIndex2 : cache->ImageIndex;
    if (index >= 0 || cache->PicturesComputed)
        return index;
    TPngImageList *list = second ? m_images2 : m_images;
    if (PicturesWhenIdle) {
        // the default picture until the idle fill computed the row's own
        const int fallback = second ? DefaultImageIndex2 : DefaultImageIndex;
        // The fallback is not written to the cache. Storing it would make the row look finished,
        // and its own picture would never be computed.
        return list && fallback >= 0 && fallback < list->Count() ? fallback : -1;
    }
    if (OnGetImageIndex && !cache->HasImage())
        OnGetImageIndex(Database(), *record, m_images, cache->ImageIndex);
    if (OnGetImageIndex2 && !cache->HasImage2())
        OnGetImageIndex2(Database(), *record, m_images2, cache->ImageIndex2);
    // Set even if no handler found a picture, so that a row without one is not asked about again.
    // Both indexes are handled in one go, whichever of them was requested.
    cache->PicturesComputed = true;
    return index;
}

// Puts the row's pictures side by side, the first one on the left. Returns a null image without
// any picture and the picture itself when there is only one.
QImage TFormZubRecordGrid::RowPicture(int row)
{
    QList<QImage> parts;
    const int first = RowImageIndex(row, false);
    if (m_images && first >= 0 && first < m_images->Count())
        parts.append(m_images->Image(first));
    const int second = RowImageIndex(row, true);
    if (m_images2 && second >= 0 && second < m_images2->Count())
        parts.append(m_images2->Image(second));
    if (parts.isEmpty())
        return QImage();
    if (parts.size() == 1)
        return parts.first();
    // The widths add up and the taller picture sets the height: 16 x 16 and 16 x 20 give 32 x 20.
    // The lower picture is aligned to the top and the rest stays transparent.
    QImage both(parts[0].width() + parts[1].width(), qMax(parts[0].height(), parts[1].height()),
        QImage::Format_ARGB32_Premultiplied);
    both.fill(Qt::transparent);
    QPainter painter(&both);
    painter.drawImage(0, 0, parts[0]);
    painter.drawImage(parts[0].width(), 0, parts[1]);
    return both;
}

// Computes the pictures of at most one row per call, starting from the top visible row, so that
// idle time is used in small steps. Returns true if a row was done and false when nothing visible
// is left to do.
bool TFormZubRecordGrid::FillPicturesStep()
{
    if (!PicturesWhenIdle || Model->rowCount() == 0)
        return false;
    const QModelIndex top = Grid->indexAt(QPoint(1, 1));
    const int first = top.isValid() ? top.row() : 0;
    const int height = Grid->viewport()->height();
    for (int row = first; row < Model->rowCount(); ++row) {
        const QRect rect = Grid->visualRect(Model->index(row, 0));
        // Stops at the first row below the visible area; rows further down get their turn after
        // scrolling. The first row is exempt, so at least one row is looked at even when its
        // rectangle is not valid.
        if (row > first && (!rect.isValid() || rect.top() >= height))
            break;
        TCacheRec *cache = Model->CacheOfRow(row);
        const TZubRecord *record = Model->RecordOfRow(row);
        if (!cache || !record || cache->PicturesComputed)
            continue;
        if (!cache->HasImage() && OnGetImageIndex)
            OnGetImageIndex(Database(), *record, m_images, cache->ImageIndex);
        if (!cache->HasImage2() && OnGetImageIndex2)
            OnGetImageIndex2(Database(), *record, m_images2, cache->ImageIndex2);
        cache->PicturesComputed = true;
        // Tells the view that the row has changed, so the default picture shown so far is replaced
        // by the computed one.
        Q_EMIT Model->dataChanged(Model->index(row, 0), Model->index(row, 0));
        return true;
    }
    return false;
}

// pictureIndex counts from 0 within the cell, as several pictures can stand next to each other
// there. Without column, record or display object the hint is empty, and eventFilter then hides
// the tooltip.
QString TFormZubRecordGrid::CellHint(int row, int column, int pictureIndex)
{
    const THeaderSectionInfo *info = Columns.GetSection(column);
    const TZubRecord *record = Model->RecordOfRow(row);
    TVisObject *display = VisObject();
    if (!info || !record || !display)
        return QString();
    QString language;
    GetDataBaseLanguage(language);
    return display->GetPictureHint(info->GetTableName(), info->GetFieldName(), true, pictureIndex,
        language, TEditFelder::GetFieldValue(*info, *record));
}

// Finds the picture an HTML cell refers to by its source. The owner comes first and can also
// answer with an empty picture by setting handled; only otherwise is the display object asked.
QImage TFormZubRecordGrid::HtmlImage(const QString &source)
{
    QImage picture;
    bool handled = false;
    if (OnHtmlImageNeeded)
        OnHtmlImageNeeded(this, source, picture, handled);
    if (handled)
        return picture;
    if (TVisObject *display = VisObject()) {
        TQKPng png;
        if (display->GetValuePicture(png, source, true, 16))
            return png.Image;
    }
    return QImage();
}

// Dropping onto the grid stays possible either way; the flag decides only whether rows can be
// dragged out of it.
void TFormZubRecordGrid::SetDragAllowed(bool flag)
{
    Grid->setDragEnabled(flag);
    Grid->setDragDropMode(flag ? QAbstractItemView::DragDrop : QAbstractItemView::DropOnly);
}

void TFormZubRecordGrid::SetImages(TPngImageList *list)
{
    // Only the pointer is kept and nothing here deletes the list, so the caller has to keep it
    // alive as long as the grid can paint.
    m_images = list;
    Model->RepaintAll();
}

void TFormZubRecordGrid::SetImages2(TPngImageList *list)
{
    m_images2 = list;
    Model->RepaintAll();
}

void TFormZubRecordGrid::AddMenuItem(QAction *item, const QString &pictureName)
{
    if (!item)
        return;
    PopupGrid->addAction(item);
    if (AddNamedPictureToImageList(*ImageListMenu, pictureName))
        item->setIcon(ImageListMenu->Icon(ImageListMenu->Count() - 1));
}

// Fills the grid from an open query. Only records accepted by rowFilter count towards the limit,
// and a limit of 0 or less means none. complete tells whether the query was read to its end.
// Without query or database it returns early, leaves the old rows and does not call OnAfterLoad.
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
        // The owner may exchange the picture lists for each load. It gets a local pointer that
        // starts with the present list, so a handler that does nothing changes nothing.
        if (OnGetImages) {
            TPngImageList *list = m_images;
            OnGetImages(list);
            m_images = list;
        }
        if (OnGetImages2) {
            TPngImageList *list = m_images2;
            OnGetImages2(list);
            m_images2 = list;
        }
        // the columns, when the fields or the data language changed
        QString language;
        GetDataBaseLanguage(language);
        // Compares count, language and field names in order. If all agree, the columns are left
        // alone, so widths and search texts survive a reload. The loop runs only with equal
        // counts, which keeps both indexes in range.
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
        // An empty name list keeps the present key fields. Otherwise they are cloned from the edit
        // fields in the order of the names, taking the first match; a name without an edit field
        // adds nothing.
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
                // Leaves before the record is appended and before AbfrageNext, so the query still
                // stands on the surplus record. With limit 2 and three accepted records, the third
                // makes count 3, two rows are shown and the end is not reached.
                if (limit > 0 && count > limit)
                    break;
                QStringList keys;
                KeyFields.GetValues(record, keys);
                Model->AppendKeyRow(keys);
            }
            database->AbfrageNext(query);
        }
        // Reading exactly as many records as the limit allows still counts as complete, because
        // the loop then ends at the end of the query and not at the break.
        complete = database->AbfrageEof(query);
        if (!complete)
            Model->AppendLimitRow(
                TranslateW(
                    u"!!Die Anzahl der Datensätze wurde beschränkt auf die maximale Anzahl"_s)
                + u' ' + QString::number(GetSelectLimit(config)));
    } catch (...) {
        // EndLoad has to follow BeginLoad on this path too, and the owner still learns that
        // loading is over. The exception then goes on to the caller, with NotLoaded unchanged.
        Model->EndLoad();
        if (OnAfterLoad)
            OnAfterLoad(this);
        throw;
    }
    Model->EndLoad();
    // The rows arrive in the order of the query, so the order shown in the header is applied again
    // after loading. Without a shown indicator the query's order stays.
    const int sorted
        = Grid->header()->isSortIndicatorShown() ? Grid->header()->sortIndicatorSection() : -1;
    if (sorted >= 0 && sorted < Columns.Count())
        Model->sort(sorted, Grid->header()->sortIndicatorOrder());
    NotLoaded = false;
    if (OnAfterLoad)
        OnAfterLoad(this);
}

// Fits the view to Columns: count, widths, captions, visibility, and which columns can be searched
// or sorted. Widths set by the user are lost. Load calls it only when the columns differ;
// SetHtmlCells calls it each time.
void TFormZubRecordGrid::BuildColumns()
{
    TZubDbsBase *database = Database();
    Model->SetColumnCount(Columns.Count());
    // Reset before the test for a database, so without one no column counts as searchable and no
    // answer for an earlier column set remains.
    m_searchable.assign(size_t(Columns.Count()), false);
    if (!database)
        return;
    TZubConfig &config = database->GetConfig();
    TZubDataBaseDescription dictionary;
    config.GetDataBaseDescription(dictionary);
    // Measuring text needs a painter, but nothing is drawn; a picture of one pixel serves as its
    // target.
    QImage scratch(1, 1, QImage::Format_ARGB32);
    QPainter painter(&scratch);
    TColumnWidths widths;
    ComputeColumnWidths(Columns, dictionary, painter, Grid->font(), widths,
        GetMaxDefColWidth(config), GetMinDefColWidth(config));
    painter.end();
    // Has to come before the loop, which reads Captions to make the columns wide enough.
    UpdateCaptions();
    QHeaderView *header = Grid->header();
    header->setSortIndicatorShown(false);
    for (int i = 0; i < Columns.Count(); ++i) {
        const THeaderSectionInfo &column = *Columns.GetSection(i);
        int width = i < widths.Pixels.size() ? widths.Pixels[i] : 60;
        if (column.DataType == FeldTyp::Boolean || column.DataType == FeldTyp::Zusatzgrafik)
            width = qMax(width, 16);
        // a text column is never narrower than its title, so that it says
        // what it holds; the grid scrolls sideways where they do not fit
        const QString title = i < Captions.size() ? Captions[i] : QString();
        // A title 50 pixels wide needs at least 62 with the margin of 12, so a computed width of
        // 40 grows to 62 and one of 90 stays. Boolean and picture columns keep their narrow width,
        // at least 16.
        if (!title.isEmpty() && column.DataType != FeldTyp::Boolean
            && column.DataType != FeldTyp::Zusatzgrafik)
            width = qMax(width, header->fontMetrics().horizontalAdvance(title) + 12);
        header->resizeSection(i, width);
        // The owner is asked only about columns that are visible by themselves, so it can hide a
        // column but not bring a hidden one back.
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
            // There is one indicator for the whole header, so if several columns are sortable it
            // ends up on the last of them. Load then sorts by that column.
            header->setSortIndicatorShown(true);
            header->setSortIndicator(i, Qt::AscendingOrder);
        }
    }
}

// Builds all captions anew in the viewer language, which is not the data language used for the
// cells. Call it after search texts were changed in Columns. Without a database the old captions
// stay.
void TFormZubRecordGrid::UpdateCaptions()
{
    TZubDbsBase *database = Database();
    if (!database)
        return;
    TZubConfig &config = database->GetConfig();
    Columns.GetColumnCaptions(
        config, config.GetViewerLanguage(), Captions, EditGlobals().CaptionMode);
    for (int i = 0; i < Captions.size() && i < Columns.Count(); ++i) {
        // The handler edits the caption in place. Its handled flag is not read, so each change it
        // makes to the text counts.
        if (OnGetColumnCaption) {
            bool handled = false;
            OnGetColumnCaption(database, *Columns.GetSection(i), Captions[i], handled);
        }
    }
    Model->CaptionsChanged();
}

// Accepts any index, including -1. m_searchable is filled by BuildColumns and can be shorter than
// the index asked for, hence the test of its size.
bool TFormZubRecordGrid::IsColumnSearchable(int column) const
{
    return column >= 0 && column < int(m_searchable.size()) && m_searchable[size_t(column)];
}

// Stores the text and refreshes the header, but does not search; that takes a call of StartSearch.
void TFormZubRecordGrid::SetSearchText(int column, const QString &text)
{
    if (THeaderSectionInfo *info = Columns.GetSection(column)) {
        info->SearchText = text;
        Model->CaptionsChanged();
    }
}

// Hands the owner the columns and their search texts. The search itself and the reload that
// follows are up to OnSearch.
void TFormZubRecordGrid::StartSearch()
{
    TStuecklistenFelder columns;
    for (int i = 0; i < Columns.Count(); ++i) {
        // Works on clones, because the language written below is the one valid for this search.
        // Put into Columns itself, it would stick to the column after the data language changed.
        std::unique_ptr<TStuecklistenFeld> copy = Columns.GetFeld(i)->Clone();
        if (copy->MultiLanguage)
            copy->Language = ColumnLanguage(i);
        columns.Add(std::move(copy));
    }
    // Remembered before the handler runs, so LastSearchClick can bring the texts back after they
    // were cleared.
    Columns.GetSearchTexts(SavedSearchTexts);
    if (OnSearch)
        OnSearch(columns, SavedSearchTexts);
}

void TFormZubRecordGrid::ShowHeaderSearch(int section)
{
    if (!IsColumnSearchable(section))
        return;
    // the header's search field over the section
    QHeaderView *header = Grid->header();
    // A temporary input lying over the header section, with the present search text in it. Return
    // starts the search; leaving the field only closes it.
    auto *edit = new QLineEdit(header);
    edit->setObjectName(u"HeaderSearchEdit"_s);
    edit->setText(Columns.GetSearchText(section));
    edit->setGeometry(header->sectionViewportPosition(section), 0, header->sectionSize(section),
        header->height());
    connect(edit, &QLineEdit::returnPressed, this, [this, edit, section] {
        // Cut off first, so a second Return cannot start another search. deleteLater waits for the
        // event loop, which is why edit->text() can still be read below.
        edit->disconnect(this);
        edit->deleteLater();
        SetSearchText(section, edit->text());
        miSearchAll->setChecked(false);
        miSearchUnused->setChecked(false);
        UpdateCaptions();
        StartSearch();
    });
    // Return and loss of focus both end here. After Return the field is already marked for
    // deletion, and asking twice does no harm.
    connect(edit, &QLineEdit::editingFinished, edit, &QObject::deleteLater);
    edit->show();
    edit->setFocus();
}

void TFormZubRecordGrid::ClearSearchTextsAndCaptions()
{
    Columns.ClearSearchTexts();
    UpdateCaptions();
}

void TFormZubRecordGrid::SetOnShowAll(TNotify event)
{
    // The menu entry is shown only with a handler behind it. PrepareHeaderMenu sets this again on
    // each opening, since HeaderCommands can have hidden it in the meantime.
    OnShowAll = std::move(event);
    miSearchAll->setVisible(bool(OnShowAll));
}

void TFormZubRecordGrid::SetOnShowUnused(TNotify event)
{
    OnShowUnused = std::move(event);
    miSearchUnused->setVisible(bool(OnShowUnused));
}

void TFormZubRecordGrid::SetOnSearch(
    std::function<void(const TStuecklistenFelder &columns, const QStringList &searchTexts)> event)
{
    OnSearch = std::move(event);
    miLastSearch->setVisible(bool(OnSearch));
}

// Sets up the header menu for one column. With HeaderCommands off the entries are all hidden and
// PopupColumnIndex stays as it was.
void TFormZubRecordGrid::PrepareHeaderMenu(int column)
{
    const QList<QAction *> items { miSearchAll, miSearchUnused, miLastSearch, miPicturesAsText,
        miSort };
    if (!HeaderCommands) {
        for (QAction *item : items)
            item->setVisible(false);
        return;
    }
    miLastSearch->setVisible(bool(OnSearch));
    miSearchAll->setVisible(bool(OnShowAll));
    miSearchUnused->setVisible(bool(OnShowUnused));
    miSort->setVisible(bool(OnSortRequest));
    miPicturesAsText->setVisible(false);
    // Remembered for the sort and picture commands, which run after the menu has closed. A click
    // beside the columns stores -1, and both commands then do nothing.
    PopupColumnIndex = column;
    const THeaderSectionInfo *info = Columns.GetSection(column);
    if (!info)
        return;
    if (IsMemoOrBlob(info->DataType))
        miSort->setVisible(false);
    if (info->DataType == FeldTyp::Zusatzgrafik && HtmlCells) {
        miPicturesAsText->setVisible(true);
        miPicturesAsText->setText(info->PicturesAsText ? TranslateW(u"!!Grafiken anzeigen"_s)
                                                       : TranslateW(u"!!Grafik-IDs anzeigen"_s));
        miSort->setVisible(false);
    }
}

// Clears the texts in Columns but not SavedSearchTexts, so the last search can still be repeated.
// The two check marks are kept exclusive by hand here and in SearchUnusedClick.
void TFormZubRecordGrid::SearchAllClick()
{
    Columns.ClearSearchTexts();
    miSearchAll->setChecked(true);
    miSearchUnused->setChecked(false);
    UpdateCaptions();
    if (OnShowAll)
        OnShowAll(this);
}

void TFormZubRecordGrid::SearchUnusedClick()
{
    // the captions lose their search texts here too, as with all records
    Columns.ClearSearchTexts();
    miSearchUnused->setChecked(true);
    miSearchAll->setChecked(false);
    UpdateCaptions();
    if (OnShowUnused)
        OnShowUnused(this);
}

void TFormZubRecordGrid::LastSearchClick()
{
    miSearchAll->setChecked(false);
    miSearchUnused->setChecked(false);
    // The saved texts go back into Columns first, because both the captions and StartSearch read
    // them from there.
    Columns.SetSearchTexts(SavedSearchTexts);
    UpdateCaptions();
    StartSearch();
}

void TFormZubRecordGrid::PicturesAsTextClick()
{
    THeaderSectionInfo *info = Columns.GetSection(PopupColumnIndex);
    if (!info)
        return;
    info->PicturesAsText = !info->PicturesAsText;
    // the cached HTML texts of the column no longer hold
    for (int row = 0; row < Model->rowCount(); ++row) {
        // Clears the texts of all columns in the row, not just this one; the others are simply
        // built again when next painted.
        if (TCacheRec *cache = Model->CacheOfRow(row))
            cache->Texts.Clear();
    }
    Model->RepaintAll();
}

// Makes the chosen column the only sort field: in Columns for GetSortFields, in the header for the
// indicator, and in the model for the rows. All three have to agree.
void TFormZubRecordGrid::SortMenuClick(Qt::SortOrder order)
{
    if (PopupColumnIndex < 0 || PopupColumnIndex >= Columns.Count())
        return;
    Columns.ClearSort();
    if (TEditFeld *entry = Columns.GetEditFeld(PopupColumnIndex)) {
        entry->SortIndex = 0;
        entry->SortActive = true;
        entry->SortDescending = order == Qt::DescendingOrder;
    }
    Grid->header()->setSortIndicatorShown(true);
    Grid->header()->setSortIndicator(PopupColumnIndex, order);
    Model->sort(PopupColumnIndex, order);
}

// Sorts from code and expects a valid column. Unlike SortMenuClick it leaves no sort field in
// Columns, so the order is held by the header and the model alone.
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
    // The pointer can be null, for instance for an index outside the rows, so callers have to test
    // it.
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
    // The selection comes in no promised order. Sorted, it gives records and copied lines in the
    // order seen on screen.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TFormZubRecordGrid::GetSelectedRecords(TZubRecords &records)
{
    records.Clear();
    const QList<int> rows = SelectedRows();
    for (int row : rows) {
        // Rows without a record, such as the limit row, are left out, so there can be fewer
        // records than SelectedCount says.
        if (const TZubRecord *record = GetRecordOfRow(row))
            records.Add(*record);
    }
}

// Compares the complete key list, in the order of KeyFields. Returns -1 if no row matches.
int TFormZubRecordGrid::FindRow(const QStringList &keys)
{
    // The focused row is tried first. That saves the search in the usual case, and if two rows
    // have equal keys it keeps the one the user is on.
    const int focused = FocusedIndex();
    if (focused >= 0 && Model->KeysOfRow(focused) == keys && !Model->IsLimitRow(focused))
        return focused;
    for (int row = 0; row < Model->rowCount(); ++row) {
        if (!Model->IsLimitRow(row) && Model->KeysOfRow(row) == keys)
            return row;
    }
    return -1;
}

// Searches from start, which is included, up to row 0. From row 5 with matches in rows 2 and 7 it
// finds row 2.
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

// Selects this single row and scrolls to it; an index out of range is ignored. The change of
// selection reaches the owner through CurrentRowChanged.
void TFormZubRecordGrid::FocusRow(int row)
{
    if (row < 0 || row >= Model->rowCount())
        return;
    Grid->selectionModel()->clearSelection();
    const QModelIndex index = Model->index(row, 0);
    Grid->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grid->scrollTo(index);
    // A hidden or disabled grid does not take the keyboard focus, so filling it in the background
    // does not disturb typing elsewhere.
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
    // Takes the row out of the grid only. Deleting the record is up to the owner.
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

// FocusRow can already have reported the change through the selection model, so OnSelectionChanged
// may run more than once per call, and handlers have to bear that. The explicit call covers the
// case in which no signal came.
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

// Does nothing, not even in the base class, while the form is inactive or the database is not
// connected. Otherwise each call fills the pictures of one more row and brings the commands up to
// date.
void TFormZubRecordGrid::DoIdle(bool &done)
{
    TZubDbsBase *database = Database();
    if (!IsActive() || !database || !database->IsConnected())
        return;
    TZubForm::DoIdle(done);
    FillPicturesStep();
    UpdateCommands();
    SpinToolbar->DoIdle(done);
    if (RefreshOnIdle) {
        RefreshOnIdle = false;
        // The repaint is queued, so it happens after this idle round and not in the middle of it.
        QMetaObject::invokeMethod(
            this, [this] { Grid->viewport()->update(); }, Qt::QueuedConnection);
    }
}

void TFormZubRecordGrid::DatabaseStateChanged()
{
    TZubForm::DatabaseStateChanged();
    TZubDbsBase *database = Database();
    // A connection that has come up needs nothing here; the rows come with the next Load.
    if (database && database->IsConnected())
        return;
    Model->Clear();
    Model->SetColumnCount(0);
    KeyFields.Clear();
    // With no columns left, the next Load finds a different count and builds them anew, even for
    // the same fields as before.
    Columns.Clear();
    SavedSearchTexts.clear();
    Captions.clear();
}

void TFormZubRecordGrid::SettingsChanged()
{
    TZubForm::SettingsChanged();
    if (IsActive()) {
        QString language;
        GetDataBaseLanguage(language);
        if (language != CaptionLanguage) {
            CaptionLanguage = language;
            // A repaint is enough for texts in several languages, since their cache keys contain
            // the language and the new one is fetched when a cell is painted.
            Model->RepaintAll();
        }
    }
    UpdateCaptions();
}

void TFormZubRecordGrid::EmbedInto(QWidget *parent)
{
    // Without a parent the panel comes back into the form itself.
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormZubRecordGrid::SetHtmlCells(bool flag)
{
    HtmlCells = flag;
    // HTML and plain cells are set up alike, so the columns are laid out again, which also resets
    // widths and the sort indicator.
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

// Shows a command if the owner handles it and enables it if a record has the focus. Runs on each
// change of selection and in idle time, so the handlers OnCanNew and OnUpdateCommands should be
// cheap.
void TFormZubRecordGrid::UpdateCommands()
{
    const bool focused = FocusedIndex() >= 0 && !Model->IsLimitRow(FocusedIndex());
    const QList<QAction *> all { miNeu, miEdit, miDelete, miCreateCopy, miUsage, miCopyRecord };
    if (!CommandsEnabled) {
        for (QAction *item : all)
            item->setVisible(false);
        // Copying and usage change no record, so they stay available with the commands switched
        // off, but only on a record row.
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
    // Null on the limit row and without focus; both handlers below have to expect that.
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
    if (Grid && watched == Grid->viewport()) {
        switch (event->type()) {
        case QEvent::ToolTip: {
            // picture columns hint the picture under the mouse
            auto *help = static_cast<QHelpEvent *>(event);
            const QModelIndex index = Grid->indexAt(help->pos());
            const THeaderSectionInfo *info = Columns.GetSection(index.column());
            // An index outside the cells is invalid and has column -1, so the tooltip falls
            // through to the normal handling there.
            if (index.isValid() && info && info->DataType == FeldTyp::Zusatzgrafik) {
                const QRect cell = Grid->visualRect(index);
                // The pictures in a cell are taken as squares as high as the row. With a height of
                // 20, a left edge at 100 and the mouse at 145, 45 / 20 gives index 2, the third
                // picture.
                const int n = cell.height() > 0 ? (help->pos().x() - cell.left()) / cell.height()
                                                : 0;
                const QString hint = CellHint(index.row(), index.column(), n);
                if (hint.isEmpty())
                    QToolTip::hideText();
                else
                    QToolTip::showText(help->globalPos(), hint, Grid->viewport());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint screen = mouse->globalPosition().toPoint();
            const QModelIndex index = Grid->indexAt(mouse->position().toPoint());
            // The owner can refuse to leave the current row. Returning true swallows the press, so
            // the view changes neither focus nor selection. A press on the row that already has
            // the focus is not asked about.
            if (index.isValid() && index.row() != FocusedIndex() && OnChanging) {
                bool allow = true;
                OnChanging(allow);
                if (!allow)
                    return true;
            }
            if (mouse->button() == Qt::RightButton) {
                if (OnContextMenu) {
                    OnContextMenu(screen.x(), screen.y(), GetSelectedRecord());
                } else {
                    ClickColumn = qMax(0, Grid->columnAt(mouse->position().toPoint().x()));
                    UpdateCommands();
                }
            } else if (mouse->button() == Qt::LeftButton && index.isValid() && OnPictureClick
                && Grid->header()->visualIndex(index.column()) == 0
                && !Model->data(index, Qt::DecorationRole).isNull()) {
                const QRect cell = Grid->visualRect(index);
                const QImage picture = RowPicture(index.row());
                // The click has to hit the picture, with 4 pixels to spare: for a cell starting at
                // 0 and a picture 16 wide, positions below 20 count. The press still goes on to
                // the view, so the row is selected too.
                if (mouse->position().x() < cell.left() + picture.width() + 4)
                    OnPictureClick(this, screen.x(), screen.y());
            }
            break;
        }
        case QEvent::MouseMove:
            if (OnMouseMoveScreen) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                const QPoint screen = mouse->globalPosition().toPoint();
                OnMouseMoveScreen(this, mouse->modifiers(), screen.x(), screen.y());
            }
            break;
        default:
            break;
        }
    }
    if (watched == Grid) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete && OnDelete) {
            // Deleting answers to the key press and editing to the release of F2. Both go straight
            // to the handler and not through the menu item; returning true keeps the key from the
            // grid.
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
    // A handler replaces the clipboard altogether. The four copy commands for cell, rows, column
    // and all end here.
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
    // ClickColumn was set by the last right click, so this copies the cell under that click in the
    // focused row. Like the other copy commands it puts plain text in place of HTML.
    QString text = CellText(row, ClickColumn);
    if (text.startsWith(u"<html>"_s))
        text = HtmlToText(text);
    EmitCopy(CopyCellText(text));
}

namespace
{

// The texts of one row as seen on screen: hidden columns are left out and HTML becomes plain text.
// The cells follow the order of Columns, not an order made by dragging header sections.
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

// Copies the selected rows from top to bottom. The limit row can be selected like any other, so it
// is skipped here.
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

// Takes the clicked column of all rows, selected or not, as lines of one cell each. Each row's
// record is asked from the model, so a long list can take a while.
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
