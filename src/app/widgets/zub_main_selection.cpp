/*
 * Lets the user choose the structure node whose pages the main window shows, through the start
 * dialog or through a plug-in's window on the start-dialog tab. RegisterStartDialog puts the
 * dialog functions into the main window's factory table. A click goes to the plug-in when one
 * offers a main selection, otherwise to the window's own ShowMainSelection. A plug-in's choice
 * comes back later through MainSelectionChosen. The dialog and the plug-in panel are found again
 * by object name among the window's children.
 */
#include "app/widgets/zub_main_selection.h"

#include "app/app_logging.h"
#include "app/widgets/zub_dlg_einstieg.h"
#include "app/widgets/zub_main_window.h"
#include "app/widgets/zub_main_window_services.h"
#include "app/zub_catalog_structure.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_dll_panel.h"
#include "controls/zub_tool_bar.h"

#include <QAction>
#include <QGuiApplication>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// RunStartDialog sets no name on a new dialog, so finding it again depends on the dialog carrying
// exactly this name.
const QString kDialogName = u"FormDlgEinstieg"_s;
const QString kPanelName = u"TDLLPanel_From_Exe"_s;

TStructureNode CommonRoot(TMainWindow &window)
{
    if (window.Dbs() != nullptr && window.Dbs()->IsConnected())
        return GetCommonStructureRoot(*window.Dbs());
    return { u"0"_s, QString() };
}

void ShowChosenNode(TMainWindow &window, const QString &node, const QString &version)
{
    // Override cursors form a stack, so this one needs exactly one restore on both ways out; the
    // rethrow leaves the reporting to the caller.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        window.ShowStructureLevel(node, version);
    } catch (...) {
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    window.ForgetSearchesConfigured();
    window.update();
    window.ClearHistory();
}

} // namespace

bool RunStartDialog(QWidget *owner, const QString &rootNode, const QString &rootVersion,
    QString &node, QString &version, bool &skippable)
{
    auto *dialog = owner != nullptr
        ? owner->findChild<TFormDlgEinstieg *>(kDialogName, Qt::FindDirectChildrenOnly)
        : nullptr;
    if (dialog == nullptr)
        dialog = new TFormDlgEinstieg(owner);
    dialog->Init(rootNode, rootVersion);
    // Set before the dialog is shown, so the caller gets it on Cancel too; node and version stay
    // untouched then.
    skippable = dialog->CanSkip();
    if (dialog->ShowModal() != TFormDlgEinstieg::Accepted)
        return false;
    node = dialog->GetSelectedNode();
    version = dialog->GetSelectedVersion();
    return true;
}

bool MainSelectionText(QWidget *window, QString &text)
{
    text.clear();
    auto *main = qobject_cast<TMainWindow *>(window);
    const auto *dialog = main != nullptr
        ? main->findChild<TFormDlgEinstieg *>(kDialogName, Qt::FindDirectChildrenOnly)
        : nullptr;
    if (dialog == nullptr)
        return false;
    // True means only that the dialog exists: without a connected database the answer is still
    // true, with an empty text.
    if (main->Dbs() != nullptr && main->Dbs()->IsConnected() && main->Config() != nullptr)
        StructureTextLeadingTo(*main->Dbs(),
            { dialog->GetSelectedNode(), dialog->GetSelectedVersion() },
            main->Config()->GetDokuSprache(), text);
    return true;
}

void RegisterStartDialog()
{
    MainWindowFactories().mainSelection = &RunStartDialog;
    MainWindowFactories().mainSelectionText = &MainSelectionText;
}

void MainSelectionClick(TMainWindow &window)
{
    TAPIPluginManager *plugins = window.Plugins();
    if (plugins != nullptr && plugins->HasPluginMainSelection()) {
        ShowPluginMainSelection(window, false);
        window.ShowPage(TMainWindow::TabStartDialog, 0);
        return;
    }
    OpenMainSelection(window);
}

void OpenMainSelection(TMainWindow &window)
{
    // isHidden reports an explicit hide, not a hidden parent. InitMainWindow hides the button when
    // no main selection is used, which blocks this command too.
    if (window.ButtonHauptauswahl() == nullptr || window.ButtonHauptauswahl()->isHidden())
        return;
    window.ShowMainSelection();
    window.ShowPage(TMainWindow::TabUserDefined, 0);
}

TDLLPanel *PluginMainSelectionPanel(TMainWindow &window)
{
    return window.findChild<TDLLPanel *>(kPanelName);
}

void ShowPluginMainSelection(TMainWindow &window, bool lockSearch)
{
    TAPIPluginManager *plugins = window.Plugins();
    if (plugins == nullptr || !plugins->HasPluginMainSelection())
        return;
    // The search stays locked until MainSelectionChosen enables it again.
    if (lockSearch) {
        if (window.ButtonSearch() != nullptr)
            window.ButtonSearch()->setEnabled(false);
        if (QAction *search = window.MenuItem(u"menuSuche"_s))
            search->setEnabled(false);
    }
    window.ShowPage(TMainWindow::TabStartDialog, 0);
    if (window.ButtonHauptauswahl() != nullptr)
        window.ButtonHauptauswahl()->setChecked(true);
    const TStructureNode root = CommonRoot(window);
    TDLLPanel *panel = PluginMainSelectionPanel(window);
    if (panel == nullptr) {
        auto *tab = window.findChild<QWidget *>(u"tshStartDlg"_s);
        if (tab == nullptr)
            return;
        panel = new TDLLPanel(tab);
        panel->setObjectName(kPanelName);
        auto *layout = qobject_cast<QVBoxLayout *>(tab->layout());
        // The cast also gives null for a layout of another class, so the second test makes sure
        // that a layout is created only when the tab has none.
        if (layout == nullptr && tab->layout() == nullptr) {
            layout = new QVBoxLayout(tab);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        if (tab->layout() != nullptr)
            tab->layout()->addWidget(panel);
    }
    plugins->ShowPluginMainSelection(panel->Handle(), root.Node, root.Version);
}

void MainSelectionChosen(TMainWindow &window, const TStartDlgInfo &info)
{
    // Enabled before the node is shown, so the search is available again even when showing it
    // fails.
    if (window.ButtonSearch() != nullptr)
        window.ButtonSearch()->setEnabled(true);
    if (QAction *search = window.MenuItem(u"menuSuche"_s))
        search->setEnabled(true);
    try {
        ShowChosenNode(window, info.Text3, info.Text4);
    } catch (const std::exception &e) {
        window.ShowErrorOrTrace(GetExceptionMessage(e));
    }
}
