#pragma once

// The frame of drawing and parts grid that every parts-list view embeds: the
// drawing viewer (or the strip of sheet previews), the parts grid and a bar
// with the order, documentation and related-information buttons. The frame
// knows nothing of the catalogue: its owner describes the columns, fills the
// rows, loads drawings and hotspots and answers its events. The frame couples
// drawing and grid: a click on a hotspot selects the rows whose position
// equals the hotspot's key, and selecting rows marks their hotspots. It sorts
// the rows by column and hosts the column filters and the search in the list.
//
// Mouse actions on the grid are handled through queued calls, so that the
// grid finishes its own mouse handling first.

#include "partslist/zub_stueck_filters.h"
#include "partslist/zub_stueck_rows.h"
#include "partslist/zub_stueck_selection.h"

#include "ui/widgets/zub_form.h"

#include <QImage>
#include <QPoint>

#include <functional>

class QFrame;
class QIODevice;
class QLabel;
class QMenu;
class QToolButton;
class QPushButton;
class QSplitter;
class QTableView;
class QTimer;
class TFormBaseImageViewer;
class TFormPreview;
class TGearLink;
class TQKFilterControl;
class TQKImgViewer;
class TStueckGridModel;
class TZubRecords;

// A hotspot of the drawing as its link row gives it: the rectangle in the
// picture's pixels and what it leads to.
struct THotspotValues {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    QString Key;
    QString TextVer;
    QString Kind;
    QString ExtInfo;
};

// The width the list needs beside the drawing to show its row icons,
// position, material number and text side by side, the text at its
// caption's width; 0 without a text column.
int KeyColumnsMinimumWidth(const QTableView &grid, const TColDescriptions &columns);

class TFormZeichnungStueckliste : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormZeichnungStueckliste(QWidget *owner = nullptr);
    ~TFormZeichnungStueckliste() override;

    // --- the form's life -------------------------------------------------------------
    void EmbedInto(QWidget *parent) override;
    void DatabaseStateChanged() override;
    void SettingsChanged() override;

    // --- rows and cells --------------------------------------------------------------
    int RowCount() const { return int(m_rows.size()); }
    // Null outside the row list.
    TStueckRow *GetRow(int row) const;
    void SetRowCount(int count);
    void ClearRows();
    // The rows of a load in place of those the frame holds.
    void TakeRows(TStueckRowList rows);
    QString GetCellValue(int column, int row) const;
    void SetCellValue(int column, int row, const QString &text);
    QString GetCellText(int column, int row) const;
    void SetCellText(int column, int row, const QString &text);

    // --- columns ---------------------------------------------------------------------
    int ColumnCount() const { return m_columns.Count(); }
    TColDescriptions &Columns() { return m_columns; }
    TColDescription &Column(int column) { return *m_columns.GetItem(column); }
    void SetColumnCount(int count);
    void ResetColumns();
    void ApplyColumnLayout();
    void UpdateHeaderCaptions(bool refill);

    // --- grid ------------------------------------------------------------------------
    void FillGrid();
    void SortByColumn(int column);
    void SetColumnWidth(int column, int width);
    void FitIconColumn();
    void WidenIconColumnFor(int row);
    // Widens the icon column for an icon list this wide; true when it grew.
    bool WidenIconColumn(int iconWidth);
    bool IsRowInView(int row) const;
    // The icon of the row under x (grid coordinates) in the icon cell; -1
    // when none.
    int IconAt(int row, int x) const;
    int IconNumber(int row, int icon) const;
    QString IconName(int row, int icon) const;
    bool IsClickableIcon(int row, int icon) const;
    // Whether the grid hides the row (filters, only drawing items).
    bool IsRowHidden(int row) const;

    // --- selection -------------------------------------------------------------------
    int CurrentRowIndex() const;
    TStueckRow *CurrentRow() const;
    void SelectRow(int row);
    void SelectRows(const QList<int> &rows);
    bool IsRowSelected(int row) const;
    bool HasMultipleSelection() const;
    int OrderableSelectedCount() const;
    void SetMultiSelect(bool on);
    bool IsMultiSelect() const;
    void SelectRowsByRecords(const TZubRecords &records);
    void GetSelectedRecords(TZubRecords &records) const;

    // --- positions -------------------------------------------------------------------
    int PositionColumn() const;
    QString GetRowPosition(int row) const;
    QString CurrentPosition() const;
    QString GetRowSheets(int row) const;
    QString CurrentSheets() const;
    bool HasSheetColumn() const { return m_sheetIndexColumn > 0; }
    void SetCurrentSheet(const QString &sheet) { m_currentSheet = sheet; }
    QString CurrentSheet() const { return m_currentSheet; }
    TStueckRow *FindRowByLinkKey(const QString &key) const;
    // FindRowByLinkKey's row index for every position at once (for all the
    // hotspots of a drawing).
    QHash<QString, int> FirstRowsByLinkKey() const;
    void SetPositionColumn(int column) { m_positionColumn = column; }
    void SetPosition3DColumn(int column) { m_position3DColumn = column; }
    void SetSheetIndexColumn(int column) { m_sheetIndexColumn = column; }

    // --- hotspots --------------------------------------------------------------------
    int AddHotspot(const TZubRecord &record, const QString &hint, const QColor &color, int shape,
        const QColor &markedColor, int markedShape);
    // The same with the link's fields read already.
    int AddHotspot(const THotspotValues &spot, const QString &hint, const QColor &color,
        int shape, const QColor &markedColor, int markedShape);
    void ClearHotspots();
    int CountHotspots(const QString &key) const;
    void MarkSelectedHotspots();
    void CenterSelectedHotspot();

    // --- drawing ---------------------------------------------------------------------
    void LoadDrawingStream(QIODevice *stream, const QString &fileName, bool firstSheet,
        bool lastSheet, const QString &moduleNumber, const QString &moduleVersion);
    TQKImgViewer *Viewer() const;
    // A line above the drawing that says why none is shown (empty: none).
    void ShowDrawingMessage(const QString &text);
    QLabel *DrawingMessage() const { return m_drawingMessage; }
    TFormBaseImageViewer *ViewerForm() const { return m_viewer; }
    TFormPreview *Preview() const { return m_preview; }
    void SetDrawingVisible(bool visible);
    bool IsDrawingVisible() const { return m_drawingVisible; }
    void SetPreviewMode(bool on);
    bool PreviewMode() const { return m_previewMode; }
    int GetZoom();
    void SetZoom(int zoom);
    QPoint GetScrollPosition() const;
    void SetScrollPosition(const QPoint &position);
    void SetDetailWindowVisible(bool visible);
    void ShowNotesIndicator(bool visible);
    void PlaceViewerToolBar(QWidget *bar, QWidget *afterButton);
    void MergeViewerMenu(QMenu *menu, bool atTop);
    QToolButton *AddViewerPluginButton(const QImage &picture, const QString &hint, int tag);
    void ClearViewerPluginButtons();
    // The areas at the left and right edges of the drawing that turn sheets.
    void SetSheetTurnAreas(bool on);
    QString ModuleNumber() const { return m_moduleNumber; }
    QString ModuleVersion() const { return m_moduleVersion; }

    // --- layout ----------------------------------------------------------------------
    void SetListBeside(bool beside);
    bool ListBeside() const { return m_listBeside; }
    // The order feature: the order button and the rows' basket icons.
    void SetOrderEnabled(bool on);
    bool IsOrderEnabled() const { return m_orderEnabled; }
    void SetDokuEnabled(bool on);
    void SetRelatedInfoEnabled(bool on);
    void SetOrderAsButton(bool on);
    void SetDokuAsButton(bool on);
    void SetRelInfoAsButton(bool on);
    void SetSmallButtons(bool on);
    void SetButtonBarHidden(bool hidden);
    // Fixed sizes of the button bar; 0 lets the buttons decide.
    void SetFixedButtonBarHeight(int height);
    void SetFixedButtonBarWidth(int width);
    void SetLogo(const QImage &picture) override;
    // The button bar's width: the fixed width, 0 when hidden, else the
    // order button's width plus twice its margin when a button shows.
    int ButtonBarWidth() const;
    void SetShowOnlyDrawingItems(bool on);
    void SetSearchEnabled(bool on);
    bool SearchEnabled() const { return m_searchEnabled; }
    void SetLayoutName(const QString &name) { m_layoutName = name; }
    QString LayoutName() const { return m_layoutName; }
    bool UserResizedColumns() const { return m_userResized; }
    void ClearUserResizedColumns() { m_userResized = false; }

    // --- progress --------------------------------------------------------------------
    // The form's progress report, from the first step on (the loads step
    // every 200 ms at most); the end reports (-1, -1) when a step showed.
    void SetProgressMaximum(int maximum);
    void StartProgress();
    void StepProgress(int position);
    void EndProgress();
    void ShowLoadPanel();
    void HideLoadPanel();

    // --- clipboard -------------------------------------------------------------------
    // The cell or row under a screen point, HTML removed; empty beside the rows.
    QString CellTextAt(const QPoint &screenPoint) const;
    QString RowTextAt(const QPoint &screenPoint) const;
    // The column under a screen point: the cells of the shown rows, one a
    // line; empty in the icon column and beside the columns.
    QString ColumnTextAt(const QPoint &screenPoint) const;
    void CopyCellAt(const QPoint &screenPoint) const;
    void CopyRowAt(const QPoint &screenPoint) const;
    void CopyColumnAt(const QPoint &screenPoint) const;
    QString SelectedRowsText() const;
    QString AllRowsText() const;
    void CopySelectedRows() const;
    void CopyAllRows() const;

    // --- column filters and search ---------------------------------------------------
    void OpenColumnFilter(int column);
    void OpenColumnFilterAt(const QPoint &screenPoint);
    void RemoveColumnFilterAt(const QPoint &screenPoint);
    bool IsFilterColumnAt(const QPoint &screenPoint) const;
    bool IsActiveFilterColumnAt(const QPoint &screenPoint) const;
    int ColumnAt(const QPoint &screenPoint) const;
    void RemoveColumnFilter(int column);
    void ClearFilterValues();
    void RemoveAllFilters();
    bool IsFilterActive(int column) const;
    bool AnyFilterActive() const;
    bool RowPassesFilters(int row) const;
    int FilterColumn() const { return m_filterColumn; }
    TQKFilterControl *FilterControl() const { return m_filterControl; }
    // Takes the drop-down's choice for the open column.
    void FilterChosen();
    void OpenSearchDialog();
    // Text i belongs to the i-th visible column after column 0.
    bool SearchRows(const QStringList &texts, int startRow);
    // The search dialog's callback: from row 0 or behind the current row.
    bool SearchCallback(bool start, const QStringList &texts);

    // --- parts (named as in the form description) ------------------------------------
    QWidget *PanelMain() const { return m_panelMain; }
    QWidget *PanelHauptViewer() const { return m_panelHauptViewer; }
    QWidget *PanelStkListe() const { return m_panelStkListe; }
    QFrame *PanelButton() const { return m_panelButton; }
    QLabel *PanelProgress() const { return m_panelProgress; }
    QSplitter *Splitter() const { return m_splitter; }
    // The width of the splitter between the drawing and the list.
    static constexpr int ListSplitterWidth = 4;
    QTableView *GridListe() const { return m_grid; }
    QPushButton *ButtonBestellen() const { return m_buttonBestellen; }
    QPushButton *ButtonDoku() const { return m_buttonDoku; }
    QPushButton *ButtonRelatedInfo() const { return m_buttonRelatedInfo; }

    // --- events ----------------------------------------------------------------------
    std::function<void(TFormZeichnungStueckliste *)> OnOrder;
    std::function<void(TFormZeichnungStueckliste *, TGearLink *, TStueckRow *)> OnRowActivate;
    std::function<bool(TFormZeichnungStueckliste *, TStueckRow *)> OnRowIconDblClick;
    std::function<void(TFormZeichnungStueckliste *, TGearLink *)> OnLinkClickWithoutRow;
    std::function<void(TFormZeichnungStueckliste *, TGearLink *)> OnLinkDblClickWithoutRow;
    std::function<void(TFormZeichnungStueckliste *)> OnDokuClick;
    std::function<void(TFormZeichnungStueckliste *)> OnRelatedInfoClick;
    std::function<void(TFormZeichnungStueckliste *)> OnCurrentRowMarked;
    std::function<void(TFormZeichnungStueckliste *)> OnSelectionChanged;
    std::function<void(TFormZeichnungStueckliste *)> OnStateChanged;
    std::function<void(
        TFormZeichnungStueckliste *, int row, int column, int x, int y, bool &handled)>
        OnGridClick;
    std::function<void(
        TFormZeichnungStueckliste *, int row, int column, int x, int y, bool &handled)>
        OnGridShiftClick;
    std::function<void(QTableView *, Qt::KeyboardModifiers, int x, int y)> OnGridMouseMove;
    std::function<void(TFormZeichnungStueckliste *, int row, int column)> OnItemHint;
    std::function<void(TFormZeichnungStueckliste *, TFormBaseImageViewer *)> OnDrawingLoaded;
    std::function<void(QObject *, int)> OnNotesClick;
    std::function<void(QObject *, int)> OnPluginButtonClick;
    // Before the grid paints the rows first .. last (a row still has
    // pending icons among them): the owner gives them their icons, so that
    // rows come into view with them.
    std::function<void(TFormZeichnungStueckliste *, int first, int last)> OnPaintPendingRows;
    std::function<void(TFormZeichnungStueckliste *, int)> OnNextDrawing;
    std::function<void(TFormZeichnungStueckliste *, int)> OnPreviousDrawing;
    std::function<void(TFormPreview *, int index)> OnPreviewClick;
    std::function<void(TFormPreview *, int index)> OnPreviewDblClick;

    // The hotspot events of the viewer (public for the owner's tests of the
    // plug-in path).
    void GearLinkClick(TGearLink *link);
    void GearLinkDblClick(TGearLink *link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TStueckGridModel;

    void CreateParts();
    void UpdateSelectionState();
    void UpdateOrderButton();
    void GridSelectionChanged();
    void ApplyRowStylesAndVisibility();
    // The grid's viewport is about to paint the area.
    void PaintingRows(const QRect &area);
    void SyncSelectedFlags();
    void RefillModel();
    void HeaderClicked(int section);
    bool HeaderPictureHit(int section, int x) const;
    void UpdateHeaderPicture(int column);
    TStueckPositionColumns PositionColumns() const;
    // The column the grid's cursor stands in: the current one when shown,
    // else the first shown column after the icons.
    int CursorColumn() const;
    bool AskPluginsLinkClick(TGearLink *link, bool doubleClick);
    // Queued grid mouse actions.
    void GridDoubleClick();
    void GridMouseUp(bool shift);
    void HintTimerFired();
    void ArrangePanels();
    void ArrangeButtons();
    void SizeListSide();
    void SplitterMoved();
    void UpdateButtonVisibility();
    int HeaderRowHeight() const;
    QString RowsText(bool selectedOnly) const;
    QString RowText(int row) const;
    QModelIndex IndexAt(const QPoint &screenPoint) const;
    TZubUserSettings *UserSettingsOrNull();

    QWidget *m_panelMain = nullptr;
    QWidget *m_panelAll = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_panelHauptViewer = nullptr;
    QWidget *m_panelPreview = nullptr;
    QWidget *m_panelViewer = nullptr;
    QLabel *m_panelProgress = nullptr;
    QLabel *m_drawingMessage = nullptr;
    QWidget *m_panelStkListe = nullptr;
    QFrame *m_panelButton = nullptr;
    QLabel *m_imageLogo = nullptr;
    QPushButton *m_buttonBestellen = nullptr;
    QPushButton *m_buttonDoku = nullptr;
    QPushButton *m_buttonRelatedInfo = nullptr;
    QWidget *m_panelGrid = nullptr;
    QTableView *m_grid = nullptr;
    TStueckGridModel *m_model = nullptr;
    TQKFilterControl *m_filterControl = nullptr;
    TFormBaseImageViewer *m_viewer = nullptr;
    TFormPreview *m_preview = nullptr;
    QTimer *m_tmrItemHint = nullptr;
    QImage m_filterEnabledPicture;
    QImage m_filterActivePicture;
    QImage m_searchPicture;
    QString m_searchHint;
    QImage m_logo;

    TStueckRowList m_rows;
    // Rows that went, freed once the events queued meanwhile (the paint of
    // the rows that replace them) have run.
    TStueckRowList m_retiredRows;
    void RetireRows();
    TColDescriptions m_columns;

    bool m_columnLayoutChanged = false;
    int m_positionColumn = 0;
    int m_position3DColumn = 0;
    int m_sheetIndexColumn = 0;
    QString m_layoutName;
    QString m_currentSheet;
    QString m_moduleNumber;
    QString m_moduleVersion;
    bool m_listBeside = true;
    bool m_previewMode = false;
    bool m_drawingVisible = true;
    bool m_dokuEnabled = false;
    bool m_orderEnabled = true;
    bool m_relatedInfoEnabled = true;
    bool m_dokuAsButton = true;
    bool m_orderAsButton = true;
    bool m_relInfoAsButton = true;
    bool m_smallButtons = false;
    bool m_buttonBarHidden = false;
    int m_fixedBarHeight = 0;
    int m_fixedBarWidth = 0;
    bool m_showOnlyDrawingItems = false;
    bool m_searchEnabled = false;
    bool m_userResized = false;
    bool m_settingWidths = false;
    bool m_filling = false;
    bool m_destroying = false;
    bool m_selectionChangePending = false;
    int m_filterColumn = -1;
    int m_progressMaximum = 1;
    bool m_progressShown = false;
    QPoint m_headerMouseDown;
    QPoint m_gridMouseUp;
    QPoint m_lastMouse;
    // Current row, current column and selected rows of the last handled
    // selection change.
    QList<int> m_handledSelection;
    // "TABLE.FIELD" of each row of the open search dialog.
    QStringList m_searchFields;
};
