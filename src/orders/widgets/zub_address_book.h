#pragma once

// The address book of one address kind as an option page: a grid of the
// user's addresses of that kind, one of them ticked as the default address
// for new orders, with commands to create, edit, copy and delete addresses.
// The book and the default address live in the user file.

#include "orders/zub_order_address.h"

#include "ui/widgets/zub_data_forms.h"

#include <functional>

class QAction;
class QMenu;
class QModelIndex;
class TFormQKEditSpinToolbar;
class TQKButtonPanel;
class TQKGridModel;
class TQKStringGrid;
class TQKTitle;

class TFormBestAdrGrid : public TBrovanOptForm
{
    Q_OBJECT

public:
    // Toolbar and popup menu hidden or shown, title and buttons hidden or
    // shown (OK and a double click close the window).
    static constexpr int ModeList = 1;
    static constexpr int ModeChoose = 2;
    static constexpr int ModeEdit = 4;
    static constexpr int ModeEditChoose = 5;

    // The grid's columns: the default tick, the twelve fields, the row number.
    static constexpr int ColumnDefault = 0;
    static constexpr int ColumnRowNumber = 13;

    explicit TFormBestAdrGrid(QWidget *owner = nullptr);
    ~TFormBestAdrGrid() override;

    int Kind() const { return m_kind; }
    void SetKind(int kind);
    int Mode() const { return m_mode; }
    void SetMode(int mode);

    // The book, its mandatory flags and the default address of the kind
    // from the configuration, shown in the grid.
    void LoadData() override;
    // The grid read into the book; book and default address written in the
    // batch of the option page's save.
    void SaveData() override;

    // One row per address; row 0 becomes the current address; the default
    // address is ticked where the grid holds it.
    void FillGrid(const TBestAdressRecords &list);
    // The rows as addresses; empty and repeated rows are dropped.
    void ReadGrid(TBestAdressRecords &list) const;
    // Ticks the first row equal to the address and makes it the default;
    // without such a row no row is ticked and the default address is empty.
    void MarkDefault(const TZubBestAdress &address);
    void SetOnDefaultChanged(std::function<void(TFormBestAdrGrid &)> handler)
    {
        m_onDefaultChanged = std::move(handler);
    }

    // The commands of the popup menu and the toolbar.
    void NewAddress();
    void EditAddress();
    void CopyAddress();
    void DeleteAddress();
    void DefineDefault();

    const TBestAdressRecords &Book() const { return m_book; }
    const TZubBestAdress &CurrentAddress() const { return m_current; }
    const TZubBestAdress &DefaultAddress() const { return m_default; }
    int SelectedRow() const { return m_selectedRow; }
    int DefaultRow() const;
    int RowCount() const;
    // The address a row shows.
    TZubBestAdress RowAddress(int row) const;
    void SelectRow(int row);

    TQKTitle *Title = nullptr;
    QWidget *PanelMain = nullptr;
    QWidget *PanelToolbar = nullptr;
    TQKStringGrid *GridAdr = nullptr;
    TQKGridModel *Model = nullptr;
    QMenu *menuGrid = nullptr;
    QAction *miNeu = nullptr;
    QAction *miBearbeiten = nullptr;
    QAction *miStandard = nullptr;
    QAction *miKopie = nullptr;
    QAction *miLoeschen = nullptr;
    TFormQKEditSpinToolbar *SpinToolbar = nullptr;
    TQKButtonPanel *Buttons = nullptr;

private:
    // The address dialog until the user confirms an address that the grid
    // does not hold yet (true) or cancels (false).
    bool AskAddress(TZubBestAdress &address, bool empty);
    void SetRowAddress(int row, const TZubBestAdress &address);
    int AddRow(const TZubBestAdress &address);
    int FindRow(const TZubBestAdress &address) const;
    void Tick(int row);
    void TickToggled(int row, bool ticked);
    void SelectionChanged();
    void Renumber();
    void DefaultChanged();
    void UpdateCommands();
    void ApplyMode();

    int m_kind = AddressKindReceiver;
    int m_mode = ModeEdit;
    int m_selectedRow = -1;
    bool m_updating = false;
    TBestAdressRecords m_book;
    TZubBestAdress m_current;
    TZubBestAdress m_default;
    std::function<void(TFormBestAdrGrid &)> m_onDefaultChanged;
};
