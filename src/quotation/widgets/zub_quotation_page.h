#pragma once

// The quotation main page: above, the quotes and orders of the quotation
// database with the commands on them; below, the current basket with its
// items. Whatever the user orders anywhere in the program lands in the
// current basket; from a basket the dealer creates a quote, from a quote an
// order, and printing or exporting either finalises it. TFormQuotation is the
// page itself, a separate-database page over the quotation database;
// TFormStdQuotation is the main window's order page that hosts it and passes
// the order-page operations on, so the rest of the program orders into the
// quotation system without knowing it.

#include "quotation/widgets/zub_other_db_main.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QToolButton;
class TFormOrderItems;
class TFormOrders;
class TOrder;
class TOrderZubConfig;
class TOrderZubDbs;
class TZubRecords;

// Which document of an order record a print or export is for.
inline constexpr int QuotationKindQuote = 0;
inline constexpr int QuotationKindOrder = 1;

class IQuotationPriceSettings;

class TFormQuotation : public TFormOtherDBMain
{
    Q_OBJECT

public:
    explicit TFormQuotation(QWidget *owner = nullptr);
    ~TFormQuotation() override;

    TOrderZubConfig *QuotationConfig() const { return m_config.get(); }
    TOrderZubDbs *QuotationDbs() const { return m_dbs.get(); }

    // --- what the order page calls --------------------------------------------------
    // One catalogue entry into the current basket (a basket is ensured
    // first); true when it was added.
    bool AddEntry(const QString &kVari, const QString &kVer, bool historyChoice, bool showDialog,
        const QString &quantity, const QString &mVer, const QString &matNr, const QString &kLfdNr);
    // AddEntry, and on success the basket written to the quotation database.
    bool AddEntryAndSave(const QString &kVari, const QString &kVer, bool historyChoice,
        bool showDialog, const QString &quantity, const QString &mVer, const QString &matNr,
        const QString &kLfdNr);
    bool AddSchematicEntry(const QString &schema, const QString &schemaVer, bool ask,
        const QString &quantity, const QString &partVer, const QString &partNo,
        const QString &itemId, const QString &itemType);
    // The records one by one; a record without K_VARI is passed over, the
    // first failing one stops the rest. The basket is saved when the last
    // answer is true.
    bool AddRecords(TZubRecords *records, bool historyChoice);
    bool NeedsBasketChoice() const { return m_noBasketChosen; }
    bool HasSelection();
    // Print in the kind the selected order was last given.
    void PrintFromMenu();
    // The menu "Angebot-/Bestellsystem" before the last top-level entry.
    void BuildMenu(QMenuBar *menu);
    void SetActive(bool active) override;

    // --- the commands -----------------------------------------------------------------
    // A new basket (only while the quotation database is connected).
    void NewClick();
    void CreateQuoteClick();
    void CreateOrderClick();
    void DeleteClick();
    void CopyClick();
    void SettingsClick();
    void ReportsClick();
    void PrintClick(int kind);
    void ExportClick(int kind);
    // The first menu entry: disconnects, or connects a quotation database.
    void ConnectClick();

    // A basket for the next addition: the current one, or a new or chosen
    // one after the basket question; false when none is there.
    bool EnsureBasket();
    // A new basket under the next display number, inserted; its O_ID.
    QString NewBasket();
    // The question before finalising; on yes a quote or order not yet final
    // is finalised and saved. False for no order, for a "no" and for a kind
    // other than quote or order.
    bool ConfirmFinalising(TOrder *order, int kind, const QString &message);
    // Asks before a print whose delivery or billing address is empty, naming it.
    bool ConfirmEmptyAddresses(const TOrder &order);
    // The export dialog for the finalised order; false while the export is
    // not there (the export commands are disabled then).
    bool RunExport(TOrder &order);

    // --- reactions ---------------------------------------------------------------------
    void ConnectionChanged();
    void SelectionChanged();
    void UpdateButtons(const TOrder *order);
    // The tool tips of the buttons that cannot act: what is missing.
    void UpdateButtonHints();
    void DatabaseChanged(TZubDbsBase *database, bool flag) override;

    // --- the separate-database page ------------------------------------------------------
    void ConvertRecord(const QString &table, TZubRecord &record) override;
    TZubConfig *GetOtherConfig() override;
    TZubDbsBase *GetOtherDbs() override;
    QString GetOlderVersionText() override;
    void AfterFirstConnect() override;

    // The user's answers and the outside world; the program's dialogs and
    // printer unless a test stands in for them.
    // The basket question: 0 a new basket, 1 choose one, -1 cancel.
    std::function<int()> AskBasketKind;
    // The basket chooser: the chosen O_ID, empty when cancelled.
    std::function<QString()> ChooseBasket;
    // The order-list print of the order in the stage.
    std::function<void(quint8 stage, const QString &orderId)> RunPrint;

    TFormOrders *Orders = nullptr;
    TFormOrderItems *Items = nullptr;
    QSplitter *Splitter = nullptr;
    QWidget *PanelOrders = nullptr;
    QWidget *PanelContend = nullptr;
    QLabel *lblOrders = nullptr;
    QLabel *lblBasket = nullptr;
    QPushButton *btnNew = nullptr;
    QToolButton *btnCreate = nullptr;
    QPushButton *btnSettings = nullptr;
    QToolButton *btnEditOrder = nullptr;
    QPushButton *btnDeleteOrder = nullptr;
    QPushButton *btnCopyOrder = nullptr;
    QToolButton *btnPrint = nullptr;
    QToolButton *btnExport = nullptr;
    QAction *menuCreateQuote = nullptr;
    QAction *menuCreateOrder = nullptr;
    QAction *menuEditQuote = nullptr;
    QAction *menuEditOrder = nullptr;
    QAction *MenuPrintQuote = nullptr;
    QAction *MenuPrintOrder = nullptr;
    QAction *MenuExportQuote = nullptr;
    QAction *MenuExportOrder = nullptr;
    // The entries of the main window's menu.
    // (the main window's menu bar owns them)
    QPointer<QMenu> MenuQuotation;
    QPointer<QAction> MenuConnect;
    QPointer<QAction> MenuSettings;
    QPointer<QAction> MenuReports;

private:
    void BuildWindow();
    QWidget *BuildButtonRow(QWidget *parent);
    void EditWithDialog(int kind);
    void SetOrderKind(int kind) { m_orderKind = kind; }
    void UpdateMenuEntries();
    bool IsConnected() const;
    void ShowSelectedOrder();
    // The current basket's order: the one loaded into the item grid.
    void UseAsBasket(const QString &orderId);

    std::unique_ptr<TOrderZubConfig> m_config;
    std::unique_ptr<TOrderZubDbs> m_dbs;
    // hands the catalogue's price choice and price files to the quotation's
    // currency settings while the page lives
    std::unique_ptr<IQuotationPriceSettings> m_priceSync;
    bool m_noBasketChosen = true;
    int m_orderKind = QuotationKindQuote;
};

// The main window's order page while the quotation system is configured.
class TFormStdQuotation : public TFormBestell
{
    Q_OBJECT

public:
    explicit TFormStdQuotation(QWidget *owner = nullptr);
    ~TFormStdQuotation() override;

    TFormQuotation *Quotation() const { return m_quotation; }

    void AddMenuEntries(QMenuBar *menu) override;
    bool ShowOnAdd(const QString &text1, const QString &text2, const QString &text3) override;
    bool AddEntry(const QString &assembly, int value1, int value2, const QString &entry,
        const QString &assemblyVersion) override;
    bool AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
        const TNavigationPath *path, int origin) override;
    bool AddSchematicPart(const QString &schematic, const QString &schematicVersion,
        const QString &itemType, const QString &itemId, const QString &partNumber,
        const QString &partVersion, const QString &quantity) override;
    bool HasOrders() override;
    void PrintOrderList() override;
    void SetActive(bool active) override;
    TZubDbsBase *GetSecondDbs() override;
    IZubFormConfig *GetSecondConfigObject() override;
    bool HasSecondDbs() override;

private:
    TFormQuotation *m_quotation = nullptr;
};
