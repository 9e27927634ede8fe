/*
 * Gives the quote and order windows one TOrderFormLogic, built on first use, and gives the wizards
 * their frame of title, tabs and button bar. Currency and price calls go through Logic(), which
 * needs both configurations and the catalogue database to be reachable by then. Stored prices that
 * could not be read are taken from the logic after a calculation and shown to the user as
 * warnings. In the wizard frame Back and Next ask StepFrom for the target, ShowPage switches to
 * it, and UpdateButtons brings the title and button states in line.
 */
#include "quotation/widgets/zub_order_form.h"

#include "quotation/zub_order_prices.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_prices.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_interaction.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// WideFormat fills the two placeholders in order, first the stored text and then the material, so
// a changed wording has to keep both in this order.
const QString UnreadablePriceText = u"!!Der gespeicherte Preis \"%s\" des Materials %s ist keine Zahl; die Position hat keinen Listenpreis."_s;

} // namespace

TOrderForm::TOrderForm(QWidget *owner, Qt::WindowFlags flags)
    : TZubForm(owner, flags)
{
}

// Defined here because the header only forward-declares TOrderFormLogic, and the unique_ptr needs
// the complete type to delete it.
TOrderForm::~TOrderForm() = default;

TOrderFormLogic &TOrderForm::Logic()
{
    if (!m_logic) {
        auto *catalogue = dynamic_cast<TZubDbs *>(GetDbs());
        // The cast gives null both for a missing database and for one of another class. Throwing
        // before the assignment leaves m_logic empty, so a later call tries again.
        if (catalogue == nullptr)
            throw QKException(u"Kann kein gültiges ZubDbs-Object ermitteln"_s);
        m_logic = std::make_unique<TOrderFormLogic>(*GetConfig(), *GetSecondConfig(), *catalogue);
    }
    return *m_logic;
}

void TOrderForm::InitOrderCurrencies(TOrder &order)
{
    Logic().InitOrderCurrencies(order);
}

void TOrderForm::CalcItemPrices(const QString &section, TOrder &order, const TZubDecimal &previousFactor)
{
    TOrderFormLogic &logic = Logic();
    // the stored prices that are no number are told also when an item of
    // another kind ends the calculation
    const auto report = [&logic] {
        for (const TUnreadablePrice &price : logic.TakeUnreadablePrices())
            NotifyUser(WideFormat(TranslateW(UnreadablePriceText), { price.Text, price.Material }),
                mtWarning);
    };
    try {
        logic.CalcItemPrices(section, order, previousFactor);
    } catch (...) {
        // The warnings come before the rethrow; afterwards control is with the caller and the
        // collected prices would stay untold.
        report();
        throw;
    }
    report();
}

TOrderWizardForm::TOrderWizardForm(QWidget *owner, const QString &name, const QString &pagesName)
    : TOrderForm(owner)
{
    setObjectName(name);
    auto *layout = new QVBoxLayout(this);
    Titel = new QLabel(this);
    Titel->setObjectName(u"Titel"_s);
    QFont bold = Titel->font();
    bold.setBold(true);
    Titel->setFont(bold);
    layout->addWidget(Titel);
    Pages = new QTabWidget(this);
    Pages->setObjectName(pagesName);
    layout->addWidget(Pages, 1);
    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->SetDialogStyle(dsWizard);
    ButtonPanel->SetButtonsVisible({ btZurueck, btWeiter, btStarten, btEnde });
    layout->addWidget(ButtonPanel);
    ButtonPanel->SetOnClickZurueck([this](QObject *) { BackClick(); });
    ButtonPanel->SetOnClickWeiter([this](QObject *) { NextClick(); });
    ButtonPanel->SetOnClickStarten([this](QObject *) { StartClick(); });
    ButtonPanel->SetOnClickEnde([this](QObject *) { EndClick(); });
    connect(Pages, &QTabWidget::currentChanged, this, [this] { UpdateButtons(); });
    resize(760, 560);
}

QWidget *TOrderWizardForm::AddPage(const QString &name, const QString &caption)
{
    auto *page = new QWidget(Pages);
    page->setObjectName(name);
    // The first tab becomes current at once and triggers UpdateButtons while the count is still 1,
    // which leaves Next disabled. Further tabs do not change the current index, so ShowPage has to
    // run after the last page was added.
    Pages->addTab(page, TranslateW(caption));
    // wide enough that every tab shows, as far as the screen lets it be
    const QMargins margins = layout()->contentsMargins();
    // For example, a tab bar of 900 with margins of 9 on both sides needs 934. A screen 800 wide
    // limits that to 760. The window is only ever widened here.
    int needed = Pages->tabBar()->sizeHint().width() + margins.left() + margins.right() + 16;
    if (const QScreen *shown = screen())
        needed = std::min(needed, shown->availableGeometry().width() - 40);
    if (width() < needed)
        resize(needed, height());
    return page;
}

void TOrderWizardForm::ShowPage(int index)
{
    // At least one page must exist, as clamp needs an upper bound that is not below 0. The
    // explicit UpdateButtons covers an unchanged index, for which the tab widget sends no signal.
    Pages->setCurrentIndex(std::clamp(index, 0, Pages->count() - 1));
    UpdateButtons();
}

int TOrderWizardForm::CurrentPage() const
{
    return Pages->currentIndex();
}

void TOrderWizardForm::NextClick()
{
    const int next = StepFrom(CurrentPage(), 1);
    if (next < Pages->count())
        ShowPage(next);
}

void TOrderWizardForm::BackClick()
{
    const int previous = StepFrom(CurrentPage(), -1);
    if (previous >= 0)
        ShowPage(previous);
}

void TOrderWizardForm::EndClick()
{
    reject();
}

void TOrderWizardForm::ShowReadOnly(int enabledPage, const QString &startCaption)
{
    for (int page = 0; page < Pages->count(); ++page)
        Pages->widget(page)->setEnabled(page == enabledPage);
    TQKControlButton *start = ButtonPanel->GetButton(btStarten);
    start->setText(TranslateW(startCaption));
    // the start button closes a finalised quote or order without writing
    start->setEnabled(true);
}

void TOrderWizardForm::UpdateButtons()
{
    // a caption's "&&" is the ampersand itself
    Titel->setText(Pages->tabText(CurrentPage()).replace(u"&&"_s, u"&"_s));
    ButtonPanel->GetButton(btWeiter)->setEnabled(CurrentPage() < Pages->count() - 1);
    ButtonPanel->GetButton(btZurueck)->setEnabled(CurrentPage() > 0);
}

void FillCurrencyComboBox(
    const TLandCodeRecs &list, QComboBox &combo, const QString &wkz, const QString &lkz)
{
    combo.clear();
    int selected = -1;
    for (int i = 0; i < list.Count(); ++i) {
        const TCurrencyRec &record = *list.GetItem(i);
        combo.addItem(u"%1/%2"_s.arg(record.Wkz, record.Land));
        // Both codes have to match: for EUR and AT the entry EUR/DE is passed over. Of duplicate
        // records the first one wins.
        if (selected < 0 && record.Wkz == wkz && record.Land == lkz)
            selected = i;
    }
    // Also needed without a match: the first addItem made entry 0 current, and -1 takes that
    // selection back.
    combo.setCurrentIndex(selected);
}
