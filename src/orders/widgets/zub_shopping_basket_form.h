#pragma once

// The basket tab of the order window: one order list of the user in a grid
// with its grand total, and the controller through which parts enter the
// basket. A catalogue or schematic part becomes a new line or adds its
// quantity to an equal line, asking the plug-ins and the quantity dialog on
// the way; lines are changed, deleted and entered by hand here; a line's
// related information and where-used, copies to the clipboard and a
// spreadsheet of the grid are offered in the grid's menu.

#include "orders/zub_simple_basket.h"

#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_form.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class TQKStringGrid;

// The KATALOG head rows of every level of a catalogue path, the root first.
class TKatalogHirachie
{
public:
    TZubRecords Levels;
    // Per level the row with K_VARI = K_SACH = module and K_VER = K_SVER =
    // version; levels without such a row are left out.
    void Load(TZubDbsBase &database, const TNavigationPath &path);
    int Count() const { return Levels.Count(); }
};

class TShoppingBasketForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TShoppingBasketForm(QWidget *owner = nullptr);
    ~TShoppingBasketForm() override;

    void EmbedInto(QWidget *parent) override;

    void SetUser(const QString &user);
    // Saves the list shown before when the id changes; the tool bar is usable
    // only for an id that is neither empty nor "-1".
    void SetSatzId(const QString &satzId);
    const QString &User() const { return m_user; }
    const QString &SatzId() const { return m_satzId; }

    void LoadBasket();
    void SaveBasket();
    void ClearBasket();
    // Nested: additions inside are neither saved one by one nor shown; the
    // outermost end saves and shows.
    void BeginUpdate();
    void EndUpdate();
    int BatchCount() const { return m_batchCount; }

    // A parts-list row into the basket (a new line or more of an equal one);
    // true when the basket changed.
    bool AddCatalogueLine(const QString &kVari, const QString &kVer, int origin,
        const TNavigationPath *path, bool showDialog, const QString &language,
        const QString &quantity, const QString &materialVersion, const QString &materialNumber,
        const QString &kLfdNr);
    // A schematic part into the basket; the plug-ins are not asked.
    bool AddSchematicLine(const QString &schema, const QString &schemaVer, bool showDialog,
        const QString &quantity, const QString &partVer, const QString &partNo,
        const QString &itemId, const QString &itemType);
    void UpdateFromRecords(const TZubRecords &records);
    // Adds the quantity to the line, through the quantity dialog when asked.
    bool EditLine(int index, const QString &quantity, bool skipPluginQuestion, bool showDialog);

    // The quantity offered for an addition.
    QString StartQuantity(const TSimpleEntry &line, const QString &quantity);
    // True without a plug-in that asks; the plug-ins may change the values.
    bool AskPluginsBeforeAdd(TSimpleEntry &line, bool first, TZubRecord *row, bool showDialog);
    // Fills the line's usage fields from the catalogue path.
    void FillUsageFields(TSimpleEntry &line, const TNavigationPath &path, int kind);

    // --- the grid
    void BuildColumns();
    void RefreshGrid(const TSimpleEntry *selectLine = nullptr);
    void ApplyPluginFieldVisibility();
    // The selected row; -1 when none.
    int SelectedRow() const;
    bool IsPlaceholderRow() const;

    // --- events of the form
    void BitBtnNeuPositionClick();
    void BitBtnEintragLoeschenClick();
    void GridBestellisteDblClick();
    void PopupGridPopup(const QPoint &point);
    void menuZusatzinformationenClick();
    void menuVerwendungClick();
    void menuExcelExportClick();
    void menuClipboardClick();
    void menuCopyRowClick();
    void menuCopyColClick();
    void menuCopyGridToClipBoardClick();

    TSimpleSB &Model() { return *m_model; }
    TQKStringGrid *Grid() const { return m_grid; }
    QWidget *PanGesamt() const { return m_panGesamt; }
    QLabel *LbGesamtSumme() const { return m_lbSumme; }
    QToolButton *BitBtnBearbeiten() const { return m_btnEdit; }
    QToolButton *BitBtnEintragLoeschen() const { return m_btnDelete; }
    QToolButton *BitBtnNeuPosition() const { return m_btnNew; }
    QMenu *PopupGrid() const { return m_popup; }
    QAction *MenuExcelExport() const { return m_menuExcel; }
    QAction *MenuVerwendung() const { return m_menuUsage; }
    QAction *MenuZusatzinformationen() const { return m_menuInfo; }
    // The labels the plug-ins put on the totals panel.
    QList<QLabel *> PluginLabels() const;
    bool HasTotalColumn() const { return m_totalColumn; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildForm();
    // The picture hint of a cell's value in the database language.
    QString CellHint(int row, int column, int pictureIndex);
    // The model gets the database, configuration and plug-ins on first use.
    void PrepareModel();
    void UpdateToolBar();
    void FillFromCatalogue(TSimpleEntry &line, const TZubRecord *row, const TZubRecord *material,
        const QString &language, const QString &materialNumber, const QString &materialVersion);
    QString CatalogueAddData(
        const TZubRecord *row, const TZubRecord *material, const QString &language);
    QString SchematicAddData(const TZubRecord &item, const TZubRecord &link, const TZubRecord &part,
        const TSimpleEntry &line, const QString &language);
    QString CellText(int row, const TStuecklistenFeldTyp &field) const;
    void PlaceTotals();
    void ShowLineRelatedInfo(const QString &section);
    void SelectRowClamped(int row);
    QString PriceText(const QString &value) const;
    TZubDbs *Database();

    std::unique_ptr<TSimpleSB> m_model;
    QString m_user;
    QString m_satzId;
    int m_batchCount = 0;
    bool m_prepared = false;
    bool m_totalColumn = false;
    QPoint m_popupPoint;
    int m_popupColumn = -1;

    QWidget *m_panelMain = nullptr;
    QToolButton *m_btnEdit = nullptr;
    QToolButton *m_btnDelete = nullptr;
    QToolButton *m_btnNew = nullptr;
    TQKStringGrid *m_grid = nullptr;
    QWidget *m_panGesamt = nullptr;
    QLabel *m_lbSummeText = nullptr;
    QLabel *m_lbSumme = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_menuInfo = nullptr;
    QAction *m_menuUsage = nullptr;
    QAction *m_menuExcel = nullptr;
    QMenu *m_menuCopy = nullptr;
    QAction *m_menuCell = nullptr;
    QAction *m_menuRow = nullptr;
    QAction *m_menuCol = nullptr;
    QAction *m_menuAll = nullptr;
};

// Whether the desktop has a program for spreadsheets (".xlsx"), asked of
// xdg-mime once per process; the basket offers its spreadsheet only then.
bool HasSpreadsheetProgram();
