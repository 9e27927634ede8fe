/*
 * Shows the addresses of one kind as grid rows, of which at most one is ticked as the default, and
 * lets the user edit them, choose one, or both, depending on the mode. LoadData fills the rows
 * from the configuration, the commands change the rows, and SaveData reads them back into m_book
 * and stores them, so edits stay in the grid until then. SetKind has to come before LoadData,
 * because the kind selects the configuration keys. m_selectedRow and m_current follow the grid's
 * selection, m_default follows the tick, and m_updating marks the form's own writes to the model.
 */
#include "orders/widgets/zub_address_book.h"

#include "orders/widgets/zub_address_dialog.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "config/zub_config.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures_image_list.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The identifier of a row's address, which the grid does not show.
constexpr int AdressIdRole = Qt::UserRole + 1;

// Serves as column header, tooltip of the tick cells and menu caption; each use passes it through
// TranslateW.
const QString DefaultCaption = u"!!Als Standard definieren"_s;

// A cell without a check state yields an invalid variant, which converts to 0 (Qt::Unchecked) and
// so counts as not ticked.
bool IsTicked(const QVariant &state)
{
    return state.toInt() == Qt::Checked;
}

} // namespace

TFormBestAdrGrid::TFormBestAdrGrid(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormBestAdrGrid"_s);
    SetCaptionTranslated(this, u"!!Adresse auswählen"_s);
    SetTitle(TranslateW(u"!!Adresse auswählen"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Title = new TQKTitle(this);
    Title->setObjectName(u"QKTitle"_s);
    Title->SetTitleStyle(tsFlat);
    Title->setFixedHeight(50);
    Title->SetCaption(u"!!Adresse auswählen"_s);
    layout->addWidget(Title);

    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *main = new QVBoxLayout(PanelMain);
    main->setContentsMargins(0, 0, 0, 0);
    PanelToolbar = new QWidget(PanelMain);
    PanelToolbar->setObjectName(u"PanelToolbar"_s);
    main->addWidget(PanelToolbar);
    GridAdr = new TQKStringGrid(PanelMain);
    GridAdr->setObjectName(u"GridAdr"_s);
    GridAdr->SetMultiSelect(false);
    GridAdr->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAdr->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAdr->setRootIsDecorated(false);
    GridAdr->setContextMenuPolicy(Qt::CustomContextMenu);
    Model = GridAdr->GridModel();
    Model->AddSection(TranslateW(DefaultCaption));
    // The address fields follow the tick column, so field n sits in column n + 1; the row number
    // comes last. RowAddress, SetRowAddress and SetKind rely on this offset.
    for (int field = 0; field < AddressColumnCount; ++field)
        Model->AddSection(AddressFieldCaption(field));
    Model->AddSection(TranslateW(u"!!Nr."_s), sftNumber, Qt::AlignRight);
    main->addWidget(GridAdr, 1);
    layout->addWidget(PanelMain, 1);

    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetButtonsVisible({ btOK, btAbbrechen });
    Buttons->SetOnClickOk([this](QObject *) { accept(); });
    Buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(Buttons);

    menuGrid = new QMenu(this);
    menuGrid->setObjectName(u"menuGrid"_s);
    // Creates a menu entry wired to one of the command methods; the entry stays without an icon
    // when the picture cannot be added.
    const auto add = [this](const QString &name, const QString &caption, const QString &picture,
                         void (TFormBestAdrGrid::*command)()) {
        QAction *item = menuGrid->addAction(TranslateW(caption));
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, command);
        TPngImageList pictures;
        if (AddNamedPictureToImageList(pictures, picture))
            item->setIcon(pictures.Icon(0));
        return item;
    };
    miNeu = add(u"miNeu"_s, u"!!Neu"_s, u"ImgNew"_s, &TFormBestAdrGrid::NewAddress);
    miBearbeiten
        = add(u"miBearbeiten"_s, u"!!Bearbeiten"_s, u"ImgEdit"_s, &TFormBestAdrGrid::EditAddress);
    miStandard
        = add(u"miStandard"_s, DefaultCaption, u"ImgUpdate"_s, &TFormBestAdrGrid::DefineDefault);
    miKopie
        = add(u"miKopie"_s, u"!!Kopie erzeugen"_s, u"ImgCopy"_s, &TFormBestAdrGrid::CopyAddress);
    miLoeschen
        = add(u"miLoeschen"_s, u"!!Löschen"_s, u"ImgDelete"_s, &TFormBestAdrGrid::DeleteAddress);
    SpinToolbar = new TFormQKEditSpinToolbar(this);
    // The toolbar takes its commands from the menu, so the menu has to be filled first.
    SpinToolbar->Bar->AssignMenu(menuGrid);
    SpinToolbar->EmbedInto(PanelToolbar);

    connect(GridAdr, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_mode != ModeEdit && m_mode != ModeEditChoose)
            return;
        // Refreshes the enabled states right before the menu opens, so that the row commands match
        // the current selection.
        UpdateCommands();
        menuGrid->popup(GridAdr->viewport()->mapToGlobal(at));
    });
    connect(GridAdr, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_mode == ModeChoose || m_mode == ModeEditChoose)
            accept();
    });
    // The connection belongs to the present selection model; giving the grid another model would
    // replace that object and end the notifications.
    connect(GridAdr->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &TFormBestAdrGrid::SelectionChanged);
    connect(Model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &from, const QModelIndex &, const QList<int> &roles) {
            // Reacts to the user's clicks on a tick. Without the m_updating test, the writes in
            // Tick would come back here and start TickToggled again.
            if (!m_updating && from.column() == ColumnDefault && roles.contains(Qt::CheckStateRole))
                TickToggled(from.row(), IsTicked(from.data(Qt::CheckStateRole)));
        });

    // Needs the columns created above, since it hides one of them.
    SetKind(m_kind);
    ApplyMode();
    UpdateCommands();
    resize(780, 360);
    InitForm();
}

TFormBestAdrGrid::~TFormBestAdrGrid() = default;

// Changes the kind and the column visibility but does not reload; the rows stay those of the
// former kind until LoadData runs.
void TFormBestAdrGrid::SetKind(int kind)
{
    m_kind = kind;
    GridAdr->setColumnHidden(1 + AdrKndID, kind != AddressKindSender);
    SetHelpContext(kind == AddressKindReceiver ? 5016 : kind == AddressKindSender ? 5009 : 5019);
}

void TFormBestAdrGrid::SetMode(int mode)
{
    m_mode = mode;
    ApplyMode();
}

void TFormBestAdrGrid::ApplyMode()
{
    const bool commands = m_mode == ModeEdit || m_mode == ModeEditChoose;
    const bool choose = m_mode == ModeChoose || m_mode == ModeEditChoose;
    PanelToolbar->setVisible(commands);
    Title->setVisible(choose);
    Buttons->setVisible(choose);
}

void TFormBestAdrGrid::UpdateCommands()
{
    const bool row = m_selectedRow >= 0;
    miBearbeiten->setEnabled(row);
    miStandard->setEnabled(row);
    miKopie->setEnabled(row);
    miLoeschen->setEnabled(row);
    SpinToolbar->Bar->Update();
}

// --- loading and saving ----------------------------------------------------------------

void TFormBestAdrGrid::LoadData()
{
    TZubConfig &config = *GetConfig();
    m_book.Load(config, AddressBookKey(m_kind));
    m_book.LoadMandatory(config, AddressKindName(m_kind));
    // The default has to be loaded before FillGrid, which looks it up among the new rows to set
    // the tick.
    m_default.LoadNumbered(config, m_kind, DefaultAddressPrefix(m_kind));
    FillGrid(m_book);
}

void TFormBestAdrGrid::SaveData()
{
    TZubConfig &config = *GetConfig();
    ReadGrid(m_book);
    m_book.Save(config, AddressBookKey(m_kind));
    // Sets the kind again, because m_default may have been cleared or replaced since loading.
    m_default.Kind = quint8(m_kind);
    m_default.SaveNumbered(config, DefaultAddressPrefix(m_kind));
}

// --- the rows --------------------------------------------------------------------------

int TFormBestAdrGrid::RowCount() const
{
    return Model->rowCount();
}

// Rebuilds the address from the cell texts. The identifier comes from a separate role of the
// number cell, and the kind from the form, as neither is shown in the row.
TZubBestAdress TFormBestAdrGrid::RowAddress(int row) const
{
    TZubBestAdress address;
    address.Kind = quint8(m_kind);
    for (int field = 0; field < AddressColumnCount; ++field)
        address.SetField(field, Model->index(row, 1 + field).data().toString());
    address.SetField(AdrAdressId, Model->index(row, ColumnRowNumber).data(AdressIdRole).toString());
    return address;
}

void TFormBestAdrGrid::SetRowAddress(int row, const TZubBestAdress &address)
{
    // The rollback restores the former value, not false, so a call nested in AddRow or FillGrid
    // leaves the outer suppression in force.
    QScopedValueRollback updating(m_updating, true);
    for (int field = 0; field < AddressColumnCount; ++field)
        Model->setData(Model->index(row, 1 + field), address.GetField(field));
    Model->setData(Model->index(row, ColumnRowNumber), address.GetField(AdrAdressId), AdressIdRole);
}

int TFormBestAdrGrid::AddRow(const TZubBestAdress &address)
{
    QScopedValueRollback updating(m_updating, true);
    const QModelIndex added = Model->AddRow({});
    const int row = added.row();
    Model->setData(Model->index(row, ColumnDefault), int(Qt::Unchecked), Qt::CheckStateRole);
    Model->setData(Model->index(row, ColumnDefault), TranslateW(DefaultCaption), Qt::ToolTipRole);
    SetRowAddress(row, address);
    // Numbers the rows from 1 by position, so the new last row of four gets "4".
    Renumber();
    return row;
}

void TFormBestAdrGrid::Renumber()
{
    QScopedValueRollback updating(m_updating, true);
    for (int row = 0; row < RowCount(); ++row)
        Model->setData(Model->index(row, ColumnRowNumber), QString::number(row + 1));
}

// Returns the first row whose address satisfies Equals, or -1; AskAddress uses it to detect
// duplicates and MarkDefault to find the default.
int TFormBestAdrGrid::FindRow(const TZubBestAdress &address) const
{
    for (int row = 0; row < RowCount(); ++row) {
        if (RowAddress(row).Equals(address))
            return row;
    }
    return -1;
}

int TFormBestAdrGrid::DefaultRow() const
{
    for (int row = 0; row < RowCount(); ++row) {
        if (IsTicked(Model->index(row, ColumnDefault).data(Qt::CheckStateRole)))
            return row;
    }
    return -1;
}

// Writes every row's check state, which keeps at most one tick; -1 matches no row and so removes
// them all.
void TFormBestAdrGrid::Tick(int row)
{
    QScopedValueRollback updating(m_updating, true);
    for (int r = 0; r < RowCount(); ++r) {
        Model->setData(Model->index(r, ColumnDefault), int(r == row ? Qt::Checked : Qt::Unchecked),
            Qt::CheckStateRole);
    }
}

void TFormBestAdrGrid::SelectRow(int row)
{
    if (row >= 0 && row < RowCount())
        GridAdr->SelectRow(row);
    // Called explicitly because Qt sends no currentRowChanged when the row is already current, as
    // after an edit, and m_current would then keep the old texts.
    SelectionChanged();
}

void TFormBestAdrGrid::SelectionChanged()
{
    const int row = GridAdr->GetSelectedRow();
    m_selectedRow = row >= 0 && row < RowCount() ? row : -1;
    // Without a valid row m_current keeps its last address; FillGrid and DeleteAddress clear it
    // themselves when the grid becomes empty.
    if (m_selectedRow >= 0)
        m_current = RowAddress(m_selectedRow);
    UpdateCommands();
}

void TFormBestAdrGrid::FillGrid(const TBestAdressRecords &list)
{
    {
        QScopedValueRollback updating(m_updating, true);
        Model->Clear();
        for (int i = 0; i < list.Count(); ++i)
            AddRow(*list.Items(i));
    }
    m_selectedRow = -1;
    if (RowCount() == 0) {
        m_current.Clear();
        m_default.Clear();
    } else {
        SelectRow(0);
    }
    // Runs after the rows exist; a default that matches none of them is dropped.
    MarkDefault(m_default);
    UpdateCommands();
}

void TFormBestAdrGrid::ReadGrid(TBestAdressRecords &list) const
{
    // the mandatory flags belong to the kind and stay
    TBestAdressRecords rows;
    // Collects the rows in a separate list, so that the mandatory flags can still be read from the
    // target before Assign replaces its content.
    for (int row = 0; row < RowCount(); ++row)
        rows.AddCopy(RowAddress(row));
    for (int field = 0; field < AddressFieldCount; ++field)
        rows.SetMandatory(field, list.IsMandatory(field));
    list.Assign(rows);
}

void TFormBestAdrGrid::MarkDefault(const TZubBestAdress &address)
{
    // FillGrid passes m_default itself as the argument, so the search has to finish before
    // m_default is changed below.
    const int row = FindRow(address);
    Tick(row);
    if (row >= 0)
        m_default = RowAddress(row);
    else
        m_default.Clear();
}

void TFormBestAdrGrid::DefaultChanged()
{
    if (m_onDefaultChanged)
        m_onDefaultChanged(*this);
}

void TFormBestAdrGrid::TickToggled(int row, bool ticked)
{
    // a tick set chooses its row, a tick taken away leaves no default
    Tick(ticked ? row : -1);
    // m_default is updated before DefaultChanged, so the callback already finds the new state in
    // the form.
    if (ticked)
        m_default = RowAddress(row);
    else
        m_default.Clear();
    DefaultChanged();
}

// --- the commands ----------------------------------------------------------------------

bool TFormBestAdrGrid::AskAddress(TZubBestAdress &address, bool empty)
{
    bool first = true;
    for (;;) {
        TFormBestAdress dialog(this, TFormBestAdress::ModeDialog);
        dialog.SetKind(m_kind);
        dialog.SetAddressList(&m_book);
        // Only the first round of a new address starts blank; after a duplicate the dialog shows
        // the last input again for correction.
        if (empty && first)
            dialog.ClearEdits();
        else
            dialog.SetAddress(address);
        first = false;
        if (dialog.ShowModal() != QDialog::Accepted)
            return false;
        dialog.GetAddress(address);
        if (FindRow(address) < 0)
            return true;
        NotifyUser(TranslateW(u"!!Identische Adresse vorhanden!"_s), mtError);
    }
}

void TFormBestAdrGrid::NewAddress()
{
    TZubBestAdress address;
    address.Kind = quint8(m_kind);
    if (!AskAddress(address, true))
        return;
    SelectRow(AddRow(address));
}

void TFormBestAdrGrid::EditAddress()
{
    const int row = m_selectedRow;
    if (row < 0)
        return;
    TZubBestAdress address = RowAddress(row);
    if (!AskAddress(address, false))
        return;
    // The row has to be written before SelectRow, which reads m_current from it; m_default then
    // takes that fresh copy.
    SetRowAddress(row, address);
    SelectRow(row);
    if (DefaultRow() == row) {
        m_default = m_current;
        DefaultChanged();
    }
}

void TFormBestAdrGrid::CopyAddress()
{
    if (m_selectedRow < 0)
        return;
    TZubBestAdress address = RowAddress(m_selectedRow);
    address.SetField(AdrAdressId, QString()); // a copy is an address of its own
    if (!AskAddress(address, false))
        return;
    SelectRow(AddRow(address));
}

void TFormBestAdrGrid::DeleteAddress()
{
    const int row = m_selectedRow;
    if (row < 0)
        return;
    // Has to be determined before the removal, because afterwards the index denotes the following
    // row.
    const bool wasDefault = DefaultRow() == row;
    {
        QScopedValueRollback updating(m_updating, true);
        Model->removeRows(row, 1);
    }
    Renumber();
    if (RowCount() == 0) {
        m_current.Clear();
        m_default.Clear();
        m_selectedRow = -1;
        UpdateCommands();
        return;
    }
    // When the default row was deleted, the tick and m_default move to the first remaining row.
    if (wasDefault) {
        Tick(0);
        m_default = RowAddress(0);
    }
    // Selects the row that moved up, or the new last one: deleting row 2 of three leaves two rows,
    // and min(2, 1) gives 1.
    SelectRow(std::min(row, RowCount() - 1));
}

void TFormBestAdrGrid::DefineDefault()
{
    if (m_selectedRow < 0)
        return;
    Tick(m_selectedRow);
    m_default = RowAddress(m_selectedRow);
    DefaultChanged();
}
