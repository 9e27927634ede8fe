#pragma once

// TFormZubRecordGrid: the reusable grid of one table query. One column per
// editable field; while loading only the key values of the rows are read, a
// row's full record (TCacheRec) is read through OnLoadRecord when the row is
// first painted, and a row whose record is gone vanishes then. Loading
// stops at the row limit and appends a limit row, which stays last in every
// order. Table-specific steps are events the owner sets; commands come as a
// context menu and as the button bar that mirrors it.
//
// TZubRecordGridModel is the flat item model behind the tree view.

#include "authoring/zub_edit_felder.h"

#include "model/zub_record.h"
#include "ui/widgets/zub_form.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QMimeData;
class QPainter;
class QRect;
class QTreeView;
class TPngImageList;
class TFormQKEditSpinToolbar;
class TVisObject;
class TZubDbsBase;

using TZubQueryHandle = quintptr;

// The data of a row that was read.
class TCacheRec
{
public:
    TZubRecord Record;
    TZubRecord Texts; // computed multilingual and HTML texts by key
    int ImageIndex = -1;
    int ImageIndex2 = -1;
    bool PicturesComputed = false; // the picture events were asked
    bool HasImage() const { return ImageIndex >= 0; }
    bool HasImage2() const { return ImageIndex2 >= 0; }
};

class TFormZubRecordGrid;

class TZubRecordGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The limit row answers true here.
    static constexpr int LimitRowRole = Qt::UserRole + 1;
    // Display text as HTML ("<html>…") where the grid formats it so.
    static constexpr int HtmlRole = Qt::UserRole + 2;
    // The mime type of rows dragged out of the grid: their key values, one
    // row per line, tab-separated.
    static const QString RowKeysMimeType;

    explicit TZubRecordGridModel(TFormZubRecordGrid *grid);
    ~TZubRecordGridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

    // --- rows --------------------------------------------------------------------
    void Clear();
    void BeginLoad();
    void AppendKeyRow(const QStringList &keys);
    void AppendLimitRow(const QString &message);
    void EndLoad();
    void SetColumnCount(int count);
    void RemoveRow(int row);
    bool IsLimitRow(int row) const;
    // The row's record, read now when needed; null for the limit row or a
    // row whose record is gone.
    const TZubRecord *RecordOfRow(int row) const;
    // The key values the row was loaded with.
    QStringList KeysOfRow(int row) const;
    // Drops the row's cached record; it is read again when next needed.
    void RefreshRow(int row);
    void CaptionsChanged();
    // The row's cache when it was read (nullptr otherwise); never reads.
    TCacheRec *CacheOfRow(int row) const;
    // Whether the row draws its cells as HTML.
    bool IsHtmlRow(int row) const;
    void SetHtmlRow(int row);
    // Repaints every row, as after a change of the pictures or texts.
    void RepaintAll();

private:
    struct TRow {
        QStringList Keys;
        std::unique_ptr<TCacheRec> Cache;
        bool Limit = false;
        bool Html = false; // the row's cells are drawn as HTML
        QString LimitMessage;
    };
    TRow *Loaded(int row) const;
    void RemoveGoneRow(const TRow *row);

    TFormZubRecordGrid *m_grid;
    std::vector<std::unique_ptr<TRow>> m_rows;
    int m_columns = 0;
    bool m_loading = false;
};

// Cells whose text starts with "<html>" are drawn as rich text; their
// pictures come from the grid (OnHtmlImageNeeded, else the value display).
class THtmlCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    THtmlCellDelegate(TFormZubRecordGrid *grid, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void PaintCell(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    TFormZubRecordGrid *m_grid;
};

class TFormZubRecordGrid : public TZubForm
{
    Q_OBJECT

public:
    using TNotify = std::function<void(QObject *sender)>;

    explicit TFormZubRecordGrid(QWidget *owner = nullptr);
    ~TFormZubRecordGrid() override;

    // --- components ------------------------------------------------------------------
    QWidget *PanelMain = nullptr;
    QWidget *PanelToolbar = nullptr;
    QTreeView *Grid = nullptr;
    TZubRecordGridModel *Model = nullptr;
    QMenu *PopupGrid = nullptr;
    QAction *miNeu = nullptr;
    QAction *miEdit = nullptr;
    QAction *miDelete = nullptr;
    QAction *miCreateCopy = nullptr;
    QAction *miCopy = nullptr;
    QAction *miCopyRecord = nullptr;
    QAction *miCopyCell = nullptr;
    QAction *miCopyRow = nullptr;
    QAction *miCopyCol = nullptr;
    QAction *miCopyAll = nullptr;
    QAction *miUsage = nullptr;
    QMenu *PopupHeader = nullptr;
    QAction *miSearchAll = nullptr;
    QAction *miSearchUnused = nullptr;
    QAction *miLastSearch = nullptr;
    QAction *miPicturesAsText = nullptr;
    QAction *miSort = nullptr;
    QAction *miSortUp = nullptr;
    QAction *miSortDown = nullptr;
    TFormQKEditSpinToolbar *SpinToolbar = nullptr;
    // The pictures of the row commands (owned).
    std::unique_ptr<TPngImageList> ImageListMenu;

    // --- state -----------------------------------------------------------------------
    THeaderSectionInfos Columns;
    TEditFelder KeyFields;
    QStringList Captions;
    QStringList SavedSearchTexts;
    QString CaptionLanguage;
    QString StampFormat = QStringLiteral("yyyymmddhhmm");
    bool NotLoaded = true;
    bool RefreshOnIdle = false;
    bool HeaderCommands = true;
    bool CommandsEnabled = true;
    bool HtmlCells = false;
    bool FormatStamps = true;
    bool MultiLangTexts = true;
    bool PicturesWhenIdle = false;
    int DefaultImageIndex = -1;
    int DefaultImageIndex2 = -1;
    int PopupColumnIndex = -1;
    int ClickColumn = 0;

    // --- events ----------------------------------------------------------------------
    TNotify OnSelectionChanged;
    std::function<void(TZubDbsBase *database, const QStringList &keys, TZubRecord &record)>
        OnLoadRecord;
    std::function<void(const THeaderSectionInfo &column, bool &result)> OnIsColumnVisible;
    std::function<void(const THeaderSectionInfo &column, bool &result)> OnIsColumnSearchable;
    std::function<void(const THeaderSectionInfo &column, bool &result)> OnIsColumnSortable;
    std::function<void(TZubDbsBase *database, const TZubRecord &record,
        const THeaderSectionInfo &column, QString &text, bool &handled)>
        OnGetCellText;
    std::function<void(QObject *sender, int row, int column, QString &text)> OnAfterCellText;
    std::function<void(
        TZubDbsBase *database, const THeaderSectionInfo &column, QString &caption, bool &handled)>
        OnGetColumnCaption;
    std::function<void(QString &language)> OnGetLanguage;
    std::function<void(const TStuecklistenFelder &columns, const QStringList &searchTexts)>
        OnSearch;
    TNotify OnShowAll, OnShowUnused;
    // Never called; being set shows the sort commands of the header menu.
    std::function<void()> OnSortRequest;
    // The image lists of the first and second row picture (not owned).
    std::function<void(TPngImageList *&list)> OnGetImages, OnGetImages2;
    std::function<void(TZubDbsBase *database, const TZubRecord &record,
        const TPngImageList *list, int &index)>
        OnGetImageIndex, OnGetImageIndex2;
    std::function<void(int screenX, int screenY, const TZubRecord *record)> OnContextMenu;
    std::function<void(QObject *sender, int screenX, int screenY)> OnPictureClick;
    std::function<void(QObject *sender, Qt::KeyboardModifiers shift, int screenX, int screenY)>
        OnMouseMoveScreen;
    std::function<void(bool &allow)> OnChanging;
    // Dragging rows inside the grid: the start may add to the mime data (the
    // row keys are there already); OnDragOver decides whether the row under
    // the mouse takes them (no by default).
    std::function<void(QObject *sender, const QList<int> &rows, QMimeData *data)> OnStartDrag;
    std::function<void(QObject *sender, const QMimeData *data, int row, bool &accept)>
        OnDragOver;
    std::function<void(QObject *sender, const QMimeData *data, int row)> OnDragDrop;
    // Drops of data from outside the grid.
    std::function<void(const QMimeData *data, int row, bool &accept)> OnTargetDrag;
    std::function<void(const QMimeData *data, int row)> OnTargetDrop;
    std::function<void(QObject *sender, const QString &source, QImage &picture, bool &handled)>
        OnHtmlImageNeeded;
    // Owner drawing over a painted cell.
    std::function<void(QObject *sender, int row, QPainter *canvas, const QRect &rect, int section)>
        OnItemDraw;
    TNotify OnNew, OnEdit, OnDelete, OnCreateCopy, OnUsage, OnCopyRecord, OnAfterLoad, OnDblClick;
    std::function<void(QObject *sender, const TZubRecord *record, bool &enabled)> OnCanNew;
    std::function<void(int, int, const TZubRecord *record)> OnUpdateCommands;
    // Where copied text goes; the system clipboard unless set.
    std::function<void(const QString &text)> OnCopyText;

    // --- operations ------------------------------------------------------------------
    // Reads the query's rows (keys only) up to the limit; complete tells
    // whether the query was read to its end. Nothing at all for query 0.
    void Load(TZubQueryHandle query, const QString &table, const QStringList &keyFieldNames,
        const TEditFelder &editFields, int limit, bool &complete,
        const std::function<bool(const TZubRecord &record)> &rowFilter = {});
    const TZubRecord *GetSelectedRecord();
    void GetSelectedRecords(TZubRecords &records);
    const TZubRecord *GetRecordOfRow(int row);
    void FocusRecord(const TZubRecord &record);
    void FocusRow(int row);
    int FindRow(const QStringList &keys);
    int FindRowBackwards(const QStringList &keys, int start);
    void RefreshRow(const QStringList &keys);
    void DeleteRow(int index);
    bool IsEmpty() const;
    int SelectedCount() const;
    int FocusedIndex() const;
    void SelectRowIndex(int index);
    void SetActive(bool active) override;
    void DoIdle(bool &done) override;
    void DatabaseStateChanged() override;
    void SettingsChanged() override;
    void EmbedInto(QWidget *parent) override;
    void SetHtmlCells(bool flag);
    void SetCommandsEnabled(bool flag);
    void SetDragAllowed(bool flag);
    void SetImages(TPngImageList *list);
    void SetImages2(TPngImageList *list);
    void SetOnShowAll(TNotify event);
    void SetOnShowUnused(TNotify event);
    void SetOnSearch(
        std::function<void(const TStuecklistenFelder &columns, const QStringList &searchTexts)>
            event);
    void GetSortFields(TEditFelder &list) const;
    void UpdateCommands();
    // Appends a row command with the named picture (none for an unknown name).
    void AddMenuItem(QAction *item, const QString &pictureName);

    // --- header menu ---------------------------------------------------------------
    // Shows and hides the header items for the column under the mouse.
    void PrepareHeaderMenu(int column);
    void SearchAllClick();
    void SearchUnusedClick();
    void LastSearchClick();
    void PicturesAsTextClick();
    void SortMenuClick(Qt::SortOrder order);

    // --- row pictures ----------------------------------------------------------------
    // The row's first and second picture index (-1 for none), computed and
    // cached unless pictures are filled at idle time.
    int RowImageIndex(int row, bool second);
    // One step of the idle fill: both pictures of the first row on screen
    // that lacks one; true when a row was filled.
    bool FillPicturesStep();
    // The hint of the n-th picture in a cell; empty when it has none.
    QString CellHint(int row, int column, int pictureIndex);
    // The picture of an HTML cell's image source.
    QImage HtmlImage(const QString &source);

    // Whether the column offers a search field in the header.
    bool IsColumnSearchable(int column) const;
    void SetSearchText(int column, const QString &text);
    void StartSearch();
    // The text of a cell as the grid shows it (empty for a gone row);
    // wantsHtml tells whether the row is to be drawn as HTML.
    QString CellText(int row, int column, bool *wantsHtml = nullptr);
    // The row's pictures side by side; null without any.
    QImage RowPicture(int row);
    // Copies to the clipboard (OnCopyText): the focused row's cell in
    // ClickColumn, the selected rows, ClickColumn of every row, all rows.
    void CopyCell();
    void CopyRows();
    void CopyColumn();
    void CopyAll();
    // Sorts by the column (the header's sort mark moves there).
    void SortByColumn(int column, Qt::SortOrder order);

    // The data language of a column's texts.
    QString ColumnLanguage(int column);
    TZubDbsBase *Database();
    // The value display; nullptr when the program has none.
    TVisObject *VisObject();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TZubRecordGridModel;
    void ReadRecord(const QStringList &keys, TZubRecord &record);
    QString StandardCellText(const TZubRecord &record, int column);
    void BuildColumns();
    void UpdateCaptions();
    void EmitCopy(const QString &text);
    void CurrentRowChanged();
    QList<int> SelectedRows() const;

    void ShowHeaderSearch(int section);
    void ClearSearchTextsAndCaptions();
    TPngImageList *m_images = nullptr;
    TPngImageList *m_images2 = nullptr;
    TZubDbsBase *m_lastDatabase = nullptr;
    std::vector<bool> m_searchable;
};
