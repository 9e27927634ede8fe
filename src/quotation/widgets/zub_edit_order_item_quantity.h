#pragma once

// TFormEditOrderItemQuantity: the editable grid of the items of one quote or
// order, the quantities page of the quote and order wizards. One row per
// item, one column per configured item field of the section; quantities,
// prices, discounts and check-box fields are edited in place, every edit
// recalculates the item and the sums below the grid. A price the user typed
// is marked user-defined and can be reset to the price-list price.

#include "quotation/widgets/zub_order_form.h"
#include "quotation/widgets/zub_order_item_cells.h"

#include "orders/zub_order_fields.h"
#include "orders/zub_order_lists.h"

#include "model/zub_data_dictionary.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TOrderItemCellDelegate;
class TQKStringGrid;

class TFormEditOrderItemQuantity : public TOrderForm
{
    Q_OBJECT

public:
    static constexpr int QuoteSectionIndex = 0;
    static constexpr int OrderSectionIndex = 1;

    explicit TFormEditOrderItemQuantity(QWidget *owner = nullptr);
    ~TFormEditOrderItemQuantity() override;

    // 0 the quote's columns and calculation, any other the order's; the
    // amounts of both are in the order's currency (O_USEWKZ).
    void SetSection(int section);
    int Section() const { return m_section; }
    void SetShowTax(bool show);
    // Reads the field list (extended key when the configuration has it, else
    // the plain one; the section's defaults when empty).
    void SetFieldKeys(const QString &extendedKey, const QString &plainKey);
    // A copy of the order becomes the working copy; every item is
    // recalculated.
    void LoadOrder(const TOrder &order);
    void RecalcItem(TBasketItem &item, const QString &changedField);
    void UpdateSums();
    // Off: no cell is edited and no check box toggles.
    void SetGridEditing(bool on);
    bool GridEditing() const { return m_gridEditing; }

    TOrder &WorkingCopy() { return m_order; }
    const TStuecklistenFelderTyp &Fields() const { return m_fields; }
    // The grid column of the first field with that source name; -1 when none.
    int ColumnOfField(const QString &source) const;

    // What the in-place editors do (row and grid column).
    TItemCellEditor EditorAt(int row, int column) const;
    void AcceptText(int row, int column, const QString &text);
    void BeginFloatEdit(int row, int column);
    void AcceptFloat(int row, int column, const QString &text);
    void ToggleCheckBox(int row, int column);
    void ResetItemClick();

    TQKStringGrid *Grid = nullptr;
    QWidget *PanelBottom = nullptr;
    QWidget *PanelTax = nullptr;
    QWidget *PanelSum = nullptr;
    QLabel *lblSumWithOutTax = nullptr;
    QLineEdit *edtSumWithOutTax = nullptr;
    QLabel *lblSumTax = nullptr;
    QLineEdit *edtSumTax = nullptr;
    QLabel *lblSum = nullptr;
    QLineEdit *edtSumWithTax = nullptr;
    QPushButton *btnResetItem = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TBasketItemCalcData &Calc(TBasketItem &item) const;
    QString Currency() const;
    QString SectionKey() const;
    // The field of a grid column (nullptr for column 0 and outside).
    const TStuecklistenFeldTyp *FieldAt(int column) const;
    QString SourceOf(const TBasketItem &item, const TStuecklistenFeldTyp &field) const;
    bool IsCheckBoxField(const TStuecklistenFeldTyp &field) const;
    bool IsFinalised() const;
    void BuildColumns();
    void FillRows();
    void FillRow(int row);
    void FitColumns();
    void UpdateResetButton();
    QString CellText(const TBasketItem &item, const TStuecklistenFeldTyp &field);

    TOrder m_order;
    TStuecklistenFelderTyp m_fields;
    TZubDataBaseDescription m_quotationDictionary;
    int m_section = OrderSectionIndex;
    bool m_showTax = false;
    bool m_gridEditing = true;
    QString m_extendedKey;
    QString m_plainKey;
    QString m_floatStart;
    // each column's width before the widest takes the room left over
    QList<int> m_columnWidths;
    std::vector<bool> m_checkBoxColumns;
    TOrderItemCellDelegate *m_delegate = nullptr;
};
