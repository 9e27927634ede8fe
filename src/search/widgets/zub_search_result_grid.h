#pragma once

// The result grid of every search form: one row per hit (a parts-list row, a
// document passage, a schematic item, a substitution) with HTML cells
// (icons, links, formatted values), a record of the hit's key fields per
// row, natural sort keys, copying and printing. While hits arrive during a
// search painting stays suspended and a timer refreshes the grid now and
// then, so that hundreds of rows do not repaint one by one.

#include "search/widgets/zub_search_paint_hold.h"
#include "search/zub_base_search.h"
#include "search/zub_subst_search.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "viewers/zub_icon_containers.h"

#include <QHash>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QAction;
class QTimer;
class TQKStringGrid;
class TQKGridItem;
class TVisObject;
class TZubConfig;
class TZubDbsBase;

// A column definition: a layout field and its kind.
class TSectionInfo : public TStuecklistenFeld
{
public:
    enum : quint8 { ValueColumn = 0, MaterialIcon = 1, AssemblyIcon = 2, LinkIcons = 3 };
    quint8 Kind = ValueColumn;
    std::unique_ptr<TStuecklistenFeld> Clone() const override;
};

// The column definitions; empty means the free layout.
class TSectionInfos : public TStuecklistenFelder
{
public:
    TSectionInfo *GetSection(int index) const;
};

// What the grid keeps with a row.
class TResultEntryInfo
{
public:
    QMap<QString, QString> Hints; // link target -> hint text
    QStringList RawValues; // one per column as the hit delivered it
    QStringList LinkTargets; // the pictures of the link column
    int SortColumn = -1;
    QString SortKey;
    TZubRecord Record; // "$$ResultType$$" and the hit's key fields
    std::unique_ptr<TSubstSearch> Subst;
    std::unique_ptr<TEDocuSearchResultRecord> EDocu;
};

// One hit as a search form delivers it.
struct TSearchResultRow {
    QString ResultType; // ImgBauteil, ImgDoku, ImgEDocu, ImgSubst
    QStringList IconNames;
    const TEDocuSearchResultRecord *EDocu = nullptr;
    const TSubstSearch *Subst = nullptr;
    QStringList KeyNames;
    QStringList KeyValues;
    QList<std::pair<QString, QString>> CaptionValues;
    QStringList RowTexts;
    const TStuecklistenFelder *Layout = nullptr; // the free layout's fields
    QString Language;
    QMap<QString, QString> LinkHints;
    QStringList LinkTargets;
};

// What a print of the grid hands to the list printer.
struct TResultPrintJob {
    QString Title;
    QList<int> Widths;
    QStringList Captions;
    QList<QStringList> Rows;
};

// Related information asked for from a row: for a part its KATALOG row
// (page empty or "\Usage"), for a document passage the row's record.
struct TRelatedInfoRequest {
    bool Doku = false;
    QString Page;
    TZubRecord Row;
    // The search root from OnGetRoot; empty when it gave none.
    QString RootNumber;
    QString RootVersion;
};

class TFormSearchResultGrid : public QWidget
{
    Q_OBJECT

public:
    static inline const QString ResultTypeField = QStringLiteral("$$ResultType$$");
    static inline const QString ResultWordField = QStringLiteral("$$ResultWord$$");

    explicit TFormSearchResultGrid(QWidget *parent = nullptr);
    ~TFormSearchResultGrid() override;

    // The configuration gives VIEWER\MitIconMat and VIEWER\MitIconBgr; the
    // formatting object the HTML of the values.
    void SetConfig(TZubConfig *config) { m_config = config; }
    void SetVisObject(TVisObject *visObject) { m_visObject = visObject; }
    // The database the related information of a part is read from.
    void SetDatabase(TZubDbsBase *database) { m_database = database; }
    // The language the values are formatted in.
    QString Language;

    // A row whose cell texts equal an existing row's is not added.
    bool NoDuplicates = false;

    std::function<void(TFormSearchResultGrid &sender)> OnOpenResult;
    std::function<void(TFormSearchResultGrid &sender)> OnStopRequest;
    std::function<void(TFormSearchResultGrid &sender, TResultEntryInfo &entry)> OnEntrySelected;
    std::function<bool(TFormSearchResultGrid &sender, QStringList &root)> OnGetRoot;
    std::function<void(TFormSearchResultGrid &sender, const QString &target)> OnLinkClick;
    std::function<void(TFormSearchResultGrid &sender)> OnOrder;
    // Shows related information (the window's related-information page).
    std::function<void(const TRelatedInfoRequest &request)> OnShowRelatedInfo;

    void Setup(const TStuecklistenFelder *layout, bool withIcons, bool withLinks,
        bool withTypeIcon, const QList<std::pair<QString, int>> &extraColumns = {});
    void SetSearchWords(const QStringList &words) { m_searchWords = words; }
    void Clear();
    // A search run: while it adds rows the grid is drawn only now and then
    // (the first rows once the run has lasted QuietMs, then by the timer),
    // and in full at its end, which also shows the not-found text when
    // nothing came. Rows added outside a run show at once.
    void BeginResults();
    // How long a run may go without drawing its first rows: a run that ends
    // sooner draws them once, at its end (measured on ClockMs).
    qint64 QuietMs = TSearchPaintHold::DefaultQuietMs;
    void EndResults();
    void SetNotFoundText(const QString &text);
    void AddResult(const TSearchResultRow &hit);
    // Several hits in one insertion, as AddResult one by one would add them
    // (the first row of a run drawn at once); per hit whether it was added
    // (false: a duplicate left out).
    QList<bool> AddResults(const QList<const TSearchResultRow *> &hits);

    bool GetSelected(const TZubRecord *&record, QString &resultType) const;
    bool GetSelectedEntry(TResultEntryInfo *&entry, QString &resultType) const;
    void CollectSelected(TZubRecords &records, const QString &resultType) const;
    void MoveSelection(int delta);
    void Resort();
    void SetMultiSelect(bool on);
    // The list printer's preview of the visible columns.
    void PrintResults();
    // What the print hands to the list printer.
    TResultPrintJob ResultPrintJob() const;
    int IconIndex(const QString &name, const QImage *picture = nullptr);
    // After the settings changed: the icon cache is refilled, the header
    // rebuilt.
    void SettingsChanged();
    // The selected row's related information; page empty or "\Usage".
    void ShowRelatedInfo(const QString &page);

    // The context menu's entries for the selected row, as on opening it.
    void UpdateMenu();
    // Whether the menu offers to order a part (on unless the program's
    // ordering is switched off).
    void SetOrderingEnabled(bool on) { m_orderingEnabled = on; }
    bool IsOrderingEnabled() const { return m_orderingEnabled; }
    QMenu *ContextMenu() const { return m_menu; }
    QAction *Action(const QString &name) const;

    TQKStringGrid *Grid() const { return m_grid; }
    const TSectionInfos &Sections() const { return m_sections; }
    bool NotFoundShown() const;
    QString NotFoundText() const;
    TResultEntryInfo *Entry(int row) const;
    // The sort key of a row for a column (made once, then cached).
    QString SortKey(int row, int column);
    static QString PriceSortKey(double value);
    TIconContainerPictureList &Icons() { return m_icons; }
    bool PaintingSuspended() const;
    QTimer *RefreshTimer() const { return m_timer; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // the column captions follow the interface language; the rows stay
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildHeader();
    // The captions of the columns in the interface language.
    QStringList ColumnCaptions() const;
    void ApplyWidths();
    void FitColumns();
    // The grid without a field layout: its columns as wide as their content
    // (the widths the user chose kept), the last one taking the rest.
    void FitToContent();
    int SectionWidth(const TSectionInfo &section) const;
    bool ReadSetting(const QString &key) const;
    QString ValueHtml(const TStuecklistenFeld &field, const QString &value) const;
    QString IconHtml(const QString &name);
    QString LinkHtml(const QStringList &targets);
    // A hit's entry (with the record of its type and keys) and, unless its
    // cells are made later from the entry (withCells false, columns of a
    // field layout only), its cells; kinds: the kind of each column.
    std::unique_ptr<TResultEntryInfo> MakeRow(const TSearchResultRow &hit, QStringList &cells,
        bool withCells, const std::vector<quint8> &kinds);
    // Whether the grid's rows get their cells from their entries when the
    // view or a caller first asks for them.
    bool CellsMadeLater() const;
    // The cells of a row of a field layout, made from its entry: the one
    // place that makes them, whether at once or when first asked for.
    QStringList EntryCells(const TResultEntryInfo &entry);
    // Whether a row of the grid or of the pending ones has these cells.
    bool HasRowWithCells(const QStringList &cells, const QList<QStringList> &pending) const;
    // The rows appended in one insertion; their entries from firstEntry on
    // move to the grid.
    // (rows empty: as many rows as entries, their cells made later)
    void AppendRows(const QList<QStringList> &rows,
        std::vector<std::unique_ptr<TResultEntryInfo>> &entries, qsizetype firstEntry,
        qsizetype count);
    void ClearSortDirection();
    int Compare(const TQKGridItem &a, const TQKGridItem &b, int column);
    void SelectionChanged();
    void OnTimer();
    void HoldRows(bool hold);
    void ShowRowsSoFar();
    void OpenFromKeyboard();
    void DoubleClicked(const QModelIndex &index);
    void LinkClicked(const QPoint &viewportPoint);

    TQKStringGrid *m_grid;
    QWidget *m_notFound;
    QLabel *m_notFoundLabel;
    QMenu *m_menu;
    QTimer *m_timer;
    TSectionInfos m_sections;
    QStringList m_searchWords;
    bool m_links = false;
    bool m_orderingEnabled = true;
    bool m_fitting = false;
    // the widths the user dragged the columns of this grid to, by column
    QHash<int, int> m_userWidths;
    int m_suspended = 0;
    bool m_inRun = false;
    qint64 m_runStartMs = 0;
    // the first rows of the run wait for the timer
    bool m_firstRowsDeferred = false;
    int m_menuColumn = -1;
    QPoint m_menuPoint;
    TIconContainerPictureList m_icons;
    TZubConfig *m_config = nullptr;
    TVisObject *m_visObject = nullptr;
    QPointer<TZubDbsBase> m_database;
    std::vector<std::unique_ptr<TResultEntryInfo>> m_entries; // index in the row's user data
    // the empty record of the last hit's key names, and the field of each
    std::unique_ptr<TZubRecord> m_recordPrototype;
    QStringList m_prototypeKeyNames;
    std::vector<int> m_prototypeSlots;
};
