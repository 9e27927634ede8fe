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

#include "catalogue/zub_record.h"
#include "ui/widgets/zub_form.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QTreeView;
class TFormQKEditSpinToolbar;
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

    explicit TZubRecordGridModel(TFormZubRecordGrid *grid);
    ~TZubRecordGridModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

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

private:
    struct TRow {
        QStringList Keys;
        std::unique_ptr<TCacheRec> Cache;
        bool Limit = false;
        QString LimitMessage;
    };
    TRow *Loaded(int row) const;
    void RemoveGoneRow(const TRow *row);

    TFormZubRecordGrid *m_grid;
    std::vector<std::unique_ptr<TRow>> m_rows;
    int m_columns = 0;
    bool m_loading = false;
};

// Cells whose text starts with "<html>" are drawn as rich text.
class THtmlCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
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
    TFormQKEditSpinToolbar *SpinToolbar = nullptr;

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
    void EmbedInto(QWidget *parent) override;
    void SetHtmlCells(bool flag);
    void SetCommandsEnabled(bool flag);
    void GetSortFields(TEditFelder &list) const;
    void UpdateCommands();

    // Whether the column offers a search field in the header.
    bool IsColumnSearchable(int column) const;
    void SetSearchText(int column, const QString &text);
    void StartSearch();
    // The text of a cell as the grid shows it (empty for a gone row).
    QString CellText(int row, int column);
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

    TZubDbsBase *m_lastDatabase = nullptr;
    std::vector<bool> m_searchable;
};
