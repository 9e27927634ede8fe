/*
 * Runs a picker window around an embedded tree-and-drawing page in its own nested event loop.
 * SelectPartsListEntriesWithTree prepares the page and its preselected rows, then calls Execute,
 * which blocks until Finish quits the loop. The buttons, Escape and closing the window all end in
 * Finish. The page's assembly and rows are read back only after OK. The show hook and the last
 * window size are static and outlive each picker.
 */
#include "partslist/widgets/zub_select_entries_with_tree.h"

#include "model/zub_record.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_tree_image_view.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "partslist/zub_stueck_selection.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

std::function<void(TFormSelectPartsListEntriesWithTree *)> &EntryPickerWithTreeShowHook()
{
    static std::function<void(TFormSelectPartsListEntriesWithTree *)> hook;
    return hook;
}

// The picker's size while the program runs (not stored).
QSize &RememberedSize()
{
    // A width of 0 means that no picker has run yet, so the next one keeps its default size.
    static QSize size(0, 0);
    return size;
}

} // namespace

void SetEntryPickerWithTreeShowHook(
    std::function<void(TFormSelectPartsListEntriesWithTree *)> hook)
{
    EntryPickerWithTreeShowHook() = std::move(hook);
}

TFormSelectPartsListEntriesWithTree::TFormSelectPartsListEntriesWithTree(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSelectPartsListEntriesWithTree"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_title = new QLabel(this);
    m_title->setObjectName(u"Title"_s);
    m_pnlToolbar = new QWidget(this);
    m_pnlToolbar->setObjectName(u"pnlToolbar"_s);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    m_buttonPanel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonPanel->setObjectName(u"ButtonPanel"_s);
    connect(m_buttonPanel, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(m_buttonPanel, &QDialogButtonBox::rejected, this, [this] { Reject(); });
    layout->addWidget(m_title);
    layout->addWidget(m_pnlToolbar);
    layout->addWidget(m_panelMain, 1);
    layout->addWidget(m_buttonPanel);

    // the page with the settings of the main window's pages
    m_page = new TFormTreeImageView(this);
    m_page->LoadSettings(true);
    m_page->EmbedInto(m_panelMain);
    m_page->EmbedToolbar(m_pnlToolbar);
    // Passes the page's requests for related information on to the plug-in manager. Without a
    // manager, a handler or a request nothing happens.
    m_page->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
        TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        if (plugins && plugins->OnShowRelInfoEvent && request)
            plugins->OnShowRelInfoEvent(plugins, *request);
    };
    TranslateComponent(this);
    // Qt::Window keeps this a separate window although it has an owner. The modality must be set
    // while the window is hidden, as Qt ignores a change on a visible one.
    setWindowFlag(Qt::Window, true);
    setWindowModality(Qt::ApplicationModal);
}

TFormSelectPartsListEntriesWithTree::~TFormSelectPartsListEntriesWithTree()
{
    // the page's panels sit in ours: the page goes first
    delete m_page;
}

// Escape is caught here because QDialog's default handling would call reject(), which hides the
// window without ending the loop in Execute.
void TFormSelectPartsListEntriesWithTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Reject();
        return;
    }
    TZubForm::keyPressEvent(event);
}

void TFormSelectPartsListEntriesWithTree::closeEvent(QCloseEvent *event)
{
    Finish(false);
    TZubForm::closeEvent(event);
}

void TFormSelectPartsListEntriesWithTree::Accept()
{
    Finish(true);
}

void TFormSelectPartsListEntriesWithTree::Reject()
{
    Finish(false);
}

// The first answer wins: if the hook calls Accept and the window is closed afterwards, m_result
// stays true. Outside Execute m_loop is null and the call does nothing.
void TFormSelectPartsListEntriesWithTree::Finish(bool ok)
{
    if (!m_loop || m_finished)
        return;
    m_result = ok;
    // Needed besides quit(), which has no effect on a loop that is not running yet; Execute checks
    // this flag before it enters the loop.
    m_finished = true;
    m_loop->quit();
}

bool TFormSelectPartsListEntriesWithTree::Execute()
{
    QEventLoop loop;
    // Set before show() and the hook, since Finish ignores an answer while m_loop is null.
    m_loop = &loop;
    m_result = false;
    m_finished = false;
    show();
    if (EntryPickerWithTreeShowHook())
        EntryPickerWithTreeShowHook()(this);
    // the hook may have answered already
    if (!m_finished)
        loop.exec();
    // The loop lives on this function's stack, so the pointer must not outlast it.
    m_loop = nullptr;
    hide();
    return m_result;
}

bool SelectPartsListEntriesWithTree(TZubForm *owner, const QString &caption,
    const QString &title, TZubRecords &records, const TZubRecords &preselected, QString &module,
    QString &version, bool multiSelect, const QString &rootVersion, const QString &rootModule)
{
    auto picker = std::make_unique<TFormSelectPartsListEntriesWithTree>(owner);
    if (RememberedSize().width() > 0)
        picker->resize(RememberedSize());
    picker->setWindowTitle(caption);
    picker->Title()->setText(title);
    TFormTreeImageView &page = *picker->Page();
    TFormStdStueckListe &list = *page.PartsList();
    TFormZeichnungStueckliste &frame = *list.Frame();
    frame.SetMultiSelect(multiSelect);

    page.SetRoot(rootModule, rootVersion);
    page.SetActive(true);
    page.ShowModule(rootModule, rootVersion, 0, false, false, true);
    // With module and version both empty the root assembly stays shown and preselected is not
    // used.
    if (!module.isEmpty() || !version.isEmpty()) {
        page.ShowModule(module, version, 0, false, false, true);
        // Worked out after ShowModule, because the row numbers refer to the rows the frame holds
        // now.
        const QList<int> rows = PreselectedRows(
            frame.RowCount(), [&frame](int row) { return frame.GetRow(row); }, preselected,
            multiSelect);
        if (!rows.isEmpty())
            frame.SelectRows(rows);
    }

    const bool ok = picker->Execute();
    // Stored before the result is checked, so a cancelled picker passes on its size too.
    RememberedSize() = picker->size();
    if (!ok)
        return false;
    // Taken from the list rather than from the arguments, as the user may have moved to another
    // assembly.
    module = list.ModuleNumber;
    version = list.ModuleVersion;
    list.GetSelectedRecords(records);
    return true;
}

#include "moc_zub_select_entries_with_tree.cpp"
