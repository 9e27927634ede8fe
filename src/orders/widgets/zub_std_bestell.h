#pragma once

// The standard order window, the main window's order page: the user's order
// lists (one order header each), the chosen list's header fields and its
// addresses, and its lines in the basket grid. Every part the user orders
// anywhere in the program arrives here; before the first addition the page
// asks which order list takes it.

#include "model/zub_parts_list_layout.h"
#include "ui/widgets/zub_form.h"
#include "ui/widgets/zub_page_forms.h"

#include <QSet>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolButton;
class TEditControls;
class TExportOrderData;
class TFormBestAdrBar;
class TShoppingBasketForm;
class TZubDbs;
class TZubRecord;

// The question before the first addition: a new order list, the current one,
// or no addition.
class TFormNeueBestellliste : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormNeueBestellliste(QWidget *owner = nullptr);

    QPushButton *Button_Neu = nullptr;
    QPushButton *Button_Anhang = nullptr;
    QPushButton *Button_Cancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

class TFormStdBestell : public TFormBestell
{
    Q_OBJECT

public:
    explicit TFormStdBestell(QWidget *owner = nullptr);
    ~TFormStdBestell() override;

    // --- the page contract
    void SetActive(bool active) override;
    void EmbedInto(QWidget *parent) override;
    bool ShowOnAdd(const QString &text1, const QString &text2, const QString &text3) override;
    bool AddEntry(const QString &assembly, int value1, int value2, const QString &entry,
        const QString &assemblyVersion) override;
    bool AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
        const TNavigationPath *path, int origin) override;
    bool AddSchematicPart(const QString &schematic, const QString &schematicVersion,
        const QString &itemType, const QString &itemId, const QString &partNumber,
        const QString &partVersion, const QString &quantity) override;
    bool HasOrders() override;
    // The order print run with the current list, the interface and the
    // database language, after the header was saved and checked; without an
    // order print the user is told that printing is not available.
    void PrintOrderList() override;
    void PageLeft() override;

    // --- the order window's operations
    bool NeedsOrderListQuestion() const { return m_askOnNextAdd; }
    bool AddToBasket(const QString &kVari, const QString &kVer, int origin,
        const TNavigationPath *path, bool historyFlag, bool showDialog, const QString &quantity,
        const QString &materialVersion, const QString &materialNumber, const QString &kLfdNr);
    bool AddRecordsToBasket(TZubRecords &records, bool historyFlag, int origin,
        const TNavigationPath *path, bool showDialog);
    bool AddSchematicToBasket(const QString &schema, const QString &schemaVer, bool showDialog,
        const QString &quantity, const QString &partVer, const QString &partNo,
        const QString &itemId, const QString &itemType);
    bool HasOrderLists() const;

    // Refills the choice with the user's lists and shows the one of the id
    // (the last one when there is none such).
    void SelectOrderList(int id);
    // An integer text selects that list; any other text is ignored.
    void SelectOrderListText(const QString &text);
    // Whether the user has the list; shows it unless testOnly.
    bool ShowOrder(int orderNumber, bool testOnly);
    // A new list, after the shown one was saved; its id.
    int NewOrderList();
    // A new list without saving the shown one first; its id.
    int CreateOrderList();
    // Deletes the shown list without asking.
    void DeleteOrderList();
    // The command: asks first.
    void DeleteOrderListClick();
    void SaveOrderHeader(const QString &id);
    void SaveCurrentHeader();
    // A delivery date before the order date becomes the order date.
    void CheckDates();
    // The dates, the addresses and the mandatory header fields; false at
    // the first that fails.
    bool CheckMandatory(bool withEmail);
    // Whether the addition may go on (asks when a question is due).
    bool AskNewOrderList();
    void EnableCommands();
    void ResetPage();
    void SettingsChanged() override;
    // The plug-ins ask the page to set itself up again.
    void InitPage();

    // --- the commands on the order list (zub_std_bestell_commands.cpp)
    // Print when the plug-ins allow it (action 2).
    void PrintIfAllowed();
    // After the checks and the plug-ins' permission (action 3): silent into
    // the file (a new one of the exporter's choice when empty), else through
    // the save dialog. True when a file was written (writtenFile names it;
    // a plug-in's format counts as written without a name).
    bool ExportOrder(bool silent, const QString &fileName, QString &writtenFile);
    bool ExportOrderToFile(const QString &fileName, QString &writtenFile);
    // The command codes' silent export: the file from the plug-in parameter
    // "ApiParamExportSilenceFilename", the file written back into it.
    void ExportSilently();
    // The current list's id and user after the checks with e-mail, the
    // plug-ins' permission (action 1) and the saved header; false when a
    // check or a plug-in refuses (nothing saved then).
    bool GetCheckedOrder(QString &id, QString &user);
    // True when the mail went out.
    bool SendOrderByEmail();
    void ImportWithDialog();
    // Only ".xml" files (in any case) are read; true when the file's lines
    // were imported (the list they went to is shown).
    bool ImportFile(const QString &fileName);
    // The plug-in parameter "ApiParamImportBasketData" ("FIELD=value|...")
    // into the basket's matching line.
    void ImportBasketData();
    // The default addresses dialog; true after OK.
    bool ShowAddressOptions();
    // The plug-ins' hidden controls and order channels, after every
    // selection of an order list.
    void ShowPluginChannels();
    void ApplyControlVisibility();
    void RunPluginChannel(int pluginIndex);
    void EnablePluginChannels(bool enabled);
    // A command code of a plug-in; false for an unknown code.
    bool ExecuteOrderCommand(int code, const QString &text);
    // The control a plug-in may hide by its id; null for an unknown id.
    QWidget *ControlOfId(int id) const;
    bool HiddenByPlugin(int id) const { return m_pluginHidden.contains(id); }
    // The order channels' entries in plug-in order (their plug-in index in
    // the property "pluginIndex").
    QList<QToolButton *> ChannelEntries() const;

    const QString &User() const { return m_user; }
    const QString &LastOrderNumber() const { return m_lastOrderNumber; }
    // The record id of the shown list; empty without one.
    QString CurrentId() const;
    bool Loaded() const { return m_loaded; }

    TShoppingBasketForm *BasketTab() const { return m_basket; }
    TFormBestAdrBar *AddressBar() const { return m_addressBar; }
    QComboBox *ComboBoxNr() const { return m_comboBoxNr; }
    QTabWidget *BestPages() const { return m_bestPages; }
    QWidget *TabWarenkorb() const { return m_tabWarenkorb; }
    QWidget *TabAdressen() const { return m_tabAdressen; }
    QWidget *PanelFirst5Fields() const { return m_panelFirst5; }
    QWidget *PanelLastFields() const { return m_panelLast; }
    QWidget *PanBestAngabRight() const { return m_panBestAngabRight; }
    QToolButton *CommandButton(const QString &name) const;
    QAction *Command(const QString &name) const;
    // The header editor of the field ("B_DATUM"), null when none.
    QObject *HeaderEditor(const QString &field) const;
    const TStuecklistenFelder &HeaderFields() const { return m_headerFields; }

private:
    void BuildForm();
    // The first activation: the user's lists, the one shown last selected.
    void LoadPage();
    QAction *AddCommand(const QString &name, const QString &caption);
    void ReadUser();
    void ApplySettings();
    void LoadHeaderFields();
    void ClearHeaderEditors();
    void ComboBoxNrChange(bool byUser);
    void FillHeaderEditors(const TZubRecord *record);
    void UpdateOrderListCaption(const TZubRecord &record, const QString &id);
    void ReloadBasket();
    int ValidateOrderNumber(const QString &number);
    QString IdOfEntry(int index) const;
    void HeaderEditorChanged();
    TZubDbs *Database();
    // Runs the work in one transaction: committed, or rolled back and raised.
    template <class Fn> void InTransaction(Fn &&work);
    // The commands' connections and the plug-ins' command codes.
    void ConnectCommands();
    void BuildChannelEntries();
    void SetControlVisible(int id, bool visible);
    void ClearChannelEntries();
    void UpdateChannelEntry(QToolButton *entry, int pluginIndex);
    void FillExportData(TExportOrderData &data);
    QString ExportUser() const;

    QString m_user;
    bool m_deliveryAddress = false;
    bool m_billingAddress = false;
    bool m_receiverBook = true;
    bool m_senderBook = true;
    TStuecklistenFelder m_headerFields;
    std::unique_ptr<TEditControls> m_firstEditors;
    std::unique_ptr<TEditControls> m_lastEditors;
    QString m_lastOrderNumber;
    bool m_loaded = false;
    bool m_choiceEvents = true;
    bool m_askOnNextAdd = true;
    bool m_headerLoaded = false;
    bool m_checkingDates = false;

    TFormBestAdrBar *m_addressBar = nullptr;
    TShoppingBasketForm *m_basket = nullptr;
    QSplitter *m_splitterVert = nullptr;
    QWidget *m_panelLeft = nullptr;
    QGroupBox *m_btnGroup = nullptr;
    QWidget *m_panelRight = nullptr;
    QWidget *m_bestellangaben = nullptr;
    QLabel *m_labelCombo = nullptr;
    QComboBox *m_comboBoxNr = nullptr;
    QWidget *m_panBestelldaten = nullptr;
    QWidget *m_panelFirst5 = nullptr;
    QWidget *m_panBestAngabRight = nullptr;
    QScrollArea *m_scrollBoxUserDefFields = nullptr;
    QWidget *m_panelLast = nullptr;
    QTabWidget *m_bestPages = nullptr;
    QWidget *m_tabWarenkorb = nullptr;
    QWidget *m_tabAdressen = nullptr;
    QSet<int> m_pluginHidden;
    QList<QToolButton *> m_channelEntries;
};
