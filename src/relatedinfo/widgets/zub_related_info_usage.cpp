/*
 * Shows where a parts-list entry is used and lets the user jump to a usage. The page keeps the
 * top-down option in the configuration and supplies the form through a factory. When the form
 * loads a page, it turns the entry's keys into a root assembly for the search and starts an
 * assembly or a material search in the embedded tree. A double click or the tree's go-to action
 * comes back to the form, which navigates to the usage.
 */
#include "relatedinfo/widgets/zub_related_info_usage.h"

#include "relatedinfo/widgets/zub_usage_tree_form.h"
#include "relatedinfo/widgets/zub_usage_tree_view.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_navigation_path.h"
#include "ui/zub_app_events.h"
#include "ui/zub_translate.h"

#include <QTreeView>

using namespace Qt::StringLiterals;

namespace
{

// Help context of the form outside the authoring edition.
constexpr int UsageViewerHelpContext = 5029;

QString TopDownKey(const QString &pageKey)
{
    return pageKey + u"\\Options\\ShowUsageTopDown"_s;
}

} // namespace

// --- TRelatedInfoUsage ------------------------------------------------------------------

TRelatedInfoUsage::TRelatedInfoUsage(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    HelpContext = 8018;
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoUsageForm(page); };
}

void TRelatedInfoUsage::LoadSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::LoadSettings(pageKey);
    // Without a page key there is no place of its own for the option, so the current value stays;
    // SaveSettings leaves it out under the same condition.
    if (!pageKey.isEmpty())
        ShowUsageTopDown = GetConfig()->ReadBool(TopDownKey(pageKey), false);
}

void TRelatedInfoUsage::SaveSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::SaveSettings(pageKey);
    if (!pageKey.isEmpty())
        GetConfig()->WriteBool(TopDownKey(pageKey), ShowUsageTopDown);
}

bool TRelatedInfoUsage::HasData()
{
    return !PartsListKey.KSach().isEmpty() || !PartsListKey.KMatnr().isEmpty();
}

// --- TRelatedInfoUsageForm --------------------------------------------------------------

TRelatedInfoUsageForm::TRelatedInfoUsageForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
{
    setObjectName(u"TRelatedInfoUsageForm"_s);
    SetCaption(TranslateW(u"!!Verwendung"_s));
    PanelMain = MainPanel();
    PanelMain->setObjectName(u"PanelMain"_s);
    FormUsageTree = new TFormUsageTree(this);
    FormUsageTree->EmbedInto(PanelMain);
    FormUsageTree->SetUseFilter(true);
    FormUsageTree->OnGotoUsage = [this](QObject *) { GoToUsage(); };
    FormUsageTree->View->OnTreeDblClick = [this](QObject *) { GoToUsage(); };
    // no close button: the related-information window closes itself
    FormUsageTree->OnClose = nullptr;
    FormUsageTree->UpdateButtons();
    InitForm();
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const QKException &) {
        config = nullptr; // no configuration yet: the viewer's help
    }
    // The authoring edition gets context 0; the other case, including a missing configuration,
    // gets the viewer's context.
    SetHelpContext(config != nullptr && config->IsAuthoringMode() ? 0 : UsageViewerHelpContext);
}

TRelatedInfoUsageForm::~TRelatedInfoUsageForm() = default;

void TRelatedInfoUsageForm::LoadFromPage(TRelatedInfoBase *basePage)
{
    if (basePage == nullptr)
        return;
    const TRelInfoPartsListKey &key = basePage->PartsListKey;
    QString rootNr = key.Texts[7];
    QString rootVer = key.Texts[8];
    // the shown assembly may come without its version: the entry's, when it
    // is the entry's assembly; an assembly the catalogue does not know means
    // the whole catalogue
    TZubDbs *database = nullptr;
    try {
        database = qobject_cast<TZubDbs *>(GetDbs());
    } catch (const QKException &) {
        database = nullptr; // no catalogue: nothing to search
    }
    if (database != nullptr && database->IsConnected() && !rootNr.isEmpty()) {
        if (rootVer.isEmpty() && rootNr == key.KVari())
            rootVer = key.KVer();
        // Root "0" with an empty version stands for the whole catalogue. An entry in assembly A,
        // version 2, shown under A without a version is checked as A/2; if the catalogue lacks it,
        // the search runs from "0".
        if (!database->ModuleExists(rootNr, rootVer)) {
            rootNr = u"0"_s;
            rootVer.clear();
        }
    }
    // Reached with both parts empty when the page names no shown assembly; the search then covers
    // the whole catalogue too.
    if (rootNr.isEmpty() && rootVer.isEmpty())
        rootNr = u"0"_s;
    FormUsageTree->SetRootKeys(rootNr, rootVer);
    FormUsageTree->SetUseFilter(true);
    // A sub-assembly takes precedence: an entry with both numbers is searched by its sub-assembly,
    // and its material is ignored.
    if (key.KSach().isEmpty())
        FormUsageTree->ShowMaterialUsage(key.KMatnr(), key.KMver());
    else
        FormUsageTree->ShowAssemblyUsage(key.KSach(), key.KSver());
}

void TRelatedInfoUsageForm::GoToUsage()
{
    TNavigationPath path;
    QString row, drawingNr, drawingVer;
    if (!FormUsageTree->GetUsagePath(path, row, drawingNr, drawingVer))
        return;
    GotoPath(&path, row);
    // The drawing comes after the navigation, and one of its two keys is enough. Without a
    // registered handler the jump ends at the parts-list entry.
    if ((!drawingNr.isEmpty() || !drawingVer.isEmpty()) && ZubAppEvents().OnShowImageEntry)
        ZubAppEvents().OnShowImageEntry(
            this, path.GetLastModule(), QString(), drawingNr, path.GetLastVersion());
}
