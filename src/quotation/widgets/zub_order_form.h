#pragma once

// TOrderForm: the base of the windows that work on the prices of one quote
// or order of the quotation database (the quote and order wizards and their
// item grid). It reaches the catalogue configuration and database through
// GetConfig and GetDbs, the quotation configuration and database through
// GetSecondConfig and GetSecondDbs, and holds what these windows share: the
// base and dealer country lists, the lookup lists of the terms and the price
// computations (TOrderFormLogic), made once the objects are reachable.

#include "ui/widgets/zub_form.h"

#include <QString>

#include <memory>

class QComboBox;
class TLandCodeRecs;
class TOrder;
class TOrderFormLogic;
class TZubDbsBase;

class TOrderForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TOrderForm(QWidget *owner = nullptr, Qt::WindowFlags flags = {});
    ~TOrderForm() override;

    // The shared lists and computations; made on the first call (the owner
    // chain answers the configurations and the catalogue database by then).
    TOrderFormLogic &Logic();
    TZubConfig &CatalogueConfig() { return *GetConfig(); }
    TZubConfig &QuotationConfig() { return *GetSecondConfig(); }
    TZubDbsBase &QuotationDbs() { return *GetSecondDbs(); }

    void InitOrderCurrencies(TOrder &order);
    void CalcItemPrices(const QString &section, TOrder &order, long double previousFactor);

private:
    std::unique_ptr<TOrderFormLogic> m_logic;
};

// One entry "currency/country" per record of the list, in its order; the
// record of both codes is selected, or nothing.
void FillCurrencyComboBox(
    const TLandCodeRecs &list, QComboBox &combo, const QString &wkz, const QString &lkz);
