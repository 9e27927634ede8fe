#pragma once

// TOrderForm: the base of the windows that work on the prices of one quote
// or order of the quotation database (the quote and order wizards and their
// item grid). It reaches the catalogue configuration and database through
// GetConfig and GetDbs, the quotation configuration and database through
// GetSecondConfig and GetSecondDbs, and holds what these windows share: the
// base and dealer country lists, the lookup lists of the terms and the price
// computations (TOrderFormLogic), made once the objects are reachable.

#include "foundation/text/zub_decimal.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QFormLayout>

#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QTabWidget;
class TQKButtonPanel;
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
    void CalcItemPrices(const QString &section, TOrder &order, const TZubDecimal &previousFactor);

private:
    std::unique_ptr<TOrderFormLogic> m_logic;
};

// The frame of the quote and order wizards: a title that shows the active
// page's caption, the pages as tabs and the wizard's button bar (Back, Next,
// the start button and the end button, which closes with cancel).
class TOrderWizardForm : public TOrderForm
{
    Q_OBJECT

public:
    TOrderWizardForm(QWidget *owner, const QString &name, const QString &pagesName);

    QWidget *AddPage(const QString &name, const QString &caption);
    void ShowPage(int index);
    int CurrentPage() const;
    // One page on or back (StepFrom decides which), within the pages.
    void NextClick();
    void BackClick();
    virtual void StartClick() = 0;
    void EndClick();

    QLabel *Titel = nullptr;
    QTabWidget *Pages = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

protected:
    // The page after (step 1) or before (-1) the index.
    virtual int StepFrom(int index, int step) const { return index + step; }
    // Only the page stays enabled; the start button (captioned) closes.
    void ShowReadOnly(int enabledPage, const QString &startCaption);
    void UpdateButtons();
};

// A new control of the name in a row of the form with the translated caption.
template <class TControl>
TControl *AddFormRow(
    QFormLayout &form, QWidget *parent, const QString &name, const QString &caption)
{
    auto *control = new TControl(parent);
    control->setObjectName(name);
    form.addRow(TranslateW(caption), control);
    return control;
}

// One entry "currency/country" per record of the list, in its order; the
// record of both codes is selected, or nothing.
void FillCurrencyComboBox(
    const TLandCodeRecs &list, QComboBox &combo, const QString &wkz, const QString &lkz);
