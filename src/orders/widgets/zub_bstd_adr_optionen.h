#pragma once

// The default addresses of new orders: the receiver and sender defaults with
// their address books, and the delivery and billing defaults, which may
// follow the sender's ("wie Bestelladresse"). The owner fills the lists,
// defaults, kinds and panel modes, calls Prepare and shows the dialog; after
// OK it takes the books and defaults back.

#include "orders/zub_order_address.h"

#include "ui/widgets/zub_form.h"

class QCheckBox;
class QTabWidget;
class TFormBestAdrGrid;
class TFormBestAdress;
class TQKButtonPanel;

class TFormBstdAdrOptionen : public TZubForm
{
    Q_OBJECT

public:
    // Reads the address flags of the project and builds the pages.
    explicit TFormBstdAdrOptionen(QWidget *owner = nullptr);
    ~TFormBstdAdrOptionen() override;

    // Embeds and fills the pages, brings the boxes in step, sets the tab
    // captions.
    void Prepare();
    // The pages written back into the defaults and books (also on Cancel;
    // the owner takes them only after OK).
    void done(int result) override;

    // Whether the page is shown.
    bool PageShown(QWidget *page) const;
    int ShownPageCount() const;
    // The boxes applied: a ticked page shows the sender default, locked.
    void ApplyBoxes();

    TBestAdressRecords ReceiverBook;
    TBestAdressRecords SenderBook;
    TBestAdressRecords DeliveryList;
    TBestAdressRecords BillingList;
    TZubBestAdress ReceiverDefault;
    TZubBestAdress SenderDefault;
    TZubBestAdress DeliveryDefault;
    TZubBestAdress BillingDefault;
    int ReceiverKind = AddressKindReceiver;
    int SenderKind = AddressKindSender;
    int DeliveryKind = AddressKindDelivery;
    int BillingKind = AddressKindBilling;
    // The panel modes of the addresses tab's receiver and sender.
    int ReceiverMode = 3;
    int SenderMode = 3;

    QTabWidget *AdrPageControl = nullptr;
    QWidget *TabSheetE = nullptr;
    QWidget *TabSheetA = nullptr;
    QWidget *TabSheetL = nullptr;
    QWidget *TabSheetR = nullptr;
    QCheckBox *cb_L_wieE = nullptr;
    QCheckBox *cb_R_wieE = nullptr;
    QWidget *Panel_L = nullptr;
    QWidget *Panel_R = nullptr;
    // Null where the page holds the other kind of window, or none.
    TFormBestAdrGrid *ReceiverGrid = nullptr;
    TFormBestAdrGrid *SenderGrid = nullptr;
    TFormBestAdress *ReceiverPage = nullptr;
    TFormBestAdress *SenderPage = nullptr;
    TFormBestAdress *DeliveryPage = nullptr;
    TFormBestAdress *BillingPage = nullptr;
    TQKButtonPanel *Buttons = nullptr;

private:
    // A book window or an address page into the tab.
    void MakeBookOrPage(QWidget *tab, bool multi, TFormBestAdrGrid *&grid, TFormBestAdress *&page);
    void FillBookOrPage(TFormBestAdrGrid *grid, TFormBestAdress *page, int kind, int mode,
        TBestAdressRecords &book, const TZubBestAdress &defaultAddress);
    void ReadBack(TFormBestAdrGrid *grid, TFormBestAdress *page, TBestAdressRecords &book,
        TZubBestAdress &defaultAddress);
    void UpdateSenderDefault();
    void UpdateReceiverDefault();
    void BookDefaultChanged();
    void PageChanged();

    bool m_deliveryAddress = false;
    bool m_billingAddress = false;
    bool m_receiverAdmin = true;
    bool m_receiverMulti = false;
    bool m_senderAdmin = true;
    bool m_senderMulti = false;
};
