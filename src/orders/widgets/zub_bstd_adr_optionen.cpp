/*
 * Builds and runs a dialog with up to four address tabs: receiver, sender, delivery and billing.
 * The constructor reads the project flags, decides which tabs show and creates a book grid or an
 * address page for each. Prepare then puts these forms into their tabs, fills them from the public
 * books and defaults, and derives the two "like sender" boxes. While the dialog is open, the
 * sender's address flows through SenderDefault into the delivery and billing pages whose box is
 * ticked. On closing, done moves the contents back into the public members, so the owner must set
 * those before Prepare and read them afterwards.
 */
#include "orders/widgets/zub_bstd_adr_optionen.h"

#include "orders/widgets/zub_address_book.h"
#include "orders/widgets/zub_address_dialog.h"
#include "orders/widgets/zub_best_adr_bar.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormBstdAdrOptionen::TFormBstdAdrOptionen(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormBstdAdrOptionen"_s);
    SetCaptionTranslated(this, u"!!Vorgabeadressen neue Bestellung"_s);
    TZubConfig &config = *GetConfig();
    // With none of these keys set, the fallbacks give two tabs, receiver and sender, each with a
    // single address page. The flags are read once, so a later change in the configuration does
    // not reach a dialog that already exists.
    m_deliveryAddress = config.ReadBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, false);
    m_billingAddress = config.ReadBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, false);
    m_receiverAdmin = config.ReadBool(u"DATABASE\\Bestellung\\EmpfAdmin"_s, true);
    m_receiverMulti = config.ReadBool(u"DATABASE\\Bestellung\\EmpfMultiAdress"_s, false);
    m_senderAdmin = config.ReadBool(u"DATABASE\\Bestellung\\AbsAdmin"_s, true);
    m_senderMulti = config.ReadBool(u"DATABASE\\Bestellung\\AbsMultiAdress"_s, false);

    auto *layout = new QVBoxLayout(this);
    AdrPageControl = new QTabWidget(this);
    AdrPageControl->setObjectName(u"AdrPageControl"_s);
    layout->addWidget(AdrPageControl, 1);
    // Adds a page with an empty caption, which Prepare fills in. All four pages are added whatever
    // the flags say and are only hidden later, so their indexes stay fixed at 0 to 3, which
    // PageChanged relies on.
    const auto tab = [this](const QString &name) {
        auto *page = new QWidget(AdrPageControl);
        page->setObjectName(name);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(4, 4, 4, 4);
        AdrPageControl->addTab(page, QString());
        return page;
    };
    TabSheetE = tab(u"TabSheetE"_s);
    TabSheetA = tab(u"TabSheetA"_s);
    TabSheetL = tab(u"TabSheetL"_s);
    TabSheetR = tab(u"TabSheetR"_s);
    // Puts the box above an empty inner panel that later receives the address page. The box and
    // panel are handed back through the reference parameters, so the members are set by this call.
    const auto followingPage = [this](QWidget *page, const QString &box, const QString &panel,
                                   QCheckBox *&check, QWidget *&inner) {
        check = Translated(new QCheckBox(page), u"!!Wie Bestelladresse"_s);
        check->setObjectName(box);
        inner = new QWidget(page);
        inner->setObjectName(panel);
        auto *innerLayout = new QVBoxLayout(inner);
        innerLayout->setContentsMargins(0, 0, 0, 0);
        page->layout()->addWidget(check);
        page->layout()->addWidget(inner);
        connect(check, &QCheckBox::toggled, this, [this] { ApplyBoxes(); });
    };
    followingPage(TabSheetL, u"cb_L_wieE"_s, u"Panel_L"_s, cb_L_wieE, Panel_L);
    followingPage(TabSheetR, u"cb_R_wieE"_s, u"Panel_R"_s, cb_R_wieE, Panel_R);

    // receiver and sender: a book window or an address page, or no page
    AdrPageControl->setTabVisible(
        AdrPageControl->indexOf(TabSheetE), m_receiverAdmin || m_receiverMulti);
    // The book grid wins when both flags are set; with only the admin flag the tab gets an address
    // page, and with neither it stays hidden and both pointers stay null.
    if (m_receiverAdmin || m_receiverMulti)
        MakeBookOrPage(TabSheetE, m_receiverMulti, ReceiverGrid, ReceiverPage);
    AdrPageControl->setTabVisible(
        AdrPageControl->indexOf(TabSheetA), m_senderAdmin || m_senderMulti);
    if (m_senderAdmin || m_senderMulti)
        MakeBookOrPage(TabSheetA, m_senderMulti, SenderGrid, SenderPage);
    // delivery and billing only where the project has them
    AdrPageControl->setTabVisible(AdrPageControl->indexOf(TabSheetL), m_deliveryAddress);
    if (m_deliveryAddress)
        DeliveryPage = new TFormBestAdress(this, TFormBestAdress::ModeEmbedded);
    AdrPageControl->setTabVisible(AdrPageControl->indexOf(TabSheetR), m_billingAddress);
    if (m_billingAddress)
        BillingPage = new TFormBestAdress(this, TFormBestAdress::ModeEmbedded);
    // Brings the first visible tab to the front, for example delivery when receiver and sender are
    // both hidden. This happens before currentChanged is connected, so PageChanged first runs at
    // the end of the constructor, when all pages and buttons exist.
    for (QWidget *page : { TabSheetE, TabSheetA, TabSheetL, TabSheetR }) {
        if (PageShown(page)) {
            AdrPageControl->setCurrentWidget(page);
            break;
        }
    }
    connect(AdrPageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetButtonsVisible({ btOK, btAbbrechen });
    Buttons->SetOnClickOk([this](QObject *) { accept(); });
    Buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(Buttons);
    resize(560, 520);
    InitForm();
    PageChanged();
}

TFormBstdAdrOptionen::~TFormBstdAdrOptionen() = default;

// Only creates the form; placing it in the tab is left to Prepare. Exactly one of the two pointers
// gets set, and the other methods test them for null to know which form the tab has.
void TFormBstdAdrOptionen::MakeBookOrPage(
    QWidget *tab, bool multi, TFormBestAdrGrid *&grid, TFormBestAdress *&page)
{
    if (multi) {
        grid = new TFormBestAdrGrid(this);
        // A new default in either book reaches the ticked pages at once. For an address page no
        // such callback is set, so edits there are picked up when the tab or a box changes, or on
        // closing.
        grid->SetOnDefaultChanged([this](TFormBestAdrGrid &) { BookDefaultChanged(); });
    } else {
        page = new TFormBestAdress(this, TFormBestAdress::ModeEmbedded);
    }
    Q_UNUSED(tab);
}

// True for a tab that is not hidden, even when another tab is in front of it.
bool TFormBstdAdrOptionen::PageShown(QWidget *page) const
{
    return AdrPageControl->isTabVisible(AdrPageControl->indexOf(page));
}

int TFormBstdAdrOptionen::ShownPageCount() const
{
    int count = 0;
    for (int i = 0; i < AdrPageControl->count(); ++i)
        count += AdrPageControl->isTabVisible(i) ? 1 : 0;
    return count;
}

void TFormBstdAdrOptionen::FillBookOrPage(TFormBestAdrGrid *grid, TFormBestAdress *page, int kind,
    int mode, TBestAdressRecords &book, const TZubBestAdress &defaultAddress)
{
    if (grid != nullptr) {
        grid->SetKind(kind);
        // Modes above 1 open the grid for editing, so the preset mode 3 does, while 0 and 1 give
        // the plain list.
        grid->SetMode(mode > 1 ? TFormBestAdrGrid::ModeEdit : TFormBestAdrGrid::ModeList);
        grid->LoadData();
        grid->FillGrid(book);
        grid->MarkDefault(defaultAddress);
    } else if (page != nullptr) {
        // The page receives a pointer to the dialog's own book member, not a copy.
        page->SetAddressList(&book);
        page->SetKind(kind);
        page->SetAddress(defaultAddress);
    }
}

// The order matters: forms are embedded and filled first, because the box step reads the delivery
// and billing addresses back from their pages, and the locking at the end depends on the boxes.
void TFormBstdAdrOptionen::Prepare()
{
    const auto embed = [](QWidget *into, TZubForm *form, TFormBestAdress *page) {
        if (page != nullptr) {
            page->EmbedInto(into);
        } else if (form != nullptr) {
            // As a plain widget the form can sit inside the tab instead of being a window of its
            // own. Changing the flags hides a widget in Qt, hence the show call afterwards.
            form->setWindowFlags(Qt::Widget);
            into->layout()->addWidget(form);
            form->show();
        }
    };
    if (PageShown(TabSheetE)) {
        embed(TabSheetE, ReceiverGrid, ReceiverPage);
        FillBookOrPage(
            ReceiverGrid, ReceiverPage, ReceiverKind, ReceiverMode, ReceiverBook, ReceiverDefault);
    }
    if (PageShown(TabSheetA)) {
        embed(TabSheetA, SenderGrid, SenderPage);
        FillBookOrPage(SenderGrid, SenderPage, SenderKind, SenderMode, SenderBook, SenderDefault);
    }
    if (DeliveryPage != nullptr) {
        DeliveryPage->EmbedInto(Panel_L);
        // The mode only matters for a grid, so the 0 passed here has no effect.
        FillBookOrPage(nullptr, DeliveryPage, DeliveryKind, 0, DeliveryList, DeliveryDefault);
    }
    if (BillingPage != nullptr) {
        BillingPage->EmbedInto(Panel_R);
        FillBookOrPage(nullptr, BillingPage, BillingKind, 0, BillingList, BillingDefault);
    }

    // the boxes in step with the defaults
    if (m_senderAdmin) {
        // Default is a reference, so the loop writes straight into DeliveryDefault and
        // BillingDefault.
        const struct {
            TFormBestAdress *Page;
            TZubBestAdress &Default;
            QCheckBox *Box;
        } following[] = { { DeliveryPage, DeliveryDefault, cb_L_wieE },
            { BillingPage, BillingDefault, cb_R_wieE } };
        for (const auto &each : following) {
            if (each.Page == nullptr)
                continue;
            each.Page->GetAddress(each.Default);
            if (each.Default.IsEmpty()) {
                // The kind is kept across the copy, so an empty delivery default takes over the
                // sender's address but stays a delivery address.
                const quint8 kind = each.Default.Kind;
                each.Default.Assign(SenderDefault);
                each.Default.Kind = kind;
                each.Page->SetAddress(each.Default);
            }
            // Without the blocker, setChecked would run ApplyBoxes in the middle of the loop,
            // before the second box has been set.
            const QSignalBlocker quiet(each.Box);
            // The tick is not stored anywhere; it is worked out from whether the two addresses
            // match.
            each.Box->setChecked(SenderDefault.Equals(each.Default));
        }
    }
    // Needed because the blocked signals kept ApplyBoxes from locking the pages.
    if (DeliveryPage != nullptr)
        DeliveryPage->SetEditable(!cb_L_wieE->isChecked());
    if (BillingPage != nullptr)
        BillingPage->SetEditable(!cb_R_wieE->isChecked());

    TZubConfig &config = *GetConfig();
    // Captions go by the fixed kind constants, so changing ReceiverKind or its siblings does not
    // alter them.
    AdrPageControl->setTabText(
        AdrPageControl->indexOf(TabSheetE), AddressKindTabCaption(config, AddressKindReceiver));
    AdrPageControl->setTabText(
        AdrPageControl->indexOf(TabSheetA), AddressKindTabCaption(config, AddressKindSender));
    AdrPageControl->setTabText(
        AdrPageControl->indexOf(TabSheetL), AddressKindTabCaption(config, AddressKindDelivery));
    AdrPageControl->setTabText(
        AdrPageControl->indexOf(TabSheetR), AddressKindTabCaption(config, AddressKindBilling));
}

// Takes what the sender tab currently holds, including unsaved typing. With the tab hidden,
// SenderDefault keeps the value the owner gave it.
void TFormBstdAdrOptionen::UpdateSenderDefault()
{
    if (!PageShown(TabSheetA))
        return;
    if (SenderGrid != nullptr)
        SenderDefault.Assign(SenderGrid->DefaultAddress());
    else if (SenderPage != nullptr)
        SenderPage->GetAddress(SenderDefault);
}

void TFormBstdAdrOptionen::UpdateReceiverDefault()
{
    if (!PageShown(TabSheetE))
        return;
    if (ReceiverGrid != nullptr)
        ReceiverDefault.Assign(ReceiverGrid->DefaultAddress());
    else if (ReceiverPage != nullptr)
        ReceiverPage->GetAddress(ReceiverDefault);
}

void TFormBstdAdrOptionen::ApplyBoxes()
{
    const bool anyTicked = (DeliveryPage != nullptr && cb_L_wieE->isChecked())
        || (BillingPage != nullptr && cb_R_wieE->isChecked());
    // Must come before the loop, or ticked pages would show an outdated sender address.
    if (anyTicked)
        UpdateSenderDefault();
    for (const auto &[page, box] :
        { std::pair { DeliveryPage, cb_L_wieE }, std::pair { BillingPage, cb_R_wieE } }) {
        if (page == nullptr)
            continue;
        if (box->isChecked())
            page->SetAddress(SenderDefault);
        // Unticking only unlocks the page; the sender's address stays in it as a starting point
        // for editing.
        page->SetEditable(!box->isChecked());
    }
}

// Serves both grids, so both defaults are refreshed. Locking is left alone, since no box has
// changed.
void TFormBstdAdrOptionen::BookDefaultChanged()
{
    UpdateReceiverDefault();
    UpdateSenderDefault();
    for (const auto &[page, box] :
        { std::pair { DeliveryPage, cb_L_wieE }, std::pair { BillingPage, cb_R_wieE } }) {
        if (page != nullptr && box->isChecked())
            page->SetAddress(SenderDefault);
    }
}

void TFormBstdAdrOptionen::PageChanged()
{
    const int index = AdrPageControl->currentIndex();
    // Hidden tabs count too: when delivery is the only tab shown its index is still 2.
    SetHelpContext(index == 0 ? 5016 : index == 1 ? 5009 : 5019);
    ApplyBoxes();
}

void TFormBstdAdrOptionen::ReadBack(TFormBestAdrGrid *grid, TFormBestAdress *page,
    TBestAdressRecords &book, TZubBestAdress &defaultAddress)
{
    if (grid != nullptr) {
        grid->ReadGrid(book);
        defaultAddress.Assign(grid->DefaultAddress());
    } else if (page != nullptr) {
        // An address page gives back only the default; the book is left untouched.
        page->GetAddress(defaultAddress);
    }
}

void TFormBstdAdrOptionen::done(int result)
{
    // Comes first so that a sender address typed just before OK, without leaving the tab, still
    // reaches the ticked pages before they are read below.
    ApplyBoxes();
    if (m_receiverAdmin)
        ReadBack(ReceiverGrid, ReceiverPage, ReceiverBook, ReceiverDefault);
    if (m_senderAdmin)
        ReadBack(SenderGrid, SenderPage, SenderBook, SenderDefault);
    if (DeliveryPage != nullptr)
        DeliveryPage->GetAddress(DeliveryDefault);
    if (BillingPage != nullptr)
        BillingPage->GetAddress(BillingDefault);
    TZubForm::done(result);
}
