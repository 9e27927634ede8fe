#include "quotation/widgets/zub_order_form.h"

#include "quotation/zub_order_prices.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_prices.h"
#include "foundation/core/zub_exception.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

TOrderForm::TOrderForm(QWidget *owner, Qt::WindowFlags flags)
    : TZubForm(owner, flags)
{
}

TOrderForm::~TOrderForm() = default;

TOrderFormLogic &TOrderForm::Logic()
{
    if (!m_logic) {
        auto *catalogue = dynamic_cast<TZubDbs *>(GetDbs());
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

void TOrderForm::CalcItemPrices(const QString &section, TOrder &order, long double previousFactor)
{
    Logic().CalcItemPrices(section, order, previousFactor);
}

void FillCurrencyComboBox(
    const TLandCodeRecs &list, QComboBox &combo, const QString &wkz, const QString &lkz)
{
    combo.clear();
    int selected = -1;
    for (int i = 0; i < list.Count(); ++i) {
        const TCurrencyRec &record = *list.GetItem(i);
        combo.addItem(u"%1/%2"_s.arg(record.Wkz, record.Land));
        if (selected < 0 && record.Wkz == wkz && record.Land == lkz)
            selected = i;
    }
    combo.setCurrentIndex(selected);
}
