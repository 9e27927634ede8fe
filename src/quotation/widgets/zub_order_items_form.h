#pragma once

// TFormOrderItems: the items of the quote or order chosen on the quotation
// main page, with the catalogue's basket columns and the two check-box
// columns "in the quote" and "in the order". It adds catalogue entries and
// schematic items (their order field values collected from the catalogue),
// edits an item's quantity and details in the order-details dialog, deletes
// items (saved at once), shows the related information and usage of an
// item's parts-list entry and copies cells, rows, columns or everything.
// Only deleting and SaveOrder write to the quotation database.

#include "quotation/zub_basket_data_collector.h"

#include "orders/zub_order_fields.h"
#include "orders/zub_order_lists.h"
#include "ui/widgets/zub_form.h"

#include <QPoint>

#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TOrderItemCellDelegate;
class TQKStringGrid;

class TFormOrderItems : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormOrderItems(QWidget *owner = nullptr);
    ~TFormOrderItems() override;

    // The grid's columns from the catalogue's basket columns, the item
    // columns of both sections behind them.
    void BuildColumns();
    void FillRows();
    // Without an order the grid and the working copy are emptied.
    void ShowOrder(const TOrder *order);
    void LoadOrderById(const QString &id);
    // Writes the working copy with its items, then shows it again.
    void SaveOrder();
    void InitCollector();

    // False, adding nothing, while the quote is finalised.
    bool AddCatalogItem(const QString &kVari, const QString &kVer, bool ask,
        const QString &quantity, const QString &mVer, const QString &matNr, const QString &kLfdNr);
    bool AddSchematicItem(const QString &schema, const QString &schemaVer, bool ask,
        const QString &quantity, const QString &partVer, const QString &partNo,
        const QString &itemId, const QString &itemType);
    // With ask the order-details dialog proposes the quantity plus added and
    // its values go into the item on OK; without ask the item stays as it
    // is. False when the dialog was cancelled.
    bool IncreaseQuantity(int row, const QString &added, bool ask);

    void EditItemClick();
    void DeleteItemClick();
    void UpdateButtons();
    void ShowRelatedInfoOfItem(bool usage);
    void CopyCell();
    void CopyRows();
    void CopyColumn();
    void CopyAll();

    // The order-details dialog for an item with the fields and the proposed
    // quantity; true on OK. Tests stand in for the user here.
    std::function<bool(const TStuecklistenFelderTyp &fields, TBasketItem &item,
        const QString &quantity, bool manual)>
        OnAskOrderDetails;

    TOrder &WorkingCopy() { return m_order; }
    const TStuecklistenFelderTyp &GridFields() const { return m_gridFields; }
    const TStuecklistenFelderTyp &ItemFields() const { return m_itemFields; }
    int QuantityFieldIndex() const { return m_quantityIndex; }
    int PriceFieldIndex() const { return m_priceIndex; }
    bool ShowPrice = false;

    void DoIdle(bool &done) override;
    void SettingsChanged() override;
    void DatabaseStateChanged() override;

    TQKStringGrid *GridBestelliste = nullptr;
    QMenu *PopupGrid = nullptr;
    QPushButton *btnAddItem = nullptr;
    QPushButton *btnEditItem = nullptr;
    QPushButton *btnDeleteItem = nullptr;
    QPushButton *btnImportBasket = nullptr;
    QPushButton *btnExportBasket = nullptr;
    QAction *menuZusatzinformationen = nullptr;
    QAction *menuVerwendung = nullptr;
    QMenu *menuClipboard = nullptr;
    // the sum of the line totals (with prices, quantities and the total
    // column of DATABASE\Bestellung\Gesamtpreis)
    QWidget *PanelTotal = nullptr;
    QLabel *lbSummeText = nullptr;
    QLabel *lbSumme = nullptr;
    // The grid's column of the line totals, -1 without one.
    int TotalColumn() const { return m_totalColumn; }

private:
    // Price times quantity of the item as text, empty where either is no number.
    QString LineTotal(const TBasketItem &item) const;
    // A price as the price column shows it.
    QString PriceText(const QString &value);
    bool AddItem(int kind, const QStringList &values, const QStringList &addValues, bool ask,
        const QString &quantity, const std::function<void(TBasketItem &)> &setKeys, int existing);
    QString QuantityText(const QStringList &values, const QString &quantity) const;
    bool AskOrderDetails(TBasketItem &item, const QString &quantity, bool manual);
    void DialogFields(TStuecklistenFelderTyp &fields) const;
    void PreparePopup(const QPoint &point);
    void UpdateMenuVisibility();
    void FitLastColumn();
    TZubConfig &QuotationConfig() { return *GetSecondConfig(); }
    TZubDbsBase &QuotationDbs() { return *GetSecondDbs(); }
    bool HasQuotationDatabase();

    TOrder m_order;
    TStuecklistenFelderTyp m_gridFields;
    TStuecklistenFelderTyp m_itemFields;
    TZubBasketDataCollector m_collector;
    bool m_creating = true;
    int m_quantityIndex = -1;
    int m_priceIndex = -1;
    bool m_quantityAndPrice = false;
    int m_totalColumn = -1;
    int m_lineTotalQuantity = -1;
    int m_lineTotalPrice = -1;
    QPoint m_popupPoint;
    int m_popupColumn = -1;
    TOrderItemCellDelegate *m_delegate = nullptr;
};
