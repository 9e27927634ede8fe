/*
 * Provides the common window of the update managers: a grid with one row per update, a message
 * list and a button bar. Rows come in through AddRow, and MarkInstalledRows then settles their
 * state from the installed numbers and the configuration, so it has to run after the rows exist.
 * What a row is and may do lives in the data roles and flags of its status cell, which the row
 * queries, the number lists and CheckSelection read back. A changed check box reaches the virtual
 * CheckChanged unless m_filling marks the change as the window's own.
 */
#include "update/widgets/zub_update_manager_base.h"

#include "update/widgets/zub_connection_cfg_dialog.h"
#include "update/widgets/zub_update_selection.h"
#include "update/zub_installed_updates.h"
#include "update/zub_update_list.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_display_format.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// What a row keeps in its status cell.
constexpr int RoleHasCheckBox = Qt::UserRole + 1;
// Kept apart from the check box role because a row signed for re-installation is installed and
// still has a check box.
constexpr int RoleInstalled = Qt::UserRole + 2;
// The vendor signed the row as one that may be installed again.
constexpr int RoleReinstall = Qt::UserRole + 3;

// MarkInstalledRows and CheckSelection both go by these two keys, so the boxes the user finds
// locked and the rules applied at the start stay in step.
const QString FixedKey = u"BROVAN\\Update\\Fixed"_s;
const QString SingleKey = u"BROVAN\\Update\\UpdateSelSingle"_s;

} // namespace

// The base form must already carry a QVBoxLayout: the title and the marks panel go in above its
// content, the button bar below. MainPanel gets its layout here, and derived windows add their own
// parts through MainLayout().
TZubUpdateManagerBase::TZubUpdateManagerBase(QWidget *owner)
    : TZubViewerForm(owner)
{
    setWindowTitle(u"!!Aktualisierung..."_s);
    SetHelpContext(5002);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *formLayout = qobject_cast<QVBoxLayout *>(layout());
    Title = new TQKTitle(this);
    Title->setObjectName(u"Title"_s);
    Title->SetAlign(TQKTitle::alTop);
    Title->SetTitleStyle(tsFlat);
    Title->setFixedHeight(ScaleValue(50));
    Title->SetCaption(u"!!Aktualisierung"_s);
    formLayout->insertWidget(0, Title);
    PanelTop = new QWidget(this);
    PanelTop->setObjectName(u"PanelTop"_s);
    auto *top = new QHBoxLayout(PanelTop);
    cbUpdateMarks = new QCheckBox(u"!!Markiere aktualisierte Daten"_s, PanelTop);
    cbUpdateMarks->setObjectName(u"cbUpdateMarks"_s);
    top->addWidget(cbUpdateMarks);
    top->addStretch();
    formLayout->insertWidget(1, PanelTop);

    MainPanel()->setObjectName(u"PanelMain"_s);
    m_mainLayout = new QVBoxLayout(MainPanel());
    GB_update = new QGroupBox(u"!!Installierte bzw. verfügbare Updates"_s, MainPanel());
    GB_update->setObjectName(u"GB_update"_s);
    new QVBoxLayout(GB_update);
    GridUpdate = new QTableWidget(0, 6, GB_update);
    GridUpdate->setObjectName(u"GridUpdate"_s);
    GridUpdate->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridUpdate->setSelectionMode(QAbstractItemView::SingleSelection);
    GridUpdate->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridUpdate->verticalHeader()->hide();
    GridUpdate->horizontalHeader()->setStretchLastSection(true);
    GridUpdate->installEventFilter(this);
    GB_update->layout()->addWidget(GridUpdate);
    m_mainLayout->addWidget(GB_update, 1);
    // Not placed in a layout here; the derived window decides where the list goes.
    lbxMeldung = new QListWidget(MainPanel());
    lbxMeldung->setObjectName(u"lbxMeldung"_s);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetDialogStyle(dsCustom);
    ButtonPanel->SetButtonsVisible({ btSchliessen, btStarten, btEnde, btCustom });
    ButtonPanel->SetCustomButtonsLeft(true);
    ButtonPanel->SetButtonVisible(btEnde, false);
    formLayout->addWidget(ButtonPanel);

    // Check boxes exist in the status column alone, and the flag keeps AddRow and
    // MarkInstalledRows from calling CheckChanged for every cell they set.
    connect(GridUpdate, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling && item->column() == 0)
            CheckChanged();
    });
    SetGridColumns();
    resize(820, 560);
}

TZubUpdateManagerBase::~TZubUpdateManagerBase() = default;

void TZubUpdateManagerBase::EmbedInto(QWidget *parent)
{
    TZubViewerForm::EmbedInto(parent);
    cbUpdateMarks->setVisible(parent == nullptr);
}

void TZubUpdateManagerBase::SetGridColumns()
{
    QStringList captions { TranslateW(u"!!Status"_s) };
    // Caption 0 of the update list heads grid column 1, and so on; AddRow places its cells with
    // the same offset.
    captions += GetUpdateListCaptions().mid(0, 5);
    GridUpdate->setColumnCount(int(captions.size()));
    GridUpdate->setHorizontalHeaderLabels(captions);
    FitColumns();
}

void TZubUpdateManagerBase::ClearGrid()
{
    m_filling = true;
    // The guard clears the flag on every way out; a flag left set would keep later clicks on check
    // boxes from reaching CheckChanged.
    const auto done = qScopeGuard([this] { m_filling = false; });
    GridUpdate->setRowCount(0);
}

int TZubUpdateManagerBase::AddRow(TZubUpdateItem &item, bool withSize, const QStringList &kinds)
{
    m_filling = true;
    const auto done = qScopeGuard([this] { m_filling = false; });
    const int row = GridUpdate->rowCount();
    GridUpdate->insertRow(row);
    auto *status = new QTableWidgetItem;
    // With kinds D and P, an available entry of type P gets a check box, while one of type A, or
    // an unavailable P, gets the picture instead.
    const bool installable = item.Available && kinds.contains(item.UpdateType);
    status->setData(RoleHasCheckBox, installable);
    status->setData(RoleInstalled, false);
    status->setData(RoleReinstall, installable && item.SignedReinstall);
    if (installable) {
        status->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        status->setCheckState(Qt::Unchecked);
    } else {
        status->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        status->setIcon(GetNamedIcon(u"ImgCancel"_s));
    }
    GridUpdate->setItem(row, 0, status);
    const QString description = withSize ? item.Size + u' ' + item.Text : item.Text;
    const QStringList cells { item.Number, item.CatalogId, DisplayDateText(item.Date.date()),
        description, item.GetZipFileName() };
    // Cell 0, the number, lands in column 1, where RowNumber reads it; column 0 is the status cell
    // set above.
    for (int column = 0; column < cells.size(); ++column) {
        auto *cell = new QTableWidgetItem(cells.at(column));
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        GridUpdate->setItem(row, column + 1, cell);
    }
    FitColumns();
    return row;
}

void TZubUpdateManagerBase::FitColumns()
{
    // each column as wide as its caption and texts, a long description within
    // a third of the grid; the last one takes what is left
    GridUpdate->resizeColumnsToContents();
    // A viewport 900 pixels wide limits a column to 300; one 300 pixels wide would give 100, so
    // the floor of 120 applies.
    const int widest = qMax(120, GridUpdate->viewport()->width() / 3);
    for (int column = 0; column + 1 < GridUpdate->columnCount(); ++column) {
        if (GridUpdate->columnWidth(column) > widest)
            GridUpdate->setColumnWidth(column, widest);
    }
    // Switching the stretch off and on makes the header hand the remaining width to the last
    // column again after the widths above have changed.
    GridUpdate->horizontalHeader()->setStretchLastSection(false);
    GridUpdate->horizontalHeader()->setStretchLastSection(true);
}

// Takes each row through the first case that fits: installed and signed for re-installation,
// installed, open under the fixed rule. The installed cases must come first, or an installed row
// would be ticked again. Open rows keep their state when checkFixed is false, which lets the
// method be called again in the middle of a run.
void TZubUpdateManagerBase::MarkInstalledRows(
    const QStringList &installed, bool hide, bool checkFixed)
{
    TZubConfig &config = *GetConfig();
    const bool fixed = checkFixed && config.ReadBool(FixedKey, false);
    const bool single = config.ReadBool(SingleKey, false);
    const bool hideFromView = config.ReadBool(u"BROVAN\\Update\\HideInstalledUpdates"_s, false);
    m_filling = true;
    const auto done = qScopeGuard([this] { m_filling = false; });
    for (int row = 0; row < GridUpdate->rowCount(); ++row) {
        QTableWidgetItem *status = GridUpdate->item(row, 0);
        if (installed.contains(RowNumber(row)) && status->data(RoleReinstall).toBool()) {
            // installed, and signed to be installed again: it stays in view
            // with a check box of its own, outside the fixed order
            status->setCheckState(Qt::Unchecked);
            status->setData(RoleInstalled, true);
            status->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            status->setIcon(GetNamedIcon(u"ImgBoolTrue"_s));
        } else if (installed.contains(RowNumber(row))) {
            // An empty check state removes the box from the cell, whereas Qt::Unchecked would
            // still draw one. The role is cleared with it so that RowChecked and SetRowChecked
            // pass the row by.
            status->setData(Qt::CheckStateRole, QVariant());
            status->setData(RoleHasCheckBox, false);
            status->setData(RoleInstalled, true);
            status->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            status->setIcon(GetNamedIcon(u"ImgBoolTrue"_s));
            // This also brings a row back: a call with hide false shows an installed row that an
            // earlier call had hidden.
            GridUpdate->setRowHidden(row, hide && hideFromView);
        } else if (fixed && RowHasCheckBox(row)) {
            status->setCheckState(Qt::Checked);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Without the checkable flag the tick stays and the user cannot remove it. In single
            // mode the row starts ticked as well, but may be unticked.
            if (single)
                flags |= Qt::ItemIsUserCheckable;
            status->setFlags(flags);
        }
    }
    // The rows are final now, so one call stands for all the changes held back in the loop.
    m_filling = false;
    CheckChanged();
}

int TZubUpdateManagerBase::RowCount() const
{
    return GridUpdate->rowCount();
}

QString TZubUpdateManagerBase::RowNumber(int row) const
{
    const QTableWidgetItem *item = GridUpdate->item(row, 1);
    return item != nullptr ? item->text() : QString();
}

bool TZubUpdateManagerBase::RowHasCheckBox(int row) const
{
    return GridUpdate->item(row, 0)->data(RoleHasCheckBox).toBool();
}

// A disabled grid counts as a locked box for every row, whatever the row's own flags say.
bool TZubUpdateManagerBase::RowCheckEnabled(int row) const
{
    return RowHasCheckBox(row) && GridUpdate->isEnabled()
        && (GridUpdate->item(row, 0)->flags() & Qt::ItemIsUserCheckable);
}

bool TZubUpdateManagerBase::RowChecked(int row) const
{
    return RowHasCheckBox(row) && GridUpdate->item(row, 0)->checkState() == Qt::Checked;
}

bool TZubUpdateManagerBase::RowInstalled(int row) const
{
    return GridUpdate->item(row, 0)->data(RoleInstalled).toBool();
}

// Rows without a box are left alone, because setting a check state would make a box appear in the
// cell.
void TZubUpdateManagerBase::SetRowChecked(int row, bool checked)
{
    if (RowHasCheckBox(row))
        GridUpdate->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TZubUpdateManagerBase::CheckedNumbers() const
{
    QStringList numbers;
    for (int row = 0; row < GridUpdate->rowCount(); ++row) {
        if (RowChecked(row))
            numbers += RowNumber(row);
    }
    return numbers;
}

// Open rows without a check box are included too, since only the installed mark is asked for.
QStringList TZubUpdateManagerBase::NotInstalledNumbers() const
{
    QStringList numbers;
    for (int row = 0; row < GridUpdate->rowCount(); ++row) {
        if (!RowInstalled(row))
            numbers += RowNumber(row);
    }
    return numbers;
}

bool TZubUpdateManagerBase::AnyChecked() const
{
    for (int row = 0; row < GridUpdate->rowCount(); ++row) {
        if (RowChecked(row))
            return true;
    }
    return false;
}

// Finds the rows that MarkInstalledRows ticked and locked; CheckSelection chooses its refusal text
// by this.
bool TZubUpdateManagerBase::AnyCheckedFixed() const
{
    for (int row = 0; row < GridUpdate->rowCount(); ++row) {
        if (RowChecked(row) && !(GridUpdate->item(row, 0)->flags() & Qt::ItemIsUserCheckable))
            return true;
    }
    return false;
}

// With both kinds offered, the two names stand on the first line, joined by a slash, and the
// message follows on the second; with neither, the message stands alone.
QString TZubUpdateManagerBase::BuildNoUpdateMessage(bool dataOffered, bool priceOffered)
{
    const QString text = TranslateW(u"!!Keine Aktualisierung vorhanden!"_s);
    QString prefix;
    if (dataOffered && priceOffered)
        prefix = TranslateW(u"!!Datenupdate"_s) + u'/' + TranslateW(u"!!Preisupdate"_s);
    else if (dataOffered)
        prefix = TranslateW(u"!!Datenupdate"_s);
    else if (priceOffered)
        prefix = TranslateW(u"!!Preisupdate"_s);
    return prefix.isEmpty() ? text : prefix + u"\n "_s + text;
}

// The user is told here, so a caller that is about to write only has to stop when the answer is
// true.
bool TZubUpdateManagerBase::RefusedOnReadOnlyCatalogue()
{
    TZubConfig &config = *GetConfig();
    if (!config.CdStart || config.IsAuthoringMode())
        return false;
    MessageBoxEx(TranslateW(u"!!Update nur bei Vollinstallation möglich"_s) + u"\r\n\r\n"_s
            + TranslateW(
                u"!!Dieser Katalog ist schreibgeschützt: Sie können ihn mit Ihrem Benutzerkonto nicht ändern."_s)
            + u"\r\n"_s
            + TranslateW(
                u"!!Bitte lassen Sie das Update von Ihrem Administrator einspielen. Ein Programmupdate, das der Hersteller als Administrator-Update kennzeichnet, können Sie auch selbst einspielen, wenn Sie das Programm mit Administratorrechten starten."_s),
        mtInformation, { mbOK }, this, mbOK);
    return true;
}

bool TZubUpdateManagerBase::CheckSelection(const TZubUpdates &updates, QStringList &installed,
    bool dataOffered, bool priceOffered, QString &refusal)
{
    TZubConfig &config = *GetConfig();
    if (!config.ReadBool(FixedKey, false))
        return true;
    // re-installations stand outside the order; the order holds for the rest
    QStringList ordered;
    // Example: row 7 is installed and ticked again, 8 and 9 are open, 8 is ticked. Only 8 goes to
    // the order check, 7 just sets the flag. With 7 alone ticked, the list is empty and the start
    // is allowed at once; with nothing ticked, the check still runs on an empty list.
    bool reinstalls = false;
    for (int row = 0; row < GridUpdate->rowCount(); ++row) {
        if (!RowChecked(row))
            continue;
        if (RowInstalled(row))
            reinstalls = true;
        else
            ordered += RowNumber(row);
    }
    if (reinstalls && ordered.isEmpty())
        return true;
    const QString wrongOrder
        = TranslateW(u"!!Falsche Reihenfolge oder keine Aktualisierung gewählt!"_s);
    // In single mode the ticked numbers are held against the open rows of the grid; otherwise the
    // passed update list and installed numbers decide.
    if (config.ReadBool(SingleKey, false)) {
        if (zubupdate::CheckNextSingle(NotInstalledNumbers(), ordered))
            return true;
        refusal = wrongOrder;
        return false;
    }
    if (zubupdate::CheckOrder(config, updates, ordered, installed))
        return true;
    refusal = AnyCheckedFixed() ? wrongOrder : BuildNoUpdateMessage(dataOffered, priceOffered);
    return false;
}

// Hiding the panel does not skip the box: it still takes the configured value, which
// StoreMarksSetting later compares with the configuration.
void TZubUpdateManagerBase::PrepareMarks()
{
    TZubConfig &config = *GetConfig();
    PanelTop->setVisible(config.ReadBool(u"BROVAN\\Update\\MitUpdateMarksCanUserChange"_s, true));
    cbUpdateMarks->setChecked(IsUpdateMarksOn(config));
}

void TZubUpdateManagerBase::StoreMarksSetting()
{
    if (MainPanel()->isHidden())
        return;
    TZubConfig &config = *GetConfig();
    // A box that matches the setting writes nothing, so MarksChanged is set only after a real
    // change.
    if (cbUpdateMarks->isChecked() == IsUpdateMarksOn(config))
        return;
    zubconfig::InUpdate(config,
        [&] { config.WriteBool(u"USER\\Update\\MitUpdateMarks"_s, cbUpdateMarks->isChecked()); });
    MarksChanged = true;
}

bool TZubUpdateManagerBase::ShowDownloadConnection()
{
    return ShowConnectionDialog(
        this, u"!!Konfiguration Aktualisierung..."_s, UpdateConnectionKey.toString(), umDownload);
}

// Kind 2 is written in red, kind 1 in dark orange, any other kind in the list's own colour. Making
// the new line current also scrolls it into view.
void TZubUpdateManagerBase::AddMessage(const QString &text, int kind)
{
    auto *item = new QListWidgetItem(text, lbxMeldung);
    if (kind == 2)
        item->setForeground(Qt::red);
    else if (kind == 1)
        item->setForeground(QColor(0xb0, 0x60, 0x00));
    lbxMeldung->setCurrentItem(item);
}

QStringList TZubUpdateManagerBase::Messages() const
{
    QStringList lines;
    for (int i = 0; i < lbxMeldung->count(); ++i)
        lines += lbxMeldung->item(i)->text();
    return lines;
}

void TZubUpdateManagerBase::CheckChanged()
{
    UpdateStartButton();
}

bool TZubUpdateManagerBase::eventFilter(QObject *watched, QEvent *event)
{
    // space toggles the check of the selected row
    if (watched == GridUpdate && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const int row = GridUpdate->currentRow();
        if (row >= 0 && RowCheckEnabled(row))
            SetRowChecked(row, !RowChecked(row));
        // The key is consumed even when nothing was toggled; passed on, it would reach the grid's
        // own handling, which can toggle the current cell a second time.
        return true;
    }
    return TZubViewerForm::eventFilter(watched, event);
}
