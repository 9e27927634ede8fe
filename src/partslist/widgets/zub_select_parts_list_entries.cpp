/*
 * Runs a picker for the rows of one module in its own nested event loop. SelectPartsListEntries
 * loads the rows, fills the grid, applies the preselection and calls Execute, which blocks until
 * Finish quits the loop. The buttons, Escape and closing the window lead to Finish directly, while
 * Enter and activating a row do so only if a row is selected. The chosen records are read after
 * OK, while the picker still exists.
 */
#include "partslist/widgets/zub_select_parts_list_entries.h"

#include "model/zub_record.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "partslist/zub_stueck_selection.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

std::function<void(TFormSelectPartsListEntries *)> &EntryPickerShowHook()
{
    static std::function<void(TFormSelectPartsListEntries *)> hook;
    return hook;
}

} // namespace

void SetEntryPickerShowHook(std::function<void(TFormSelectPartsListEntries *)> hook)
{
    EntryPickerShowHook() = std::move(hook);
}

TFormSelectPartsListEntries::TFormSelectPartsListEntries(QWidget *owner)
    : TZubStueckListForm(owner)
{
    setObjectName(u"FormSelectPartsListEntries"_s);
    SetFilterDrawings(true);
    TFormZeichnungStueckliste &frame = *Frame();
    frame.SetButtonBarHidden(true);
    // The activated row itself is ignored: the whole current selection is confirmed, not just that
    // row.
    frame.OnRowActivate = [this](TFormZeichnungStueckliste *, TGearLink *, TStueckRow *) {
        ConfirmWhenSelected();
    };

    // The main panel must already have a layout, since the title, the frame's panel and the
    // buttons are added to it in that order.
    QLayout *layout = MainPanel()->layout();
    m_title = new QLabel(MainPanel());
    m_title->setObjectName(u"Title"_s);
    m_panelMain = new QWidget(MainPanel());
    m_panelMain->setObjectName(u"PanelMain"_s);
    auto *inner = new QVBoxLayout(m_panelMain);
    inner->setContentsMargins(0, 0, 0, 0);
    frame.EmbedInto(m_panelMain);
    m_buttonPanel = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel, MainPanel());
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    connect(m_buttonPanel, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(m_buttonPanel, &QDialogButtonBox::rejected, this, [this] { Reject(); });
    layout->addWidget(m_title);
    layout->addWidget(m_panelMain);
    layout->addWidget(m_buttonPanel);
    setWindowFlag(Qt::Window, true);
    setWindowModality(Qt::ApplicationModal);
}

TFormSelectPartsListEntries::~TFormSelectPartsListEntries() = default;

// One selected row is enough to accept. Without one the picker stays open; the OK button does not
// pass through this check.
void TFormSelectPartsListEntries::ConfirmWhenSelected()
{
    for (int i = 0; i < Frame()->RowCount(); ++i) {
        if (Frame()->IsRowSelected(i)) {
            Accept();
            return;
        }
    }
}

void TFormSelectPartsListEntries::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys end here even when no row is selected, so the base class never gets to
    // handle them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ConfirmWhenSelected();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Reject();
        return;
    }
    TZubStueckListForm::keyPressEvent(event);
}

void TFormSelectPartsListEntries::closeEvent(QCloseEvent *event)
{
    // Counts as cancel, unless an answer was already given; then Finish returns at once and the
    // earlier result stands.
    Finish(false);
    TZubStueckListForm::closeEvent(event);
}

void TFormSelectPartsListEntries::Accept()
{
    Finish(true);
}

void TFormSelectPartsListEntries::Reject()
{
    Finish(false);
}

void TFormSelectPartsListEntries::Finish(bool ok)
{
    // Ignores calls outside Execute and any answer after the first.
    if (!m_loop || m_finished)
        return;
    m_result = ok;
    m_finished = true;
    m_loop->quit();
}

bool TFormSelectPartsListEntries::Execute()
{
    QEventLoop loop;
    // Finish needs this pointer to accept an answer, so it is set before the window is shown and
    // the hook runs. The two flags are reset so that an earlier run cannot leak into this one.
    m_loop = &loop;
    m_result = false;
    m_finished = false;
    show();
    if (EntryPickerShowHook())
        EntryPickerShowHook()(this);
    // the hook may have answered already
    if (!m_finished)
        loop.exec();
    m_loop = nullptr;
    hide();
    return m_result;
}

bool SelectPartsListEntries(TZubForm *owner, const QString &caption, const QString &title,
    TZubRecords &records, bool multiSelect, const TZubRecords &preselected,
    const TZubRecords &restricting, const QString &version, const QString &module)
{
    auto picker = std::make_unique<TFormSelectPartsListEntries>(owner);
    picker->setWindowTitle(caption);
    picker->Title()->setText(title);
    TFormZeichnungStueckliste &frame = *picker->Frame();
    frame.SetMultiSelect(multiSelect);
    // LoadPartsList gets no module as an argument, so both fields are set on the picker first.
    // Loading, filling the grid and selecting then have to follow in this order, because the
    // preselection is matched against the grid's rows.
    picker->ModuleNumber = module;
    picker->ModuleVersion = version;
    picker->LoadPartsList(0, restricting.Count() > 0 ? &restricting : nullptr, false);
    frame.FillGrid();

    const QList<int> rows = PreselectedRows(
        frame.RowCount(), [&frame](int row) { return frame.GetRow(row); }, preselected,
        multiSelect);
    if (!rows.isEmpty())
        frame.SelectRows(rows);

    if (!picker->Execute())
        return false;
    frame.GetSelectedRecords(records);
    return true;
}

#include "moc_zub_select_parts_list_entries.cpp"
