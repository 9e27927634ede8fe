#pragma once

// The grids of the quotation database: their common base, which works on the
// owner's second configuration and database (the quotation database), the
// grid of quotes and orders with its customer columns and the two check
// columns of a final quote ("Q") and a final order ("O"), and the basket
// chooser that picks an existing basket or a copy of one.

#include "authoring/widgets/zub_grid_form.h"

#include <memory>

class TOrder;
class TQKButtonPanel;
class TQKControlButton;

// A host that embeds the grid into a panel of its own deletes the grid form
// before that panel.
class TOrderZubGridForm : public TZubGridForm
{
    Q_OBJECT

public:
    explicit TOrderZubGridForm(QWidget *owner = nullptr);

    TZubConfig *GetFormConfig();
    void EmbedInto(QWidget *parent) override;
    // Active, then the rows again in the last mode.
    void Refresh();

    QWidget *pnlMain = nullptr;

protected:
    // The list's default columns, then every multilingual column shown once
    // in the data language.
    void SetDefaultColumns(const QList<TColumnSpec> &columns);
    void ApplyDataLanguage();
};

class TFormOrders : public TOrderZubGridForm
{
    Q_OBJECT

public:
    static constexpr int ColumnQuoteFinal = 1;
    static constexpr int ColumnOrderFinal = 2;

    explicit TFormOrders(QWidget *owner = nullptr);
    ~TFormOrders() override;

    void LoadFieldList() override;
    void OpenQuery(quint8 mode, int limit) override;
    bool LoadRowRecord(
        TZubDbsBase *database, const QStringList &keyValues, TZubRecord &record) override;
    void IsColumnSearchable(const THeaderSectionInfo &field, bool &result) override;
    void DatabaseStateChanged() override;

    // The order of the selected row, loaded into the form's object; nullptr
    // (and the object reset) without a selected row.
    TOrder *GetCurrentOrder();
    bool HasSelectedRow();
    // Loads the order and puts the grid on its row.
    void SelectOrder(const QString &orderId);

    // Whether the check column of the row is ticked.
    bool IsChecked(int row, int column);
    // The text a cell shows.
    QString CellText(int row, int column);

private:
    void AfterCellText(int row, int column, QString &text);
    void DrawCheckCell(int row, QPainter *painter, const QRect &rect, int column);
    void AfterLoad();
    void FitColumnTitles();

    std::unique_ptr<TOrder> m_order;
};

// The basket chooser: an orders grid, OK for a basket that is no final
// quote, "Copy" for a new basket copied from the selected order.
class TFormSelectOrder : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSelectOrder(QWidget *owner = nullptr);
    ~TFormSelectOrder() override;

    TFormOrders *Orders = nullptr;
    TQKButtonPanel *Buttons = nullptr;
    TQKControlButton *btnCopy = nullptr;

    // The chosen O_ID; empty when cancelled.
    QString ChosenId() const { return m_chosenId; }

    void SelectionChanged();
    void OkClick();
    void CancelClick();
    void CopyClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QString m_chosenId;
};
